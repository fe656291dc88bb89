#pragma once
// A location over the shipped game files (ini documents, pictures at their shipped sizes, curves
// sampled) with a world file and level packs of the test's own, held in memory: what the
// location tests set up levels from.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "LevelPackWriter.h"
#include "MemoryFileManager.h"
#include "ShippedAssets.h"
#include "TestSupport.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/figures/CustomerGroup.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/level/Pathfind.h"
#include "restaurant/objects/Table.h"
#include "restaurant/play/Location.h"

namespace locationscene {

// A level of one floor of walkable cells (x 2..47, y 4..33) holding the world-1 objects' cells,
// with tables at the given cells.
inline sLevelData floorLevel() {
    sLevelData level;
    level.speed = 10.0;
    level.time = 300;
    level.goal = 100;
    level.expertGoal = 200;
    level.startMood = 7;
    for (u32 y = 4; y <= 33; ++y)
        for (u32 x = 2; x <= 47; ++x) level.walkGrid[y * LevelPackLayout::kGridWidth + x] = 1;
    return level;
}

inline sTableRecord table(u8 placement, u32 seats, i32 x, i32 y) {
    sTableRecord record;
    record.placement = placement;
    record.seats = seats;
    record.controlX = x;
    record.controlY = y;
    return record;
}

inline sGroupRecord group(u32 members, u32 arrival) {
    sGroupRecord record;
    record.memberCount = members;
    record.arrivalTime = arrival;
    return record;
}

// Every level of world 1's file has a plain look; the test's own sections are added to it.
const char kWorldIni[] =
    "[LOOK]\n"
    "[Level_01]\nbackground = LOOK\nbar = LOOK\nadding_object = PHONE\n"
    "[Level_02]\nbackground = LOOK\nbar = LOOK\n"
    "[Level_03]\nbackground = LOOK\nbar = LOOK\n";

class LocationTest : public levelfixture::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        const std::string setUpError = testsupport::messageOf([&] { addShippedFiles(); });
        ASSERT_EQ(setUpError, "(nothing thrown)");
        // The packs in memory; the shipped files were read through a file manager of their own.
        files.reset(new fuzzsupport::cMemoryFileManager());
        userData->lives = 3;
    }
    void addShippedFiles() {
        namespace fs = std::filesystem;
        const std::string assets = shippedassets::assetsFolder();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(assets + "config/game"))
            if (entry.path().extension() == ".ini") {
                const std::string name = entry.path().string().substr(assets.size());
                resources->addIni(name, shippedassets::withoutFonts(shippedassets::readShipped(name)));
            }
        shippedassets::addShippedTextures(*resources, "game");
        for (const fs::directory_entry& entry : fs::directory_iterator(assets + "config/curves"))
            if (entry.path().extension() == ".curve")
                shippedassets::addSampledCurves(*resources, entry.path().string().substr(assets.size()).c_str());
        resources->addIni("config/game/locations/world_1.ini", kWorldIni);
        resources->addIni("config/game/locations/world_2.ini", "[ENDLESS]\n");
    }
    void TearDown() override {
        LevelTest::TearDown();
        files.reset();
    }

    void setPack(const std::string& name, const std::vector<sLevelData>& levels) {
        files->files[LMH::String(name.c_str())] = buildLevelPack(levels);
    }
    // A location for level 0 of world 1's career pack, set up.
    cGMLocation* makeLocation(const sLevelData& level) {
        setPack("packs/1/0.pvk", {level});
        return makeLocation();
    }
    cGMLocation* makeLocation() {
        cGMLocation* made = new cGMLocation(root());
        made->setTimer(gameTimer.get());
        made->init();
        return made;
    }

    // As the game loop runs a frame: the floor's hover, then the controls.
    void playFrame(cGMLocation& location) {
        location.updateClosingTime();
        frame(16);
    }
    // Plays until the group in the line's slot has fully appeared; false when none does.
    bool awaitShownGroup(cGMLocation& location, u32 slot) {
        for (int i = 0; i < 600; ++i) {
            const cPeople* group = location.getPeopleList()->getSlot(slot);
            if (group && group->getMember(group->getMemberCount() - 1)->getState() != ePeopleState::SHOWING) return true;
            playFrame(location);
        }
        return false;
    }

    // The group seated at the table on chairs 0.. in order, as a drop leaves it.
    static void showGroup(cPeople& group, cTable& table) {
        group.show();
        group.enable();
        group.activate();
        for (i32 j = 0; j < group.getMemberCount(); ++j) {
            group.getMember(j)->setChairIndex(j);
            table.occupyChair(j, group.getMember(j)->getCustomerColor());
        }
        group.setSeated(true);
        group.setTable(&table);
        group.setPosition(table.getPosition());
        table.setGroup(&group);
    }
    // A pair seated at the table as a drop leaves it, waiting to give its order (its cloud up).
    static cPeople* seatOrderingPair(cGMLocation& location, cTable& table) {
        cPeople* pair = new cPeople(&location, group(2, 0));
        pair->init();
        showGroup(*pair, table);
        pair->setState(ePeopleState::SIT_ORDER_FOOD, false);
        table.iGMObject::setTaskState(TASK_TAKE_ORDER);
        return pair;
    }

    std::unique_ptr<fuzzsupport::cMemoryFileManager> files;
};

}  // namespace locationscene
