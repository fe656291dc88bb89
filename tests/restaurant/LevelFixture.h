#pragma once
// The shared stage of the restaurant object tests: the toolkit's fakes (resources, clock, input,
// recording graphics), a fake location that is every object's parent and the level context, a
// game timer the location hands its children (pausable as behind the pause panel), fresh user
// data, a recorder of the sounds played through the UI sound hook, and the waiter's arrival.
#include <memory>
#include <string>
#include <vector>

#include "core/Time.h"
#include "progress/UserData.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/level/LevelContext.h"
#include "restaurant/objects/GameplayObject.h"
#include "ui/UISettings.h"
#include "ui/UiFixture.h"

namespace levelfixture {

// The location as the objects see it.
class cFakeLocation : public UI::cControl, public iLevelContext {
public:
    explicit cFakeLocation(UI::cControl* parent) : UI::cControl(parent) {}
    f32 getGameSpeed() const override { return gameSpeed; }
    UI::cControl* getLocationControl() override { return this; }
    const std::vector<cTable*>& getTables() const override { return tables; }
    iSeatedGroup* getDraggedGroup() const override { return draggedGroup; }
    void setDraggedGroup(cPeople* group) override { draggedGroup = group; }
    cTable* getHoveredTable() const override { return hoveredTable; }
    cPeople* getDroppedGroup() const override { return droppedGroup; }
    void setDroppedGroup(cPeople* group) override { droppedGroup = group; }
    bool isTimeFrozen() const override { return timeFrozen; }
    bool isTutorialRunning() const override { return tutorialRunning; }
    bool isWaiterEntertaining() const override { return waiterEntertaining; }
    const cGMWaypointQueue* getWaiterQueue() const override { return waiterQueue; }
    cDrinkStation* getDrinkStation() const override { return drinkStation; }
    iGMObject* getDrive() const override { return drive; }
    i32 getDriveCarState() const override { return driveCarState; }
    bool isWindowOpen() const override { return windowOpen; }
    cPathfind* getPathfind() override { return pathfind; }
    cFigureLooks* getFigureLooks() override { return figureLooks; }

    f32 gameSpeed = 1.0f;
    // The seating's level state, set by the tests (the location sets the hovered table while a
    // group is dragged).
    std::vector<cTable*> tables;
    cPeople* draggedGroup = nullptr;
    cTable* hoveredTable = nullptr;
    cPeople* droppedGroup = nullptr;
    bool timeFrozen = false;
    bool tutorialRunning = false;
    bool waiterEntertaining = false;
    const cGMWaypointQueue* waiterQueue = nullptr;
    cDrinkStation* drinkStation = nullptr;
    iGMObject* drive = nullptr;
    i32 driveCarState = 0;
    bool windowOpen = false;
    cPathfind* pathfind = nullptr;
    cFigureLooks* figureLooks = nullptr;
};

// Names played through the UI sound hook, in order.
inline std::vector<std::string>& playedSounds() {
    static std::vector<std::string> sounds;
    return sounds;
}
inline void recordSound(const LMH::String& name) { playedSounds().push_back(name.toUtf8()); }

// The blink sections every object reads, over a curve set "objects" whose blinks last 0.5 s.
const char kCommonIniText[] =
    "[OBJECT_NEW_BLINK_EFFECT]\ncurve = objects\nfolder = new_blink\n"
    "[OBJECT_BLINK_EFFECT]\ncurve = objects\nfolder = blink\n";

class LevelTest : public uifixture::UiTest {
protected:
    void SetUp() override {
        uifixture::UiTest::SetUp();
        gameTimer.reset(new Timer(*time));
        location = new cFakeLocation(root());
        location->setTimer(gameTimer.get());
        location->show();
        location->enable();
        location->activate();
        setLevelContext(location);
        userData.reset(new cUserData());
        playedSounds().clear();
        previousSoundHook = UI::getSoundHook();
        UI::setSoundHook(&recordSound);
        resources->addIni(iGMObject::kCommonIni, kCommonIniText);
        resources->addCurve("objects", "new_blink.scale", {{0.0f, 100.0f}, {0.25f, 120.0f}, {0.5f, 100.0f}});
        resources->addCurve("objects", "blink.alpha", {{0.0f, 255.0f}, {0.25f, 128.0f}, {0.5f, 255.0f}});
    }
    void TearDown() override {
        UI::setSoundHook(previousSoundHook);
        setLevelContext(nullptr);
        setGameplayDebugDraw(false);
        userData.reset();
        uifixture::UiTest::TearDown();  // releases the location and its objects
        gameTimer.reset();
    }

    // One frame: the clock and the game timer move, then the update and draw passes.
    void frame(u32 milliseconds = 16) {
        time->step(milliseconds);
        gameTimer->update();
        UI::updateAll();
        graphics->sprites.clear();
        UI::drawAll();
    }

    // An object of class T under the location, set up and loaded from the ini (added first
    // under that name) and section, as the location's creators do.
    template <class T>
    T* makeObject(const std::string& iniName, const std::string& iniText, const std::string& section = "COMMON") {
        const iIni* ini = resources->addIni(iniName, iniText);
        T* object = new T(location);
        object->init();
        object->load(*ini, LMH::String::fromUtf8(section));
        object->show();
        object->enable();
        object->activate();
        return object;
    }

    // What the waiter does on arriving after a successful act: both integers 0, then code 7 last,
    // so an override may set its own table on that code.
    static void waiterArrives(iGMObject& object) {
        object.setTaskTable(0);
        object.setTaskCount(0);
        object.setTaskState(TASK_NONE);
    }

    std::unique_ptr<Timer> gameTimer;
    cFakeLocation* location = nullptr;
    std::unique_ptr<cUserData> userData;
    UI::SoundHook previousSoundHook = nullptr;
};

}  // namespace levelfixture
