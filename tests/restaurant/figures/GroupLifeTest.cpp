// A group's life through the real objects loaded by the real resource manager from the shipped
// world-1 files: it arrives in line, is dragged onto a free table with the mouse, sits, orders,
// eats, pays and leaves, served by a scripted waiter; or it waits until its mood runs out and
// leaves angrily. Textures are made at their files' sizes without a device (nothing is drawn to
// a screen here).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Conversions.h"
#include "core/FileManager.h"
#include "core/Rect.h"
#include "media/FontManager.h"
#include "media/ResourceManager.h"
#include "media/TextureResource.h"
#include "platform/Texture.h"
#include "progress/TrophyManager.h"
#include "restaurant/LevelFixture.h"
#include "restaurant/SeatingScene.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/objects/Table.h"
#include "support/player/ScriptedWaiter.h"
#include "ui/ShippedFiles.h"

namespace {

using scriptedwaiter::eAct;

// A shipped image as a texture of its PNG header's size, with no device data.
class cSizedTexture : public iTextureResource {
public:
    explicit cSizedTexture(const LMH::String& name) : m_name(name) {
        unsigned char header[24] = {};
        std::unique_ptr<iFile> file = iFileManager::getInstance()->open(name, 0);
        file->read(header, sizeof header);
        auto word = [&](int at) {
            return i32(header[at]) << 24 | i32(header[at + 1]) << 16 | i32(header[at + 2]) << 8 | i32(header[at + 3]);
        };
        const sPoint size(word(16), word(20));
        const sVector2 extent(f32(size.x), f32(size.y));
        m_texture.reset(new cTexture(name, nullptr, size, sVector2(), extent, sVector2(), extent, false));
    }
    const LMH::String& getName() const override { return m_name; }
    void reload() override {}
    void onDeviceLost() override {}
    void onDeviceReset() override {}
    void replaceImage(const void*) override {}
    void getTextures(std::vector<iTexture*>& list) const override { list.push_back(m_texture.get()); }

private:
    LMH::String m_name;
    std::unique_ptr<cTexture> m_texture;
};

iTextureResource* sizedTexture(const LMH::String& name) { return new cSizedTexture(name); }

class GroupLifeTest : public seatingscene::SeatingTest {
protected:
    void SetUp() override {
        SeatingTest::SetUp();
        resources.reset();  // the real manager over the shipped files takes the made-up one's place
        shipped.reset(new uifixture::cShippedFiles());
        sResourceFactories factories;
        factories.createTexture = &sizedTexture;
        manager.reset(new cResourceManager(factories));
        for (const char* group : {"config", "fonts", "game/seating", "game/characters", "game/effects", "game/clouds"})
            manager->load(LMH::String(group));
        fonts.reset(new cFontManager(*manager->getIni(LMH::String("config/fonts.ini"))));
        trophies.reset(new cTrophyManager());
        gameTimer->setSpeed(5.0f);  // half a second of game time a 100 ms frame
        userData->timeLeft = 600.0f;
        userData->lives = 3;
        userData->goal = 1000;

        // Table 1: four chairs, the first red; the line; one girl in red and one man in blue.
        table = makeTable(seatingscene::tableRecord(4, 15, 14, {u32(eColor::RED)}));
        line = new cPeopleList(location);
        line->init();
        sGroupRecord record = seatingscene::groupRecord({eColor::RED, eColor::BLUE});
        record.looks[1] = u32(eHumanLook::MAN_1);
        group = new cPeople(location, record);
        group->init();
    }
    void TearDown() override {
        SeatingTest::TearDown();  // the objects go before what they were loaded from
        trophies.reset();
        fonts.reset();
        manager.reset();
        shipped.reset();
    }

    // Frames until the group stands at the head of the line, shown.
    bool waitForArrival() {
        for (int i = 0; i < 40; ++i) {
            frame(100);
            if (line->getSlot(0) == group && cPeople::isStandingState(group->getState()) &&
                group->getMember(0)->getState() != ePeopleState::SHOWING)
                return true;
        }
        return false;
    }
    // The group come into the line and held by its first member.
    bool grabArrivedGroup() {
        line->setStartMood(7);
        line->scheduleGroup(group, 1.0f);
        if (!waitForArrival()) return false;
        input->mouse = firstMemberCentre();
        frame(16);
        input->fire(CONTROL_LEFT_DOWN);
        return location->getDraggedGroup() == group;
    }
    // Released over the free table, the dragged group sits there.
    void dropOnTable() {
        input->mouse = table->getWorldPosition();
        location->hoveredTable = table;
        frame(16);
        input->fire(CONTROL_LEFT_UP);
        location->hoveredTable = nullptr;
    }
    // The middle of the first member's click rectangle from the shipped figure file.
    sVector2 firstMemberCentre() {
        const iIni& figure = *manager->getIni(LMH::String("config/game/characters/girl_1.ini"));
        sRect rect;
        EXPECT_TRUE(LMH::fromString(figure.getValue(LMH::String("OFFSET"), LMH::String("collision_rect")), rect));
        return group->getMember(0)->getWorldPosition() +
               sVector2((rect.left + rect.right) * 0.5f, (rect.top + rect.bottom) * 0.5f);
    }
    bool hasPlayed(const std::string& sound) const {
        const std::vector<std::string>& played = levelfixture::playedSounds();
        return std::find(played.begin(), played.end(), sound) != played.end();
    }

    std::unique_ptr<uifixture::cShippedFiles> shipped;
    std::unique_ptr<cResourceManager> manager;
    std::unique_ptr<cFontManager> fonts;
    std::unique_ptr<cTrophyManager> trophies;
    cTable* table = nullptr;
    cPeopleList* line = nullptr;
    cPeople* group = nullptr;
};

TEST_F(GroupLifeTest, AGroupDraggedOntoATableIsServedPaysAndLeaves) {
    line->setStartMood(7);
    line->scheduleGroup(group, 1.0f);
    ASSERT_TRUE(waitForArrival());
    EXPECT_EQ(group->getMood(), 7);

    // Pressed on its first member, it follows the mouse; released over the free table, it sits.
    input->mouse = firstMemberCentre();
    frame(16);
    input->fire(CONTROL_LEFT_DOWN);
    ASSERT_TRUE(group->isDragged());
    EXPECT_EQ(location->getDraggedGroup(), group);
    ASSERT_TRUE(table->isFree());
    dropOnTable();
    ASSERT_TRUE(group->isSeated());
    EXPECT_EQ(table->getGroup(), group);
    EXPECT_EQ(userData->colorComboCount, 1) << "the girl in red on the red chair";
    EXPECT_GT(userData->cash, 0) << "the combo pays";

    // The waiter answers every call until the group has walked out and the table is cleared.
    scriptedwaiter::cScriptedWaiter waiter;
    std::vector<ePeopleState> states;
    for (int i = 0; i < 600 && (table->getGroup() || !table->isFree()); ++i) {
        frame(100);
        if (table->getGroup() == group && (states.empty() || states.back() != group->getState()))
            states.push_back(group->getState());
        waiter.visit(location->tables);
    }
    EXPECT_EQ(waiter.acts, (std::vector<eAct>{eAct::TAKE_ORDER, eAct::SERVE_FOOD, eAct::TAKE_PAY, eAct::CLEAR}));
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[states.size() - 2], ePeopleState::EXIT_HAPPY);
    EXPECT_EQ(states.back(), ePeopleState::DELETED);
    EXPECT_EQ(table->getGroup(), nullptr);
    EXPECT_TRUE(table->isFree());
    EXPECT_EQ(userData->customersServed, 1);
    EXPECT_EQ(userData->customersLost, 0);
    EXPECT_EQ(userData->lives, 3);
    EXPECT_EQ(line->getGroupCount(), 0) << "the seated group left its slot";
    EXPECT_EQ(trophies->entries[u32(eTrophy::FIRST_CUSTOMER)].done, 1u);
    EXPECT_TRUE(hasPlayed("PEOPLE_EXIT_HAPPY_F"));
}

TEST_F(GroupLifeTest, ADrinkInsideTheOrdersBonusWindowLeavesTheGroupWaitingForItsFood) {
    ASSERT_TRUE(grabArrivedGroup());
    dropOnTable();
    ASSERT_TRUE(group->isSeated());
    for (int i = 0; i < 100 && table->getTaskState() != TASK_TAKE_ORDER; ++i) frame(100);
    ASSERT_EQ(table->getTaskState(), TASK_TAKE_ORDER);
    scriptedwaiter::cScriptedWaiter::arrive(*table);
    ASSERT_EQ(group->getState(), ePeopleState::SIT_WAIT);
    ASSERT_GT(group->getBonusWindow(), 0.0f) << "the order was taken at once";

    table->serveDrink();  // what the waiter does with a drink at a table waiting for food
    EXPECT_EQ(group->getMember(0)->getState(), ePeopleState::SIT_DRINK);
    EXPECT_EQ(group->getState(), ePeopleState::SIT_WAIT);

    // Through the drink and a mood loss the group keeps waiting, and its members go back to it.
    const i32 mood = group->getMood();
    for (int i = 0; i < 100 && group->getMood() == mood; ++i) {
        frame(100);
        ASSERT_EQ(group->getState(), ePeopleState::SIT_WAIT) << "frame " << i;
    }
    ASSERT_EQ(group->getMood(), mood - 1);
    for (int i = 0; i < 20 && group->getMember(0)->getState() != ePeopleState::SIT_WAIT; ++i) frame(100);
    EXPECT_EQ(group->getState(), ePeopleState::SIT_WAIT);
    EXPECT_EQ(group->getMember(0)->getState(), ePeopleState::SIT_WAIT);
    EXPECT_EQ(group->getTimerKind(), cPeople::TIMER_SIT);

    // The food still finds it waiting.
    ASSERT_EQ(table->getTaskState(), TASK_FOOD_DUE);
    scriptedwaiter::cScriptedWaiter::arrive(*table);
    EXPECT_EQ(group->getState(), ePeopleState::SIT_EAT);
}

TEST_F(GroupLifeTest, AGroupLeftInLineLeavesAngrilyWhenItsMoodRunsOut) {
    line->setStartMood(1);
    line->scheduleGroup(group, 1.0f);
    ASSERT_TRUE(waitForArrival());

    std::vector<ePeopleState> states;
    for (int i = 0; i < 400 && line->getSlot(0) == group; ++i) {
        if (states.empty() || states.back() != group->getState()) states.push_back(group->getState());
        frame(100);
    }
    EXPECT_EQ(line->getSlot(0), nullptr) << "released from the line";
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[states.size() - 2], ePeopleState::EXIT_ANGRY);
    EXPECT_EQ(states.back(), ePeopleState::DELETED);
    EXPECT_EQ(userData->customersLost, 1);
    EXPECT_EQ(userData->customersServed, 0);
    EXPECT_EQ(userData->lives, 2);
    EXPECT_EQ(trophies->entries[u32(eTrophy::FIRST_CUSTOMER)].done, 0u);
    EXPECT_TRUE(hasPlayed("PEOPLE_EXIT_ANGRY_F"));
    EXPECT_TRUE(table->isFree());
}

TEST_F(GroupLifeTest, AGroupHeldWhenItsMoodRunsOutLeavesAndIsLetGo) {
    ASSERT_TRUE(grabArrivedGroup());

    // Something else on the floor takes its last mood while it is held.
    group->setMood(0);
    frame(16);
    EXPECT_EQ(group->getState(), ePeopleState::EXIT_ANGRY);
    EXPECT_FALSE(group->isDragged());
    // The floor no longer holds it: it is released once it has gone.
    EXPECT_EQ(location->getDraggedGroup(), nullptr);
    for (int i = 0; i < 400 && line->getSlot(0) == group; ++i) frame(100);
    EXPECT_EQ(line->getSlot(0), nullptr);
    input->fire(CONTROL_LEFT_UP);
    frame(16);
    EXPECT_EQ(userData->customersLost, 1);
}

TEST_F(GroupLifeTest, AGroupHeldAsItIsGoneIsLetGo) {
    ASSERT_TRUE(grabArrivedGroup());

    // Grabbed on the last frame of its way out: the line releases it held.
    group->setState(ePeopleState::DELETED, true);
    frame(16);
    EXPECT_EQ(line->getSlot(0), nullptr);
    EXPECT_EQ(location->getDraggedGroup(), nullptr);
}

}  // namespace
