#pragma once
// The tutorial's tests: a level made of plain fields (tables, line, hands, stations) that the
// scripts read and set, a game loop that only keeps the freeze, a tutorial file with a plain
// section for every step, and frames in which the manager runs before the control tree, as the
// game loop runs it.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Prefs.h"
#include "progress/EnumNames.h"
#include "restaurant/PanelFixture.h"
#include "restaurant/objects/GameplayObject.h"
#include "restaurant/tutorial/Tutorial.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "restaurant/tutorial/TutorialScripts.h"
#include "ui/Text.h"

namespace tutorialfixture {

class cFakeHost : public iTutorialHost {
public:
    bool isTimeFrozen() const override { return frozen; }
    void setTimeFrozen(bool on) override { frozen = on; }
    bool frozen = false;
};

struct sFakeTable {
    i32 number = 0;
    bool group = false;
    ePeopleState state = ePeopleState::SIT_WAIT;
    f32 timer = 0.0f;
    i32 task = TASK_NONE;
    bool reserved = false;
    bool locked = false;
    bool keepDirtyPlates = false;
    bool colorMatch = false;
    sVector2 place;
};

class cFakeWorld : public iTutorialWorld {
public:
    explicit cFakeWorld(UI::cControl* parent) : m_parent(parent) {}

    UI::cControl* getHintParent() override { return m_parent; }
    i32 getTableCount() const override { return i32(tables.size()); }
    i32 getTableNumber(i32 t) const override { return tables[t].number; }
    bool hasGroup(i32 t) const override { return tables[t].group; }
    ePeopleState getGroupState(i32 t) const override { return tables[t].state; }
    f32 getGroupTimer(i32 t) const override { return tables[t].timer; }
    void setGroupTimer(i32 t, f32 seconds) override { tables[t].timer = seconds; }
    bool isTableFree(i32 t) const override { return !tables[t].group && tables[t].task == TASK_NONE; }
    sVector2 getTablePlace(i32 t) const override { return tables[t].place; }
    bool isTableReserved(i32 t) const override { return tables[t].reserved; }
    bool isTableLocked(i32 t) const override { return tables[t].locked; }
    void setTableLocked(i32 t, bool on) override { tables[t].locked = on; }
    void setKeepDirtyPlates(i32 t, bool on) override { tables[t].keepDirtyPlates = on; }
    void setColorMatchRequired(i32 t, bool on) override { tables[t].colorMatch = on; }
    bool hasObject(eTutorialObject object) const override { return objects.count(object) != 0; }
    void setLocked(eTutorialObject object, bool on) override {
        if (hasObject(object)) objects[object] = on;
    }
    i32 getLineGroupCount() const override { return lineGroups; }
    void setArrivalsHeld(bool on) override { arrivalsHeld = on; }
    void callNextGroup() override { ++calledGroups; }
    void activateLine() override { lineActivated = true; }
    bool isGroupDragged() const override { return dragged; }
    i32 getDragTargetTable() const override { return dragged ? dragOver : 0; }
    bool findVipGroupInLine(sVector2& place) const override {
        if (vipInLine) place = vipPlace;
        return vipInLine;
    }
    bool findHeadGroupInLine(sVector2& place) const override {
        if (headInLine) place = headPlace;
        return headInLine;
    }
    i32 getHandItem(i32 hand) const override { return hands[hand]; }
    i32 getHandsToHold(i32 item) const override {
        const i32 held = (hands[0] == item) + (hands[1] == item);
        return item == queuedItem ? std::min(2, held + queuedPickups) : held;
    }
    bool isWaiterEntertaining() const override { return entertaining; }
    void setSingleTarget(bool on) override { singleTarget = on; }
    void setNoRepeatTarget(bool on) override { noRepeatTarget = on; }
    bool hasKitchenFood() const override { return kitchenFood; }
    // The food the kitchen holds waits on its first plates (dishes of them), the first at
    // dishPlace and each next one a plate's width to its right.
    bool findDishOnPlate(i32 plate, sVector2& place) const override {
        const bool there = kitchenFood && plate >= 0 && plate < dishes;
        if (there) place = dishPlace + sVector2(88.0f * f32(plate), 0.0f);
        return there;
    }
    i32 getDriveCarState() const override { return carState; }
    i32 getDriveTaskState() const override { return driveTask; }
    i32 getPhoneState() const override { return phoneState; }
    void holdRinging(bool on) override { ringingHeld = on; }
    i32 getPodiumState() const override { return podiumState; }
    f32 getTimeLeft() const override { return timeLeft; }
    void setGameSpeedFactor(f32 factor) override { speedFactor = factor; }
    i32 getUpgradePicks() const override { return upgradePicks; }
    // The plain level has no groups.
    void decideTutorialPatience() override {}

    void addObjects(std::initializer_list<eTutorialObject> list) {
        for (eTutorialObject object : list) objects[object] = false;
    }
    void addTables(i32 count) {
        for (i32 n = 1; n <= count; ++n) {
            sFakeTable table;
            table.number = n;
            table.place = sVector2(300.0f * f32(n), 200.0f);
            tables.push_back(table);
        }
    }
    sFakeTable& table(i32 number) { return tables[number - 1]; }
    void seat(i32 number, ePeopleState state) {
        table(number).group = true;
        table(number).state = state;
    }
    void leave(i32 number) { table(number).group = false; }

    // What the scripts hold, in a fixed order: locked tables ("T1"), kept plates ("K1"), colour
    // matching ("C1"), locked objects, then the flags.
    std::string holds(bool frozen) const {
        std::vector<std::string> words;
        for (const sFakeTable& t : tables)
            if (t.locked) words.push_back("T" + std::to_string(t.number));
        for (const sFakeTable& t : tables)
            if (t.keepDirtyPlates) words.push_back("K" + std::to_string(t.number));
        for (const sFakeTable& t : tables)
            if (t.colorMatch) words.push_back("C" + std::to_string(t.number));
        static const char* const names[] = {"line", "trash", "order", "kitchen", "drive",
                                            "podium", "snack", "drink", "phone"};
        for (const auto& object : objects)
            if (object.second) words.push_back(names[i32(object.first)]);
        if (frozen) words.push_back("frozen");
        if (arrivalsHeld) words.push_back("held");
        if (singleTarget) words.push_back("single");
        if (noRepeatTarget) words.push_back("norepeat");
        if (ringingHeld) words.push_back("ringing");
        if (speedFactor != 1.0f) words.push_back("speed0");
        std::string out;
        for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
        return out;
    }

    std::vector<sFakeTable> tables;
    std::map<eTutorialObject, bool> objects;
    i32 lineGroups = 0;
    bool arrivalsHeld = false;
    i32 calledGroups = 0;
    bool lineActivated = false;
    bool dragged = false;
    i32 dragOver = 0;
    bool vipInLine = false;
    sVector2 vipPlace;
    bool headInLine = false;
    sVector2 headPlace;
    i32 hands[2] = {kNoItem, kNoItem};
    // Pick-ups of that item the waiter has queued.
    i32 queuedItem = kNoItem;
    i32 queuedPickups = 0;
    bool entertaining = false;
    bool singleTarget = false;
    bool noRepeatTarget = false;
    bool kitchenFood = false;
    sVector2 dishPlace;
    i32 dishes = 1;
    i32 carState = 0;
    i32 driveTask = TASK_NONE;
    i32 phoneState = 0;
    bool ringingHeld = false;
    i32 podiumState = 0;
    f32 timeLeft = 100.0f;
    f32 speedFactor = 1.0f;
    i32 upgradePicks = 0;

private:
    UI::cControl* m_parent;
};

// Preferences that keep nothing on disk and count the saves.
class cCountingPrefs : public cPrefs {
public:
    cCountingPrefs() : cPrefs(false) {}
    void save() override { ++saves; }
    i32 saves = 0;
};

// The text key each step's hint shows.
inline std::string textKey(const std::string& step) { return "tutorial_" + step; }

// The hint's keys: no curves, so panels open and close at once; the button 40 x 20 at (100, 100).
inline std::string tutorialIni(const std::string& stepSections, const std::string& arrowKeys = "") {
    return std::string("[HINT_PANEL]\nvisible = 0\n"
                       "[HINT_PICTURE]\n"
                       "[HINT_TEXT]\nfont = fixed\n"
                       "[HINT_BUTTON]\nbutton_type = button\nsize = 40, 20\nposition = 100, 100\n"
                       "[COMMON]\nvisible = 0\n"
                       "[PICTURE_ARROW]\n") +
           arrowKeys + stepSections;
}

// A plain section for every step, showing its text key.
inline std::string everyStep() {
    std::string sections;
    for (i32 value = 0; value <= i32(eTutorialStep::ENDLESS_UPGRADE); ++value) {
        const std::string name = enumNames<eTutorialStep>().getName(eTutorialStep(value)).toUtf8();
        if (!name.empty()) sections += "[" + name + "]\ntext = " + textKey(name) + "\n";
    }
    return sections;
}

class TutorialTest : public panelfixture::PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        level = new UI::cControl(root());
        level->show();
        level->enable();
        level->activate();
        world.reset(new cFakeWorld(level));
        manager.reset(new cTutorialManager(host));
        manager->setWorld(world.get());
        for (i32 value = 0; value <= i32(eTutorialStep::ENDLESS_UPGRADE); ++value) {
            const std::string name = enumNames<eTutorialStep>().getName(eTutorialStep(value)).toUtf8();
            strings.add(textKey(name).c_str(), name.c_str());
        }
    }
    void TearDown() override {
        manager.reset();
        world.reset();
        PanelTest::TearDown();
        EXPECT_TRUE(cGMTutorialHint::getLiveHints().empty());
        EXPECT_TRUE(cGMTutorialArrow::getLiveArrows().empty());
    }

    void useIni(const std::string& stepSections, const std::string& arrowKeys = "") {
        resources->addIni(cGMTutorialHint::kIni, tutorialIni(stepSections, arrowKeys));
    }
    // One playing frame of the given length: the tutorial, then the control tree.
    void play(u32 milliseconds = 16) {
        time->step(milliseconds);
        manager->update();
        UI::updateAll();
    }
    // Every open hint closes and, its animation played out, is let go: the next case starts bare.
    void closeHints() {
        cGMTutorialHint::closeAll();
        for (i32 i = 0; i < 4; ++i) play();
        cGMTutorialHint::sweepClosed();
    }
    // The text key of the one hint alive; "" without, "(several)" with more.
    static std::string shownHint() {
        const std::set<cGMTutorialHint*>& hints = cGMTutorialHint::getLiveHints();
        if (hints.empty()) return "";
        if (hints.size() > 1) return "(several)";
        return (*hints.begin())->getText()->getSourceText().toUtf8();
    }

    cFakeHost host;
    UI::cControl* level = nullptr;
    std::unique_ptr<cFakeWorld> world;
    std::unique_ptr<cTutorialManager> manager;
};

}  // namespace tutorialfixture
