// The shipped levels and the room's floor: every level pack, world section and walk grid, and
// where the tables, stations, the waiting line, the clouds and the bars stand in the room.

#include "content/ContentTest.h"
#include "restaurant/objects/Drive.h"

namespace contenttest {

// The stations a level builds, by object file: always, when the level's flag says so, or in the
// endless mode when an upgrade may bring it. "adding_object" of the world ini names a station by
// its name, and only one the level has.
struct sStation {
    const char* file;
    const char* name;          // null: never new
    u8 sLevelData::*flag;      // null: no flag
    bool always;
    bool byUpgrade;
};
const sStation kStations[] = {
    {"trash.ini", nullptr, nullptr, true, false},
    {"order.ini", nullptr, nullptr, true, false},
    {"kitchen.ini", nullptr, nullptr, true, false},
    // Always built; new when it opens.
    {"drive.ini", "DRIVE", &sLevelData::driveOpen, true, false},
    {"podium.ini", "PODIUM", &sLevelData::hasPodium, false, true},
    {"drink_station.ini", "DRINK", &sLevelData::hasDrinkStation, false, true},
    {"snack_station.ini", "SNACK", &sLevelData::hasSnackStation, false, false},
    {"phone.ini", "PHONE", &sLevelData::hasPhone, false, false},
};

// The point (in location units) lies in the walk grid's cell.
inline bool standsInCell(const sVector2& point, const sPoint& cell) {
    return point.x >= kCellPixels * f32(cell.x) && point.x < kCellPixels * f32(cell.x + 1) &&
           point.y >= kCellPixels * f32(cell.y) && point.y < kCellPixels * f32(cell.y + 1);
}

// Whether the level has the station at some time of its play.
inline bool builds(const sShippedLevel& level, const sStation& station) {
    return station.always || (station.flag && level.data.*station.flag != 0) || (isEndless(level) && station.byUpgrade);
}

// The world ini and section the location reads for a level: "packs/<N>/0.pvk" index i is
// "Level_<i + 1>" of world_<N>.ini, "packs/<N>/endless.pvk" is its "ENDLESS".
inline std::pair<std::string, std::string> worldSectionOf(const sShippedLevel& level) {
    char section[16];
    std::snprintf(section, sizeof section, "Level_%02u", unsigned(level.index + 1));
    return {"config/game/locations/" + worldOf(level) + ".ini", isEndless(level) ? "ENDLESS" : section};
}

inline bool standsFromStart(const sTableRecord& table) { return table.placement == 1; }

// The walkable cells reachable from start through their four neighbours.
inline std::vector<bool> reachableFrom(const sLevelData& level, u32 start) {
    using namespace LevelPackLayout;
    std::vector<bool> reached(kGridCells, false);
    std::vector<u32> open{start};
    reached[start] = true;
    while (!open.empty()) {
        const u32 cell = open.back();
        open.pop_back();
        const i32 x = i32(cell % kGridWidth);
        const i32 y = i32(cell / kGridWidth);
        const i32 steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& step : steps) {
            const i32 nx = x + step[0];
            const i32 ny = y + step[1];
            if (!insideGrid(nx, ny)) continue;
            const u32 next = cellOf(nx, ny);
            if (reached[next] || level.walkGrid[next] == 0) continue;
            reached[next] = true;
            open.push_back(next);
        }
    }
    return reached;
}

// The two boxes lie at most this far apart, in location units (12 pixels on the screen): a cloud or
// a bar so near its owner is read as its owner's.
const f32 kNearOwner = 24.0f;

inline bool nearBy(const sLayoutBox& box, const sLayoutBox& owner) {
    return box.overlaps({owner.left - kNearOwner, owner.top - kNearOwner, owner.right + kNearOwner,
                         owner.bottom + kNearOwner});
}

// Looks a group of a pack may have, and colours: a VIP group sits only at a table a phone call
// reserved for it, so the groups of a pack are never VIP.
const u32 kLooks = u32(eHumanLook::MAN_2) + 1;
const u32 kGroupColors = u32(eColor::VIP);

inline bool fitsEveryTable(const sGroupRecord& group, const sLevelData& level) {
    return std::all_of(level.tables.begin(), level.tables.end(),
                       [&](const sTableRecord& table) { return group.memberCount <= table.seats; });
}

using sPlaced = std::pair<std::string, sLayoutBox>;
using sSizeOf = std::function<sVector2(const std::string&)>;

// The speakers of every MOOD level, each a picture centred on the kitchen's point plus its place.
static std::vector<sPlaced> speakerBoxes(const cIni& kitchen, const sSizeOf& sizeOf) {
    std::vector<sPlaced> speakers;
    const sVector2 at = iniVector(kitchen, "COMMON", "position");
    std::vector<LMH::String> sections;
    kitchen.getSectionNames(sections);
    for (const LMH::String& section : sections) {
        if (!startsWith(section.toUtf8(), "SPEAKER_")) continue;
        const std::string picture = kitchen.getValue(section, LMH::String("picture")).toUtf8();
        speakers.emplace_back("kitchen.ini " + section.toUtf8(),
                              boxAround(at + iniVector(kitchen, section.toUtf8(), "position"), sizeOf(picture)));
    }
    return speakers;
}

// The podium's items where they stand while it is ready, and its lights along its edge.
static std::vector<sPlaced> podiumDecorations(const cIni& podium, const sSizeOf& sizeOf) {
    std::vector<sPlaced> decorations;
    const sVector2 at = iniVector(podium, "COMMON", "position");
    for (int k = 1; k <= 3; ++k) {
        const std::string section = "PICTURE_ITEM_" + std::to_string(k);
        const std::string picture = podium.getValue(LMH::String(section.c_str()), LMH::String("picture")).toUtf8();
        decorations.emplace_back("podium.ini " + section,
                                 boxAround(at + iniVector(podium, section, "position"), sizeOf(picture)));
    }
    const std::string light = podium.getValue(LMH::String("PICTURE_LIGHT"), LMH::String("picture")).toUtf8();
    const sVector2 first = at + iniVector(podium, "PICTURE_LIGHT", "position");
    for (int n = 1; podium.hasKey(LMH::String("PICTURE_LIGHT"), LMH::String(("v" + std::to_string(n)).c_str())); ++n)
        decorations.emplace_back("podium.ini light " + std::to_string(n),
                                 boxAround(first + iniVector(podium, "PICTURE_LIGHT", "v" + std::to_string(n)),
                                           sizeOf(light)));
    return decorations;
}

// The waiter walks to an object's control point and stands at its position plus its waypoint
// offset: that point lies in the control point's cell, which is floor in every level of the
// object's world and no table's cell. From where he starts, the order desk's cell, the game's
// path finder walks him over the level's floor to every object the level builds.
TEST_F(ContentTest, EveryObjectsWaiterCellIsFloorInEveryLevelOfItsWorld) {
    const std::vector<sShippedLevel> levels = readLevels();
    const LMH::String common("COMMON");
    for (const char* world : kObjectWorlds) {
        const std::string folder = std::string("config/game/objects/") + world + "/";
        const std::string packs = "packs/" + replaceAll(world, "world_", "") + "/";
        std::vector<const sShippedLevel*> played;
        for (const sShippedLevel& level : levels)
            if (startsWith(level.pack, packs)) played.push_back(&level);
        ASSERT_FALSE(played.empty()) << packs;
        int checked = 0;
        std::map<std::string, sPoint> cells;  // by object file
        for (const std::string& name : withExtension(".ini")) {
            if (!startsWith(name, folder)) continue;
            std::unique_ptr<cIni> ini = loadIni(name);
            if (!ini || !ini->hasKey(common, LMH::String("control_point"))) continue;
            SCOPED_TRACE(name);
            sPoint cell;
            sVector2 position;
            sVector2 offset;
            ASSERT_TRUE(LMH::fromString(ini->getValue(common, LMH::String("control_point")), cell));
            cells[name.substr(folder.size())] = cell;
            ASSERT_TRUE(LMH::fromString(ini->getValue(common, LMH::String("position")), position));
            ASSERT_TRUE(LMH::fromString(ini->getValue(common, LMH::String("waypoint_offset")), offset));
            const sVector2 stand = position + offset;
            EXPECT_TRUE(standsInCell(stand, cell))
                << "the waiter stands at " << stand.x << "," << stand.y << ", outside cell " << cell.x << ","
                << cell.y;
            ASSERT_TRUE(insideGrid(cell.x, cell.y));
            for (const sShippedLevel* level : played) {
                SCOPED_TRACE(describe(*level));
                EXPECT_NE(level->data.walkGrid[cellOf(cell.x, cell.y)], 0) << "walkable";
                for (std::size_t t = 0; t < level->data.tables.size(); ++t) {
                    const sTableRecord& table = level->data.tables[t];
                    EXPECT_FALSE(i32(table.controlX) == cell.x && i32(table.controlY) == cell.y)
                        << "the cell of table " << t + 1;
                }
            }
            ++checked;
        }
        EXPECT_GE(checked, 4) << "the drink and snack stations, the order desk and the trash";

        ASSERT_EQ(cells.count("order.ini"), 1u) << "the waiter starts at the order desk";
        const sPoint start = cells["order.ini"];
        cPathfind floor;
        cPolygon path;
        for (const sShippedLevel* level : played) {
            SCOPED_TRACE(describe(*level));
            for (i32 y = 0; y < cPathfind::kHeight; ++y)
                for (i32 x = 0; x < cPathfind::kWidth; ++x)
                    floor.setWalkable(sPoint(x, y), level->data.walkGrid[cellOf(x, y)] != 0);
            std::vector<std::pair<std::string, sPoint>> goals;
            for (const sStation& station : kStations) {
                if (!builds(*level, station)) continue;
                const auto found = cells.find(station.file);
                if (found == cells.end()) {
                    ADD_FAILURE() << station.file << " has no control_point";
                    continue;
                }
                goals.emplace_back(station.file, found->second);
            }
            // The endless mode's TABLE upgrade brings the tables that wait.
            for (std::size_t t = 0; t < level->data.tables.size(); ++t) {
                const sTableRecord& table = level->data.tables[t];
                if (standsFromStart(table) || isEndless(*level))
                    goals.emplace_back("table " + std::to_string(t + 1),
                                       sPoint(i32(table.controlX), i32(table.controlY)));
            }
            for (const auto& goal : goals) {
                if (goal.second == start) continue;
                floor.find(start, goal.second, path);
                const u32 points = path.getPointCount();
                EXPECT_TRUE(points > 1 && path.getPoint(points - 1) == cPathfind::getCellCenter(goal.second))
                    << goal.first << " at " << goal.second.x << "," << goal.second.y << " can't be reached from "
                    << start.x << "," << start.y;
            }
        }
    }
}

// A dish is fetched where the waiter stands for the kitchen and is clicked on its own: each
// plate's control point is the kitchen's, its stand (the kitchen's place, the plate's, its
// waypoint offset) lies in that cell, and its click area lies clear of the kitchen's, which the
// location asks before the plates.
TEST_F(ContentTest, EveryKitchenPlateIsReachedAtTheKitchenAndClickedApartFromIt) {
    const LMH::String common("COMMON"), plates("PLATE_COMMON");
    for (const char* world : kObjectWorlds) {
        SCOPED_TRACE(world);
        std::unique_ptr<cIni> ini = loadIni(std::string("config/game/objects/") + world + "/kitchen.ini");
        ASSERT_TRUE(ini);
        const auto read = [&](const LMH::String& section, const char* key, auto& value) {
            EXPECT_TRUE(LMH::fromString(ini->getValue(section, LMH::String(key)), value))
                << section.toUtf8() << " " << key;
        };
        sPoint kitchenCell, plateCell;
        sVector2 kitchenAt, kitchenShift, plateShift;
        cPolygon kitchenArea, plateArea;
        read(common, "control_point", kitchenCell);
        read(common, "position", kitchenAt);
        read(common, "click_area", kitchenArea);
        read(common, "click_area_offset", kitchenShift);
        read(plates, "control_point", plateCell);
        read(plates, "click_area", plateArea);
        read(plates, "click_area_offset", plateShift);
        EXPECT_TRUE(plateCell == kitchenCell) << "the plates' cell " << plateCell.x << "," << plateCell.y;
        for (int i = 1; i <= cKitchen::kPlateCount; ++i) {
            const LMH::String section(("PLATE_" + std::to_string(i)).c_str());
            sVector2 at, offset;
            read(section, "position", at);
            read(section, "waypoint_offset", offset);
            EXPECT_TRUE(standsInCell(kitchenAt + at + offset, kitchenCell)) << section.toUtf8() << " stand";
            for (const sVector2& corner : plateArea.getPoints())
                EXPECT_FALSE(pointInPolygon(at + plateShift + corner - kitchenShift, kitchenArea))
                    << section.toUtf8() << " corner " << corner.x << "," << corner.y << " is the kitchen's";
        }
    }
}

// The location is shown at its "COMMON" scale: each level's background, at its own scale (or the
// common one), covers the design screen exactly.
TEST_F(ContentTest, EveryBackgroundCoversTheScreen) {
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    std::unique_ptr<cIni> common = loadIni("config/game/locations/common.ini");
    ASSERT_TRUE(config && common);
    sVector2 screen;
    ASSERT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_width")), screen.x));
    ASSERT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_height")), screen.y));
    const auto vectorOf = [](const cIni& ini, const char* section, const char* key, sVector2 fallback) {
        LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), fallback);
        return fallback;
    };
    const sVector2 shown = vectorOf(*common, "COMMON", "scale", sVector2(1.0f, 1.0f));
    for (const sShippedLevel& level : readLevels()) {
        const std::pair<std::string, std::string> where = worldSectionOf(level);
        SCOPED_TRACE(describe(level) + ": " + where.first + " [" + where.second + "]");
        std::unique_ptr<cIni> ini = loadIni(where.first);
        if (!ini) continue;  // EveryLevelHasItsWorldSectionAndItsLooksResolve names it
        const std::string look =
            ini->getValue(LMH::String(where.second.c_str()), LMH::String("background")).toUtf8();
        const std::string picture = ini->getValue(LMH::String(look.c_str()), LMH::String("picture")).toUtf8();
        if (!exists(picture)) continue;
        const sPngHeader header = readPngHeader(readFile(picture));
        const sVector2 scale =
            vectorOf(*ini, look.c_str(), "scale", vectorOf(*common, "BACKGROUND", "scale", sVector2(1.0f, 1.0f)));
        const sVector2 at = vectorOf(*ini, look.c_str(), "position", vectorOf(*common, "BACKGROUND", "position", {}));
        EXPECT_EQ(sVector2(f32(header.width), f32(header.height)) * scale * shown, screen)
            << picture << " at scale " << scale.x << "," << scale.y;
        EXPECT_EQ(at * shown, screen * 0.5f) << "its centre";
    }
}

// The two closed signs hide nothing the player still has to reach: the location's sign (in the
// location's units) and the status panels' stamp (on the screen) lie clear of every table of every
// shipped level with its chairs, plates and thought cloud on either side, of every station the
// level builds with its plates and cloud, of the waiting line with its fullest groups and their
// moods, of the back bar of every look, and of the status panels' corner plates, and stay on the
// screen.
TEST_F(ContentTest, TheClosedSignsHideNoTableStationOrLine) {
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    std::unique_ptr<cIni> common = loadIni(cGMLocation::kCommonIni);
    std::unique_ptr<cIni> clouds = loadIni("config/game/clouds.ini");
    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    std::unique_ptr<cIni> looks = loadIni("config/game/locations/world_1.ini");
    std::unique_ptr<cIni> fonts = loadIni("config/fonts.ini");
    ASSERT_TRUE(config && common && clouds && line && people && looks && fonts);
    const auto read = [](const cIni& ini, const char* section, const char* key, auto& value) {
        EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), value))
            << "[" << section << "] " << key;
    };
    const auto polygonBox = [&](const cIni& ini, const char* section, const char* key) {
        cPolygon polygon;
        read(ini, section, key, polygon);
        return boxOfPolygon(polygon);
    };
    sVector2 screenSize, shown;
    read(*config, "Graphics", "base_width", screenSize.x);
    read(*config, "Graphics", "base_height", screenSize.y);
    read(*common, "COMMON", "scale", shown);
    ASSERT_TRUE(shown.x > 0.0f && shown.y > 0.0f);
    const sLayoutBox screen{0.0f, 0.0f, screenSize.x, screenSize.y};
    const sVector2 toLocation(1.0f / shown.x, 1.0f / shown.y);

    // What must stay in sight, in the location's units, with what it is.
    std::vector<std::pair<std::string, sLayoutBox>> keepClear;
    const sLayoutBox cloud = polygonBox(*clouds, "COMMON", "click_area");
    const sLayoutBox cloudEitherSide = cloud.joined(cloud.mirrored());
    const auto objectBox = [&](const cIni& ini, const char* section) {
        sVector2 at, shift;
        read(ini, section, "position", at);
        LMH::fromString(ini.getValue(LMH::String(section), LMH::String("click_area_offset")), shift);
        return polygonBox(ini, section, "click_area").moved(at + shift);
    };
    std::set<std::string> stationsSeen;
    std::set<std::tuple<std::string, u32, i32, i32>> tablesSeen;
    for (const sShippedLevel& level : readLevels()) {
        const std::string world = worldOf(level);
        const std::string objects = objectFolderOf(level);
        std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
        ASSERT_TRUE(tables) << describe(level);
        for (const sTableRecord& table : level.data.tables) {
            if (!tablesSeen.insert({world, table.seats, i32(table.controlX), i32(table.controlY)}).second) continue;
            const std::string size = "TABLE_" + std::to_string(table.seats);
            const char* section = size.c_str();
            sRect hover;
            sVector2 cloudAt;
            read(*tables, section, "hover_rect", hover);
            read(*tables, section, "offset_cloud", cloudAt);
            const sVector2 at = cellCentreOf(table);
            const sLayoutBox box = polygonBox(*tables, section, "click_area")
                                       .joined({hover.left, hover.top, hover.right, hover.bottom})
                                       .joined(cloudEitherSide.moved(cloudAt))
                                       .moved(at + tableOffset(*tables, table.seats));
            keepClear.emplace_back(describe(level) + ": the table of " + std::to_string(table.seats) + " at cell " +
                                       std::to_string(table.controlX) + "," + std::to_string(table.controlY),
                                   box);
        }
        for (const sStation& station : kStations) {
            if (!builds(level, station) || !stationsSeen.insert(world + "/" + station.file).second) continue;
            std::unique_ptr<cIni> ini = loadIni(objects + station.file);
            ASSERT_TRUE(ini) << objects << station.file;
            sVector2 at;
            read(*ini, "COMMON", "position", at);
            sLayoutBox box = objectBox(*ini, "COMMON");
            if (ini->hasSection(LMH::String("CLOUD"))) {
                sVector2 cloudAt;
                read(*ini, "CLOUD", "position", cloudAt);
                box = box.joined(cloudEitherSide.moved(at + cloudAt));
            }
            if (ini->hasSection(LMH::String("PLATE_COMMON")))
                for (int i = 1; i <= cKitchen::kPlateCount; ++i) {
                    const std::string plate = "PLATE_" + std::to_string(i);
                    sVector2 plateAt, shift;
                    read(*ini, plate.c_str(), "position", plateAt);
                    LMH::fromString(ini->getValue(LMH::String("PLATE_COMMON"), LMH::String("click_area_offset")), shift);
                    box = box.joined(polygonBox(*ini, "PLATE_COMMON", "click_area").moved(at + plateAt + shift));
                }
            keepClear.emplace_back(world + " " + station.file, box);
        }
    }
    ASSERT_FALSE(tablesSeen.empty());

    // The line with its fullest groups.
    for (const auto& slot : lineSlots()) keepClear.push_back(slot);

    // The back bar of every look, with its bottles.
    std::vector<LMH::String> sections;
    looks->getSectionNames(sections);
    for (const LMH::String& section : sections) {
        if (!startsWith(section.toUtf8(), "BAR_")) continue;
        const std::string name = section.toUtf8();
        sVector2 at, scale(1.0f, 1.0f);
        read(*looks, name.c_str(), "position", at);
        LMH::fromString(looks->getValue(section, LMH::String("scale")), scale);
        const std::string picture = looks->getValue(section, LMH::String("picture")).toUtf8();
        keepClear.emplace_back("the look " + name, boxAround(at, pictureSize(picture) * scale));
    }

    // The status panels' corner plates.
    for (const auto& plate : statusCornerPlates(screenSize))
        keepClear.emplace_back(plate.first, plate.second.scaled(toLocation));

    // The location's sign, its picture centred on its place at its scale.
    sVector2 signAt, signScale(1.0f, 1.0f);
    read(*common, "PICTURE_CLOSED", "position", signAt);
    LMH::fromString(common->getValue(LMH::String("PICTURE_CLOSED"), LMH::String("scale")), signScale);
    const std::string signPicture = common->getValue(LMH::String("PICTURE_CLOSED"), LMH::String("picture")).toUtf8();
    const sLayoutBox sign = boxAround(signAt, pictureSize(signPicture) * signScale);

    // Each panel's stamp at its full size, its text measured in its font.
    const cStringManager::Table strings = loadStringTables();
    std::vector<std::pair<std::string, sLayoutBox>> stamps;
    for (const char* panel : {"config/game/interface/panel_status.ini", "config/game/interface/panel_status_endless.ini"}) {
        std::unique_ptr<cIni> ini = loadIni(panel);
        ASSERT_TRUE(ini) << panel;
        const LMH::String section("TEXT_CLOSED");
        const LMH::String font = ini->getValue(section, LMH::String("font"));
        const std::string metrics = fonts->getValue(font, LMH::String("font_regular")).toUtf8();
        const std::string texture = fonts->getValue(font, LMH::String("texture_regular")).toUtf8();
        ASSERT_TRUE(exists(metrics) && exists(texture)) << panel << " font = " << font.toUtf8();
        cFontMetrics symbols{LMH::String(metrics.c_str())};
        const f32 textureWidth = pictureSize(texture).x;
        f32 height = 0.0f;
        read(*fonts, font.toUtf8().c_str(), "height", height);
        const auto text = strings.find(ini->getValue(section, LMH::String("string")));
        ASSERT_TRUE(text != strings.end()) << panel;
        f32 width = 0.0f;
        for (u32 code : codePoints(text->second.toUtf8())) width += symbols.getSymbol(i32(code)).advance * textureWidth;
        sVector2 at;
        read(*ini, "TEXT_CLOSED", "position", at);
        EXPECT_EQ(ini->getValue(section, LMH::String("align_hor")).toUtf8(), "CENTER") << panel;
        EXPECT_EQ(ini->getValue(section, LMH::String("align_ver")).toUtf8(), "CENTER") << panel;
        stamps.emplace_back(std::string(panel) + " TEXT_CLOSED", boxAround(at, sVector2(width, height)));
    }

    EXPECT_TRUE(sign.scaled(shown).inside(screen)) << "the location's sign " << sign.scaled(shown) << " on the screen";
    for (const auto& kept : keepClear)
        EXPECT_FALSE(sign.overlaps(kept.second))
            << "the location's sign " << sign << " covers " << kept.first << " " << kept.second;
    for (const auto& stamp : stamps) {
        EXPECT_TRUE(stamp.second.inside(screen)) << stamp.first << " " << stamp.second << " on the screen";
        for (const auto& kept : keepClear)
            EXPECT_FALSE(stamp.second.overlaps(kept.second.scaled(shown)))
                << stamp.first << " " << stamp.second << " covers " << kept.first << " " << kept.second.scaled(shown);
    }
}

// The tables of a level, each with its chairs, stand apart: no two pictures overlap, so every
// seat shows and is pointed at on its own, the waiting tables of the endless mode included; and
// none lies on a station the level builds, in any of its looks.
TEST_F(ContentTest, NoTwoTablesOfALevelOverlapWithTheirChairsNorLieOnAStation) {
    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };
    u32 pairs = 0;
    for (const sShippedLevel& level : readLevels()) {
        SCOPED_TRACE(describe(level));
        const std::string objects = objectFolderOf(level);
        std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
        std::unique_ptr<cIni> chairs = loadIni(objects + "chair.ini");
        ASSERT_TRUE(tables && chairs) << objects;
        std::vector<sPlaced> built;
        for (const sStation& station : kStations) {
            if (!builds(level, station)) continue;
            std::unique_ptr<cIni> ini = loadIni(objects + station.file);
            ASSERT_TRUE(ini) << objects << station.file;
            for (const sPlaced& picture : stationPictures(*ini))
                built.emplace_back(std::string(station.file) + " " + picture.first, picture.second);
        }
        std::vector<std::pair<std::size_t, sLayoutBox>> placed;
        for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
            const sTableRecord& table = level.data.tables[t];
            if (table.placement > 1) continue;
            const sVector2 cell = cellCentreOf(table);
            placed.emplace_back(t, tableWithChairsBox(*tables, *chairs, table.seats, sizeOf).moved(cell));
            for (const sPlaced& station : built)
                EXPECT_FALSE(placed.back().second.overlaps(station.second))
                    << "table " << t + 1 << " " << placed.back().second << " over " << station.first << " "
                    << station.second;
        }
        for (std::size_t a = 0; a < placed.size(); ++a)
            for (std::size_t b = a + 1; b < placed.size(); ++b) {
                ++pairs;
                EXPECT_FALSE(placed[a].second.overlaps(placed[b].second))
                    << "table " << placed[a].first + 1 << " " << placed[a].second << " and table "
                    << placed[b].first + 1 << " " << placed[b].second;
            }
    }
    EXPECT_GT(pairs, 0u);
}

// Everything that stands in the room is seen whole: every station's picture and every table of
// every level with its chairs lie inside the location's area on the screen.
TEST_F(ContentTest, EveryObjectsPictureLiesInsideTheRoom) {
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    std::unique_ptr<cIni> common = loadIni(cGMLocation::kCommonIni);
    ASSERT_TRUE(config && common);
    sVector2 screenSize, shown;
    EXPECT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_width")), screenSize.x));
    EXPECT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_height")), screenSize.y));
    ASSERT_TRUE(LMH::fromString(common->getValue(LMH::String("COMMON"), LMH::String("scale")), shown));
    ASSERT_TRUE(shown.x > 0.0f && shown.y > 0.0f);
    const sLayoutBox room{0.0f, 0.0f, screenSize.x / shown.x, screenSize.y / shown.y};

    for (const char* world : kObjectWorlds) {
        const std::string objects = std::string("config/game/objects/") + world + "/";
        for (const sStation& station : kStations) {
            std::unique_ptr<cIni> ini = loadIni(objects + station.file);
            ASSERT_TRUE(ini) << objects << station.file;
            for (const auto& picture : stationPictures(*ini))
                EXPECT_TRUE(picture.second.inside(room))
                    << objects << station.file << " " << picture.first << " " << picture.second << " in " << room;
        }
    }
    for (const sShippedLevel& level : readLevels()) {
        for (const sPlacedTable& table : placedTables(level))
            EXPECT_TRUE(table.box.inside(room))
                << describe(level) << " table " << table.number << " " << table.box << " in " << room;
    }
}

// Nothing the player works with hides under a corner plate of the status panels: every station's
// picture in each look, its thought cloud (on either side) and the drive-through's car at its stand
// lie clear of the plates, so their tops, orders and rings stay in sight.
TEST_F(ContentTest, NoStationItsCloudOrTheWaitingCarLiesUnderAStatusPlate) {
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    std::unique_ptr<cIni> common = loadIni(cGMLocation::kCommonIni);
    std::unique_ptr<cIni> clouds = loadIni("config/game/clouds.ini");
    ASSERT_TRUE(config && common && clouds);
    sVector2 screenSize, shown;
    ASSERT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_width")), screenSize.x));
    ASSERT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_height")), screenSize.y));
    ASSERT_TRUE(LMH::fromString(common->getValue(LMH::String("COMMON"), LMH::String("scale")), shown));
    cPolygon cloudArea;
    ASSERT_TRUE(LMH::fromString(clouds->getValue(LMH::String("COMMON"), LMH::String("click_area")), cloudArea));
    const sLayoutBox cloud = boxOfPolygon(cloudArea);
    const std::vector<std::pair<std::string, sLayoutBox>> plates = statusCornerPlates(screenSize);
    ASSERT_GE(plates.size(), 4u);

    for (const char* world : kObjectWorlds) {
        const std::string objects = std::string("config/game/objects/") + world + "/";
        for (const sStation& station : kStations) {
            std::unique_ptr<cIni> ini = loadIni(objects + station.file);
            ASSERT_TRUE(ini) << objects << station.file;
            std::vector<std::pair<std::string, sLayoutBox>> shownParts = stationPictures(*ini);
            sVector2 at;
            LMH::fromString(ini->getValue(LMH::String("COMMON"), LMH::String("position")), at);
            if (ini->hasSection(LMH::String("CLOUD"))) {
                sVector2 cloudAt;
                ASSERT_TRUE(LMH::fromString(ini->getValue(LMH::String("CLOUD"), LMH::String("position")), cloudAt));
                shownParts.emplace_back("its cloud", cloud.joined(cloud.mirrored()).moved(at + cloudAt));
            }
            if (ini->hasSection(LMH::String("CAR_STAND"))) {
                sVector2 stand;
                ASSERT_TRUE(LMH::fromString(ini->getValue(LMH::String("CAR_STAND"), LMH::String("position")), stand));
                const std::string car = ini->getValue(LMH::String("CAR_HAPPY"), LMH::String("picture")).toUtf8();
                shownParts.emplace_back("the car at its stand", boxAround(stand, pictureSize(car)));
            }
            for (const auto& part : shownParts)
                for (const auto& plate : plates)
                    EXPECT_FALSE(part.second.scaled(shown).overlaps(plate.second))
                        << objects << station.file << " " << part.first << " " << part.second.scaled(shown)
                        << " lies under " << plate.first << " " << plate.second;
        }
    }
}

// A table's thought cloud, on either side, never lies over a station the level builds nor over a
// kitchen plate: the floor gives a click there to the table, so the station would be out of reach
// whenever the group thinks.
TEST_F(ContentTest, NoTablesCloudLiesOverAStation) {
    std::unique_ptr<cIni> clouds = loadIni("config/game/clouds.ini");
    ASSERT_TRUE(clouds);
    cPolygon cloudArea;
    ASSERT_TRUE(LMH::fromString(clouds->getValue(LMH::String("COMMON"), LMH::String("click_area")), cloudArea));
    const sLayoutBox cloud = boxOfPolygon(cloudArea).joined(boxOfPolygon(cloudArea).mirrored());
    const auto area = [](const cIni& ini, const char* section) {
        cPolygon polygon;
        EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section), LMH::String("click_area")), polygon))
            << "[" << section << "] click_area";
        sVector2 shift;
        LMH::fromString(ini.getValue(LMH::String(section), LMH::String("click_area_offset")), shift);
        return boxOfPolygon(polygon).moved(shift);
    };
    for (const sShippedLevel& level : readLevels()) {
        SCOPED_TRACE(describe(level));
        const std::string objects = objectFolderOf(level);
        std::vector<std::pair<std::string, sLayoutBox>> stations;
        for (const sStation& station : kStations) {
            if (!builds(level, station)) continue;
            std::unique_ptr<cIni> ini = loadIni(objects + station.file);
            ASSERT_TRUE(ini) << objects << station.file;
            const sVector2 at = iniVector(*ini, "COMMON", "position");
            stations.emplace_back(station.file, area(*ini, "COMMON").moved(at));
            if (ini->hasSection(LMH::String("PLATE_COMMON")))
                for (int i = 1; i <= cKitchen::kPlateCount; ++i) {
                    const std::string plate = "PLATE_" + std::to_string(i);
                    stations.emplace_back(plate,
                                          area(*ini, "PLATE_COMMON").moved(at + iniVector(*ini, plate, "position")));
                }
        }
        std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
        ASSERT_TRUE(tables) << objects;
        for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
            const sTableRecord& table = level.data.tables[t];
            const std::string size = "TABLE_" + std::to_string(table.seats);
            const sVector2 cell = cellCentreOf(table);
            const sVector2 shift = tableOffset(*tables, table.seats);
            const sLayoutBox thought = cloud.moved(cell + shift + iniVector(*tables, size, "offset_cloud"));
            for (const auto& station : stations)
                EXPECT_FALSE(thought.overlaps(station.second))
                    << "the cloud of table " << t + 1 << " " << thought << " lies over " << station.first << " "
                    << station.second;
        }
    }
}

// The waiting line, with its fullest groups, stands clear of every table of every level with its
// chairs: a group in line never stands in a chair.
TEST_F(ContentTest, TheWaitingLineStandsClearOfEveryTable) {
    const std::vector<std::pair<std::string, sLayoutBox>> slots = lineSlots();
    ASSERT_FALSE(slots.empty());
    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };
    for (const sShippedLevel& level : readLevels()) {
        const std::string objects = objectFolderOf(level);
        std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
        std::unique_ptr<cIni> chairs = loadIni(objects + "chair.ini");
        ASSERT_TRUE(tables && chairs) << objects;
        for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
            const sTableRecord& table = level.data.tables[t];
            const sVector2 cell = cellCentreOf(table);
            const sLayoutBox box = tableWithChairsBox(*tables, *chairs, table.seats, sizeOf).moved(cell);
            for (const auto& slot : slots)
                EXPECT_FALSE(box.overlaps(slot.second)) << describe(level) << " table " << t + 1 << " " << box
                                                        << " and " << slot.first << " " << slot.second;
        }
    }
}

// A table's thought cloud (turned either way) and its group's mood bar stand by that table and
// clear of every other table of the level, its seated customers, cloud and bar, so two tables that
// want something show it each over its own; the cloud never covers its own table's bar.
TEST_F(ContentTest, EveryTablesCloudAndMoodBarStandByItsOwnTable) {
    u32 tables = 0;
    for (const sShippedLevel& level : readLevels()) {
        SCOPED_TRACE(describe(level));
        const std::vector<sTableLayout> layouts = tableLayouts(level);
        for (const sTableLayout& own : layouts) {
            ++tables;
            EXPECT_TRUE(nearBy(own.cloud, own.table)) << own.name << ": its cloud " << own.cloud << " by " << own.table;
            EXPECT_TRUE(own.bar.inside(own.table)) << own.name << ": its mood bar " << own.bar << " on " << own.table;
            EXPECT_FALSE(own.cloud.overlaps(own.bar)) << own.name << ": its cloud " << own.cloud << " over its bar "
                                                      << own.bar;
            for (const sTableLayout& other : layouts) {
                if (&other == &own) continue;
                for (const auto& part : {std::make_pair("cloud", own.cloud), std::make_pair("mood bar", own.bar)}) {
                    EXPECT_FALSE(part.second.overlaps(other.table)) << own.name << "'s " << part.first << " "
                                                                    << part.second << " over " << other.name << " "
                                                                    << other.table;
                    EXPECT_FALSE(part.second.overlaps(other.cloud)) << own.name << "'s " << part.first << " "
                                                                    << part.second << " over " << other.name
                                                                    << "'s cloud " << other.cloud;
                    EXPECT_FALSE(part.second.overlaps(other.bar)) << own.name << "'s " << part.first << " "
                                                                  << part.second << " over " << other.name
                                                                  << "'s mood bar " << other.bar;
                }
            }
        }
    }
    EXPECT_GT(tables, 0u);
}

// The drive-through's and the phone's clouds and bars stand by their window (or the car at it) and
// their phone, clear of every table of the levels that build them, its seated customers, cloud and
// bar, and of each other.
TEST_F(ContentTest, TheDriveThroughsAndThePhonesCloudsStandByThemClearOfTheTables) {
    const sLayoutBox cloud = cloudArea(false);
    u32 checked = 0;
    for (const sShippedLevel& level : readLevels()) {
        SCOPED_TRACE(describe(level));
        const std::string objects = objectFolderOf(level);
        std::unique_ptr<cIni> drive = loadIni(objects + "drive.ini");
        std::unique_ptr<cIni> phone = loadIni(objects + "phone.ini");
        ASSERT_TRUE(drive && phone) << objects;
        struct sShown {
            std::string owner, name;
            sLayoutBox box;
            std::vector<sLayoutBox> owners;
        };
        std::vector<sShown> shown;
        {
            const sVector2 at = iniVector(*drive, "COMMON", "position");
            std::vector<sLayoutBox> owners;
            for (const auto& picture : stationPictures(*drive)) owners.push_back(picture.second);
            const std::string car = drive->getValue(LMH::String("CAR_HAPPY"), LMH::String("picture")).toUtf8();
            owners.push_back(boxAround(iniVector(*drive, "CAR_STAND", "position"), pictureSize(car)));
            const sVector2 frame = iniVector(*drive, "MOOD", "anim_frame_size");
            shown.push_back({"drive", "the drive-through's cloud",
                             cloud.moved(at + iniVector(*drive, "CLOUD", "position")), owners});
            shown.push_back({"drive", "the drive-through's mood bar",
                             boxAround(at + iniVector(*drive, "MOOD", "position"), frame), owners});
        }
        if (level.data.hasPhone) {
            const sVector2 at = iniVector(*phone, "COMMON", "position");
            std::vector<sLayoutBox> owners;
            for (const auto& picture : stationPictures(*phone)) owners.push_back(picture.second);
            sVector2 bar;
            LMH::fromString(phone->getValue(LMH::String("COMMON"), LMH::String("offset")), bar);
            shown.push_back(
                {"phone", "the phone's cloud", cloud.moved(at + iniVector(*phone, "CLOUD", "position")), owners});
            shown.push_back({"phone", "the phone's ring bar",
                             boxAround(at + bar, iniVector(*phone, "PROGRESS_BAR", "anim_frame_size")), owners});
        }
        const std::vector<sTableLayout> layouts = tableLayouts(level);
        for (const sShown& part : shown) {
            ++checked;
            bool near = false;
            for (const sLayoutBox& owner : part.owners) near = near || nearBy(part.box, owner);
            EXPECT_TRUE(near) << part.name << " " << part.box << " stands by its owner";
            for (const sTableLayout& table : layouts)
                for (const sLayoutBox& box : {table.table, table.cloud, table.bar})
                    EXPECT_FALSE(part.box.overlaps(box))
                        << part.name << " " << part.box << " over " << table.name << " " << box;
            for (const sShown& other : shown) {
                if (other.owner != part.owner) {
                    EXPECT_FALSE(part.box.overlaps(other.box)) << part.name << " " << part.box << " over " << other.name;
                }
            }
        }
    }
    EXPECT_GT(checked, 0u);
}

// The waiting line's slots stand nearly a customer's height apart: a group's heads reach over no
// more than the feet of the group behind it (an eighth of a figure), no one of the line covers a
// group's mood bar, and every slot with its fullest group and its bar lies clear of every station
// and upgrade of every world (the podium with the singing waiter in front of it, the speakers
// included), so nobody waits on the stage.
TEST_F(ContentTest, TheWaitingLinesGroupsStandApartAndClearOfTheStations) {
    const std::vector<std::pair<std::string, sLayoutBox>> groups = lineGroups();
    const std::vector<std::pair<std::string, sLayoutBox>> bars = lineMoodBars();
    std::vector<std::pair<std::string, sLayoutBox>> slots = groups;
    slots.insert(slots.end(), bars.begin(), bars.end());
    ASSERT_GE(groups.size(), 2u);
    const sLayoutBox figure = customerFigure();
    const f32 feet = (figure.bottom - figure.top) / 8.0f;
    for (std::size_t a = 0; a < groups.size(); ++a) {
        for (std::size_t b = a + 1; b < groups.size(); ++b) {
            // Only the feet of the group further back may lie under the other.
            sLayoutBox aWithoutFeet = groups[a].second, bWithoutFeet = groups[b].second;
            aWithoutFeet.bottom -= feet;
            bWithoutFeet.bottom -= feet;
            EXPECT_FALSE(aWithoutFeet.overlapsInside(groups[b].second) && bWithoutFeet.overlapsInside(groups[a].second))
                << groups[a].first << " " << groups[a].second << " and " << groups[b].first << " " << groups[b].second;
        }
        for (std::size_t b = 0; b < bars.size(); ++b)
            EXPECT_FALSE(groups[a].second.overlaps(bars[b].second))
                << groups[a].first << " " << groups[a].second << " covers " << bars[b].first << " " << bars[b].second;
    }

    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };
    std::vector<std::pair<std::string, sLayoutBox>> placed;
    for (const char* world : kObjectWorlds) {
        const std::string objects = std::string("config/game/objects/") + world + "/";
        for (const sStation& station : kStations) {
            std::unique_ptr<cIni> ini = loadIni(objects + station.file);
            ASSERT_TRUE(ini) << objects << station.file;
            sVector2 at, shift, waypoint;
            LMH::fromString(ini->getValue(LMH::String("COMMON"), LMH::String("position")), at);
            LMH::fromString(ini->getValue(LMH::String("COMMON"), LMH::String("click_area_offset")), shift);
            for (const auto& picture : stationPictures(*ini))
                placed.emplace_back(objects + station.file + " " + picture.first, picture.second);
            cPolygon area;
            if (LMH::fromString(ini->getValue(LMH::String("COMMON"), LMH::String("click_area")), area))
                placed.emplace_back(objects + station.file + " click_area", boxOfPolygon(area).moved(at + shift));
            // The waiter sings on the podium's waypoint, as tall as a customer.
            if (std::string(station.file) == "podium.ini" &&
                LMH::fromString(ini->getValue(LMH::String("COMMON"), LMH::String("waypoint_offset")), waypoint))
                placed.emplace_back(objects + "the singing waiter", figure.moved(at + waypoint));
            for (const sPlaced& speaker : speakerBoxes(*ini, sizeOf))
                placed.emplace_back(objects + speaker.first, speaker.second);
        }
    }
    for (const auto& slot : slots)
        for (const auto& thing : placed)
            EXPECT_FALSE(slot.second.overlaps(thing.second))
                << slot.first << " " << slot.second << " and " << thing.first << " " << thing.second;
}

// The waiter stands in the middle of the cell of the object he walks to (a station's control
// point, a table's own cell); the waiting line with its fullest groups and their bars stays clear
// of his standing figure at each of them in every level, so no group in line covers him at work.
TEST_F(ContentTest, TheWaitingLineStandsClearOfTheWaiterAtEveryObject) {
    const std::vector<std::pair<std::string, sLayoutBox>> slots = lineSlots();
    ASSERT_FALSE(slots.empty());
    const sLayoutBox figure = waiterStanding();
    u32 stands = 0;
    for (const sShippedLevel& level : readLevels()) {
        const std::string objects = objectFolderOf(level);
        std::vector<std::pair<std::string, sPoint>> cells;
        for (const sStation& station : kStations) {
            if (!builds(level, station)) continue;
            std::unique_ptr<cIni> ini = loadIni(objects + station.file);
            sPoint cell;
            ASSERT_TRUE(ini && LMH::fromString(ini->getValue(LMH::String("COMMON"), LMH::String("control_point")), cell))
                << objects << station.file;
            cells.emplace_back(station.file, cell);
        }
        for (std::size_t t = 0; t < level.data.tables.size(); ++t)
            cells.emplace_back("table " + std::to_string(t + 1),
                               sPoint(i32(level.data.tables[t].controlX), i32(level.data.tables[t].controlY)));
        for (const auto& cell : cells) {
            ++stands;
            const sLayoutBox standing = figure.moved(cPathfind::getCellCenter(cell.second));
            for (const auto& slot : slots)
                EXPECT_FALSE(slot.second.overlaps(standing))
                    << describe(level) << ": " << slot.first << " " << slot.second << " covers the waiter at "
                    << cell.first << " " << standing;
        }
    }
    EXPECT_GT(stands, 0u);
}

// The waiter serves every table, of every size and on every floor, from in front of it: standing
// on the table's cell he is clear of the table and its chairs, or before it with his feet at or
// below its lowest edge, so he is drawn over its front edge and never inside its outline.
TEST_F(ContentTest, TheWaiterServesEveryTableFromInFrontOfIt) {
    const sLayoutBox figure = waiterStanding();
    std::set<u32> sizes;
    for (const sShippedLevel& level : readLevels())
        for (const sPlacedTable& table : placedTables(level)) {
            sizes.insert(table.seats);
            const sLayoutBox standing = figure.moved(table.cell);
            EXPECT_TRUE(!standing.overlapsInside(table.box) || standing.bottom >= table.box.bottom)
                << describe(level) << ": the waiter " << standing << " stands inside table " << table.number
                << " of " << table.seats << " " << table.box;
        }
    EXPECT_EQ(sizes, (std::set<u32>{2, 4, 6}));
}

// Every decoration stays clear of the stations, so each station shows whole: the podium's items
// (where they stand while it is ready) and lights and the speakers of every MOOD level lie clear of
// every station in each of its looks (the podium's own excepted), and no two stations overlap by
// more than a shared edge.
TEST_F(ContentTest, EveryDecorationAndStationStandsClearOfTheStations) {
    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };
    for (const char* world : kObjectWorlds) {
        SCOPED_TRACE(world);
        const std::string objects = std::string("config/game/objects/") + world + "/";
        std::vector<sPlaced> decorations;
        std::vector<std::pair<std::string, std::vector<sPlaced>>> stations;
        for (const sStation& station : kStations) {
            std::unique_ptr<cIni> ini = loadIni(objects + station.file);
            ASSERT_TRUE(ini) << objects << station.file;
            stations.emplace_back(station.file, stationPictures(*ini));
            std::vector<sPlaced> own = speakerBoxes(*ini, sizeOf);
            if (std::string(station.file) == "podium.ini") own = podiumDecorations(*ini, sizeOf);
            decorations.insert(decorations.end(), own.begin(), own.end());
        }
        ASSERT_GT(decorations.size(), 6u);
        for (const sPlaced& decoration : decorations)
            for (const auto& station : stations) {
                if (startsWith(decoration.first, "podium.ini") && station.first == "podium.ini") continue;
                for (const sPlaced& picture : station.second)
                    EXPECT_FALSE(decoration.second.overlaps(picture.second))
                        << decoration.first << " " << decoration.second << " over " << station.first << " "
                        << picture.first << " " << picture.second;
            }
        for (std::size_t a = 0; a < stations.size(); ++a)
            for (std::size_t b = a + 1; b < stations.size(); ++b)
                for (const sPlaced& one : stations[a].second)
                    for (const sPlaced& other : stations[b].second)
                        EXPECT_FALSE(one.second.overlapsInside(other.second))
                            << stations[a].first << " " << one.first << " " << one.second << " and " << stations[b].first
                            << " " << other.first << " " << other.second;
    }
}

// Nothing a level places lies under a corner plate of the status panels: no tutorial arrow (its
// picture as it points, bobbing included), no speaker of any MOOD level, and the drive-through's
// cars stop only at their stand, which is clear of the plates, or wait off the screen.
TEST_F(ContentTest, NoArrowSpeakerOrWaitingCarLiesUnderAStatusPlate) {
    const std::vector<std::pair<std::string, sLayoutBox>> plates = statusPlatesInLocation();
    ASSERT_GE(plates.size(), 4u);
    std::unique_ptr<cIni> tutorial = loadIni("config/game/tutorial.ini");
    ASSERT_TRUE(tutorial);
    std::vector<std::pair<std::string, sLayoutBox>> placed;
    std::vector<LMH::String> sections;
    tutorial->getSectionNames(sections);
    for (const LMH::String& section : sections)
        for (const sArrowPlace& arrow : tutorialArrowPlaces(*tutorial, section))
            placed.emplace_back(arrow.name, tutorialArrowBody(*tutorial, arrow.direction).moved(arrow.tip));
    ASSERT_GT(placed.size(), 10u);

    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    std::unique_ptr<cIni> common = loadIni(cGMLocation::kCommonIni);
    ASSERT_TRUE(config && common);
    sVector2 screenSize, shown;
    LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_width")), screenSize.x);
    LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_height")), screenSize.y);
    LMH::fromString(common->getValue(LMH::String("COMMON"), LMH::String("scale")), shown);
    const sLayoutBox room{0.0f, 0.0f, screenSize.x / shown.x, screenSize.y / shown.y};
    for (const char* world : kObjectWorlds) {
        const std::string objects = std::string("config/game/objects/") + world + "/";
        std::unique_ptr<cIni> kitchen = loadIni(objects + "kitchen.ini");
        std::unique_ptr<cIni> drive = loadIni(objects + "drive.ini");
        ASSERT_TRUE(kitchen && drive) << objects;
        const std::vector<sPlaced> speakers =
            speakerBoxes(*kitchen, [this](const std::string& name) { return pictureSize(name); });
        EXPECT_FALSE(speakers.empty()) << objects;
        for (const sPlaced& speaker : speakers) placed.emplace_back(objects + speaker.first, speaker.second);
        const sVector2 car = pictureSize(drive->getValue(LMH::String("CAR_HAPPY"), LMH::String("picture")).toUtf8());
        sVector2 stand;
        LMH::fromString(drive->getValue(LMH::String("CAR_STAND"), LMH::String("position")), stand);
        placed.emplace_back(objects + "drive.ini the car at its stand", boxAround(stand, car));
        for (const char* start : {"CAR_1_START", "CAR_2_START"}) {
            sVector2 from;
            LMH::fromString(drive->getValue(LMH::String(start), LMH::String("position")), from);
            EXPECT_FALSE(boxAround(from, car).overlaps(room)) << objects << "drive.ini " << start << " waits off the screen";
        }
    }
    for (const auto& thing : placed)
        for (const auto& plate : plates)
            EXPECT_FALSE(thing.second.overlaps(plate.second))
                << thing.first << " " << thing.second << " lies under " << plate.first << " " << plate.second;
}

// The tables are drawn at the figures' scale: on the 1024 x 768 screen a table of four with its
// chairs is 130 to 170 pixels wide, and none is wider.
TEST_F(ContentTest, ATableWithItsChairsIsDrawnAtTheFiguresScale) {
    std::unique_ptr<cIni> common = loadIni(cGMLocation::kCommonIni);
    ASSERT_TRUE(common);
    sVector2 shown;
    ASSERT_TRUE(LMH::fromString(common->getValue(LMH::String("COMMON"), LMH::String("scale")), shown));
    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };
    for (const char* world : kObjectWorlds) {
        const std::string objects = std::string("config/game/objects/") + world + "/";
        std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
        std::unique_ptr<cIni> chairs = loadIni(objects + "chair.ini");
        ASSERT_TRUE(tables && chairs) << objects;
        for (u32 seats : {2u, 4u, 6u}) {
            const sLayoutBox box = tableWithChairsBox(*tables, *chairs, seats, sizeOf).scaled(shown);
            const f32 width = box.right - box.left;
            EXPECT_LE(width, 170.0f) << world << " the table of " << seats;
            if (seats == 4) {
                EXPECT_GE(width, 130.0f) << world << " the table of four";
            }
        }
    }
}

// Every level of every shipped pack has its section in its world's ini with every key the
// location reads; the looks it names are sections of that ini whose pictures are shipped inside
// the level's picture group (or the previous look's), which is a folder of shipped files; a new
// station is one the level has; a visiting cat comes while the level runs.
TEST_F(ContentTest, EveryLevelHasItsWorldSectionAndItsLooksResolve) {
    static const char* const kKeys[] = {"background", "bar", "prev_background", "prev_bar", "picture",
                                        "adding_object", "cat", "cat_time_come_in", "cat_time_come_out",
                                        "count_comes"};
    static const char* const kLooks[] = {"background", "bar", "prev_background", "prev_bar"};
    const std::vector<sShippedLevel> levels = readLevels();
    ASSERT_FALSE(levels.empty());
    for (const sShippedLevel& level : levels) {
        const std::pair<std::string, std::string> where = worldSectionOf(level);
        SCOPED_TRACE(describe(level) + ": " + where.first + " [" + where.second + "]");
        std::unique_ptr<cIni> ini = loadIni(where.first);
        ASSERT_TRUE(ini) << "shipped";
        const LMH::String section(where.second.c_str());
        ASSERT_TRUE(ini->hasSection(section));
        const auto value = [&](const LMH::String& in, const std::string& key) {
            return ini->getValue(in, LMH::String(key.c_str())).toUtf8();
        };
        for (const char* key : kKeys) EXPECT_TRUE(ini->hasKey(section, LMH::String(key))) << key;

        const std::string group = value(section, "picture");
        EXPECT_TRUE(!group.empty() && std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return startsWith(name, group + "/");
        })) << "picture = " << group << " is no folder of shipped files";
        // The previous look's picture is its own group.
        const std::string previousLook = value(section, "prev_background");
        const std::string previousGroup =
            previousLook.empty() ? "" : value(LMH::String(previousLook.c_str()), "picture");
        for (const char* key : kLooks) {
            const std::string look = value(section, key);
            SCOPED_TRACE(std::string(key) + " = " + look);
            if (look.empty()) {
                EXPECT_TRUE(startsWith(key, "prev_")) << "a level has its look";
                continue;
            }
            const LMH::String lookSection(look.c_str());
            ASSERT_TRUE(ini->hasSection(lookSection));
            const std::string picture = value(lookSection, "picture");
            EXPECT_TRUE(endsWith(picture, ".png") && exists(picture)) << "picture = " << picture;
            EXPECT_TRUE(startsWith(picture, group + "/") ||
                        (!previousGroup.empty() && startsWith(picture, previousGroup)))
                << picture << " lies in no group the level loads";
        }

        const std::string adding = value(section, "adding_object");
        if (!adding.empty()) {
            const sStation* station = nullptr;
            for (const sStation& candidate : kStations)
                if (candidate.name && adding == candidate.name) station = &candidate;
            ASSERT_NE(station, nullptr) << "adding_object = " << adding << " names no station";
            EXPECT_NE(level.data.*station->flag, 0) << "adding_object = " << adding << ": the level has none";
        }

        bool cat = false;
        f32 comeIn = 0.0f;
        f32 stay = 0.0f;
        i32 visits = 0;
        EXPECT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("cat")), cat));
        EXPECT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("cat_time_come_in")), comeIn));
        EXPECT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("cat_time_come_out")), stay));
        EXPECT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("count_comes")), visits));
        if (cat) {
            EXPECT_TRUE(comeIn >= 0.0f && comeIn < f32(level.data.time)) << "cat_time_come_in = " << comeIn;
            EXPECT_GT(stay, 0.0f);
            EXPECT_GE(visits, 1);
        }
    }
}

// The car schedule keeps running after closing: a career car due past the level's time would
// hold its end.
// The schedules keep running after closing time, so a car or a call due later would hold the
// level's end. A call counts the times of the calls before it that the level takes (a group, at a
// table standing from the start).
TEST_F(ContentTest, EveryCareerCarAndCallComesWithinItsLevelsTime) {
    for (const sShippedLevel& level : readLevels()) {
        SCOPED_TRACE(describe(level));
        if (level.pack.find("endless") != std::string::npos) continue;
        if (level.data.driveOpen) {
            for (u32 time : level.data.carTimes) EXPECT_LT(time, level.data.time);
        }
        if (!level.data.hasPhone) continue;
        u64 due = 0;
        for (const sPhoneCallRecord& call : level.data.phoneCalls) {
            const u32 table = call.tableNumber;
            if (call.groupSize == 0 || table < 1 || table > level.data.tables.size() ||
                !standsFromStart(level.data.tables[table - 1]))
                continue;
            due += call.delay;
            EXPECT_LT(due, level.data.time) << "call to table " << table;
        }
    }
}

// For every table size of every world: the waiter's stand (the table's place plus its waypoint
// offset) is in the record's cell, each chair has its keys and lies in the hover rectangle, so a
// group dragged over its chairs is over the table.
TEST_F(ContentTest, EveryTableSizeHasItsChairsAndTheWaiterStandsInItsCell) {
    for (const char* world : kObjectWorlds) {
        std::unique_ptr<cIni> ini = loadIni(std::string("config/game/objects/") + world + "/table.ini");
        ASSERT_TRUE(ini) << world;
        for (i32 size = 0; size <= i32(eTableSize::TABLE_6); ++size) {
            const LMH::String section = enumNames<eTableSize>().getName(eTableSize(size));
            SCOPED_TRACE(std::string(world) + " " + section.toUtf8());
            sVector2 waypoint;
            ASSERT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("waypoint_offset")), waypoint));
            // The place is the middle of the cell plus the size's offset_table.
            const sVector2 stand = tableOffset(*ini, u32(2 * (size + 1))) + waypoint;
            EXPECT_TRUE(stand.x >= -20.0f && stand.x < 21.0f && stand.y >= -20.0f && stand.y < 21.0f)
                << "the waiter stands at " << stand.x << "," << stand.y << " from the cell's middle";
            sRect hover;
            ASSERT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("hover_rect")), hover));
            const i32 rows = size + 1;
            for (i32 k = 1; k <= rows; ++k) {
                const std::string number = std::to_string(k);
                for (const char* key : {"deep_chair", "offset_plate"})
                    EXPECT_TRUE(ini->hasKey(section, LMH::String((key + number).c_str()))) << key << k;
                sVector2 chair;
                ASSERT_TRUE(LMH::fromString(ini->getValue(section, LMH::String(("offset_chair" + number).c_str())), chair))
                    << k;
                for (f32 x : {chair.x, -chair.x}) {
                    EXPECT_TRUE(x >= hover.left && x <= hover.right && chair.y >= hover.top && chair.y <= hover.bottom)
                        << "chair " << k << " at " << x << "," << chair.y;
                }
            }
            EXPECT_FALSE(ini->hasKey(section, LMH::String(("offset_chair" + std::to_string(rows + 1)).c_str())));
        }
    }
}

TEST_F(ContentTest, EveryLevelOfEveryPackHasItsValuesInRange) {
    const std::vector<sShippedLevel> levels = readLevels();
    ASSERT_FALSE(levels.empty());
    for (const sShippedLevel& level : levels) {
        SCOPED_TRACE(describe(level));
        const sLevelData& data = level.data;
        EXPECT_TRUE(std::isfinite(data.speed) && data.speed > 0.0) << "speed " << data.speed;
        EXPECT_GT(data.time, 0u);
        EXPECT_GT(data.goal, 0u);
        EXPECT_LT(data.goal, data.expertGoal);
        EXPECT_GE(data.startMood, 1);
        EXPECT_LE(data.startMood, 9);
        u32 standing = 0;
        u32 mostSeats = 0;
        for (std::size_t t = 0; t < data.tables.size(); ++t) {
            const sTableRecord& table = data.tables[t];
            SCOPED_TRACE("table " + std::to_string(t + 1));
            EXPECT_LE(table.placement, 1) << "1 stands from the start, 0 waits for the TABLE upgrade";
            EXPECT_TRUE(table.seats == 2 || table.seats == 4 || table.seats == 6) << table.seats << " seats";
            for (u32 seat = 0; seat < LevelPackLayout::kMaxSeats; ++seat)
                EXPECT_LE(table.seatValues[seat], u32(eColor::VIP)) << "chair " << seat;
            if (standsFromStart(table)) {
                ++standing;
                mostSeats = std::max(mostSeats, table.seats);
            }
        }
        EXPECT_GE(standing, 2u);
        EXPECT_LE(data.tables.size(), 4u);
        EXPECT_FALSE(data.groups.empty());
        for (std::size_t g = 0; g < data.groups.size(); ++g) {
            const sGroupRecord& group = data.groups[g];
            SCOPED_TRACE("group " + std::to_string(g + 1));
            // The line lets the scheduled groups in in the pack's order once any is due.
            if (g > 0) {
                EXPECT_GE(group.arrivalTime, data.groups[g - 1].arrivalTime) << "in order of arrival";
            }
            EXPECT_GE(group.memberCount, 1u);
            EXPECT_LE(group.memberCount, mostSeats) << "the group fits a table that stands from the start";
            EXPECT_LT(group.arrivalTime, data.time);
            for (u32 member = 0; member < std::min(group.memberCount, LevelPackLayout::kMaxMembers); ++member) {
                EXPECT_LT(group.looks[member], kLooks) << "member " << member;
                EXPECT_LT(group.colors[member], kGroupColors) << "member " << member;
            }
        }
        if (data.hasPhone) {
            // The calls ring at the running sum of their delays; one past closing would hold the end.
            u64 callTime = 0;
            for (const sPhoneCallRecord& call : data.phoneCalls) {
                if (call.groupSize == 0) continue;
                callTime += call.delay;
                EXPECT_LT(callTime, data.time) << "a call rings after closing";
                const bool named = call.tableNumber >= 1 && call.tableNumber <= data.tables.size();
                ASSERT_TRUE(named && standsFromStart(data.tables[call.tableNumber - 1]))
                    << "a call reserves table " << int(call.tableNumber);
                EXPECT_LE(call.groupSize, data.tables[call.tableNumber - 1].seats);
            }
        }
    }
}

// The waiter serves a table from its cell: it lies on the floor, no two tables share it, and the
// floor is one area, so every table can be reached from wherever the waiter starts.
TEST_F(ContentTest, EveryTableCellIsOnOneConnectedFloor) {
    for (const sShippedLevel& level : readLevels()) {
        SCOPED_TRACE(describe(level));
        const sLevelData& data = level.data;
        std::set<u32> cells;
        for (std::size_t t = 0; t < data.tables.size(); ++t) {
            const sTableRecord& table = data.tables[t];
            SCOPED_TRACE("table " + std::to_string(t + 1) + " at " + std::to_string(table.controlX) + "," +
                         std::to_string(table.controlY));
            ASSERT_TRUE(insideGrid(table.controlX, table.controlY));
            const u32 cell = cellOf(table.controlX, table.controlY);
            EXPECT_NE(data.walkGrid[cell], 0) << "walkable";
            EXPECT_TRUE(cells.insert(cell).second) << "a cell of its own";
        }
        ASSERT_FALSE(cells.empty());
        const std::vector<bool> reached = reachableFrom(data, *cells.begin());
        u32 stranded = 0;
        for (u32 cell = 0; cell < LevelPackLayout::kGridCells; ++cell)
            if (data.walkGrid[cell] != 0 && !reached[cell]) ++stranded;
        EXPECT_EQ(stranded, 0u) << "walkable cells cut off from the tables";
    }
}

// The tutorial scripts of levels 1, 3 and 5 (indices 0, 2 and 4) count on their layout, and the
// endless mode's TABLE upgrade on a table that waits for it.
TEST_F(ContentTest, TheTutorialLevelsAndTheEndlessStageHaveTheirLayout) {
    std::vector<sLevelData> career(5);
    for (i32 index = 0; index < 5; ++index)
        ASSERT_TRUE(readLevelPack(career[index], LMH::String("packs/1/0.pvk"), index)) << "level index " << index;
    for (i32 index : {0, 2, 4}) {
        SCOPED_TRACE("level index " + std::to_string(index));
        EXPECT_EQ(career[index].hasPhone, 0);
        EXPECT_EQ(career[index].driveOpen, 0);
        EXPECT_TRUE(std::all_of(career[index].tables.begin(), career[index].tables.end(), standsFromStart));
    }

    // Index 0: the first group sits at table 2; the script then waits until both tables have a
    // group, so the next two fit either table, whichever the player picks.
    const sLevelData& first = career[0];
    ASSERT_EQ(first.tables.size(), 2u);
    ASSERT_GE(first.groups.size(), 3u);
    EXPECT_LE(first.groups[0].memberCount, first.tables[1].seats);
    for (std::size_t g = 1; g < 3; ++g) EXPECT_TRUE(fitsEveryTable(first.groups[g], first)) << "group " << g + 1;

    // Index 2: blue chairs at tables 1 and 2, and the first two groups to arrive are blue and fit
    // table 1 and then table 2 seat for seat.
    const sLevelData& colours = career[2];
    ASSERT_GE(colours.tables.size(), 2u);
    std::vector<sGroupRecord> groups = colours.groups;
    std::stable_sort(groups.begin(), groups.end(),
                     [](const sGroupRecord& a, const sGroupRecord& b) { return a.arrivalTime < b.arrivalTime; });
    ASSERT_GE(groups.size(), 2u);
    for (std::size_t t = 0; t < 2; ++t) {
        SCOPED_TRACE("table " + std::to_string(t + 1));
        const sTableRecord& table = colours.tables[t];
        for (u32 seat = 0; seat < table.seats && seat < LevelPackLayout::kMaxSeats; ++seat)
            EXPECT_EQ(table.seatValues[seat], u32(eColor::BLUE)) << "chair " << seat;
        EXPECT_EQ(groups[t].memberCount, table.seats);
        for (u32 member = 0; member < groups[t].memberCount && member < LevelPackLayout::kMaxMembers; ++member)
            EXPECT_EQ(groups[t].colors[member], u32(eColor::BLUE)) << "member " << member;
    }

    // Index 4: the script waits until four groups stand in the line, then until no table is free:
    // the line holds four, there are no more tables than that, and each of the four fits any table.
    const sLevelData& rush = career[4];
    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    ASSERT_TRUE(line);
    u32 capacity = 0;
    EXPECT_TRUE(LMH::fromString(line->getValue(LMH::String("COMMON"), LMH::String("queue_max_size")), capacity));
    EXPECT_GE(capacity, 4u);
    EXPECT_LE(rush.tables.size(), 4u);
    ASSERT_GE(rush.groups.size(), 4u);
    for (std::size_t g = 0; g < 4; ++g) EXPECT_TRUE(fitsEveryTable(rush.groups[g], rush)) << "group " << g + 1;

    sLevelData endless;
    ASSERT_TRUE(readLevelPack(endless, LMH::String("packs/2/endless.pvk"), 0));
    EXPECT_TRUE(std::any_of(endless.tables.begin(), endless.tables.end(),
                            [](const sTableRecord& table) { return table.placement == 0; }));
}

// The phoned-in pair stands wherever the line has room when the call ends, and walks up as the
// groups before it are seated: the step's first arrow follows it, its tip on one of the pair's two
// figures in every slot of the line, and on no group before or behind it.
TEST_F(ContentTest, TheVipStepsArrowPointsAtThePairWhereverItStandsInLine) {
    std::unique_ptr<cIni> tutorial = loadIni("config/game/tutorial.ini");
    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    // Every reserved group has the first man's look.
    std::unique_ptr<cIni> vip = loadIni("config/game/characters/man_1.ini");
    ASSERT_TRUE(tutorial && line && people && vip);
    sRect rect;
    u32 slots = 0;
    ASSERT_TRUE(LMH::fromString(vip->getValue(LMH::String("OFFSET"), LMH::String("collision_rect")), rect));
    ASSERT_TRUE(LMH::fromString(line->getValue(LMH::String("COMMON"), LMH::String("queue_max_size")), slots));
    const sVector2 spacing = iniVector(*people, "OFFSET", "offset");
    const sLayoutBox figure{rect.left, rect.top, rect.right, rect.bottom};
    const auto slot = [&](u32 n) { return iniVector(*line, "GROUP_" + std::to_string(n), "position"); };
    const auto onGroup = [&](const sVector2& tip, u32 n, u32 members) {
        const sLayoutBox point{tip.x, tip.y, tip.x, tip.y};
        for (u32 m = 0; m < members; ++m)
            if (point.inside(figure.moved(slot(n) + spacing * f32(m)))) return true;
        return false;
    };
    std::vector<sArrowPlace> places = tutorialArrowPlaces(*tutorial, LMH::String("L13_SEAT_VIP_CUSTOMERS_2"));
    places.erase(std::remove_if(places.begin(), places.end(),
                                [](const sArrowPlace& place) { return !startsWith(place.name, "L13_SEAT_VIP_CUSTOMERS_2 arrow_1 "); }),
                 places.end());
    ASSERT_EQ(places.size(), slots) << "the first arrow follows the pair through the line";
    for (u32 n = 1; n <= slots; ++n) {
        const sVector2 tip = places[n - 1].tip;
        EXPECT_TRUE(onGroup(tip, n, 2)) << places[n - 1].name << ": the tip " << tip.x << "," << tip.y;
        for (u32 other : {n - 1, n + 1})
            if (other >= 1 && other <= slots) {
                EXPECT_FALSE(onGroup(tip, other, LevelPackLayout::kMaxMembers))
                    << places[n - 1].name << ": the tip " << tip.x << "," << tip.y << " on the group in GROUP_" << other;
            }
    }
}

// A step's arrow at a station has its tip on what the step asks the player to click, and its
// picture, bobbing included, leaves in sight what the step or the level's start panel has the
// player watch: the dishes on the counter's plates (the kitchen fills them from the first), the
// phone below its ring bar, the podium with its items flown in and the snack station's jar behind
// it. A step about the line points at the group at its head, on the figure nearer the tables, and
// the four blue customers' arrow leaves every face in the line in sight; the day's second seating
// step points at each table while it is free, so its arrow goes once a group sits there. The order
// desk's arrow points at the desk beside the waiter who stands at it, clear of him. No arrow
// covers a figure or the note: the wait for food points at the counter's end, clear of the cook
// wherever he works, of the waiter at the counter and at the desk, of the bin and of the plates;
// the rush's food arrow follows a dish on whichever plate it stands, and the first day's two
// dishes each have their own, which goes once its dish is taken; an arrow at a dish leaves the
// cook's face in sight wherever he walks behind the counter, the waiter's as he stands at it,
// and the step's customers and note; an arrow that follows the
// group at the head of the line, as it walks up with every group its level lines up, has its tip
// on the member nearer the tables and covers no other customer there, behind it or at the step's
// tables, nor that member's face; the rush's money arrows stay on each table until its group has
// paid, and the first day's arrows on a table to serve, to take the bill at or to clear stay
// until that table is done, each clear of the waiter wherever he serves a table, of every seated
// customer, cloud and mood bar, and of the note. The tutorial plays in the first world only.
TEST_F(ContentTest, AStationStepsArrowPointsAtItsObjectAndCoversNothingTheStepIsAbout) {
    const std::string objects = "config/game/objects/world_1/";
    std::unique_ptr<cIni> tutorial = loadIni("config/game/tutorial.ini");
    std::unique_ptr<cIni> kitchen = loadIni(objects + "kitchen.ini");
    std::unique_ptr<cIni> phone = loadIni(objects + "phone.ini");
    std::unique_ptr<cIni> podium = loadIni(objects + "podium.ini");
    std::unique_ptr<cIni> snack = loadIni(objects + "snack_station.ini");
    std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    std::unique_ptr<cIni> look = loadIni("config/game/characters/man_1.ini");
    std::unique_ptr<cIni> order = loadIni(objects + "order.ini");
    std::unique_ptr<cIni> waiter = loadIni("config/game/waiter.ini");
    std::unique_ptr<cIni> cook = loadIni("config/game/characters/cook.ini");
    std::unique_ptr<cIni> trash = loadIni(objects + "trash.ini");
    ASSERT_TRUE(tutorial && kitchen && phone && podium && snack && tables && line && people && look && order && waiter &&
                cook && trash);
    // An object's click area on the floor: its polygon's box from its point.
    const auto clickArea = [](const cIni& ini, const std::string& section, const sVector2& at) {
        cPolygon polygon;
        EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section.c_str()), LMH::String("click_area")), polygon))
            << section;
        sVector2 shift;
        LMH::fromString(ini.getValue(LMH::String(section.c_str()), LMH::String("click_area_offset")), shift);
        return boxOfPolygon(polygon).moved(at + shift);
    };
    const sVector2 kitchenAt = iniVector(*kitchen, "COMMON", "position");
    const auto plateAt = [&](int n) { return kitchenAt + iniVector(*kitchen, "PLATE_" + std::to_string(n), "position"); };
    const auto plate = [&](int n) { return clickArea(*kitchen, "PLATE_COMMON", plateAt(n)); };
    // The pair's figure nearer the tables, at the head of the line.
    sRect rect;
    ASSERT_TRUE(LMH::fromString(look->getValue(LMH::String("OFFSET"), LMH::String("collision_rect")), rect));
    const sLayoutBox figure{rect.left, rect.top, rect.right, rect.bottom};
    const sVector2 spacing = iniVector(*people, "OFFSET", "offset");
    const sVector2 headOfLine = iniVector(*line, "GROUP_1", "position");
    const sLayoutBox headPair = figure.moved(headOfLine + spacing);
    const sLayoutBox headFour = figure.moved(headOfLine + spacing * 3.0f);
    // Every face the line may show: the head with its hair (content/characters/figures.py: a
    // circle of 11 at (30, 22) of the 60 x 110 frame, the hair 2 more around it), at the frame's
    // size in the look's file, over the feet at the frame's bottom middle; the fullest groups in
    // every slot.
    const sVector2 frame = iniVector(*look, "STAND_WAIT_U", "anim_frame_size");
    ASSERT_GT(frame.x, 0.0f);
    const f32 drawn = frame.x / 60.0f;
    const sLayoutBox face = boxAround(sVector2(0.0f, -frame.y + 22.0f * drawn), sVector2(26.0f, 26.0f) * drawn);
    u32 slots = 0;
    ASSERT_TRUE(LMH::fromString(line->getValue(LMH::String("COMMON"), LMH::String("queue_max_size")), slots));
    std::vector<std::pair<std::string, sLayoutBox>> facesInLine;
    for (u32 n = 1; n <= slots; ++n)
        for (u32 m = 0; m < LevelPackLayout::kMaxMembers; ++m)
            facesInLine.emplace_back("the face of customer " + std::to_string(m + 1) + " in GROUP_" + std::to_string(n),
                                     face.moved(iniVector(*line, "GROUP_" + std::to_string(n), "position") +
                                                spacing * f32(m)));
    // The waiter at the desk stands in the middle of its cell.
    sPoint deskCell;
    ASSERT_TRUE(LMH::fromString(order->getValue(LMH::String("COMMON"), LMH::String("control_point")), deskCell));
    const sLayoutBox waiterAtDesk =
        boxAround(iniVector(*waiter, "STAND", "offset"), iniVector(*waiter, "STAND", "anim_frame_size"))
            .moved(cPathfind::getCellCenter(deskCell));
    const sLayoutBox desk = clickArea(*order, "COMMON", iniVector(*order, "COMMON", "position"));
    // A table of the step's level: its drop and click area around its place.
    const auto table = [&](const char* step, u32 number) {
        sVector2 at;
        u32 seats = 0;
        EXPECT_TRUE(tutorialTablePlace(LMH::String(step), number, at, &seats)) << step << " table " << number;
        sRect hover;
        EXPECT_TRUE(LMH::fromString(
            tables->getValue(LMH::String(("TABLE_" + std::to_string(seats)).c_str()), LMH::String("hover_rect")), hover));
        return sLayoutBox{hover.left, hover.top, hover.right, hover.bottom};
    };
    // The cook at each of his work points behind the counter, the waiter where he stands at the
    // counter and at the desk, the bin and the counter's plates.
    std::vector<std::pair<std::string, sLayoutBox>> kitchenKeepClear;
    const sLayoutBox cookFigure = boxAround(iniVector(*cook, "STAND", "offset"), iniVector(*cook, "STAND", "anim_frame_size"));
    for (const char* point : {"POINT_IDLE", "POINT_GET_ORDER", "POINT_REFRIGERATOR", "POINT_BOARD", "POINT_GAS"})
        kitchenKeepClear.emplace_back(std::string("the cook at ") + point,
                                      cookFigure.moved(kitchenAt + iniVector(*cook, point, "position")));
    sPoint kitchenCell;
    ASSERT_TRUE(LMH::fromString(kitchen->getValue(LMH::String("COMMON"), LMH::String("control_point")), kitchenCell));
    kitchenKeepClear.emplace_back("the waiter at the counter", waiterStanding().moved(cPathfind::getCellCenter(kitchenCell)));
    kitchenKeepClear.emplace_back("the waiter at the desk", waiterAtDesk);
    const std::string bin = trash->getValue(LMH::String("IDLE"), LMH::String("picture")).toUtf8();
    kitchenKeepClear.emplace_back("the bin", boxAround(iniVector(*trash, "COMMON", "position") + iniVector(*trash, "IDLE", "offset"),
                                                       pictureSize(bin)));
    for (int n = 1; n <= cKitchen::kPlateCount; ++n) kitchenKeepClear.emplace_back("plate " + std::to_string(n), plate(n));
    // Over the dishes: the cook's head under his hat (content/cook/cook.py: a circle of 9 at
    // (24, 17) of the 48 x 72 frame, the hat up to 2 above the frame) wherever his rounds between
    // his work points take him behind the counter, and the waiter's face with his hair
    // (content/waiter/waiter.py: a circle of 12 at (30, 20) of the 60 x 110 frame, the hair 19
    // above its middle) as he stands at the counter; both over the feet at the frame's bottom middle.
    std::vector<std::pair<std::string, sLayoutBox>> facesAtCounter;
    const sVector2 cookFrame = iniVector(*cook, "STAND", "anim_frame_size");
    ASSERT_GT(cookFrame.x, 0.0f);
    const f32 cookDrawn = cookFrame.x / 48.0f;
    const sLayoutBox cookFace{-10.0f * cookDrawn, -cookFrame.y - 2.0f * cookDrawn, 10.0f * cookDrawn,
                              -cookFrame.y + 27.0f * cookDrawn};
    const char* const rounds[] = {"POINT_IDLE", "POINT_GET_ORDER", "POINT_REFRIGERATOR", "POINT_BOARD", "POINT_GAS", "POINT_IDLE"};
    // Each leg of his rounds is straight: his face passes within the box of its two ends.
    for (std::size_t i = 0; i + 1 < sizeof(rounds) / sizeof(rounds[0]); ++i)
        facesAtCounter.emplace_back(std::string("the cook's face on his way from ") + rounds[i] + " to " + rounds[i + 1],
                                    cookFace.moved(kitchenAt + iniVector(*cook, rounds[i], "position"))
                                        .joined(cookFace.moved(kitchenAt + iniVector(*cook, rounds[i + 1], "position"))));
    const sVector2 waiterFrame = iniVector(*waiter, "STAND", "anim_frame_size");
    ASSERT_GT(waiterFrame.x, 0.0f);
    const f32 waiterDrawnScale = waiterFrame.x / 60.0f;
    facesAtCounter.emplace_back("the face of the waiter at the counter",
                                sLayoutBox{-13.0f * waiterDrawnScale, -waiterFrame.y, 13.0f * waiterDrawnScale,
                                           -waiterFrame.y + 34.0f * waiterDrawnScale}
                                    .moved(cPathfind::getCellCenter(kitchenCell)));
    const std::string counter = kitchen->getValue(LMH::String("BAR_STAND"), LMH::String("picture")).toUtf8();
    const sLayoutBox counterBox = boxAround(kitchenAt + iniVector(*kitchen, "BAR_STAND", "position"), pictureSize(counter));
    // What the step's level shows on its floor: the customers at its tables, the groups behind the
    // head of the line (the fullest there), the tables' clouds and mood bars, the waiter as he is
    // drawn serving each table, and the note; and the biggest group that may stand at the head of
    // its line while the step shows (one of the first the line holds).
    const sLayoutBox note = [&] {
        sVector2 scale(1.0f, 1.0f);
        LMH::fromString(tutorial->getValue(LMH::String("HINT_PANEL"), LMH::String("scale")), scale);
        const std::string picture = tutorial->getValue(LMH::String("HINT_PANEL"), LMH::String("picture")).toUtf8();
        return boxAround(iniVector(*tutorial, "HINT_PANEL", "position"), pictureSize(picture) * scale);
    }();
    struct sFloor {
        std::vector<std::pair<std::string, sLayoutBox>> customers, around;
        u32 biggestAtHead = 0;
    };
    const auto floorOf = [&](const char* step) {
        sFloor floor;
        sShippedLevel level{};
        EXPECT_TRUE(tutorialLevel(LMH::String(step), level)) << step;
        for (const sTableLayout& layout : tableLayouts(level)) {
            for (std::size_t n = 0; n < layout.customers.size(); ++n)
                floor.customers.emplace_back("customer " + std::to_string(n + 1) + " at " + layout.name, layout.customers[n]);
            floor.around.emplace_back("the cloud of " + layout.name, layout.cloud);
            floor.around.emplace_back("the mood bar of " + layout.name, layout.bar);
        }
        for (const sPlacedTable& placed : placedTables(level))
            floor.around.emplace_back("the waiter serving table " + std::to_string(placed.number), waiterDrawn().moved(placed.cell));
        const std::vector<std::pair<std::string, sLayoutBox>> groups = lineGroups();
        floor.customers.insert(floor.customers.end(), groups.begin() + 1, groups.end());
        floor.around.emplace_back("the note", note);
        for (std::size_t g = 0; g < level.data.groups.size() && g < slots; ++g)
            floor.biggestAtHead = std::max(floor.biggestAtHead, level.data.groups[g].memberCount);
        return floor;
    };
    const auto joined = [](std::vector<std::pair<std::string, sLayoutBox>> first,
                           const std::vector<std::pair<std::string, sLayoutBox>>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const sFloor firstDay = floorOf("L1_NEXT_CUSTOMERS"), rush = floorOf("L5_SEAT_ALL_CUSTOMERS");
    const auto moneyKeepClear = joined(rush.customers, rush.around);
    const auto firstDayTablesKeepClear = joined(firstDay.customers, firstDay.around);
    const auto firstDayDishesKeepClear = joined(firstDayTablesKeepClear, facesAtCounter);
    const auto rushDishesKeepClear = joined(moneyKeepClear, facesAtCounter);
    const sVector2 phoneAt = iniVector(*phone, "COMMON", "position");
    const sVector2 podiumAt = iniVector(*podium, "COMMON", "position");

    std::vector<std::pair<std::string, sLayoutBox>> podiumKeepClear = stationPictures(*snack);
    for (auto& look : podiumKeepClear) look.first = "the snack station " + look.first;
    for (int k = 1; k <= 3; ++k) {
        const std::string item = "PICTURE_ITEM_" + std::to_string(k);
        const std::string picture = podium->getValue(LMH::String(item.c_str()), LMH::String("picture")).toUtf8();
        podiumKeepClear.emplace_back("the podium's " + item,
                                     boxAround(podiumAt + iniVector(*podium, item, "position"), pictureSize(picture)));
    }
    const std::string bar = phone->getValue(LMH::String("PROGRESS_BAR"), LMH::String("picture")).toUtf8();
    ASSERT_FALSE(bar.empty());
    struct sCase {
        const char* step;
        // Of the step's arrows, and how many it has.
        u32 arrow, arrows;
        std::string target;
        // For an arrow that follows something, around that thing's point.
        sLayoutBox area;
        std::vector<std::pair<std::string, sLayoutBox>> keepClear;
        // What the arrow follows, if anything.
        std::string follows;
        // For one that follows the head of the line: the biggest group standing there.
        u32 biggestAtHead;
    };
    const std::string head = kTutorialHeadGroupTarget;
    // The first day's arrow on table number of the step, following what it waits for.
    const auto firstDayTable = [&](const char* step, u32 arrow, u32 arrows, u32 number, const char* target) {
        const std::string numbered = std::to_string(number);
        return sCase{step, arrow, arrows, "table " + numbered, table(step, number), firstDayTablesKeepClear,
                     target + numbered, 0};
    };
    const sCase cases[] = {
        {"L1_TAKE_FOOD", 1, 1, "the counter's first plate", plate(1), firstDayDishesKeepClear, "", 0},
        {"L1_TAKE_BOTH_FOOD", 1, 2, "the counter's first plate", plate(1).moved(sVector2() - plateAt(1)),
         firstDayDishesKeepClear, std::string(kTutorialPlateDishTarget) + "1", 0},
        {"L1_TAKE_BOTH_FOOD", 2, 2, "the counter's second plate", plate(2).moved(sVector2() - plateAt(2)),
         firstDayDishesKeepClear, std::string(kTutorialPlateDishTarget) + "2", 0},
        firstDayTable("L1_COLLECT_MONEY", 1, 1, 2, kTutorialUnpaidTableTarget),
        firstDayTable("L1_SERVE_BOTH_FOOD", 1, 2, 1, kTutorialUnservedTableTarget),
        firstDayTable("L1_SERVE_BOTH_FOOD", 2, 2, 2, kTutorialUnservedTableTarget),
        firstDayTable("L1_COLLECT_BOTH_MONEY", 1, 2, 1, kTutorialUnpaidTableTarget),
        firstDayTable("L1_COLLECT_BOTH_MONEY", 2, 2, 2, kTutorialUnpaidTableTarget),
        firstDayTable("L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES", 1, 3, 1, kTutorialDirtyTableTarget),
        firstDayTable("L1_COLLECT_AND_DROP_OFF_BOTH_DIRTY_DISHES", 2, 3, 2, kTutorialDirtyTableTarget),
        {"L5_SERVE_ALL_FOOD", 1, 1, "a dish on the counter", plate(1).moved(sVector2() - plateAt(1)), rushDishesKeepClear,
         kTutorialDishTarget, 0},
        {"L1_WAIT_FOR_FOOD", 1, 1, "the counter", counterBox, kitchenKeepClear, "", 0},
        {"L1_WAIT_FOR_BOTH_FOOD", 1, 1, "the counter", counterBox, kitchenKeepClear, "", 0},
        {"L5_WAIT_FOR_FOOD", 1, 1, "the counter", counterBox, kitchenKeepClear, "", 0},
        {"L1_CUSTOMERS_DRAG", 1, 1, "the pair at the head of the line", headPair, {}, "", 0},
        {"L1_NEXT_CUSTOMERS", 1, 1, "the head of the line's member nearer the tables", figure, firstDay.customers, head,
         firstDay.biggestAtHead},
        {"L3_DRAG_BLUE_CUSTOMERS_1", 1, 2, "the pair at the head of the line", headPair, {}, "", 0},
        {"L5_SEAT_ALL_CUSTOMERS", 1, 1, "the head of the line's member nearer the tables", figure,
         joined(rush.customers, {{"the note", note}}), head, rush.biggestAtHead},
        {"L5_COLLECT_ALL_MONEY", 1, 4, "table 1", table("L5_COLLECT_ALL_MONEY", 1), moneyKeepClear,
         std::string(kTutorialUnpaidTableTarget) + "1", 0},
        {"L5_COLLECT_ALL_MONEY", 2, 4, "table 2", table("L5_COLLECT_ALL_MONEY", 2), moneyKeepClear,
         std::string(kTutorialUnpaidTableTarget) + "2", 0},
        {"L5_COLLECT_ALL_MONEY", 3, 4, "table 3", table("L5_COLLECT_ALL_MONEY", 3), moneyKeepClear,
         std::string(kTutorialUnpaidTableTarget) + "3", 0},
        {"L5_COLLECT_ALL_MONEY", 4, 4, "table 4", table("L5_COLLECT_ALL_MONEY", 4), moneyKeepClear,
         std::string(kTutorialUnpaidTableTarget) + "4", 0},
        {"L3_DRAG_BLUE_CUSTOMERS_2", 1, 2, "the four at the head of the line", headFour, facesInLine, "", 0},
        {"L1_TAKE_ORDER_TO_STATION", 1, 1, "the order desk", desk, {{"the waiter at the desk", waiterAtDesk}}, "", 0},
        {"L1_TAKE_BOTH_ORDERS_TO_STATION", 1, 1, "the order desk", desk, {{"the waiter at the desk", waiterAtDesk}}, "", 0},
        {"L5_TAKE_ALL_ORDERS", 1, 1, "the order desk", desk, {{"the waiter at the desk", waiterAtDesk}}, "", 0},
        {"L1_CUSTOMERS_SIT_2", 1, 2, "table 1", table("L1_CUSTOMERS_SIT_2", 1), {},
         std::string(kTutorialFreeTableTarget) + "1", 0},
        {"L1_CUSTOMERS_SIT_2", 2, 2, "table 2", table("L1_CUSTOMERS_SIT_2", 2), {},
         std::string(kTutorialFreeTableTarget) + "2", 0},
        {"L13_PICK_UP_THE_PHONE", 1, 1, "the phone", clickArea(*phone, "COMMON", phoneAt),
         {{"the phone's ring bar", boxAround(phoneAt + iniVector(*phone, "COMMON", "offset"),
                                              iniVector(*phone, "PROGRESS_BAR", "anim_frame_size"))}},
         "", 0},
        {"L14_RUN_AND_SING", 1, 1, "the podium", clickArea(*podium, "COMMON", podiumAt), podiumKeepClear, "", 0},
    };
    const sLayoutBox anyCustomer = customerFigure();
    for (const sCase& c : cases) {
        const std::string name = std::string(c.step) + " arrow_" + std::to_string(c.arrow);
        u32 arrows = 0;
        while (tutorial->hasKey(LMH::String(c.step),
                                LMH::String(("arrow_" + std::to_string(arrows + 1) + "_position").c_str())))
            ++arrows;
        EXPECT_EQ(arrows, c.arrows) << c.step;
        u32 places = 0;
        for (const sArrowPlace& arrow : tutorialArrowPlaces(*tutorial, LMH::String(c.step))) {
            if (arrow.name != name && !startsWith(arrow.name, name + " ")) continue;
            if (c.biggestAtHead > 0 && arrow.members > c.biggestAtHead) continue;
            ++places;
            EXPECT_EQ(arrow.follows, c.follows) << arrow.name;
            const sLayoutBox tip{arrow.tip.x, arrow.tip.y, arrow.tip.x, arrow.tip.y};
            const sLayoutBox area = c.area.moved(arrow.at);
            EXPECT_TRUE(tip.inside(area)) << arrow.name << " at " << arrow.tip.x << "," << arrow.tip.y << " on "
                                          << c.target << " " << area;
            std::vector<std::pair<std::string, sLayoutBox>> keepClear = c.keepClear;
            if (arrow.follows == head) {
                // The rest of the group at the head of the line, and the face of the one it points at.
                keepClear.emplace_back("the face it points at", face.moved(arrow.at));
                for (u32 m = 1; m < arrow.members; ++m)
                    keepClear.emplace_back("customer " + std::to_string(arrow.members - m) + " of the group",
                                           anyCustomer.moved(arrow.at - spacing * f32(m)));
            }
            const sLayoutBox body = tutorialArrowBody(*tutorial, arrow.direction).moved(arrow.tip);
            for (const auto& thing : keepClear)
                EXPECT_FALSE(body.overlapsInside(thing.second))
                    << arrow.name << " " << body << " covers " << thing.first << " " << thing.second;
        }
        EXPECT_GT(places, 0u) << name;
    }
}

// A step that asks the player to drag a group to a table points where a group let go is seated
// there: the arrow's tip lies in that table's drop area (its hover rectangle, tested at the
// pointer) and in no other table's of the step's level.
TEST_F(ContentTest, AnArrowThatAsksForADropOnATablePointsInsideThatTablesDropArea) {
    std::unique_ptr<cIni> tutorial = loadIni("config/game/tutorial.ini");
    std::unique_ptr<cIni> tables = loadIni("config/game/objects/world_1/table.ini");
    ASSERT_TRUE(tutorial && tables);
    struct sCase {
        const char* step;
        u32 arrow;
        u32 table;
    };
    const sCase cases[] = {
        {"L1_CUSTOMERS_SIT", 1, 2},         {"L1_CUSTOMERS_SIT_2", 1, 1},       {"L1_CUSTOMERS_SIT_2", 2, 2},
        {"L3_DRAG_BLUE_CUSTOMERS_1", 2, 1}, {"L3_DRAG_BLUE_CUSTOMERS_2", 2, 2}, {"L13_SEAT_VIP_CUSTOMERS_1", 1, 2},
        {"L13_SEAT_VIP_CUSTOMERS_2", 2, 2},
    };
    for (const sCase& c : cases) {
        const LMH::String step(c.step);
        const std::string name = std::string(c.step) + " arrow_" + std::to_string(c.arrow);
        const std::vector<sArrowPlace> arrows = tutorialArrowPlaces(*tutorial, step);
        const auto arrow = std::find_if(arrows.begin(), arrows.end(), [&](const sArrowPlace& place) { return place.name == name; });
        ASSERT_NE(arrow, arrows.end()) << name;
        std::vector<u32> holding;
        sVector2 at;
        u32 seats = 0;
        for (u32 number = 1; tutorialTablePlace(step, number, at, &seats); ++number) {
            sRect hover;
            ASSERT_TRUE(LMH::fromString(
                tables->getValue(LMH::String(("TABLE_" + std::to_string(seats)).c_str()), LMH::String("hover_rect")), hover));
            const sLayoutBox area = sLayoutBox{hover.left, hover.top, hover.right, hover.bottom}.moved(at);
            if (sLayoutBox{arrow->tip.x, arrow->tip.y, arrow->tip.x, arrow->tip.y}.inside(area)) holding.push_back(number);
        }
        EXPECT_EQ(holding, std::vector<u32>{c.table}) << name << " at " << arrow->tip.x << "," << arrow->tip.y;
    }
}

TEST_F(ContentTest, EveryResourceGroupOfALevelExists) {
    for (const char* world : {"1", "2"}) {
        for (const sResourceGroup& group : cGameLoop::getResourceGroups(LMH::String(world))) {
            const std::string name = group.name.toUtf8();
            const bool found = group.folder ? std::any_of(names.begin(), names.end(),
                                                          [&](const std::string& file) {
                                                              return file.compare(0, name.size() + 1, name + "/") == 0;
                                                          })
                                            : exists(name);
            EXPECT_TRUE(found) << "world " << world << ": " << name;
        }
    }
}

// ---- What the floor draws over what ----

// The closed sign lies wholly within the tutorial's hint note or wholly clear of it, wherever a
// step puts the note, so it never peeks out from behind an open hint. Neither the sign nor the
// career's note hides the car at the drive-through window (the endless mode's wider plate at the
// bottom left leaves its note no room beside the car).
TEST_F(ContentTest, TheClosedSignNeverPeeksOutFromBehindTheHintNoteAndNeitherHidesTheWaitingCar) {
    std::unique_ptr<cIni> common = loadIni(cGMLocation::kCommonIni);
    std::unique_ptr<cIni> tutorial = loadIni("config/game/tutorial.ini");
    ASSERT_TRUE(common && tutorial);
    const auto pictureBox = [this](const cIni& ini, const char* section, const LMH::String& placeSection) {
        sVector2 at, scale(1.0f, 1.0f);
        EXPECT_TRUE(LMH::fromString(ini.getValue(placeSection, LMH::String("position")), at)) << section;
        LMH::fromString(ini.getValue(LMH::String(section), LMH::String("scale")), scale);
        const std::string picture = ini.getValue(LMH::String(section), LMH::String("picture")).toUtf8();
        return boxAround(at, pictureSize(picture) * scale);
    };
    const sLayoutBox sign = pictureBox(*common, "PICTURE_CLOSED", LMH::String("PICTURE_CLOSED"));
    const sLayoutBox careerHint = pictureBox(*tutorial, "HINT_PANEL", LMH::String("HINT_PANEL"));
    u32 steps = 0;
    for (i32 step = 0; step <= i32(eTutorialStep::ENDLESS_UPGRADE); ++step) {
        const LMH::String& name = enumNames<eTutorialStep>().getName(eTutorialStep(step));
        if (name.isEmpty() || !tutorial->hasSection(name)) continue;
        ++steps;
        const bool moved = tutorial->hasKey(name, LMH::String("position"));
        const sLayoutBox hint = pictureBox(*tutorial, "HINT_PANEL", moved ? name : LMH::String("HINT_PANEL"));
        EXPECT_TRUE(sign.inside(hint) || !sign.overlaps(hint))
            << "the sign " << sign << " and the hint note " << hint << " of " << name.toUtf8();
        if (step < i32(eTutorialStep::ENDLESS_WELCOME)) {
            EXPECT_FALSE(moved) << name.toUtf8();
        }
    }
    EXPECT_GT(steps, 40u);
    for (const char* world : kObjectWorlds) {
        std::unique_ptr<cIni> drive = loadIni(std::string("config/game/objects/") + world + "/drive.ini");
        ASSERT_TRUE(drive) << world;
        sVector2 stand;
        ASSERT_TRUE(LMH::fromString(drive->getValue(LMH::String("CAR_STAND"), LMH::String("position")), stand));
        for (const char* look : {"CAR_HAPPY", "CAR_ANGRY"}) {
            const std::string picture = drive->getValue(LMH::String(look), LMH::String("picture")).toUtf8();
            const sLayoutBox car = boxAround(stand, pictureSize(picture));
            EXPECT_FALSE(sign.overlaps(car)) << world << " " << look << " " << car << " under the sign " << sign;
            EXPECT_FALSE(careerHint.overlaps(car))
                << world << " " << look << " " << car << " under the hint note " << careerHint;
        }
    }
}

// The rows of a shipped background that belong to the street: those that run the picture's whole
// width in one colour other than the lawn's (its top left corner).
static std::vector<bool> streetRows(const std::string& name) {
    PngReader reader{LMH::String(name.c_str())};
    const sPoint size = reader.getSize();
    const std::size_t pixel = reader.getFormat() == TF_RGBA_8 ? 4 : 1;
    std::vector<u8> row(reader.getRowBytes()), lawn;
    std::vector<bool> street(std::size_t(size.y), false);
    for (i32 y = 0; y < size.y; ++y) {
        reader.readRow(row.data());
        if (y == 0) lawn.assign(row.begin(), row.begin() + std::ptrdiff_t(pixel));
        bool even = !std::equal(lawn.begin(), lawn.end(), row.begin());
        for (i32 x = 1; even && x < size.x; ++x)
            even = std::equal(row.begin(), row.begin() + std::ptrdiff_t(pixel), row.begin() + std::ptrdiff_t(x) * std::ptrdiff_t(pixel));
        street[std::size_t(y)] = even;
    }
    return street;
}

// The drive-through's cars stay on the street behind every look of the floor: each car's wheels
// (its picture's lower edge) lie on the street wherever it stands or drives, the waiting car
// through its stop at the window and its swing out when it leaves included. Every car crosses the
// whole street, so any two can meet: each car stands on the street with the lowest third of its
// picture, and no two lanes' share of the street overlaps. A lane nearer the viewer draws over the
// lanes behind it, the car at the window's mask over its face.
TEST_F(ContentTest, TheDriveThroughsCarsDriveOnTheStreetInLanesClearOfOneAnother) {
    std::unique_ptr<cIni> looks = loadIni("config/game/locations/world_1.ini");
    ASSERT_TRUE(looks);
    std::vector<LMH::String> sections;
    looks->getSectionNames(sections);
    // Per background: its street rows, its top edge and its scale, in location units.
    struct sBackground {
        std::string picture;
        std::vector<bool> street;
        f32 top, scale;
    };
    std::vector<sBackground> backgrounds;
    for (const LMH::String& section : sections) {
        if (!startsWith(section.toUtf8(), "BACKGROUND_")) continue;
        sBackground background;
        background.picture = looks->getValue(section, LMH::String("picture")).toUtf8();
        sVector2 at, scale;
        ASSERT_TRUE(LMH::fromString(looks->getValue(section, LMH::String("position")), at)) << section.toUtf8();
        ASSERT_TRUE(LMH::fromString(looks->getValue(section, LMH::String("scale")), scale)) << section.toUtf8();
        background.street = streetRows(background.picture);
        background.scale = scale.y;
        background.top = at.y - f32(background.street.size()) * scale.y * 0.5f;
        backgrounds.push_back(background);
    }
    ASSERT_GE(backgrounds.size(), 3u);

    for (const char* world : kObjectWorlds) {
        SCOPED_TRACE(world);
        std::unique_ptr<cIni> drive = loadIni(std::string("config/game/objects/") + world + "/drive.ini");
        ASSERT_TRUE(drive);
        const auto vectorOf = [&](const char* section) { return iniVector(*drive, section, "position"); };
        const auto deepOf = [&](const char* section) {
            f32 deep = 0.0f;
            LMH::fromString(drive->getValue(LMH::String(section), LMH::String("deep")), deep);
            return deep;
        };
        const auto sizeOf = [&](const char* section) {
            return pictureSize(drive->getValue(LMH::String(section), LMH::String("picture")).toUtf8());
        };
        const sVector2 car = sizeOf("CAR_HAPPY");
        for (const char* look : {"CAR_ANGRY", "CAR_MASK"}) {
            const sVector2 size = sizeOf(look);
            EXPECT_TRUE(size.x == car.x && size.y == car.y) << look << " the size of CAR_HAPPY";
        }

        // A lane: the heights its cars' centres take, and the depth it draws at.
        struct sLane {
            const char* name;
            f32 highest, lowest, deep;
        };
        const f32 stand = vectorOf("CAR_STAND").y;
        sLane window{"the stand lane", stand, stand, deepOf("CAR_HAPPY")};
        std::vector<f32> heights{stand};
        for (i32 state : {i32(cDrive::CAR_STOPPING), i32(cDrive::CAR_LEAVING_ANGRY), i32(cDrive::CAR_LEAVING_PAID)})
            for (int i = 0; i <= 200; ++i) {
                const f32 y = stand + cDrive::manoeuvreOffset(state, cDrive::kManoeuvreTime * f32(i) / 200.0f).y;
                heights.push_back(y);
                window.highest = std::min(window.highest, y);
                window.lowest = std::max(window.lowest, y);
            }
        const std::vector<sLane> lanes{
            window,
            {"the first passing lane", vectorOf("CAR_1_START").y, vectorOf("CAR_1_START").y, deepOf("CAR_1_START")},
            {"the second passing lane", vectorOf("CAR_2_START").y, vectorOf("CAR_2_START").y, deepOf("CAR_2_START")}};
        for (const sLane& lane : lanes) heights.push_back(lane.lowest);

        for (const sBackground& background : backgrounds) {
            const auto onStreet = [&](f32 y) {
                const i32 row = i32(std::floor((y + car.y * 0.5f - 1.0f - background.top) / background.scale));
                return row >= 0 && std::size_t(row) < background.street.size() && background.street[std::size_t(row)];
            };
            const auto off = std::find_if_not(heights.begin(), heights.end(), onStreet);
            EXPECT_TRUE(off == heights.end()) << "a car at y " << *off << " has its wheels at " << *off + car.y * 0.5f
                                              << ", off the street of " << background.picture;
        }

        for (std::size_t a = 0; a < lanes.size(); ++a)
            for (std::size_t b = a + 1; b < lanes.size(); ++b) {
                const sLane& one = lanes[a];
                const sLane& other = lanes[b];
                const f32 tread = car.y / 3.0f;
                const sLayoutBox oneShare{0.0f, one.highest + car.y * 0.5f - tread, 1.0f, one.lowest + car.y * 0.5f};
                const sLayoutBox otherShare{0.0f, other.highest + car.y * 0.5f - tread, 1.0f, other.lowest + car.y * 0.5f};
                EXPECT_FALSE(oneShare.overlapsInside(otherShare)) << one.name << " and " << other.name;
                const sLane& nearer = one.lowest > other.lowest ? one : other;
                const sLane& further = one.lowest > other.lowest ? other : one;
                EXPECT_GT(nearer.deep, further.deep) << nearer.name << " draws over " << further.name;
            }
        EXPECT_EQ(deepOf("CAR_HAPPY"), deepOf("CAR_ANGRY"));
        EXPECT_GE(deepOf("CAR_MASK"), deepOf("CAR_HAPPY"));
    }
}

// A text drawn over the floor reads on the light tiles as on the dark ones: its outline section
// is in its font, under it, a fair way off it and dark.
static void expectDarkRim(const cIni& ini, const char* text, const char* outline) {
    SCOPED_TRACE(std::string(text) + " and " + outline);
    const auto number = [&](const char* section, const char* key) {
        f32 value = 0.0f;
        LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), value);
        return value;
    };
    ASSERT_TRUE(ini.hasSection(LMH::String(outline)));
    EXPECT_GT(number(outline, "width"), 0.0f);
    EXPECT_LT(number(outline, "deep"), number(text, "deep"));
    EXPECT_EQ(ini.getValue(LMH::String(outline), LMH::String("font")),
              ini.getValue(LMH::String(text), LMH::String("font")));
    sColor rim;
    ASSERT_TRUE(LMH::fromString(ini.getValue(LMH::String(outline), LMH::String("color")), rim));
    EXPECT_LT(0.299f * rim.r + 0.587f * rim.g + 0.114f * rim.b, 0.3f) << "a dark rim";
    EXPECT_EQ(rim.a, 1.0f);
}

// A flying score (the gains and the "combo" texts) draws over everything on the floor: every
// object's depth is its place's y (under the room's height) plus its height, its parts and the
// waiter's target markers (2000) above that; and under the closed sign and the tutorial. Its dark
// outline keeps a white score readable on the light tiles.
TEST_F(ContentTest, FlyingScoresDrawOverTheFloorsFiguresAndReadOnAnyTile) {
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    std::unique_ptr<cIni> common = loadIni(cGMLocation::kCommonIni);
    std::unique_ptr<cIni> tutorial = loadIni("config/game/tutorial.ini");
    std::unique_ptr<cIni> fly = loadIni("config/game/effects/fx_fly_score.ini");
    ASSERT_TRUE(config && common && tutorial && fly);
    const auto number = [](const cIni& ini, const char* section, const char* key) {
        f32 value = 0.0f;
        LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), value);
        return value;
    };
    sVector2 shown;
    ASSERT_TRUE(LMH::fromString(common->getValue(LMH::String("COMMON"), LMH::String("scale")), shown));
    const f32 roomHeight = number(*config, "Graphics", "base_height") / shown.y;
    const f32 roomWidth = number(*config, "Graphics", "base_width") / shown.x;
    f32 tallest = 0.0f;
    for (const char* world : kObjectWorlds)
        for (const sObjectFile& object : kObjectFiles) {
            std::unique_ptr<cIni> ini = loadIni(std::string("config/game/objects/") + world + "/" + object.file);
            ASSERT_TRUE(ini) << world << "/" << object.file;
            std::vector<LMH::String> sections;
            ini->getSectionNames(sections);
            for (const LMH::String& section : sections)
                tallest = std::max(tallest, number(*ini, section.toUtf8().c_str(), "height"));
        }
    // The markers' 2000 and a margin for the parts an object draws over itself.
    const f32 floorTop = roomHeight + 0.001f * roomWidth + tallest + 2000.0f + 100.0f;
    const f32 deep = number(*fly, "COMMON", "deep");
    EXPECT_GT(deep, floorTop);
    EXPECT_LT(deep, number(*common, "PICTURE_CLOSED", "deep"));
    EXPECT_LT(deep, number(*tutorial, "HINT_PANEL", "deep"));

    expectDarkRim(*fly, "TEXT", "OUTLINE");
}

// An earned trophy's title stands on the floor under its picture ("First Customer" on the cream
// tiles of the first restaurant): it has the flying scores' dark rim.
TEST_F(ContentTest, ATrophysTitleReadsOnAnyTile) {
    std::unique_ptr<cIni> trophy = loadIni("config/game/effects/fx_trophy.ini");
    ASSERT_TRUE(trophy);
    expectDarkRim(*trophy, "TEXT_TITLE", "TEXT_TITLE_OUTLINE");
}

}  // namespace contenttest
