// What the content tests share: the fixture over the repository's asset folders, the readers of
// the shipped files, the boxes things take in the room, and the tables more than one theme reads.
// A table or helper that one theme alone reads stands in that theme's file.

#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "TestSupport.h"
#include "core/Color.h"
#include "core/Conversions.h"
#include "core/FileManager.h"
#include "core/FileSystemFixture.h"
#include "core/Ini.h"
#include "core/Polygon.h"
#include "core/Rect.h"
#include "core/StartupConfig.h"
#include "core/StringManager.h"
#include "core/Xml.h"
#include "media/CurveSet.h"
#include "media/DataSource.h"
#include "media/FontMetrics.h"
#include "media/ResourceManager.h"
#include "media/SoundDecoder.h"
#include "platform/ImageReader.h"
#include "progress/EnumNames.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/figures/Cat.h"
#include "restaurant/figures/CustomerFigure.h"
#include "restaurant/level/LevelPack.h"
#include "restaurant/level/Pathfind.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/AnimationSet.h"
#include "restaurant/objects/Kitchen.h"
#include "restaurant/play/GameLoop.h"
#include "restaurant/play/Location.h"
#include "restaurant/tutorial/TutorialScripts.h"
#include "ui/Animation.h"

namespace contenttest {

// The asset folders of the game on this platform, in search order.
const char* const kAssetFolders[] = {"assets", "assets-pc"};

inline std::string sourcePath(const std::string& relative) { return std::string(PV_SOURCE_DIR) + "/" + relative; }

// The worlds whose objects are shipped, as their folders are named; the endless mode plays
// world 2. Every world keeps world 1's floor plan: only its pictures differ.
const char* const kObjectWorlds[] = {"world_1", "world_2", "world_3"};

// The gameplay objects of every world, under config/game/objects/<world>/: the base's keys of
// "COMMON" and the visual-state sections each has (no other state section: a missing one keeps
// the object in its last look). A WORK that loops plays until the object changes it; one that
// does not plays once and must end.
struct sObjectFile {
    const char* file;
    u32 states;  // bit per eVisualState
    bool workLooped;
};
const u32 kAllStates = 0xF;
const sObjectFile kObjectFiles[] = {
    {"drink_station.ini", kAllStates, true},
    {"snack_station.ini", kAllStates, false},
    {"order.ini", kAllStates, false},
    // No hover: the trash takes no clicks of its own.
    {"trash.ini", (1u << u32(eVisualState::IDLE)) | (1u << u32(eVisualState::WORK)), false},
    // Talking loops while the waiter holds the line.
    {"phone.ini", kAllStates, true},
    {"kitchen.ini", 1u << u32(eVisualState::IDLE), false},
    // Ready shows ACTIVE; the podium has no working look.
    {"podium.ini", (1u << u32(eVisualState::IDLE)) | (1u << u32(eVisualState::HOVER)) | (1u << u32(eVisualState::ACTIVE)), false},
    // The drive never works: it waits, is pointed at, or lights up for its dish.
    {"drive.ini", kAllStates & ~(1u << u32(eVisualState::WORK)), false},
    // Chairs and tables draw their own pictures.
    {"chair.ini", 0, false},
    {"table.ini", 0, false},
};

// Number tags: one for every table number a level can have, and at least this many.
const u32 kLeastTableNumbers = 12;

// A grid cell is this many pixels a side; cell (x, y) spans x * 41 .. x * 41 + 40.
const f32 kCellPixels = 41.0f;

inline bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

inline bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

inline std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The documents a rule names: "<world>" stands for each world's folder of objects.
// The cut-scenes that play: CUTSCENE_1 opens the career, 2 and 3 come before the second and the
// third restaurant, 4 follows the last level.
const u32 kCutscenes = 4;
const char* const kCutscenesIni = "cutscenes/cutscenes.ini";

// The values of "stage_1", "stage_2", ... of a cut-scene's section, up to the first missing key.
inline std::vector<std::string> stageScripts(const cIni& cutscenes, u32 cutscene) {
    std::vector<std::string> scripts;
    const LMH::String section = LMH::String("CUTSCENE_") + LMH::toString(cutscene);
    for (u32 stage = 1;; ++stage) {
        const LMH::String key = LMH::String("stage_") + LMH::toString(stage);
        if (!cutscenes.hasKey(section, key)) break;
        scripts.push_back(cutscenes.getValue(section, key).toUtf8());
    }
    return scripts;
}

inline std::vector<std::string> ruleDocuments(const char* document) {
    const std::string name = document;
    if (name == "<stage>") {
        std::vector<std::string> documents;
        if (!iFileManager::getInstance()->exists(LMH::String(kCutscenesIni))) return documents;
        const cIni cutscenes(LMH::String(kCutscenesIni), true);
        for (u32 cutscene = 1; cutscene <= kCutscenes; ++cutscene) {
            const std::vector<std::string> scripts = stageScripts(cutscenes, cutscene);
            documents.insert(documents.end(), scripts.begin(), scripts.end());
        }
        return documents;
    }
    if (name.find("<world>") == std::string::npos) return {name};
    std::vector<std::string> documents;
    for (const char* world : kObjectWorlds) documents.push_back(replaceAll(name, "<world>", world));
    return documents;
}

// The channels a curve controller plays from a folder.
const char* const kCurveChannels[] = {"pos_x", "pos_y", "scale", "scale_x", "scale_y", "angle", "alpha"};

// A folder without any channel would end its effect in one frame.
inline bool folderHasChannel(const cCurveSet& set, const std::string& folder) {
    return std::any_of(std::begin(kCurveChannels), std::end(kCurveChannels), [&](const char* channel) {
        return set.getCurve(LMH::String((folder + "." + channel).c_str())) != nullptr;
    });
}

// Code points of UTF-8 text; a broken sequence gives 0xFFFD.
inline std::vector<u32> codePoints(const std::string& text) {
    std::vector<u32> codes;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        u32 code = lead;
        std::size_t extra = 0;
        if (lead >= 0xF0) {
            code = lead & 0x07;
            extra = 3;
        } else if (lead >= 0xE0) {
            code = lead & 0x0F;
            extra = 2;
        } else if (lead >= 0xC0) {
            code = lead & 0x1F;
            extra = 1;
        } else if (lead >= 0x80) {
            code = 0xFFFD;
        }
        ++i;
        for (std::size_t k = 0; k < extra; ++k, ++i) {
            if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                code = 0xFFFD;
                break;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        }
        codes.push_back(code);
    }
    return codes;
}

// The header of a PNG file: size, bit depth, colour type, interlace method.
struct sPngHeader {
    bool valid = false;
    u32 width = 0;
    u32 height = 0;
    int depth = 0;
    int colour = 0;
    int interlace = 0;
};

inline sPngHeader readPngHeader(const std::string& bytes) {
    sPngHeader header;
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 33 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return header;
    auto be32 = [&](std::size_t at) {
        u32 value = 0;
        for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    header.valid = true;
    header.width = be32(16);
    header.height = be32(20);
    header.depth = static_cast<unsigned char>(bytes[24]);
    header.colour = static_cast<unsigned char>(bytes[25]);
    header.interlace = static_cast<unsigned char>(bytes[28]);
    return header;
}

// One level of a shipped pack.
struct sShippedLevel {
    std::string pack;
    u32 index;
    sLevelData data;
};

inline std::string describe(const sShippedLevel& level) { return level.pack + " level " + std::to_string(level.index); }

inline bool isEndless(const sShippedLevel& level) { return endsWith(level.pack, "/endless.pvk"); }

// "world_<N>" for a level of "packs/<N>/...".
inline std::string worldOf(const sShippedLevel& level) {
    const std::size_t from = std::strlen("packs/");
    return "world_" + level.pack.substr(from, level.pack.find('/', from) - from);
}

// The folder of the object files of the level's world.
inline std::string objectFolderOf(const sShippedLevel& level) { return "config/game/objects/" + worldOf(level) + "/"; }

// The middle of a table's cell (where the waiter serves it), in location units.
inline sVector2 cellCentreOf(const sTableRecord& table) {
    return sVector2(f32(table.controlX) * kCellPixels + 20.0f, f32(table.controlY) * kCellPixels + 20.0f);
}

inline u32 cellOf(i32 x, i32 y) { return u32(y) * LevelPackLayout::kGridWidth + u32(x); }

inline bool insideGrid(i32 x, i32 y) {
    return x >= 0 && y >= 0 && u32(x) < LevelPackLayout::kGridWidth && u32(y) < LevelPackLayout::kGridHeight;
}

// An axis-aligned box, edges included.
struct sLayoutBox {
    f32 left, top, right, bottom;
    sLayoutBox moved(const sVector2& by) const { return {left + by.x, top + by.y, right + by.x, bottom + by.y}; }
    sLayoutBox scaled(const sVector2& by) const { return {left * by.x, top * by.y, right * by.x, bottom * by.y}; }
    sLayoutBox mirrored() const { return {-right, top, -left, bottom}; }
    sLayoutBox joined(const sLayoutBox& other) const {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    bool overlaps(const sLayoutBox& other) const {
        return left <= other.right && other.left <= right && top <= other.bottom && other.top <= bottom;
    }
    // Overlapping by more than a shared edge.
    bool overlapsInside(const sLayoutBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool inside(const sLayoutBox& other) const {
        return left >= other.left && right <= other.right && top >= other.top && bottom <= other.bottom;
    }
};

inline std::ostream& operator<<(std::ostream& out, const sLayoutBox& box) {
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

inline sLayoutBox boxOfPolygon(const cPolygon& polygon) {
    sLayoutBox box{0.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<sVector2>& points = polygon.getPoints();
    if (points.empty()) return box;
    box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const sVector2& point : points) box = box.joined({point.x, point.y, point.x, point.y});
    return box;
}

// A picture or text of that size centred on a point.
inline sLayoutBox boxAround(const sVector2& centre, const sVector2& size) {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f, centre.y + size.y * 0.5f};
}

// A table of a level with its chairs, in location units: its number, seats, cell's middle and box.
struct sPlacedTable {
    std::size_t number;
    u32 seats;
    sVector2 cell;
    sLayoutBox box;
};

// What a table of a level shows, in location units: its picture with its chairs and the customers
// seated on them, its group's thought cloud (on either side) and its group's mood bar.
// One place a tutorial step's arrow may stand: its tip in location units and where it points.
struct sArrowPlace {
    std::string name;
    sVector2 tip;
    std::string direction;
    // What it follows; empty for a fixed arrow.
    std::string follows;
    // The point of what it follows there (none for a fixed arrow); for the group at the head of
    // the line, the point of its member nearer the tables, and how many the group holds.
    sVector2 at;
    u32 members = 0;
};

struct sTableLayout {
    std::string name;
    sLayoutBox table, cloud, bar;
    // The customers on its chairs, one box each.
    std::vector<sLayoutBox> customers;
};

class ContentTest : public fsfixture::FileSystemTest {
protected:
    void SetUp() override {
        fsfixture::FileSystemTest::SetUp();
        Debug::setLogHook(&testsupport::dropLine);
        std::string folders;
        for (const char* folder : kAssetFolders) {
            if (!folders.empty()) folders += ",";
            folders += sourcePath(folder);
        }
        cPlatformConfig::getStartupConfig().assetFolders = LMH::String(folders.c_str());
        ASSERT_EQ(testsupport::messageOf([&] { files = makeManager(); }), "(nothing thrown)")
            << "the shipped asset folders make a valid file index";
        std::vector<LMH::String> list;
        files->getFileList(list, LMH::String(), true);
        for (const LMH::String& name : list) names.push_back(name.toUtf8());
        std::sort(names.begin(), names.end());
    }
    void TearDown() override {
        files.reset();
        fsfixture::FileSystemTest::TearDown();
    }

    bool exists(const std::string& name) const { return files->exists(LMH::String(name.c_str())); }

    std::vector<std::string> withExtension(const std::string& extension) const {
        std::vector<std::string> found;
        for (const std::string& name : names)
            if (endsWith(name, extension)) found.push_back(name);
        return found;
    }

    // fn(document name, document, section) for every section of every shipped ini document.
    template <class F>
    void forEachIniSection(F fn) {
        for (const std::string& name : withExtension(".ini")) {
            std::unique_ptr<cIni> ini = loadIni(name);
            if (!ini) continue;
            std::vector<LMH::String> sections;
            ini->getSectionNames(sections);
            for (const LMH::String& section : sections) fn(name, *ini, section);
        }
    }

    std::string readFile(const std::string& name) const {
        std::unique_ptr<iFile> file = files->open(LMH::String(name.c_str()), 0);
        return readAll(*file);
    }
    // A shipped PNG's size in pixels; a missing or broken file fails the test.
    std::vector<std::pair<std::string, sLayoutBox>> statusCornerPlates(const sVector2& screenSize) const;
    std::vector<std::pair<std::string, sLayoutBox>> stationPictures(const cIni& station) const;
    std::vector<std::pair<std::string, sLayoutBox>> lineSlots() const;
    sLayoutBox customerFigure() const;
    std::vector<std::pair<std::string, sLayoutBox>> lineGroups() const;
    std::vector<std::pair<std::string, sLayoutBox>> lineMoodBars() const;
    std::vector<std::pair<std::string, sLayoutBox>> statusPlatesInLocation() const;
    sLayoutBox cloudArea(bool eitherSide) const;
    std::vector<sArrowPlace> tutorialArrowPlaces(const cIni& tutorial, const LMH::String& section) const;
    bool tutorialTablePlace(const LMH::String& section, u32 number, sVector2& place, u32* seats = nullptr) const;
    bool tutorialLevel(const LMH::String& section, sShippedLevel& found) const;
    sLayoutBox tutorialArrowBody(const cIni& tutorial, const std::string& direction) const;
    sLayoutBox moodBarAround(const sVector2& centre) const;
    std::vector<sTableLayout> tableLayouts(const sShippedLevel& level) const;
    std::vector<sPlacedTable> placedTables(const sShippedLevel& level) const;

    sLayoutBox waiterStanding() const;
    sLayoutBox waiterDrawn() const;
    sLayoutBox opaqueFrames(const std::string& picture, const sVector2& frame) const;

    sVector2 pictureSize(const std::string& name) const {
        const sPngHeader header = exists(name) ? readPngHeader(readFile(name)) : sPngHeader();
        EXPECT_TRUE(header.valid) << name;
        return sVector2(f32(header.width), f32(header.height));
    }

    // Null when the document is not shipped; a document that does not parse fails the test.
    std::unique_ptr<cIni> loadIni(const std::string& name) const {
        if (!exists(name)) return nullptr;
        std::unique_ptr<cIni> ini;
        EXPECT_EQ(testsupport::messageOf([&] { ini = std::make_unique<cIni>(LMH::String(name.c_str()), true); }),
                  "(nothing thrown)")
            << name;
        return ini;
    }

    // Every frame the animation's sequence names lies in its sheet (a sheet of frames side by side
    // or in rows of the frame size); the picture must be shipped.
    void expectFramesInSheet(const UI::Animation& animation) const {
        const std::string picture = animation.getSource().toUtf8();
        ASSERT_TRUE(exists(picture)) << "picture = " << picture;
        const sPngHeader sheet = readPngHeader(readFile(picture));
        ASSERT_TRUE(sheet.valid) << picture;
        const sVector2 frame = animation.getFrameSize();
        if (!(frame.x > 0.0f && frame.y > 0.0f)) return;
        const u32 frames = u32(f32(sheet.width) / frame.x) * u32(f32(sheet.height) / frame.y);
        for (u32 number : animation.getSequence()) {
            EXPECT_GE(number, 1u);
            EXPECT_LE(number, frames) << "frames of " << frame.x << "x" << frame.y << " in " << picture;
        }
    }

    // Every text of every string table, by key.
    cStringManager::Table loadStringTables() const {
        cStringManager::Table table;
        for (const std::string& name : names) {
            if (!startsWith(name, "xml/") || !endsWith(name, ".xml")) continue;
            // The marketing table may repeat keys of the main one: it is added over it.
            const bool override = name != "xml/strings.xml";
            const std::string error = testsupport::messageOf([&] {
                cXml document(LMH::String(name.c_str()));
                cStringManager::readSpreadsheet(document, LMH::String(name.c_str()), override, LMH::String("en"),
                                                table);
            });
            EXPECT_EQ(error, "(nothing thrown)") << name;
        }
        return table;
    }

    // Every level of every shipped pack, through the game's reader.
    std::vector<sShippedLevel> readLevels() const {
        using namespace LevelPackLayout;
        std::vector<sShippedLevel> levels;
        for (const std::string& name : withExtension(".pvk")) {
            const std::string bytes = readFile(name);
            if (bytes.size() < kHeaderSize) {
                ADD_FAILURE() << name << " is shorter than a header";
                continue;
            }
            const u32 count = readLe32(reinterpret_cast<const u8*>(bytes.data()) + kHeaderLevelCount);
            EXPECT_GT(count, 0u) << name;
            EXPECT_LE(count, (bytes.size() - kHeaderSize) / kIndexEntrySize) << name;
            for (u32 index = 0; index < count && index < (bytes.size() - kHeaderSize) / kIndexEntrySize; ++index) {
                sShippedLevel level{name, index, sLevelData()};
                if (!readLevelPack(level.data, LMH::String(name.c_str()), i32(index))) {
                    ADD_FAILURE() << describe(level) << " can't be read";
                    continue;
                }
                levels.push_back(std::move(level));
            }
        }
        return levels;
    }

    // How many table numbers need a tag: the most tables of any shipped level, and at least
    // kLeastTableNumbers.
    u32 mostTableNumbers() const {
        u32 most = kLeastTableNumbers;
        for (const sShippedLevel& level : readLevels()) most = std::max(most, u32(level.data.tables.size()));
        return most;
    }

    std::unique_ptr<cFileManager> files;
    std::vector<std::string> names;
};

// The corner plates of both status panels (career and endless), each named by its file and
// section, on the screen: each stands from its screen corner.
inline std::vector<std::pair<std::string, sLayoutBox>> ContentTest::statusCornerPlates(const sVector2& screenSize) const {
    std::vector<std::pair<std::string, sLayoutBox>> plates;
    for (const char* panel : {"config/game/interface/panel_status.ini", "config/game/interface/panel_status_endless.ini"}) {
        std::unique_ptr<cIni> ini = loadIni(panel);
        EXPECT_TRUE(ini) << panel;
        if (!ini) continue;
        std::vector<LMH::String> sections;
        ini->getSectionNames(sections);
        for (const LMH::String& section : sections) {
            const std::string name = section.toUtf8();
            if (!startsWith(name, "PANEL_")) continue;
            sVector2 at;
            EXPECT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("position")), at)) << panel << " " << name;
            if (ini->getValue(section, LMH::String("align_hor")) == LMH::String("RIGHT")) at.x += screenSize.x;
            if (ini->getValue(section, LMH::String("align_ver")) == LMH::String("BOTTOM")) at.y += screenSize.y;
            const std::string picture = ini->getValue(section, LMH::String("picture")).toUtf8();
            plates.emplace_back(std::string(panel) + " " + name, boxAround(at, pictureSize(picture)));
        }
    }
    return plates;
}

// A station's picture in each of its looks, by the look's name, in location units: drawn centred
// on its place plus the look's offset, a frame of its sheet big.
inline std::vector<std::pair<std::string, sLayoutBox>> ContentTest::stationPictures(const cIni& station) const {
    std::vector<std::pair<std::string, sLayoutBox>> pictures;
    sVector2 at;
    EXPECT_TRUE(LMH::fromString(station.getValue(LMH::String("COMMON"), LMH::String("position")), at));
    for (const char* state : {"IDLE", "WORK", "HOVER", "ACTIVE"}) {
        const LMH::String section(state);
        const std::string picture = station.getValue(section, LMH::String("picture")).toUtf8();
        if (picture.empty()) continue;
        sVector2 size = pictureSize(picture), offset, frame;
        LMH::fromString(station.getValue(section, LMH::String("offset")), offset);
        if (LMH::fromString(station.getValue(section, LMH::String("anim_frame_size")), frame)) size = frame;
        pictures.emplace_back(state, boxAround(at + offset, size));
    }
    return pictures;
}

// One customer standing on her point, in location units: the union of every look's collision_rect.
inline sLayoutBox ContentTest::customerFigure() const {
    sLayoutBox figure{0.0f, 0.0f, 0.0f, 0.0f};
    for (const std::string& name : withExtension(".ini")) {
        if (!startsWith(name, "config/game/characters/")) continue;
        std::unique_ptr<cIni> look = loadIni(name);
        sRect rect;
        if (look && LMH::fromString(look->getValue(LMH::String("OFFSET"), LMH::String("collision_rect")), rect))
            figure = figure.joined({rect.left, rect.top, rect.right, rect.bottom});
    }
    EXPECT_LT(figure.top, 0.0f) << "the customers' collision_rect";
    return figure;
}

// The waiting line's fullest groups in location units, one a slot: members side by side to the
// right of the slot's point.
inline std::vector<std::pair<std::string, sLayoutBox>> ContentTest::lineGroups() const {
    std::vector<std::pair<std::string, sLayoutBox>> groups;
    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    EXPECT_TRUE(line && people);
    if (!line || !people) return groups;
    const sLayoutBox figure = customerFigure();
    sVector2 spacing;
    u32 count = 0;
    EXPECT_TRUE(LMH::fromString(people->getValue(LMH::String("OFFSET"), LMH::String("offset")), spacing));
    EXPECT_TRUE(LMH::fromString(line->getValue(LMH::String("COMMON"), LMH::String("queue_max_size")), count));
    const sLayoutBox group = figure.joined(figure.moved(spacing * f32(LevelPackLayout::kMaxMembers - 1)));
    for (u32 n = 1; n <= count; ++n) {
        const std::string slot = "GROUP_" + std::to_string(n);
        sVector2 at;
        EXPECT_TRUE(LMH::fromString(line->getValue(LMH::String(slot.c_str()), LMH::String("position")), at)) << slot;
        groups.emplace_back("the line's " + slot, group.moved(at));
    }
    return groups;
}

// A mood bar centred on a point, a frame of the people file's MOOD sheet big.
inline sLayoutBox ContentTest::moodBarAround(const sVector2& centre) const {
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    sVector2 frame;
    EXPECT_TRUE(people && LMH::fromString(people->getValue(LMH::String("MOOD"), LMH::String("anim_frame_size")), frame));
    return boxAround(centre, frame);
}

// The mood bar of each slot's group, in location units.
inline std::vector<std::pair<std::string, sLayoutBox>> ContentTest::lineMoodBars() const {
    std::vector<std::pair<std::string, sLayoutBox>> bars;
    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    if (!line || !people) return bars;
    sVector2 mood;
    EXPECT_TRUE(LMH::fromString(people->getValue(LMH::String("OFFSET"), LMH::String("offset_mood_of_human")), mood));
    u32 count = 0;
    LMH::fromString(line->getValue(LMH::String("COMMON"), LMH::String("queue_max_size")), count);
    for (u32 n = 1; n <= count; ++n) {
        const std::string slot = "GROUP_" + std::to_string(n);
        sVector2 at;
        LMH::fromString(line->getValue(LMH::String(slot.c_str()), LMH::String("position")), at);
        bars.emplace_back("the mood bar of the line's " + slot, moodBarAround(at + mood));
    }
    return bars;
}

// The waiting line in location units: each slot with its fullest group and its mood bar.
inline std::vector<std::pair<std::string, sLayoutBox>> ContentTest::lineSlots() const {
    std::vector<std::pair<std::string, sLayoutBox>> slots = lineGroups();
    const std::vector<std::pair<std::string, sLayoutBox>> bars = lineMoodBars();
    for (std::size_t n = 0; n < slots.size() && n < bars.size(); ++n)
        slots[n].second = slots[n].second.joined(bars[n].second);
    return slots;
}

// The status panels' corner plates in the location's units.
inline std::vector<std::pair<std::string, sLayoutBox>> ContentTest::statusPlatesInLocation() const {
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    std::unique_ptr<cIni> common = loadIni(cGMLocation::kCommonIni);
    EXPECT_TRUE(config && common);
    if (!config || !common) return {};
    sVector2 screenSize, shown;
    EXPECT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_width")), screenSize.x));
    EXPECT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_height")), screenSize.y));
    EXPECT_TRUE(LMH::fromString(common->getValue(LMH::String("COMMON"), LMH::String("scale")), shown));
    if (!(shown.x > 0.0f && shown.y > 0.0f)) return {};
    std::vector<std::pair<std::string, sLayoutBox>> plates = statusCornerPlates(screenSize);
    for (auto& plate : plates) plate.second = plate.second.scaled(sVector2(1.0f / shown.x, 1.0f / shown.y));
    return plates;
}

// A thought cloud's click area around its point, turned to the left as well when eitherSide is set
// (a table turns its cloud over its empty right-hand chairs).
inline sLayoutBox ContentTest::cloudArea(bool eitherSide) const {
    std::unique_ptr<cIni> clouds = loadIni("config/game/clouds.ini");
    cPolygon polygon;
    EXPECT_TRUE(clouds && LMH::fromString(clouds->getValue(LMH::String("COMMON"), LMH::String("click_area")), polygon));
    const sLayoutBox box = boxOfPolygon(polygon);
    return eitherSide ? box.joined(box.mirrored()) : box;
}

// A vector key of an ini; one missing or not a vector fails the test.
inline sVector2 iniVector(const cIni& ini, const std::string& section, const std::string& key) {
    sVector2 value;
    EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section.c_str()), LMH::String(key.c_str())), value))
        << "[" << section << "] " << key;
    return value;
}

// The waiter standing with empty hands, in location units from his feet: his STAND frame.
inline sLayoutBox ContentTest::waiterStanding() const {
    std::unique_ptr<cIni> waiter = loadIni("config/game/waiter.ini");
    EXPECT_TRUE(waiter) << "config/game/waiter.ini";
    if (!waiter) return sLayoutBox{0.0f, 0.0f, 0.0f, 0.0f};
    return boxAround(iniVector(*waiter, "STAND", "offset"), iniVector(*waiter, "STAND", "anim_frame_size"));
}

// The opaque part of a picture's frames (of that size, side by side or in rows; the whole picture
// for no size), over all of them, around the frame's middle.
inline sLayoutBox ContentTest::opaqueFrames(const std::string& picture, const sVector2& frame) const {
    PngReader reader{LMH::String(picture.c_str())};
    const sPoint size = reader.getSize();
    const i32 width = frame.x > 0.0f ? i32(frame.x) : size.x, height = frame.y > 0.0f ? i32(frame.y) : size.y;
    EXPECT_EQ(reader.getFormat(), TF_RGBA_8) << picture;
    std::vector<u8> row(reader.getRowBytes());
    i32 left = width, top = height, right = -1, bottom = -1;
    for (i32 y = 0; y < size.y; ++y) {
        reader.readRow(row.data());
        for (i32 x = 0; reader.getFormat() == TF_RGBA_8 && x < size.x; ++x) {
            if (row[std::size_t(x) * 4 + 3] == 0) continue;
            left = std::min(left, x % width);
            right = std::max(right, x % width);
            top = std::min(top, y % height);
            bottom = std::max(bottom, y % height);
        }
    }
    EXPECT_GE(right, 0) << picture << " shows nothing";
    return {f32(left) - f32(width) * 0.5f, f32(top) - f32(height) * 0.5f, f32(right + 1) - f32(width) * 0.5f,
            f32(bottom + 1) - f32(height) * 0.5f};
}

// The waiter as he is drawn standing at a place (empty-handed or carrying, tired or talking), in
// location units from his feet: the opaque part of those looks' frames.
inline sLayoutBox ContentTest::waiterDrawn() const {
    std::unique_ptr<cIni> waiter = loadIni("config/game/waiter.ini");
    EXPECT_TRUE(waiter) << "config/game/waiter.ini";
    if (!waiter) return sLayoutBox{0.0f, 0.0f, 0.0f, 0.0f};
    sLayoutBox drawn{0.0f, 0.0f, 0.0f, 0.0f};
    bool first = true;
    for (const char* look : {"STAND", "STAND_1", "STAND_2", "TIRED", "SPEAK"}) {
        const std::string picture = waiter->getValue(LMH::String(look), LMH::String("picture")).toUtf8();
        const sLayoutBox box = opaqueFrames(picture, iniVector(*waiter, look, "anim_frame_size"))
                                   .moved(iniVector(*waiter, look, "offset"));
        drawn = first ? box : drawn.joined(box);
        first = false;
    }
    return drawn;
}

// Where a table of that many seats stands from its cell's middle, as the game places it: the
// size's own "offset_table", else the common one.
inline sVector2 tableOffset(const cIni& tables, u32 seats) {
    const std::string section = "TABLE_" + std::to_string(seats);
    sVector2 own;
    if (LMH::fromString(tables.getValue(LMH::String(section.c_str()), LMH::String("offset_table")), own)) return own;
    return iniVector(tables, "COMMON", "offset_table");
}

// A tutorial script: the level index it runs on (-1: the endless mode), its steps, and the steps
// that wait until no hint is open. A step whose hint the player can't close, and that does not
// close itself, would wait for ever.
struct sTutorialScript {
    i32 levelIndex;
    eTutorialStep first;
    eTutorialStep last;
    std::vector<eTutorialStep> waitForClosedHint;
};
const sTutorialScript kTutorialScripts[] = {
    {0, eTutorialStep::L1_WELCOME, eTutorialStep::L1_WELL_DONE,
     {eTutorialStep::L1_WELCOME, eTutorialStep::L1_HERE_ARE_TWO_TABLES, eTutorialStep::L1_TIP,
      eTutorialStep::L1_COMBO, eTutorialStep::L1_WELL_DONE}},
    {2, eTutorialStep::L3_LETS_PRACTICE_COLOR_COMBOS, eTutorialStep::L3_NOW_TRY_ON_YOUR_OWN,
     {eTutorialStep::L3_LETS_PRACTICE_COLOR_COMBOS, eTutorialStep::L3_COLOR_COMBO_1, eTutorialStep::L3_COLOR_COMBO_2,
      eTutorialStep::L3_NOW_TRY_ON_YOUR_OWN}},
    {4, eTutorialStep::L5_SEAT_ALL_CUSTOMERS, eTutorialStep::L5_NOW_REPEAT, {eTutorialStep::L5_NOW_REPEAT}},
    {10, eTutorialStep::L11_SERVE_DRIVE_THRU_CUSTOMER, eTutorialStep::L11_SERVE_DRIVE_THRU_CUSTOMER, {}},
    // The last hint stays until the player closes it.
    {12, eTutorialStep::L13_PICK_UP_THE_PHONE, eTutorialStep::L13_DONE, {eTutorialStep::L13_DONE}},
    {13, eTutorialStep::L14_RUN_AND_SING, eTutorialStep::L14_RUN_AND_SING, {}},
    {-1, eTutorialStep::ENDLESS_WELCOME, eTutorialStep::ENDLESS_UPGRADE,
     {eTutorialStep::ENDLESS_WELCOME, eTutorialStep::ENDLESS_STARS, eTutorialStep::ENDLESS_UPGRADE}},
};

// Where table <number> of the step's level stands: its cell's middle plus its "offset_table", as
// the game places it, and its seat count when asked; false when the level has no such table.
inline bool ContentTest::tutorialTablePlace(const LMH::String& section, u32 number, sVector2& place, u32* seats) const {
    sShippedLevel level{};
    if (!tutorialLevel(section, level)) return false;
    std::unique_ptr<cIni> tables = loadIni(objectFolderOf(level) + "table.ini");
    if (!tables || number < 1 || number > level.data.tables.size()) return false;
    const sTableRecord& table = level.data.tables[number - 1];
    place = cellCentreOf(table) + tableOffset(*tables, table.seats);
    if (seats) *seats = table.seats;
    return true;
}

// The first world's career level whose script shows the step; false for an endless step.
inline bool ContentTest::tutorialLevel(const LMH::String& section, sShippedLevel& found) const {
    i32 levelIndex = -1;
    for (const sTutorialScript& script : kTutorialScripts)
        for (i32 step = i32(script.first); step <= i32(script.last); ++step)
            if (enumNames<eTutorialStep>().getName(eTutorialStep(step)) == section) levelIndex = script.levelIndex;
    if (levelIndex < 0) return false;
    for (const sShippedLevel& level : readLevels()) {
        if (level.pack != "packs/1/0.pvk" || i32(level.index) != levelIndex) continue;
        found = level;
        return true;
    }
    return false;
}

// The places of a step's arrows, numbered from 1 up to the first missing one: a fixed arrow's own;
// for one that follows the phoned-in group, its tip from the group's point at every slot of the
// waiting line; for one that follows the group at the head of the line, its tip from the member
// nearer the tables of a group of every size there; for one that follows a dish, its tip from
// every plate of the first world's counter, or from its own plate; for one that follows a table,
// its tip from that table of the step's level.
inline std::vector<sArrowPlace> ContentTest::tutorialArrowPlaces(const cIni& tutorial, const LMH::String& section) const {
    std::vector<sArrowPlace> places;
    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    std::unique_ptr<cIni> kitchen = loadIni("config/game/objects/world_1/kitchen.ini");
    EXPECT_TRUE(line && people && kitchen);
    if (!line || !people || !kitchen) return places;
    u32 slots = 0;
    LMH::fromString(line->getValue(LMH::String("COMMON"), LMH::String("queue_max_size")), slots);
    for (int n = 1;; ++n) {
        const std::string prefix = "arrow_" + std::to_string(n);
        const auto value = [&](const char* key) { return tutorial.getValue(section, LMH::String((prefix + key).c_str())); };
        if (!tutorial.hasKey(section, LMH::String((prefix + "_position").c_str()))) break;
        sVector2 tip(-1.0f, -1.0f);
        EXPECT_TRUE(LMH::fromString(value("_position"), tip)) << section.toUtf8() << " " << prefix;
        const std::string name = section.toUtf8() + " " + prefix;
        const std::string direction = value("_direction").toUtf8();
        const LMH::String follows = value("_follows");
        if (follows.isEmpty()) {
            places.push_back({name, tip, direction, "", sVector2()});
            continue;
        }
        const std::string target = follows.toUtf8();
        bool table = false;
        for (const std::string tablePrefix : {kTutorialFreeTableTarget, kTutorialUnservedTableTarget,
                                              kTutorialUnpaidTableTarget, kTutorialDirtyTableTarget}) {
            if (!startsWith(target, tablePrefix)) continue;
            table = true;
            u32 number = 0;
            sVector2 at;
            EXPECT_TRUE(LMH::fromString(LMH::String(target.substr(tablePrefix.size()).c_str()), number) &&
                        tutorialTablePlace(section, number, at))
                << name << " follows " << target << ", a table of its level";
            places.push_back({name, at + tip, direction, target, at});
        }
        if (table) continue;
        if (target == kTutorialHeadGroupTarget) {
            const sVector2 spacing = iniVector(*people, "OFFSET", "offset");
            for (u32 members = 1; members <= LevelPackLayout::kMaxMembers; ++members) {
                const sVector2 at = iniVector(*line, "GROUP_1", "position") + spacing * f32(members - 1);
                places.push_back({name + " on the last of " + std::to_string(members) + " at the head of the line",
                                  at + tip, direction, target, at, members});
            }
            continue;
        }
        const bool ownPlate = startsWith(target, kTutorialPlateDishTarget);
        if (target == kTutorialDishTarget || ownPlate) {
            i32 only = 0;
            if (ownPlate) {
                EXPECT_TRUE(LMH::fromString(LMH::String(target.substr(std::strlen(kTutorialPlateDishTarget)).c_str()), only) &&
                            only >= 1 && only <= cKitchen::kPlateCount)
                    << name << " follows " << target << ", a plate of the counter";
            }
            for (i32 n = 1; n <= cKitchen::kPlateCount; ++n) {
                if (ownPlate && n != only) continue;
                const std::string plate = "PLATE_" + std::to_string(n);
                const sVector2 at = iniVector(*kitchen, "COMMON", "position") + iniVector(*kitchen, plate, "position");
                places.push_back({name + " on the dish on " + plate, at + tip, direction, target, at});
            }
            continue;
        }
        EXPECT_EQ(target, kTutorialVipGroupTarget) << name << " follows what the game knows";
        for (u32 slot = 1; slot <= slots; ++slot) {
            const std::string group = "GROUP_" + std::to_string(slot);
            const sVector2 at = iniVector(*line, group, "position");
            places.push_back({name + " on the pair in " + group, at + tip, direction, target, at});
        }
    }
    return places;
}

// The arrow's picture as it points that way, in location units around its tip: the panel's scale,
// the picture drawn above the tip when it points down, lifted along its length as it bobs.
inline sLayoutBox ContentTest::tutorialArrowBody(const cIni& tutorial, const std::string& direction) const {
    sVector2 scale(1.0f, 1.0f), offset;
    LMH::fromString(tutorial.getValue(LMH::String("COMMON"), LMH::String("scale")), scale);
    LMH::fromString(tutorial.getValue(LMH::String("PICTURE_ARROW"), LMH::String("position")), offset);
    const std::string picture = tutorial.getValue(LMH::String("PICTURE_ARROW"), LMH::String("picture")).toUtf8();
    const sLayoutBox down = boxAround(offset, pictureSize(picture));
    const f32 bob = 12.0f;
    const sLayoutBox body = down.joined(down.moved(sVector2(0.0f, -bob))).scaled(scale);
    if (direction == "UP") return {body.left, -body.bottom, body.right, -body.top};
    if (direction == "LEFT") return {-body.bottom, body.left, -body.top, body.right};
    if (direction == "RIGHT") return {body.top, body.left, body.bottom, body.right};
    return body;
}

// A table of a level stands over its cell: its picture centred on the cell's middle plus its
// "offset_table", each chair's picture on its seat ("offset_chair<N>", mirrored for the right
// half) lifted by the chair's own offset. The box holds them all, in location units.
inline sLayoutBox tableWithChairsBox(const cIni& tables, const cIni& chairs, u32 seats,
                              const std::function<sVector2(const std::string&)>& sizeOf) {
    const std::string section = "TABLE_" + std::to_string(seats);
    const sVector2 centre = tableOffset(tables, seats);
    const std::string picture = tables.getValue(LMH::String(section.c_str()), LMH::String("picture")).toUtf8();
    sLayoutBox box = boxAround(sVector2(0.0f, 0.0f), sizeOf(picture));
    const std::string chair = chairs.getValue(LMH::String("CHAIR_NO_COLOR"), LMH::String("picture")).toUtf8();
    const sVector2 lift = iniVector(chairs, "CHAIR_BASE", "offset");
    for (u32 n = 1; n <= seats / 2; ++n) {
        const std::string key = "offset_chair" + std::to_string(n);
        const sVector2 seat = iniVector(tables, section, key);
        const sLayoutBox left = boxAround(seat + lift, sizeOf(chair));
        box = box.joined(left).joined(left.mirrored());
    }
    return box.moved(centre);
}

// Every table of a level in play (the endless mode's waiting table too) with its chairs, on its
// cell.
inline std::vector<sPlacedTable> ContentTest::placedTables(const sShippedLevel& level) const {
    std::vector<sPlacedTable> placed;
    const std::string objects = objectFolderOf(level);
    std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
    std::unique_ptr<cIni> chairs = loadIni(objects + "chair.ini");
    EXPECT_TRUE(tables && chairs) << objects;
    if (!tables || !chairs) return placed;
    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };
    for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
        const sTableRecord& table = level.data.tables[t];
        if (table.placement > 1) continue;
        const sVector2 cell = cellCentreOf(table);
        placed.push_back({t + 1, table.seats, cell, tableWithChairsBox(*tables, *chairs, table.seats, sizeOf).moved(cell)});
    }
    return placed;
}

// Every table of a level (the endless mode's waiting table too), with its seated customers, its
// thought cloud and its group's mood bar.
inline std::vector<sTableLayout> ContentTest::tableLayouts(const sShippedLevel& level) const {
    std::vector<sTableLayout> layouts;
    const std::string objects = objectFolderOf(level);
    std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
    std::unique_ptr<cIni> chairs = loadIni(objects + "chair.ini");
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    std::unique_ptr<cIni> look = loadIni("config/game/characters/girl_1.ini");
    EXPECT_TRUE(tables && chairs && people && look) << objects;
    if (!tables || !chairs || !people || !look) return layouts;
    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };
    const sLayoutBox figure = customerFigure();
    const sVector2 onChair = iniVector(*look, "OFFSET", "offset_of_chair");
    const sLayoutBox cloud = cloudArea(true);
    for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
        const sTableRecord& table = level.data.tables[t];
        if (table.placement > 1) continue;
        const std::string size = "TABLE_" + std::to_string(table.seats);
        const sVector2 at = cellCentreOf(table) + tableOffset(*tables, table.seats);
        sLayoutBox box = tableWithChairsBox(*tables, *chairs, table.seats, sizeOf).moved(cellCentreOf(table));
        std::vector<sLayoutBox> customers;
        for (u32 n = 1; n <= table.seats / 2; ++n) {
            const sVector2 seat = iniVector(*tables, size, "offset_chair" + std::to_string(n)) + onChair;
            customers.push_back(figure.moved(at + seat));
            customers.push_back(figure.moved(at + sVector2(-seat.x, seat.y)));
        }
        for (const sLayoutBox& customer : customers) box = box.joined(customer);
        const sVector2 bar = iniVector(*people, "OFFSET", "offset_mood_of_table" + std::to_string(table.seats));
        layouts.push_back({"table " + std::to_string(t + 1) + " of " + std::to_string(table.seats), box,
                           cloud.moved(at + iniVector(*tables, size, "offset_cloud")), moodBarAround(at + bar),
                           customers});
    }
    return layouts;
}

// The whole text as a number; false for an empty text or one with anything after the number.
inline bool parseNumber(const std::string& text, f64& number) {
    if (text.empty()) return false;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(number);
}

}  // namespace contenttest
