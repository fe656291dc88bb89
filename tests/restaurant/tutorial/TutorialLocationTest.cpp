// The tutorial over a real location: the scripts' view of the level reaches the location's own
// tables, stations, line, waiter and phone, and the manager finds the location by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "restaurant/LocationScene.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/play/LocationTutorialWorld.h"
#include "restaurant/tutorial/Tutorial.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "restaurant/tutorial/TutorialScripts.h"

namespace {

using locationscene::LocationTest;

sLevelData tutorialLevel() {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10), locationscene::table(1, 2, 14, 10)};
    level.groups = {locationscene::group(2, 100), locationscene::group(1, 200)};
    level.hasPhone = 1;
    level.driveOpen = 1;
    return level;
}

// The game loop's side of the level: the freeze, and whether its tutorial runs.
class cTutorialStartHost : public iLocationHost, public iTutorialHost {
public:
    bool isTutorialRunning() const override { return manager && manager->isActive(); }
    bool isTimeFrozen() const override { return frozen; }
    void setTimeFrozen(bool on) override { frozen = on; }

    const cTutorialManager* manager = nullptr;
    bool frozen = false;
};

// The tutorial of the level the user data names, started over a location the test has made and
// played in the game loop's order: the tutorial, then the level's frame.
class cTutorialRun {
public:
    cTutorialRun(cGMLocation& location, std::function<void()> frame)
        : manager(host), m_line(*location.getPeopleList()), m_frame(std::move(frame)) {
        host.manager = &manager;
        manager.start();
    }
    void play() {
        manager.update();
        m_frame();
    }
    // Plays until the line holds that many groups; false when it doesn't within 100 frames.
    bool playUntilInLine(i32 groups) {
        for (int i = 0; i < 100 && m_line.getGroupCount() < groups; ++i) play();
        return m_line.getGroupCount() == groups;
    }

    cTutorialStartHost host;
    cTutorialManager manager;

private:
    cPeopleList& m_line;
    std::function<void()> m_frame;
};

TEST_F(LocationTest, TheFirstLevelsCustomersTakeTheTutorialsPatienceOnceItStarts) {
    sLevelData level = tutorialLevel();
    sGroupRecord vip = locationscene::group(2, 300);
    vip.colors[0] = vip.colors[1] = u32(eColor::VIP);
    level.groups.push_back(vip);
    // Due at once: it steps into the line behind the opening fade, its patience already running.
    level.groups.insert(level.groups.begin(), locationscene::group(1, 0));
    setPack("packs/1/0.pvk", {level, level, level});
    userData->restaurant = 0;
    struct sCase {
        i32 level;
        bool held;
    };
    const sCase cases[] = {{0, true}, {2, false}};
    for (const sCase& c : cases) {
        userData->level = c.level;
        cTutorialStartHost host;
        cTutorialManager manager(host);
        host.manager = &manager;
        // As the game loop has it: the location is set up first, the tutorial starts with play.
        cGMLocation* location = new cGMLocation(root(), &host);
        location->setTimer(gameTimer.get());
        location->init();
        gameTimer->setPaused(true);
        frame();
        cPeople* inLine = location->getPeopleList()->getSlot(0);
        ASSERT_TRUE(inLine);
        EXPECT_LT(inLine->getTimerLeft(), 100.0f);
        const std::list<cPeople*> scheduled = location->getPeopleList()->getSchedule();
        ASSERT_EQ(scheduled.size(), 3u);
        manager.start();
        ASSERT_TRUE(manager.isActive()) << c.level;
        EXPECT_EQ(inLine->getTimerLeft() >= 999999.0f, c.held) << "level " << c.level << ": the group in line";
        cPeople* madeLater = new cPeople(location, locationscene::group(1, 0));
        madeLater->create();
        std::vector<cPeople*> all(scheduled.begin(), scheduled.end());
        all.push_back(inLine);
        all.push_back(madeLater);
        for (const cPeople* group : all) {
            const bool held = c.held && !group->isVip();
            const std::string what = "level " + std::to_string(c.level) + (group->isVip() ? " VIP" : "") +
                                     (group == madeLater ? " made later" : "");
            EXPECT_EQ(group->getTimerSetting(cPeople::TIMER_STAND) == 999999.0f, held) << what;
            EXPECT_EQ(group->getTimerSetting(cPeople::TIMER_SIT) == 999999.0f, held) << what;
            EXPECT_EQ(group->getIncMoodFood() == 0.0f, held) << what;
        }
        gameTimer->setPaused(false);
        UI::releaseControl(location);
        UI::flushPendingReleases();
    }
}

TEST_F(LocationTest, TheTutorialHoldsTheLocationsOwnObjectsUntilItIsSkipped) {
    resources->addIni(cGMTutorialHint::kIni,
                      "[HINT_PANEL]\n[HINT_PICTURE]\n[HINT_TEXT]\n[COMMON]\n[PICTURE_ARROW]\n"
                      "[L1_WELCOME]\narrow_1_position = 3, 4\n");
    userData->restaurant = 0;
    userData->level = 0;
    cGMLocation* location = makeLocation(tutorialLevel());
    tutorialfixture::cFakeHost host;
    cTutorialManager manager(host);
    manager.start();
    manager.update();
    EXPECT_EQ(manager.getStep(), -1) << "waits for the first group";

    cPeopleList* line = location->getPeopleList();
    line->setArrivalDue(true);
    line->fillLine();
    manager.update();
    manager.update();
    EXPECT_EQ(manager.getStep(), 0);
    EXPECT_TRUE(host.frozen);
    EXPECT_TRUE(line->isLocked() && line->areArrivalsHeld());
    EXPECT_TRUE(location->getTrash()->isLocked() && location->getOrder()->isLocked());
    for (cTable* table : location->getTables()) EXPECT_TRUE(table->isLocked()) << table->getNumber();
    ASSERT_EQ(cGMTutorialHint::getLiveHints().size(), 1u);
    EXPECT_EQ((*cGMTutorialHint::getLiveHints().begin())->getParent(), location);
    EXPECT_EQ(cGMTutorialArrow::getLiveArrows().size(), 1u);

    manager.stop();
    EXPECT_FALSE(host.frozen);
    EXPECT_FALSE(line->isLocked() || line->areArrivalsHeld());
    EXPECT_FALSE(location->getTrash()->isLocked() || location->getOrder()->isLocked());
    for (cTable* table : location->getTables()) EXPECT_FALSE(table->isLocked()) << table->getNumber();

    // The scripts' view of the level, object by object.
    cLocationTutorialWorld world;
    world.bind(*location);

    EXPECT_EQ(world.getHintParent(), location);
    ASSERT_EQ(world.getTableCount(), 2);
    cTable* second = location->getTables()[1];
    EXPECT_EQ(world.getTableNumber(1), second->getNumber());
    EXPECT_TRUE(world.isTableFree(1));
    EXPECT_FALSE(world.hasGroup(1));
    world.setTableLocked(1, true);
    world.setKeepDirtyPlates(1, true);
    world.setColorMatchRequired(1, true);
    EXPECT_TRUE(second->isLocked() && second->keepDirtyPlates() && second->isColorMatchRequired());
    EXPECT_TRUE(world.isTableLocked(1));

    struct sObject {
        eTutorialObject kind;
        iGMObject* object;
    };
    const sObject present[] = {{eTutorialObject::LINE, location->getPeopleList()},
                               {eTutorialObject::TRASH, location->getTrash()},
                               {eTutorialObject::ORDER, location->getOrder()},
                               {eTutorialObject::KITCHEN, location->getKitchen()},
                               {eTutorialObject::DRIVE, location->getDriveObject()},
                               {eTutorialObject::PHONE, location->getPhone()}};
    for (const sObject& o : present) {
        ASSERT_TRUE(o.object) << i32(o.kind);
        EXPECT_TRUE(world.hasObject(o.kind)) << i32(o.kind);
        world.setLocked(o.kind, true);
        EXPECT_TRUE(o.object->isLocked()) << i32(o.kind);
    }
    for (eTutorialObject missing : {eTutorialObject::PODIUM, eTutorialObject::SNACK, eTutorialObject::DRINK}) {
        EXPECT_FALSE(world.hasObject(missing)) << i32(missing);
        world.setLocked(missing, true);
    }

    EXPECT_EQ(world.getLineGroupCount(), 1);
    world.callNextGroup();
    EXPECT_EQ(world.getLineGroupCount(), 2) << "the group due in 200 s steps in at once";
    world.setArrivalsHeld(true);
    EXPECT_TRUE(location->getPeopleList()->areArrivalsHeld());
    EXPECT_FALSE(world.isGroupDragged());
    EXPECT_EQ(world.getDragTargetTable(), 0);
    EXPECT_EQ(world.getHandItem(0), kNoItem);
    EXPECT_EQ(world.getHandItem(1), kNoItem);
    EXPECT_FALSE(world.isWaiterEntertaining());
    EXPECT_FALSE(world.hasKitchenFood());
    EXPECT_EQ(world.getDriveCarState(), i32(cDrive::CAR_NONE));
    EXPECT_EQ(world.getPhoneState(), i32(PHONE_IDLE));
    world.holdRinging(true);
    EXPECT_TRUE(location->getPhone()->isRingingHeld());
    EXPECT_FLOAT_EQ(world.getTimeLeft(), 300.0f);
    world.setGameSpeedFactor(0.0f);
    EXPECT_FLOAT_EQ(userData->gameSpeedFactor, 0.0f);
    EXPECT_FLOAT_EQ(location->getGameSpeed(), 0.0f);
}

// Day 13 over the shipped tutorial file: the call ends while two groups wait, so the booked pair
// steps in third; it walks up as the groups ahead are seated, and the step's arrow keeps its tip
// on the pair at every frame until the pair is seated, when it goes with its step.
TEST_F(LocationTest, TheVipArrowPointsAtThePairWhereverItStandsInTheLine) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10), locationscene::table(1, 2, 14, 10),
                    locationscene::table(1, 4, 10, 20)};
    level.groups = {locationscene::group(1, 0), locationscene::group(1, 0)};
    level.hasPhone = 1;
    const i32 day13 = 12;
    setPack("packs/1/0.pvk", std::vector<sLevelData>(day13 + 1, level));
    resources->addIni("config/game/locations/world_1.ini",
                      std::string(locationscene::kWorldIni) + "[Level_13]\nbackground = LOOK\nbar = LOOK\n");
    userData->restaurant = 0;
    userData->level = day13;
    cGMLocation* location = makeLocation();
    cPeopleList* line = location->getPeopleList();
    cTutorialRun run(*location, [&] { frame(); });
    cTutorialManager& manager = run.manager;
    ASSERT_TRUE(manager.isActive());
    const auto play = [&] { run.play(); };
    ASSERT_TRUE(run.playUntilInLine(2));

    line->addReservation(2, 2, false);
    location->getPhone()->setPhoneState(PHONE_RINGING);
    play();
    ASSERT_EQ(manager.getStep(), i32(eTutorialStep::L13_PICK_UP_THE_PHONE));
    // Answered: the booking holds and the pair comes.
    location->getPhone()->setPhoneState(PHONE_IDLE);
    line->confirmReservation();
    for (int i = 0; i < 10 && manager.getStep() == i32(eTutorialStep::L13_PICK_UP_THE_PHONE); ++i) play();
    ASSERT_EQ(manager.getStep(), i32(eTutorialStep::L13_SEAT_VIP_CUSTOMERS_2));
    cPeople* pair = line->getSlot(2);
    ASSERT_TRUE(pair && pair->isVip());

    // A shown arrow's tip (its panel's point) on one of the pair's figures, as a click there would be.
    const auto arrowOnPair = [&] {
        sMatrix3 inverse;
        pair->getWorldMatrix().inverse(inverse);
        for (cGMTutorialArrow* arrow : cGMTutorialArrow::getLiveArrows()) {
            if (!arrow->isVisible()) continue;
            const sVector2 tip = arrow->getWorldPosition() * inverse;
            for (i32 j = 0; j < pair->getMemberCount(); ++j)
                if (pair->getMember(j)->hitTest(tip)) return true;
        }
        return false;
    };
    // The step's arrows show a moment after its hint.
    for (int i = 0; i < 100 && cGMTutorialArrow::getLiveArrows().size() < 2; ++i) play();
    for (int i = 0; i < 100 && !arrowOnPair(); ++i) play();

    cTable* tables[] = {location->getTables()[0], location->getTables()[2]};
    for (u32 ahead = 2;; --ahead) {
        const std::string where = "the pair in place " + std::to_string(ahead + 1);
        // Walking up, then standing in its place.
        bool arrived = false;
        for (int i = 0; i < 400 && !arrived; ++i) {
            play();
            ASSERT_TRUE(arrowOnPair()) << where << ", frame " << i;
            arrived = line->getSlot(ahead) == pair && pair->getPosition() == line->getSlotPosition(ahead);
        }
        ASSERT_TRUE(arrived) << where;
        play();
        EXPECT_TRUE(arrowOnPair()) << where;
        if (ahead == 0) break;
        // The group at the head of the line sits down; the rest walk up.
        showGroup(*line->getSlot(0), *tables[ahead - 1]);
    }

    showGroup(*pair, *location->getTables()[1]);
    for (int i = 0; i < 100 && !cGMTutorialArrow::getLiveArrows().empty(); ++i) play();
    EXPECT_EQ(manager.getStep(), i32(eTutorialStep::L13_DONE));
    EXPECT_TRUE(cGMTutorialArrow::getLiveArrows().empty()) << "the arrow goes once the pair is seated";
    UI::releaseControl(location);
    UI::flushPendingReleases();
}


// Day 1 over the shipped tutorial file, at "a table of its own": each table's arrow has its tip on
// its table while the table is free; once a group sits at one, its arrow goes and the other's stays.
TEST_F(LocationTest, TheFirstLevelsSeatingArrowsLeaveATakenTable) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 2, 10, 10), locationscene::table(1, 4, 10, 20)};
    level.groups = {locationscene::group(1, 0)};
    userData->restaurant = 0;
    userData->level = 0;
    cGMLocation* location = makeLocation(level);
    cTutorialRun run(*location, [&] { frame(); });
    cTutorialManager& manager = run.manager;
    ASSERT_TRUE(manager.isActive());
    const auto play = [&] { run.play(); };
    ASSERT_TRUE(run.playUntilInLine(1));
    cPeopleList* line = location->getPeopleList();
    // As the lesson has them by then: both tables open, a group in the line.
    manager.setStep(i32(eTutorialStep::L1_CUSTOMERS_SIT_2));
    cTable* first = location->findTableByNumber(1);
    ASSERT_TRUE(first);
    for (cTable* table : location->getTables()) table->setLocked(false);

    // The numbers of the tables the shown arrows' tips are on.
    const auto pointedAt = [&] {
        std::vector<i32> numbers;
        for (cGMTutorialArrow* arrow : cGMTutorialArrow::getLiveArrows()) {
            if (!arrow->isVisible()) continue;
            for (cTable* table : location->getTables())
                if (table->hitTestOwnArea(arrow->getPosition())) numbers.push_back(table->getNumber());
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    // The step's arrows show a moment after its hint.
    for (int i = 0; i < 100 && pointedAt().size() < 2; ++i) play();
    EXPECT_EQ(pointedAt(), (std::vector<i32>{1, 2})) << "both tables free";

    showGroup(*line->getSlot(0), *first);
    for (int i = 0; i < 100 && pointedAt().size() > 1; ++i) play();
    EXPECT_EQ(manager.getStep(), i32(eTutorialStep::L1_CUSTOMERS_SIT_2));
    EXPECT_EQ(pointedAt(), (std::vector<i32>{2})) << "table 1 taken";
    for (int i = 0; i < 10; ++i) play();
    EXPECT_EQ(pointedAt(), (std::vector<i32>{2})) << "table 1 taken, a moment later";
    UI::releaseControl(location);
    UI::flushPendingReleases();
}

}  // namespace
