// The tutorial over a real location: the scripts' view of the level reaches the location's own
// tables, stations, line, waiter and phone, and the manager finds the location by itself.
#include <gtest/gtest.h>

#include "LocationScene.h"
#include "TutorialFixture.h"
#include "restaurant/Drive.h"
#include "restaurant/Kitchen.h"
#include "restaurant/OrderTicket.h"
#include "restaurant/PeopleList.h"
#include "restaurant/Phone.h"
#include "restaurant/Stations.h"
#include "restaurant/Tutorial.h"
#include "restaurant/TutorialHint.h"
#include "restaurant/TutorialScripts.h"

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

// Runs the tutorial on a real location: it waits for a group, freezes the host and locks the
// objects for its first step, and releases everything on stop. Then it checks each call of the
// scripts' world view against the location's own objects.
TEST_F(LocationTest, TheTutorialHoldsTheLocationsOwnObjectsUntilItIsSkipped) {
    // Only the sections the hint reads, plus one arrow position for the welcome step. This gives
    // the first step exactly one live hint and one live arrow.
    resources->addIni(cGMTutorialHint::kIni,
                      "[HINT_PANEL]\n[HINT_PICTURE]\n[HINT_TEXT]\n[COMMON]\n[PICTURE_ARROW]\n"
                      "[L1_WELCOME]\narrow_1_position = 3, 4\n");
    // Restaurant and level zero select the script whose first step the hint file names.
    userData->restaurant = 0;
    userData->level = 0;
    cGMLocation* location = makeLocation(tutorialLevel());
    tutorialfixture::cFakeHost host;
    cTutorialManager manager(host);
    manager.start();
    // With no group in line yet, the manager stays before its first step, so the step reads -1.
    manager.update();
    EXPECT_EQ(manager.getStep(), -1) << "waits for the first group";

    cPeopleList* line = location->getPeopleList();
    // A due arrival lets fillLine put the first group in line. The test then runs two updates
    // before it expects step 0.
    line->setArrivalDue(true);
    line->fillLine();
    manager.update();
    manager.update();
    EXPECT_EQ(manager.getStep(), 0);
    EXPECT_TRUE(host.frozen);
    EXPECT_TRUE(line->isLocked() && line->areArrivalsHeld());
    EXPECT_TRUE(location->getTrash()->isLocked() && location->getOrder()->isLocked());
    for (cTable* table : location->getTables()) EXPECT_TRUE(table->isLocked()) << table->getNumber();
    // The hint is parented to the location, found by the manager through its own lookup and not
    // handed over by the test.
    ASSERT_EQ(cGMTutorialHint::getLiveHints().size(), 1u);
    EXPECT_EQ((*cGMTutorialHint::getLiveHints().begin())->getParent(), location);
    EXPECT_EQ(cGMTutorialArrow::getLiveArrows().size(), 1u);

    // Stopping undoes the freeze and every lock and hold the step set, on the line, trash, order
    // and each table.
    manager.stop();
    EXPECT_FALSE(host.frozen);
    EXPECT_FALSE(line->isLocked() || line->areArrivalsHeld());
    EXPECT_FALSE(location->getTrash()->isLocked() || location->getOrder()->isLocked());
    for (cTable* table : location->getTables()) EXPECT_FALSE(table->isLocked()) << table->getNumber();

    // The scripts' view of the level, object by object.
    cLocationTutorialWorld world;
    // Binding after the stop means every expectation below reads the location's live objects, not
    // the tutorial's state.
    world.bind(*location);

    EXPECT_EQ(world.getHintParent(), location);
    ASSERT_EQ(world.getTableCount(), 2);
    cTable* second = location->getTables()[1];
    // The world addresses tables by their index in the location's list, here 1 for the second
    // table, and reports the table's own number.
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
    // Each present object must be reachable by kind, and locking it through the world must lock
    // the object itself.
    for (const sObject& o : present) {
        ASSERT_TRUE(o.object) << i32(o.kind);
        EXPECT_TRUE(world.hasObject(o.kind)) << i32(o.kind);
        world.setLocked(o.kind, true);
        EXPECT_TRUE(o.object->isLocked()) << i32(o.kind);
    }
    // This level has no podium, snack or drink. Locking those kinds is still called, and for them
    // hasObject stays false.
    for (eTutorialObject missing : {eTutorialObject::PODIUM, eTutorialObject::SNACK, eTutorialObject::DRINK}) {
        EXPECT_FALSE(world.hasObject(missing)) << i32(missing);
        world.setLocked(missing, true);
    }

    // After fillLine one group is in line. Calling the next one brings the group due at 200 s
    // without waiting for its time.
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
    // The speed factor is written into user data, and the location's game speed follows it, so
    // both read zero.
    world.setGameSpeedFactor(0.0f);
    EXPECT_FLOAT_EQ(userData->gameSpeedFactor, 0.0f);
    EXPECT_FLOAT_EQ(location->getGameSpeed(), 0.0f);
}

}  // namespace
