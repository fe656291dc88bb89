#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScriptedPlayer.h"
#include "TestSupport.h"
#include "core/CommandLine.h"
#include "core/Matrix3.h"
#include "progress/UserData.h"
#include "restaurant/LocationScene.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/level/LevelPack.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/Chair.h"
#include "restaurant/objects/Drive.h"
#include "restaurant/objects/Items.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/objects/OrderTicket.h"
#include "restaurant/objects/Phone.h"
#include "restaurant/objects/Plate.h"
#include "restaurant/objects/Podium.h"
#include "restaurant/objects/Speakers.h"
#include "restaurant/objects/Stations.h"
#include "restaurant/objects/Table.h"
#include "restaurant/objects/ThoughtCloud.h"
#include "restaurant/objects/Waypoints.h"
#include "ui/Picture.h"
#include "ui/UIPasses.h"

namespace {

using levelfixture::playedSounds;
using locationscene::LocationTest;

// A point (in the location) of the owner's drawn cloud where off holds, wherever the room puts
// the cloud.
template <class Off>
bool findCloudPoint(iGMObject& owner, const sMatrix3& toLocation, const Off& off, sVector2& point) {
    const sVector2 centre = owner.getCloud()->getCloudPicture()->getWorldPosition() * toLocation;
    for (f32 dy = -200.0f; dy <= 200.0f; dy += 8.0f)
        for (f32 dx = -200.0f; dx <= 200.0f; dx += 8.0f) {
            point = centre + sVector2(dx, dy);
            if (owner.cloudHitTest(point) && off(point)) return true;
        }
    return false;
}

// The pointer on the middle of a member of the group (on the screen), where a press grabs it.
sVector2 onMember(cPeople& group, i32 index) {
    const cHuman& member = *group.getMember(index);
    const sRect& rect = member.getCollisionRect();
    return (member.getPosition() + sVector2((rect.left + rect.right) / 2.0f, (rect.top + rect.bottom) / 2.0f)) *
           group.getWorldMatrix();
}

// Whether a shown combo badge of the table's chairs is drawn after (over) a part of a member of
// the group.
bool badgeDrawnOverMembers(const cTable& table, const cPeople& group) {
    const auto partOfMember = [&](const UI::cControl* control) {
        for (; control; control = control->getParent())
            for (i32 j = 0; j < group.getMemberCount(); ++j)
                if (control == group.getMember(j)) return true;
        return false;
    };
    bool memberDrawn = false;
    for (std::size_t i = 0; i < UI::getDrawSetSize(); ++i) {
        const UI::cControl* control = UI::getDrawSetEntry(i);
        if (!control->isVisible()) continue;
        if (partOfMember(control)) memberDrawn = true;
        for (i32 c = 0; c < table.getChairCount(); ++c)
            if (control == table.getChair(c)->getBadge() && memberDrawn) return true;
    }
    return false;
}

TEST(LocationChoice, TheLevelComesFromTheModeTheWorldAndTheStartLevelOption) {
    struct sCase {
        eGameMode mode;
        i32 restaurant, endlessRestaurant, level;
        const char* option;  // nullptr: absent
        const char* pack;
        i32 index;
        const char* world;
        const char* section;
    };
    const sCase cases[] = {
        {eGameMode::CAREER, 0, 0, 3, nullptr, "packs/1/0.pvk", 3, "config/game/locations/world_1.ini", "Level_04"},
        {eGameMode::CAREER, 2, 0, 0, "5", "packs/3/0.pvk", 5, "config/game/locations/world_3.ini", "Level_06"},
        {eGameMode::CAREER, 1, 0, 11, nullptr, "packs/2/0.pvk", 11, "config/game/locations/world_2.ini", "Level_12"},
        {eGameMode::ENDLESS, 0, 1, 7, nullptr, "packs/2/endless.pvk", 0, "config/game/locations/world_2.ini",
         "ENDLESS"},
        {eGameMode::ENDLESS, 0, 1, 7, "2", "packs/2/0.pvk", 2, "config/game/locations/world_2.ini", "ENDLESS"},
    };
    for (const sCase& c : cases) {
        cUserData user;
        user.mode = c.mode;
        user.restaurant = c.restaurant;
        user.endlessRestaurant = c.endlessRestaurant;
        user.level = c.level;
        const LMH::String option(c.option ? c.option : "");
        const sLevelChoice choice = cGMLocation::chooseLevel(user, c.option ? &option : nullptr);
        SCOPED_TRACE(c.pack);
        EXPECT_EQ(choice.pack.toUtf8(), c.pack);
        EXPECT_EQ(choice.index, c.index);
        EXPECT_EQ(choice.worldIni.toUtf8(), c.world);
        EXPECT_EQ(choice.section.toUtf8(), c.section);
    }
    // Outside input: anything but a whole number of at least 0 stops the set-up.
    for (const char* bad : {"-1", "x", "5x", "", " 5", "99999999999"}) {
        cUserData user;
        const LMH::String option(bad);
        EXPECT_THROW(cGMLocation::chooseLevel(user, &option), Debug::Exception) << bad;
    }
    cUserData user;
    user.mode = eGameMode(7);
    EXPECT_THROW(cGMLocation::chooseLevel(user, nullptr), Debug::Exception);
}

TEST_F(LocationTest, APackThatCantBeReadOrALevelPastItsEndStopsTheSetUp) {
    setPack("packs/1/0.pvk", {locationscene::floorLevel()});
    userData->level = 1;
    const std::string message = testsupport::messageOf([&] { makeLocation(); });
    EXPECT_NE(message.find("packs/1/0.pvk"), std::string::npos) << message;
    EXPECT_NE(message.find("Level 1 "), std::string::npos) << message;
    UI::flushPendingReleases();
}

TEST_F(LocationTest, TablesAreNumberedByRecordAndExtraTablesWaitForTheUpgrade) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10), locationscene::table(0, 2, 14, 10),
                    locationscene::table(2, 4, 18, 10), locationscene::table(1, 3, 22, 10),
                    locationscene::table(1, 6, 26, 10), locationscene::table(0, 2, 30, 10)};
    cGMLocation* location = makeLocation(level);

    std::vector<i32> numbers;
    for (cTable* table : location->getTables()) numbers.push_back(table->getNumber());
    EXPECT_EQ(numbers, (std::vector<i32>{1, 5})) << "a placement 2 and a seat count of 3 build nothing";
    ASSERT_EQ(location->getExtraTables().size(), 2u);
    EXPECT_FALSE(location->getExtraTables()[0]->isVisible());
    // The objects: the tables in play, then the stations in their order.
    const std::vector<iGMObject*>& objects = location->getObjects();
    ASSERT_GE(objects.size(), 7u);
    EXPECT_EQ(objects[0], location->getTables()[0]);
    EXPECT_EQ(objects[2], location->getTrash());
    EXPECT_EQ(objects[3], location->getOrder());
    EXPECT_EQ(objects[4], location->getDriveObject());
    EXPECT_EQ(objects[objects.size() - 2], location->getKitchen());
    EXPECT_EQ(objects.back(), location->getSpeakers());

    location->applyUpgrade(i32(eUpgrade::TABLE));
    EXPECT_EQ(userData->upgradeLevels[i32(eUpgrade::TABLE)], 1);
    ASSERT_EQ(location->getTables().size(), 3u);
    EXPECT_EQ(location->getTables()[2]->getNumber(), 2);
    EXPECT_TRUE(location->getTables()[2]->isVisible());
    EXPECT_EQ(location->getObjects().back(), location->getTables()[2]);
    EXPECT_TRUE(location->canApplyUpgrade(i32(eUpgrade::TABLE)));
    location->applyUpgrade(i32(eUpgrade::TABLE));
    EXPECT_EQ(location->getTables().size(), 4u);
    // With the last extra table placed the table is refused, so it is not offered any more.
    EXPECT_FALSE(location->canApplyUpgrade(i32(eUpgrade::TABLE)));
    for (eUpgrade other : {eUpgrade::PODIUM, eUpgrade::DRINK_STATION, eUpgrade::GAS, eUpgrade::WAITER, eUpgrade::MOOD})
        EXPECT_TRUE(location->canApplyUpgrade(i32(other))) << i32(other);
    EXPECT_FALSE(location->canApplyUpgrade(-1));
    EXPECT_FALSE(location->canApplyUpgrade(6));
    location->applyUpgrade(i32(eUpgrade::TABLE));
    EXPECT_EQ(userData->upgradeLevels[i32(eUpgrade::TABLE)], 2) << "no extra table left: nothing changes";
    EXPECT_EQ(location->getTables().size(), 4u);
}

TEST_F(LocationTest, TheSetUpFillsTheRecordTheStationsTheWaiterAndThePaths) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10), locationscene::table(0, 2, 14, 10)};
    level.groups = {locationscene::group(2, 5), locationscene::group(3, 20)};
    level.hasPhone = 1;
    level.driveOpen = 1;
    level.carTimes = {30, 90};
    // Table 2 stands only after the upgrade, so its call is skipped with its time.
    level.phoneCalls = {{40, 2, 1}, {10, 0, 1}, {50, 3, 2}, {25, 4, 1}};
    userData->cash = 55;
    cGMLocation* location = makeLocation(level);

    EXPECT_EQ(userData->cash, 0) << "a career level starts from a clear record";
    EXPECT_FLOAT_EQ(userData->speed, 1.0f);
    EXPECT_FLOAT_EQ(userData->levelSpeed, 1.0f);
    EXPECT_FLOAT_EQ(userData->timeLeft, 300.0f);
    EXPECT_EQ(userData->goal, 100);
    EXPECT_EQ(userData->expertGoal, 200);
    EXPECT_EQ(location->getPeopleList()->getSchedule().size(), 2u);
    EXPECT_EQ(location->getDriveObject()->getSchedule(), (std::vector<f64>{30.0, 90.0}));
    ASSERT_TRUE(location->getPhone());
    EXPECT_EQ(location->getPhone()->getSchedule(), (std::vector<f64>{40.0, 65.0}));
    EXPECT_EQ(location->getPeopleList()->getPendingReservations().size(), 2u);
    EXPECT_FALSE(location->getPodium());
    EXPECT_FALSE(location->getDrinkStation());

    // The waiter starts on the order ticket's cell; the drink link falls back to (22, 9).
    const sPoint orderCell = location->getOrder()->getControlPoint();
    EXPECT_EQ(location->getWaiter()->getPosition(),
              sVector2(f32(orderCell.x * 41 + 20), f32(orderCell.y * 41 + 20)));
    cPathfind* paths = location->getPathfind();
    EXPECT_EQ(paths->getLink(0), sPoint(22, 9));
    EXPECT_EQ(paths->getLink(1), location->getKitchen()->getControlPoint());
    EXPECT_EQ(paths->getLink(2), orderCell);
    EXPECT_EQ(paths->getLink(3), location->getTrash()->getControlPoint());
    EXPECT_TRUE(paths->isWalkable(sPoint(2, 4)));
    EXPECT_FALSE(paths->isWalkable(sPoint(1, 4)));
    EXPECT_EQ(getLevelContext(), location);
    EXPECT_TRUE(location->getPhone()->isBlinking()) << "Level_01 adds the phone";

    EXPECT_TRUE(location->isIdle());
    location->getDriveObject()->addCarTime(0.0);
    location->updateClosingTime();
    EXPECT_FALSE(location->isIdle()) << "a car at the drive-through";
}

// A thought cloud is drawn over the tables and chairs around it: a click on the cloud goes to its
// own table, also where another table lies under it, which takes the clicks off the cloud.
TEST_F(LocationTest, AClickOnACloudGoesToItsTableOverTheTableUnderIt) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10), locationscene::table(1, 4, 20, 10)};
    cGMLocation* location = makeLocation(level);
    cTable* under = location->getTables()[0];
    cTable* thinking = location->getTables()[1];
    seatOrderingPair(*location, *thinking);
    frame(16);
    ASSERT_TRUE(thinking->getCloud()->isVisible());
    sMatrix3 toLocation;
    location->getWorldMatrix().inverse(toLocation);
    const sVector2 bubble = thinking->getCloud()->getCloudPicture()->getWorldPosition() * toLocation;
    under->setPosition(bubble);
    frame(16);
    ASSERT_TRUE(thinking->getCloud()->isVisible());
    ASSERT_TRUE(thinking->hitTest(bubble)) << "on the cloud";
    ASSERT_TRUE(under->hitTest(bubble)) << "on the table under it";

    input->mouse = bubble * location->getWorldMatrix();
    location->onMouseClick();
    EXPECT_EQ(location->getHoveredTable(), thinking);
    EXPECT_TRUE(thinking->isHovered());
    EXPECT_FALSE(under->isHovered());
    EXPECT_TRUE(location->getWaiter()->getQueue().hasMarkerFor(*thinking));
    EXPECT_FALSE(location->getWaiter()->getQueue().hasMarkerFor(*under));

    // Off the cloud, the table under it takes the click again.
    thinking->iGMObject::setTaskState(TASK_NONE);
    frame(16);
    location->onMouseClick();
    EXPECT_EQ(location->getHoveredTable(), under);
}

// The chairs light where a release seats the group: at the pointer, which the release finds
// again where the button rose, also when that comes with the last move, before any frame has seen
// the pointer there. The group hangs below the pointer: with the pointer above the table it is
// drawn over the table, and still goes back.
TEST_F(LocationTest, AReleaseSeatsTheGroupWhereverItsChairsAreLit) {
    struct sCase {
        const char* name;
        i32 table;
        sVector2 pointer;  // from the table's middle
        bool lock;
        bool frameBeforeRelease;
        bool seated;
    };
    const sCase cases[] = {
        {"pointer on the middle", 0, {0.0f, 0.0f}, false, true, true},
        {"released with the last move", 1, {0.0f, 0.0f}, false, false, true},
        {"pointer above the table, the group drawn on it", 2, {0.0f, -110.0f}, false, true, false},
        {"locked table", 3, {0.0f, 0.0f}, true, true, false},
    };
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 20, 10), locationscene::table(1, 4, 30, 10),
                    locationscene::table(1, 2, 20, 20), locationscene::table(1, 4, 30, 20)};
    level.groups = {locationscene::group(2, 0), locationscene::group(2, 0), locationscene::group(2, 0),
                    locationscene::group(2, 0)};
    cGMLocation* location = makeLocation(level);
    cPeopleList* line = location->getPeopleList();
    ASSERT_TRUE(awaitShownGroup(*location, 0) && awaitShownGroup(*location, 3));
    const sMatrix3& toScreen = location->getWorldMatrix();

    i32 slot = 0;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cTable* table = location->getTables()[c.table];
        table->setLocked(c.lock);
        cPeople* group = line->getSlot(slot);
        ASSERT_TRUE(group && !group->isDragged());
        // Grabbed by the second customer, as a player takes the back of a group.
        input->mouse = onMember(*group, 1);
        input->fire(CONTROL_LEFT_DOWN);
        ASSERT_TRUE(group->isDragged());
        playFrame(*location);

        input->mouse = (table->getPosition() + c.pointer) * toScreen;
        if (c.frameBeforeRelease) {
            playFrame(*location);
            bool lit = false;
            for (i32 i = 0; i < table->getChairCount(); ++i) lit = lit || table->getChair(i)->isHovered();
            EXPECT_EQ(lit, c.seated) << "the chairs light where the release seats the group";
        }
        input->fire(CONTROL_LEFT_UP);
        EXPECT_EQ(group->isSeated(), c.seated);
        EXPECT_EQ(table->getGroup(), c.seated ? group : nullptr);
        EXPECT_FALSE(group->isDragged());
        table->setLocked(false);
        if (!c.seated) ++slot;
        playFrame(*location);
    }
}

// Every table of the shipped floors, in every world and of every size, takes a group let go with
// the pointer over its picture, at its middle and three quarters down it, whether the group is
// moved there over several frames (its chairs lit while held) or pressed, moved and released
// within one frame; let go just below the table, clear of every table, the group goes back.
TEST_F(LocationTest, AGroupLetGoOverATablesPictureSitsThereOnEveryShippedFloor) {
    // Each shipped floor's tables once, the level's own stations and grid around them.
    struct sFloor {
        std::string name;
        i32 world;
        sLevelData level;
    };
    std::vector<sFloor> floors;
    std::vector<std::vector<u32>> seen;
    for (i32 world = 1; world <= 3; ++world)
        for (const char* file : {"/0.pvk", "/endless.pvk"}) {
            const std::string path = "packs/" + std::to_string(world) + file;
            const std::string bytes = shippedassets::readShipped(path);
            files->files[LMH::String(path.c_str())] = std::vector<u8>(bytes.begin(), bytes.end());
            sLevelData level;
            for (i32 index = 0; readLevelPack(level, LMH::String(path.c_str()), index); ++index) {
                std::vector<u32> layout{u32(world)};
                for (const sTableRecord& table : level.tables)
                    layout.insert(layout.end(), {table.placement, table.seats, u32(table.controlX), u32(table.controlY)});
                if (std::find(seen.begin(), seen.end(), layout) != seen.end()) continue;
                seen.push_back(layout);
                floors.push_back({path + " level " + std::to_string(index), world, level});
            }
        }
    ASSERT_GE(floors.size(), 3u);
    std::vector<u32> sizes;
    for (const sFloor& floor : floors)
        for (const sTableRecord& table : floor.level.tables) sizes.push_back(table.seats);
    for (u32 seats : {2u, 4u, 6u}) EXPECT_NE(std::count(sizes.begin(), sizes.end(), seats), 0) << seats;

    for (const sFloor& floor : floors) {
        SCOPED_TRACE(floor.name);
        sLevelData level = floor.level;
        // Single customers fit every table; nothing else comes.
        level.groups.assign(40, locationscene::group(1, 0));
        level.phoneCalls.clear();
        level.carTimes.clear();
        userData->mode = eGameMode::CAREER;
        userData->restaurant = floor.world - 1;
        userData->level = 0;
        resources->addIni("config/game/locations/world_" + std::to_string(floor.world) + ".ini",
                          "[LOOK]\n[Level_01]\nbackground = LOOK\nbar = LOOK\n");
        setPack("packs/" + std::to_string(floor.world) + "/0.pvk", {level});
        cGMLocation* location = makeLocation();
        // A floor's extra tables stand after the upgrade.
        for (std::size_t extra = location->getExtraTables().size(); extra > 0; --extra)
            location->applyUpgrade(i32(eUpgrade::TABLE));
        cPeopleList* line = location->getPeopleList();
        const sMatrix3& toScreen = location->getWorldMatrix();
        // A group standing in the line, fully shown, neither held nor on its way back.
        const auto nextGroup = [&]() -> cPeople* {
            for (int i = 0; i < 600; ++i) {
                for (u32 slot = 0; cPeople* group = line->getSlot(slot); ++slot)
                    if (group->getMember(0)->getState() != ePeopleState::SHOWING && !group->isDragged() &&
                        !group->isReturning())
                        return group;
                playFrame(*location);
            }
            return nullptr;
        };
        const auto litTables = [&] {
            std::vector<i32> lit;
            for (cTable* table : location->getTables())
                for (i32 i = 0; i < table->getChairCount(); ++i)
                    if (table->getChair(i)->isHovered()) {
                        lit.push_back(table->getNumber());
                        break;
                    }
            return lit;
        };
        // Pressed on the group, moved to the point and let go: over a few frames or within one.
        const auto drag = [&](cPeople& group, const sVector2& to, bool slow, cTable* lights) {
            const sVector2 from = onMember(group, 0);
            input->mouse = from;
            input->fire(CONTROL_LEFT_DOWN);
            ASSERT_TRUE(group.isDragged());
            if (slow) {
                for (int step = 0; step <= 4; ++step) {
                    input->mouse = from + (to - from) * (f32(step) / 4.0f);
                    playFrame(*location);
                }
                EXPECT_EQ(location->getHoveredTable(), lights);
                EXPECT_EQ(litTables(), lights ? std::vector<i32>{lights->getNumber()} : std::vector<i32>{})
                    << "the chairs light where a release seats the group";
            } else {
                input->mouse = to;
            }
            input->fire(CONTROL_LEFT_UP);
            EXPECT_FALSE(group.isDragged());
        };

        for (cTable* table : location->getTables()) {
            const sRect picture = shippedassets::drawnBox(*table->getPicture());
            const f32 middleX = (picture.left + picture.right) / 2.0f;
            struct sSpot {
                const char* where;
                sVector2 at;
            };
            const sSpot spots[] = {
                {"the middle of the picture", sVector2(middleX, (picture.top + picture.bottom) / 2.0f)},
                {"three quarters down the picture", sVector2(middleX, picture.top + (picture.bottom - picture.top) * 0.75f)},
            };
            for (const sSpot& spot : spots)
                for (bool slow : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "table " << table->getNumber() << " of " << table->getChairCount()
                                                    << ", " << spot.where << (slow ? ", a slow drag" : ", one frame"));
                    cPeople* group = nextGroup();
                    ASSERT_TRUE(group);
                    drag(*group, spot.at, slow, table);
                    EXPECT_TRUE(group->isSeated());
                    ASSERT_EQ(table->getGroup(), group);
                    // The group leaves at once and the table is free again.
                    group->setState(ePeopleState::DELETED, true);
                    playFrame(*location);
                    table->iGMObject::setTaskState(TASK_NONE);
                    ASSERT_TRUE(table->isFree());
                }
            // Just below the table, where no table's area reaches.
            sMatrix3 toLocation;
            toScreen.inverse(toLocation);
            sVector2 below = sVector2(middleX, picture.bottom) * toLocation;
            const auto onATable = [&] {
                for (cTable* other : location->getTables())
                    if (other->hitTestOwnArea(below)) return true;
                return false;
            };
            while (onATable()) below.y += 4.0f;
            for (bool slow : {true, false}) {
                SCOPED_TRACE(testing::Message() << "below table " << table->getNumber()
                                                << (slow ? ", a slow drag" : ", one frame"));
                cPeople* group = nextGroup();
                ASSERT_TRUE(group);
                drag(*group, below * toScreen, slow, nullptr);
                EXPECT_FALSE(group->isSeated());
                EXPECT_TRUE(group->isReturning()) << "back to the line";
                EXPECT_TRUE(table->isFree());
            }
        }
        UI::releaseControl(location);
        UI::flushPendingReleases();
    }
}

// Where two tables' areas meet, the point is one table's: only that table lights its chairs and
// takes the group, whichever way the pointer came.
TEST_F(LocationTest, WhereTwoTablesAreasMeetOnlyOneLightsAndTakesTheGroup) {
    sLevelData level = locationscene::floorLevel();
    // Seven cells apart: the four-seat tables' areas overlap by a column of chairs.
    level.tables = {locationscene::table(1, 4, 20, 15), locationscene::table(1, 4, 27, 15)};
    level.groups = {locationscene::group(1, 0)};
    cGMLocation* location = makeLocation(level);
    ASSERT_TRUE(awaitShownGroup(*location, 0));
    cTable* first = location->getTables()[0];
    cTable* second = location->getTables()[1];
    sVector2 shared = first->getPosition();
    while (!second->hitTestOwnArea(shared) && shared.x < second->getPosition().x) shared.x += 2.0f;
    ASSERT_TRUE(first->hitTestOwnArea(shared) && second->hitTestOwnArea(shared)) << "the areas overlap";

    cPeople* group = location->getPeopleList()->getSlot(0);
    input->mouse = onMember(*group, 0);
    input->fire(CONTROL_LEFT_DOWN);
    ASSERT_TRUE(group->isDragged());
    playFrame(*location);
    input->mouse = shared * location->getWorldMatrix();
    playFrame(*location);
    EXPECT_EQ(location->getHoveredTable(), first);
    EXPECT_NE(first->getHoveredChair(), -1);
    EXPECT_EQ(second->getHoveredChair(), -1) << "one table's chairs light";
    for (i32 i = 0; i < second->getChairCount(); ++i) EXPECT_FALSE(second->getChair(i)->isHovered()) << i;
    input->fire(CONTROL_LEFT_UP);
    EXPECT_EQ(first->getGroup(), group);
    EXPECT_EQ(second->getGroup(), nullptr);
}

// A click on a cloud goes to its table, but a dragged group is dropped on the tables themselves:
// over another table's cloud, the table under the pointer lights its chairs and takes the group.
TEST_F(LocationTest, ADraggedGroupIsDroppedOnTheTableUnderACloudNotOnTheCloudsTable) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10), locationscene::table(1, 4, 30, 10)};
    level.groups = {locationscene::group(2, 0)};
    cGMLocation* location = makeLocation(level);
    cTable* thinking = location->getTables()[0];
    cTable* under = location->getTables()[1];
    cPeopleList* line = location->getPeopleList();
    ASSERT_TRUE(awaitShownGroup(*location, 0));

    cPeople* seated = seatOrderingPair(*location, *thinking);
    playFrame(*location);
    sMatrix3 toLocation;
    location->getWorldMatrix().inverse(toLocation);
    sVector2 bubble;
    ASSERT_TRUE(findCloudPoint(*thinking, toLocation, [&](const sVector2& p) { return !thinking->hitTestOwnArea(p); },
                               bubble))
        << "part of the cloud lies off its own table";
    under->setPosition(bubble);
    playFrame(*location);
    ASSERT_TRUE(thinking->getCloud()->isVisible());
    ASSERT_TRUE(thinking->hitTest(bubble)) << "on the cloud";
    ASSERT_TRUE(under->hitTestOwnArea(bubble));

    cPeople* group = line->getSlot(0);
    input->mouse = onMember(*group, 1);
    input->fire(CONTROL_LEFT_DOWN);
    ASSERT_TRUE(group->isDragged());
    playFrame(*location);
    input->mouse = bubble * location->getWorldMatrix();
    playFrame(*location);
    EXPECT_EQ(location->getHoveredTable(), under);
    EXPECT_TRUE(under->isHovered());
    EXPECT_FALSE(thinking->isHovered());
    EXPECT_NE(under->getHoveredChair(), -1) << "the chairs light";
    input->fire(CONTROL_LEFT_UP);
    EXPECT_TRUE(group->isSeated());
    EXPECT_EQ(under->getGroup(), group);
    EXPECT_EQ(thinking->getGroup(), seated);
}

// A held group is only ever let go on a table: under it the stations and the kitchen's plates keep
// their plain look (the same points light them while no group is held), and of the tables only
// one that can take the group lights its chairs. The group stands on that table's chairs as it
// would sit, and the chairs' combo badges never cover its faces; they are back once it moves on.
TEST_F(LocationTest, WhileAGroupIsHeldOnlyATableThatCanTakeItLights) {
    sLevelData level = locationscene::floorLevel();
    level.hasDrinkStation = 1;
    level.hasSnackStation = 1;
    level.tables = {locationscene::table(1, 4, 20, 15), locationscene::table(1, 2, 30, 15),
                    locationscene::table(1, 4, 20, 25)};
    level.groups = {locationscene::group(3, 0)};
    cGMLocation* location = makeLocation(level);
    ASSERT_TRUE(awaitShownGroup(*location, 0));
    cTable* roomy = location->getTables()[0];
    cTable* small = location->getTables()[1];
    cTable* taken = location->getTables()[2];
    cPeople* seated = seatOrderingPair(*location, *taken);
    cKitchen* kitchen = location->getKitchen();
    cPlate* plate = kitchen->getPlate(0);
    plate->setTaskState(i32(eItemType::FOOD));
    plate->setTaskTable(roomy->getNumber());
    // Badges over the chairs, as the shipped chairs draw them.
    for (i32 i = 0; i < roomy->getChairCount(); ++i) {
        roomy->getChair(i)->setComboLevel(3);
        roomy->getChair(i)->getBadge()->setDeep(0.05f);
    }
    playFrame(*location);
    const auto badgesShown = [&] {
        for (i32 i = 0; i < roomy->getChairCount(); ++i)
            if (!roomy->getChair(i)->getBadge()->isVisible()) return false;
        return true;
    };
    ASSERT_TRUE(badgesShown());

    const auto chairsLit = [](const cTable* table) {
        bool lit = table->getHoveredChair() != -1;
        for (i32 i = 0; i < table->getChairCount(); ++i) lit = lit || table->getChair(i)->isHovered();
        return lit;
    };
    struct sPlace {
        const char* what;
        iGMObject* object;
        bool table;
        bool litWhileHeld;
    };
    const sPlace places[] = {
        {"drink station", location->getDrinkStation(), false, false},
        {"snack station", location->getSnackStation(), false, false},
        {"trash", location->getTrash(), false, false},
        {"a plate of food", plate, false, false},
        {"a free table big enough", roomy, true, true},
        {"a table too small", small, true, false},
        {"a taken table", taken, true, false},
    };
    const auto lit = [&](const sPlace& place) {
        if (place.table) return chairsLit(static_cast<cTable*>(place.object));
        // A plate lights the number of the table its food goes to as well.
        const bool destinationLit =
            place.object == plate && kitchen->getHighlightedDestination() != cKitchen::kNoDestination;
        return place.object->isHovered() || location->getHoveredObject() == place.object || destinationLit;
    };
    std::vector<sVector2> points;
    for (const sPlace& place : places) {
        SCOPED_TRACE(place.what);
        ASSERT_TRUE(place.object);
        sVector2 point;
        ASSERT_TRUE(scriptedplayer::clickPoint(*location, *place.object, point));
        points.push_back(point);
        if (place.table) continue;
        input->mouse = point;
        playFrame(*location);
        ASSERT_TRUE(lit(place)) << "the pointer alone lights it";
    }

    cPeople* group = location->getPeopleList()->getSlot(0);
    input->mouse = onMember(*group, 0);
    input->fire(CONTROL_LEFT_DOWN);
    ASSERT_TRUE(group->isDragged());
    playFrame(*location);
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(places[i].what);
        input->mouse = points[i];
        playFrame(*location);
        EXPECT_EQ(lit(places[i]), places[i].litWhileHeld);
        EXPECT_EQ(location->getHoveredObject(), nullptr);
        const bool previewed = places[i].object == roomy;
        EXPECT_EQ(location->getDroppedGroup(), previewed ? group : nullptr);
        EXPECT_FALSE(badgeDrawnOverMembers(*roomy, *group));
        if (!previewed) {
            EXPECT_TRUE(badgesShown());
        }
    }
    EXPECT_EQ(taken->getGroup(), seated);
    input->fire(CONTROL_LEFT_UP);
}

// The drive-through's and the phone's clouds stand partly outside their click areas: a click on
// such a part of the cloud sends the waiter to its owner, as a table's does.
TEST_F(LocationTest, AClickOnTheCloudOfAWaitingCarOrARingingPhoneSendsTheWaiter) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10)};
    level.driveOpen = 1;
    level.carTimes = {1};
    level.hasPhone = 1;
    level.phoneCalls = {{1, 2, 1}};
    cGMLocation* location = makeLocation(level);
    cDrive* drive = location->getDriveObject();
    cPhone* phone = location->getPhone();
    ASSERT_TRUE(drive && phone);
    for (int i = 0; i < 200 && !(drive->getTaskState() == TASK_TAKE_ORDER && phone->getTaskState() == TASK_PHONE_RINGING);
         ++i) {
        location->updateClosingTime();
        frame(100);
    }
    ASSERT_EQ(drive->getTaskState(), TASK_TAKE_ORDER) << "a car waits at the window";
    ASSERT_EQ(phone->getTaskState(), TASK_PHONE_RINGING);

    sMatrix3 toLocation;
    location->getWorldMatrix().inverse(toLocation);
    for (iGMObject* owner : {static_cast<iGMObject*>(drive), static_cast<iGMObject*>(phone)}) {
        SCOPED_TRACE(owner == drive ? "drive-through" : "phone");
        const cGMCloud* cloud = owner->getCloud();
        ASSERT_TRUE(cloud->isVisible());
        sVector2 bubble;
        ASSERT_TRUE(findCloudPoint(*owner, toLocation, [&](const sVector2& p) { return !owner->hitTest(p); }, bubble))
            << "part of the cloud lies outside the object's own area";
        input->mouse = bubble * location->getWorldMatrix();
        location->onMouseClick();
        EXPECT_EQ(location->getHoveredObject(), owner);
        EXPECT_TRUE(owner->isHovered());
        EXPECT_TRUE(location->getWaiter()->getQueue().hasMarkerFor(*owner));
    }
}

TEST_F(LocationTest, AClickGivesTheTableOverTheStationAndNothingWhileDisabled) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10)};
    cGMLocation* location = makeLocation(level);
    cTable* table = location->getTables()[0];
    // The trash is moved onto the table.
    cTrash* trash = location->getTrash();
    trash->setPosition(table->getPosition());
    frame(16);
    // The location draws at its own scale: the mouse is on screen.
    input->mouse = (table->getPosition() + sVector2(0.0f, -20.0f)) * location->getWorldMatrix();
    location->onMouseClick();
    EXPECT_EQ(location->getHoveredTable(), table);
    EXPECT_EQ(location->getHoveredObject(), trash);
    ASSERT_EQ(location->getWaiter()->getQueue().getCount(), 1u);
    EXPECT_TRUE(location->getWaiter()->getQueue().hasMarkerFor(*table));

    location->disable();
    location->onMouseClick();
    EXPECT_EQ(location->getWaiter()->getQueue().getCount(), 1u);
    location->enable();
    input->mouse = sVector2(-500.0f, -500.0f);
    location->onMouseClick();
    EXPECT_EQ(location->getWaiter()->getQueue().getCount(), 1u) << "a click on nothing";

    // The waiter's search, drawn over the floor at the location's scale.
    frame(16);
    graphics->lines.clear();
    location->setShowPathDebug(1);
    frame(16);
    ASSERT_FALSE(graphics->lines.empty());
    const f32 floorRight = 50.0f * 41.0f * location->getWorldMatrix().m0;
    for (const auto& line : graphics->lines) EXPECT_LE(line.from.x, floorRight + 1.0f);
}

TEST_F(LocationTest, IdleOnlyWithNothingSeatedWaitingCarriedOrAtTheWindow) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10)};
    level.groups = {locationscene::group(2, 1)};
    cGMLocation* location = makeLocation(level);
    EXPECT_TRUE(location->isIdle()) << "the group has not come in yet";

    // Each alone keeps the floor from being idle.
    cTable* table = location->getTables()[0];
    table->setTaskState(TASK_TAKE_ORDER);
    EXPECT_FALSE(location->isIdle()) << "a table wants the waiter";
    table->iGMObject::setTaskState(TASK_NONE);
    location->getWaiter()->getHand(0).setTaskState(i32(eItemType::FOOD));
    EXPECT_FALSE(location->isIdle()) << "the waiter carries something";
    location->getWaiter()->getHand(0).setTaskState(kNoItem);
    ASSERT_TRUE(location->isIdle());
    for (int i = 0; i < 20 && location->getPeopleList()->isEmpty(); ++i) frame(100);
    ASSERT_FALSE(location->getPeopleList()->isEmpty());
    EXPECT_FALSE(location->isIdle()) << "a group waits in line, every table free";
}

// A career level chosen on the command line and played in the endless mode is an endless run:
// the endless lives from the start, the restaurant open, and no career phone calls booked.
TEST_F(LocationTest, EndlessWithAStartLevelKeepsTheEndlessRecordAndCalls) {
    const cCommandLine commandLine(LMH::String("-start_level=0"));
    userData->mode = eGameMode::ENDLESS;
    userData->endlessRestaurant = 1;
    userData->lives = 0;
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10), locationscene::table(1, 4, 14, 10)};
    level.hasPhone = 1;
    level.phoneCalls = {{40, 2, 1}, {25, 3, 2}};
    setPack("packs/2/0.pvk", {level});
    cGMLocation* location = makeLocation();
    ASSERT_EQ(location->getLevelChoice().pack.toUtf8(), "packs/2/0.pvk");

    EXPECT_EQ(userData->lives, 3) << "the endless record";
    ASSERT_TRUE(location->getPhone());
    EXPECT_TRUE(location->getPeopleList()->getPendingReservations().empty()) << "no career call booked";
    EXPECT_TRUE(location->getPhone()->getSchedule().empty());
    playedSounds().clear();
    for (int i = 0; i < 3; ++i) {
        frame(16);
        location->updateClosingTime();
    }
    EXPECT_FALSE(location->getClosedPicture()->isVisible());
    EXPECT_EQ(std::count(playedSounds().begin(), playedSounds().end(), "CLOSE_TIME"), 0);
}

// A second location is refused before it joins the parent: nothing freed is left under it.
TEST_F(LocationTest, ASecondLocationIsRefusedAndLeavesItsParentAsItWas) {
    makeLocation(locationscene::floorLevel());
    const std::vector<UI::cControl*> children = root()->getChildren();
    EXPECT_EQ(testsupport::messageOf([&] { new cGMLocation(root()); }), "Object already exists.");
    ASSERT_EQ(root()->getChildren(), children);
    frame(16);
}

TEST_F(LocationTest, EndlessSpeedsUpAStepAtATimeAndTheClosedSignSoundsOnce) {
    // The shipped tables with a speed-up of the test's own in place of the shipped one.
    std::string endless = shippedassets::withoutFonts(shippedassets::readShipped("config/game/endless_2.ini"));
    const std::size_t common = endless.find("[COMMON]");
    if (common != std::string::npos) endless.erase(common, endless.find("\n[", common) - common);
    resources->addIni("config/game/endless_2.ini", endless + "\n[COMMON]\ndelay_speed_up = 10\nkoef_speed_up = 0.1\n");
    userData->mode = eGameMode::ENDLESS;
    userData->endlessRestaurant = 1;
    setPack("packs/2/endless.pvk", {locationscene::floorLevel()});
    cGMLocation* location = makeLocation();
    EXPECT_FLOAT_EQ(location->getSpeedUpDelay(), 10.0f);
    const f32 start = userData->speed;
    // 100 ms frames: 10 s in 100 frames; a 25 s frame still takes one step.
    for (int i = 0; i < 99; ++i) {
        frame(100);
        location->updateClosingTime();
    }
    EXPECT_FLOAT_EQ(userData->speed, start);
    frame(100);
    location->updateClosingTime();
    EXPECT_NEAR(userData->speed, start + 0.1f, 1e-5f);

    userData->lives = 0;
    playedSounds().clear();
    for (int i = 0; i < 3; ++i) {
        frame(16);
        location->updateClosingTime();
    }
    EXPECT_TRUE(location->getClosedPicture()->isVisible());
    EXPECT_EQ(std::count(playedSounds().begin(), playedSounds().end(), "CLOSE_TIME"), 1);
}

}  // namespace

namespace {

// The debug mood commands: a seated group's mood moves within 0..9 and its members react only in
// the states that have a reaction; lowering spares a group ordering its snack.
TEST_F(LocationTest, TheMoodCommandsMoveSeatedMoodsWithAReaction) {
    sLevelData level = locationscene::floorLevel();
    level.tables = {locationscene::table(1, 4, 10, 10)};
    cGMLocation* location = makeLocation(level);
    cTable* table = location->getTables()[0];
    sGroupRecord record = locationscene::group(2, 0);
    cPeople* group = new cPeople(location, record);
    group->init();
    showGroup(*group, *table);

    struct sCase {
        ePeopleState state;
        i32 mood;
        bool raise;
        i32 moodAfter;
        ePeopleState shown;
    };
    const sCase cases[] = {
        {ePeopleState::SIT_ORDER_FOOD, 9, true, 9, ePeopleState::SIT_HAPPY},
        {ePeopleState::SIT_ORDER_FOOD, 0, false, 0, ePeopleState::SIT_ANGRY},
        {ePeopleState::SIT_EAT, 4, false, 3, ePeopleState::SIT_ANGRY},
        {ePeopleState::SIT_ORDER_SNACK, 4, true, 5, ePeopleState::SIT_HAPPY},
        {ePeopleState::SIT_ORDER_SNACK, 4, false, 3, ePeopleState::SIT_ORDER_SNACK},
        {ePeopleState::SIT_WAIT, 4, true, 5, ePeopleState::SIT_WAIT},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(int(c.state) * 100 + c.mood * 10 + c.raise);
        group->setState(c.state, false);
        ASSERT_EQ(group->getState(), c.state);
        group->setMood(c.mood);
        for (i32 m = 0; m < group->getMemberCount(); ++m) group->getMember(m)->setState(c.state);
        if (c.raise)
            location->raiseAllMoods();
        else
            location->lowerAllMoods();
        EXPECT_EQ(group->getMood(), c.moodAfter);
        EXPECT_EQ(group->getState(), c.state) << "the group's own state stays";
        EXPECT_EQ(group->getMember(0)->getState(), c.shown);
    }
}

}  // namespace
