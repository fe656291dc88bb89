// The shipped screens and panels: the menus, the level's panels, the dialogs, the tutorial's hints,
// the trophy room and the cut-scenes lay out what they name.

#include "content/ContentTest.h"
#include "ui/EditBox.h"
#include "ui/Text.h"
#include "ui/TextFakes.h"
#include "ui/UiFixture.h"

namespace contenttest {

// Whether no pixel of a shipped picture lets what lies under it show through.
inline bool everyPixelOpaque(const std::string& name) {
    PngReader reader{LMH::String(name.c_str())};
    // A grey picture without transparency comes as one byte a pixel.
    if (reader.getFormat() != TF_RGBA_8) return true;
    const sPoint size = reader.getSize();
    std::vector<u8> row(reader.getRowBytes());
    for (i32 y = 0; y < size.y; ++y) {
        reader.readRow(row.data());
        for (i32 x = 0; x < size.x; ++x)
            if (row[std::size_t(x) * 4 + 3] != 255) return false;
    }
    return true;
}

// How many lines the text takes at that width in the font, wrapped at spaces as the text control
// does (kerning left out). The font's advances are fractions of its texture's width.
inline u32 wrappedLines(const std::string& text, cFontMetrics& font, f32 textureWidth, f32 width) {
    const auto advance = [&](const std::string& piece) {
        f32 sum = 0.0f;
        for (u32 code : codePoints(piece)) sum += font.getSymbol(i32(code)).advance * textureWidth;
        return sum;
    };
    const f32 space = advance(" ");
    u32 lines = 1;
    f32 line = -1.0f;  // no word yet
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const f32 length = advance(word);
        if (line < 0.0f) {
            line = length;
        } else if (line + space + length <= width) {
            line += space + length;
        } else {
            ++lines;
            line = length;
        }
    }
    return lines;
}

// The level panels and the upgrade panel: each layout ships with the sections the code looks up,
// and every picture, font, string key and sound a section of them names exists.
struct sPanelLayout {
    const char* document;
    std::vector<const char*> sections;
};
const sPanelLayout kLevelPanelLayouts[] = {
    {"config/game/interface/panel_start.ini",
     {"COMMON", "BUTTON", "TEXT_GOAL", "TEXT_EXPERT", "PANEL_HINT", "NO_HINTS"}},
    {"config/game/interface/panel_continue.ini",
     {"COMMON", "BUTTON", "TEXT_TABLES_SERVED", "TEXT_TABLES_LOST", "TEXT_LEVEL_CASH", "TEXT_TOTAL_CASH",
      "PICTURE_MEDAL"}},
    {"config/game/interface/panel_fail.ini",
     {"COMMON", "BUTTON", "TEXT_TABLES_SERVED", "TEXT_TABLES_LOST", "TEXT_CARS_SERVED", "TEXT_CARS_LOST",
      "TEXT_LEVEL_CASH"}},
    {"config/game/interface/panel_game_over.ini",
     {"COMMON", "BUTTON_QUIT", "BUTTON_TRY_AGAIN", "TEXT_SCORE", "TEXT_RESULT_1", "TEXT_RESULT_2", "TEXT_RESULT_3",
      "TEXT_RESULT_4", "LAST_TROPHIES_PANEL", "TROPHY_TEMPLATE", "TROPHY_HINT", "TROPHY_APPEAR_EFFECT",
      "TEXT_LAST_TROPHIES", "TEXT_NO_TROPHY"}},
    {"config/game/interface/panel_upgrade.ini",
     {"COMMON", "BUTTON", "BUTTON_UPGRADE", "BUTTON_UPGRADE_ICON", "UPGRADE_BUTTONS"}},
    {"config/game/interface/start_hint_1.ini", {"LEVEL_DEFAULT_PICTURE_1", "LEVEL_DEFAULT_TEXT_1"}},
    {"config/game/interface/start_hint_2.ini", {"LEVEL_DEFAULT_PICTURE_1", "LEVEL_DEFAULT_TEXT_1"}},
    {"config/game/interface/start_hint_3.ini", {"LEVEL_DEFAULT_PICTURE_1", "LEVEL_DEFAULT_TEXT_1"}},
};

// The panel reads PAGE_1, PAGE_2, ... up to the first missing number: a gap would hide the pages
// after it.
TEST_F(ContentTest, TheCreditsPagesAreNumberedWithoutGapsAndNameStrings) {
    std::unique_ptr<cIni> credits = loadIni("config/common/credits.ini");
    ASSERT_TRUE(credits);
    const cStringManager::Table table = loadStringTables();
    std::vector<LMH::String> sections;
    credits->getSectionNames(sections);
    std::set<int> numbers;
    for (const LMH::String& section : sections) {
        const std::string name = section.toUtf8();
        if (name.compare(0, 5, "PAGE_") != 0) continue;
        int number = 0;
        ASSERT_TRUE(LMH::fromString(LMH::String::fromUtf8(name.substr(5)), number) &&
                    LMH::toString(number) == LMH::String::fromUtf8(name.substr(5)))
            << name << ": numbered without leading zeros";
        numbers.insert(number);
        for (const char* key : {"name", "text"}) {
            const LMH::String value = credits->getValue(section, LMH::String(key));
            EXPECT_EQ(table.count(value), 1u) << name << " " << key << " \"" << value.toUtf8() << "\"";
        }
    }
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), int(numbers.size())) << "a PAGE_ number is missing";
}

// A panel's appear and disappear folders name curves of its curve set; a folder without any
// channel would open or close the panel in one frame.
TEST_F(ContentTest, EveryPanelFolderHoldsACurveOfItsSet) {
    static const char* const kFolderKeys[] = {"appear_folder", "disappear_folder"};
    int checked = 0;
    forEachIniSection([&](const std::string& name, const cIni& ini, const LMH::String& section) {
        const std::string setName = ini.getValue(section, LMH::String("curve")).toUtf8();
        if (setName.empty() || !endsWith(setName, ".curve")) return;
        SCOPED_TRACE(name + " [" + section.toUtf8() + "] curve = " + setName);
        ASSERT_TRUE(exists(setName));
        cCurveSet set{LMH::String(setName.c_str())};
        for (const char* key : kFolderKeys) {
            const std::string folder = ini.getValue(section, LMH::String(key)).toUtf8();
            if (folder.empty()) continue;
            EXPECT_TRUE(folderHasChannel(set, folder)) << key << " = " << folder;
            ++checked;
        }
    });
    EXPECT_GE(checked, 6) << "the dialogs and the hint template name their folders";
}

TEST_F(ContentTest, EveryPanelBoundsIsAPolygon) {
    int checked = 0;
    forEachIniSection([&](const std::string& name, const cIni& ini, const LMH::String& section) {
        const LMH::String& text = ini.getValue(section, LMH::String("bounds"));
        if (text.isEmpty()) return;
        SCOPED_TRACE(name + " [" + section.toUtf8() + "] bounds = " + text.toUtf8());
        cPolygon bounds;
        EXPECT_TRUE(LMH::fromString(text, bounds));
        EXPECT_GE(bounds.getPointCount(), 3u);
        EXPECT_TRUE(pointInPolygon(sVector2(0.0f, 0.0f), bounds)) << "a panel's centre is inside it";
        ++checked;
    });
    EXPECT_GE(checked, 2) << "the confirm and message dialogs give their bounds";
}

// The dialogs' buttons and texts lie inside the background picture, whose centre is the panel's
// origin; the bar's fill and the cloud's centre lie inside their pictures.
TEST_F(ContentTest, DialogPartsLieInsideTheirPictures) {
    auto value = [](const cIni& ini, const char* section, const char* key) {
        return ini.getValue(LMH::String(section), LMH::String(key));
    };
    for (const char* document :
         {"config/common/panel_confirm.ini", "config/common/panel_message.ini",
          "config/game/interface/panel_esc.ini", "config/game/interface/panel_confirm.ini",
          "config/game/interface/panel_message.ini", "config/game/interface/panel_start_endless.ini"}) {
        std::unique_ptr<cIni> ini = loadIni(document);
        ASSERT_TRUE(ini) << document;
        const sVector2 half = pictureSize(value(*ini, "COMMON", "picture").toUtf8()) * 0.5f;
        std::vector<LMH::String> sections;
        ini->getSectionNames(sections);
        int placed = 0;
        for (const LMH::String& section : sections) {
            if (section == LMH::String("COMMON")) continue;
            SCOPED_TRACE(std::string(document) + " [" + section.toUtf8() + "]");
            sVector2 position;
            ASSERT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("position")), position));
            const LMH::String& texture = ini->getValue(section, LMH::String("texture_normal"));
            f32 textWidth = 0.0f;
            if (!texture.isEmpty()) {
                const sVector2 size = pictureSize(texture.toUtf8());
                EXPECT_LE(std::abs(position.x) + size.x * 0.5f, half.x);
                EXPECT_LE(std::abs(position.y) + size.y * 0.5f, half.y);
                ++placed;
            } else if (LMH::fromString(ini->getValue(section, LMH::String("text_width")), textWidth)) {
                EXPECT_GT(textWidth, 0.0f);
                EXPECT_LE(std::abs(position.x) + textWidth * 0.5f, half.x);
                EXPECT_LT(std::abs(position.y), half.y);
                ++placed;
            }
        }
        EXPECT_GE(placed, 2) << document << ": a text and a button at least";
    }

    struct sInner {
        const char* document;
        const char* section;
        const char* rectKey;
        const char* pictureKey;
    };
    const sInner kInner[] = {
        {"config/common/loader.ini", "PROGRESS_LOADING", "rect", "pic_progress"},
        {"config/common/hint_popup.ini", "HINT", "rect_center", "texture_normal"},
        {"config/trophy/trophy_room.ini", "POPUP_BACKGROUND", "rect_center", "texture_normal"},
    };
    for (const sInner& inner : kInner) {
        SCOPED_TRACE(std::string(inner.document) + " [" + inner.section + "] " + inner.rectKey);
        std::unique_ptr<cIni> ini = loadIni(inner.document);
        ASSERT_TRUE(ini);
        sRect rect;
        ASSERT_TRUE(LMH::fromString(value(*ini, inner.section, inner.rectKey), rect));
        const sVector2 size = pictureSize(value(*ini, inner.section, inner.pictureKey).toUtf8());
        EXPECT_GE(rect.left, 0.0f);
        EXPECT_GE(rect.top, 0.0f);
        EXPECT_LT(rect.left, rect.right);
        EXPECT_LT(rect.top, rect.bottom);
        EXPECT_LE(rect.right, size.x);
        EXPECT_LE(rect.bottom, size.y);
    }
}

// The fade covers every window the manager can stack and the loading screen, and the overlays
// stay above it.
TEST_F(ContentTest, TheFadeDrawsAboveTheWindowsAndBelowTheOverlays) {
    std::unique_ptr<cIni> windows = loadIni("config/common/window_manager.ini");
    std::unique_ptr<cIni> fade = loadIni("config/common/fade.ini");
    std::unique_ptr<cIni> loader = loadIni("config/common/loader.ini");
    std::unique_ptr<cIni> debugText = loadIni("config/common/debug_text.ini");
    std::unique_ptr<cIni> cursor = loadIni("config/common/cursor.ini");
    ASSERT_TRUE(windows && fade && loader && debugText && cursor);
    auto number = [](const cIni& ini, const char* section, const char* key) {
        f32 value = 0.0f;
        EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), value))
            << ini.getName().toUtf8() << " [" << section << "] " << key;
        return value;
    };
    // Far more windows than any screen stacks: a dialog over a dialog over a screen.
    const f32 kWindowLevels = 50.0f;
    const f32 highestWindow =
        number(*windows, "COMMON", "start_deep") + kWindowLevels * number(*windows, "COMMON", "deep_step");
    const f32 fadeDeep = number(*fade, "COMMON", "deep");
    EXPECT_GT(fadeDeep, highestWindow);
    const f32 loaderDeep = number(*loader, "COMMON", "deep");
    EXPECT_GT(loaderDeep, highestWindow) << "the loading screen covers the windows";
    EXPECT_LT(loaderDeep, fadeDeep);
    // The quit confirmation shows outside the window stack, over any window (the options panel).
    std::unique_ptr<cIni> quit = loadIni("config/common/quit_confirm.ini");
    ASSERT_TRUE(quit);
    const f32 quitDeep = number(*quit, "COMMON", "deep");
    EXPECT_GT(quitDeep, highestWindow);
    EXPECT_LT(quitDeep, loaderDeep);
    // The credits show over the options panel too, and the quit question over them.
    std::unique_ptr<cIni> credits = loadIni("config/common/credits.ini");
    ASSERT_TRUE(credits);
    EXPECT_GT(number(*credits, "COMMON", "deep"), highestWindow);
    EXPECT_LT(number(*credits, "COMMON", "deep"), quitDeep);
    EXPECT_LT(fadeDeep, number(*debugText, "BACK", "deep"));
    EXPECT_LT(fadeDeep, number(*debugText, "TEXT", "deep"));
    EXPECT_LT(fadeDeep, number(*cursor, "COMMON", "deep"));
    EXPECT_GT(number(*fade, "COMMON", "fade_time"), 0.0f);
}

// The menu's screens stand above its stage and below the general loop's modal windows, however
// many of them stack; the player's name has its place in the name template.
TEST_F(ContentTest, TheMenuScreensLieBetweenTheStageAndTheModalWindows) {
    std::unique_ptr<cIni> modal = loadIni("config/common/window_manager.ini");
    std::unique_ptr<cIni> menu = loadIni("config/menu/common_mainmenu.ini");
    std::unique_ptr<cIni> stage = loadIni("config/menu/menu_stage.ini");
    ASSERT_TRUE(modal && menu && stage);
    auto number = [](const cIni& ini, const char* section, const char* key) {
        f32 value = 0.0f;
        EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), value))
            << ini.getName().toUtf8() << " [" << section << "] " << key;
        return value;
    };
    // The main screen, a screen over it and that screen's dialog, with room to spare.
    const f32 kMenuLevels = 10.0f;
    const f32 lowest = number(*menu, "WINDOW_MANAGER", "start_deep");
    EXPECT_GT(lowest, number(*stage, "COMMON", "deep"));
    EXPECT_LT(lowest + kMenuLevels * number(*menu, "WINDOW_MANAGER", "deep_step"),
              number(*modal, "COMMON", "start_deep"));

    std::unique_ptr<cIni> screen = loadIni("config/menu/screen_main.ini");
    ASSERT_TRUE(screen);
    const LMH::String key = screen->getValue(LMH::String("TEXT_PLAYER_NAME"), LMH::String("string"));
    const cStringManager::Table table = loadStringTables();
    const auto text = table.find(key);
    ASSERT_NE(text, table.end()) << key.toUtf8();
    EXPECT_NE(text->second.find(LMH::String("#NAME#")), LMH::String::npos) << text->second.toUtf8();
}

// A level page holds the twenty levels of one restaurant (more is refused, fewer leaves levels
// without a button), every plate and ornament on the page and within the depth step between two
// pages; the grid's own sections are read by the code, never built as controls.
TEST_F(ContentTest, EachLevelPageHoldsOneRestaurant) {
    std::unique_ptr<cIni> ini = loadIni("config/menu/screen_level_select.ini");
    ASSERT_TRUE(ini);
    auto value = [&](const std::string& section, const char* key) {
        return ini->getValue(LMH::String(section.c_str()), LMH::String(key));
    };
    auto number = [&](const std::string& section, const char* key) {
        f32 read = 0.0f;
        EXPECT_TRUE(LMH::fromString(value(section, key), read)) << "[" << section << "] " << key;
        return read;
    };
    const std::string grid = "LEVEL_POSITIONS";
    u32 rows = 0, columns = 0;
    ASSERT_TRUE(LMH::fromString(value(grid, "rows"), rows) && LMH::fromString(value(grid, "columns"), columns));
    EXPECT_EQ(rows * columns, 20u);
    sVector2 start, offset;
    ASSERT_TRUE(LMH::fromString(value(grid, "start_position"), start) && LMH::fromString(value(grid, "offset"), offset));
    const f32 deepOffset = number(grid, "deep_offset");

    const std::vector<std::string> parts = {"LEVEL_BUTTON_PICTURE_LOCKED", "LEVEL_BUTTON_PICTURE_UNLOCKED",
                                            "LEVEL_BUTTON_PICTURE_SELECTED", "LEVEL_BUTTON_PICTURE_EXPERT_UNLOCKED",
                                            "LEVEL_BUTTON_PICTURE_EXPERT_SELECTED"};
    const f32 buttonDeep = number("LEVEL_BUTTON", "deep");
    sVector2 reach = pictureSize(value("LEVEL_BUTTON", "texture_normal").toUtf8()) * 0.5f;
    for (const std::string& part : parts) {
        SCOPED_TRACE(part);
        const sVector2 half = pictureSize(value(part, "picture").toUtf8()) * 0.5f;
        reach = sVector2(std::max(reach.x, half.x), std::max(reach.y, half.y));
        const f32 deep = buttonDeep + number(part, "deep");
        EXPECT_GE(deep, 0.0f);
        EXPECT_LT(deep, deepOffset);
    }
    // The caption lies half a step over the plate.
    EXPECT_LT(buttonDeep + 0.5f, deepOffset);
    for (const std::string& section : parts) EXPECT_TRUE(value(section, "control").isEmpty()) << section;
    for (const char* section : {"LEVEL_POSITIONS", "LEVEL_BUTTON"}) EXPECT_TRUE(value(section, "control").isEmpty()) << section;

    const sVector2 last = start + sVector2(f32(columns - 1) * offset.x, f32(rows - 1) * offset.y);
    std::vector<LMH::String> sections;
    ini->getSectionNames(sections);
    for (int stage = 1; stage <= 3; ++stage) {
        const std::string page = "PANEL_STAGE_" + std::to_string(stage);
        SCOPED_TRACE(page);
        const sVector2 half = pictureSize(value(page, "picture").toUtf8()) * 0.5f;
        EXPECT_GE(start.x - reach.x, -half.x);
        EXPECT_GE(start.y - reach.y, -half.y);
        EXPECT_LE(last.x + reach.x, half.x);
        EXPECT_LE(last.y + reach.y, half.y);
        for (const LMH::String& section : sections) {
            if (value(section.toUtf8(), "parent").toUtf8() == page) {
                EXPECT_LT(number(section.toUtf8(), "deep"), deepOffset) << section.toUtf8();
            }
        }
    }
}

// Every step of every script a shipped level plays has its section in the tutorial file, with a
// text of the string tables that fits the note in three lines; a step that waits for its hint to
// go has a close button or a delay; the arrows are numbered from 1 without a gap (the game stops
// at the first missing one), each tip two numbers and each direction one the game knows, and the
// whole arrow as it points, bobbing included, inside the location's area, so no edge of the window
// cuts it off (a following arrow's wherever its figure stands), and clear of the step's note; the
// endless lesson's arrows clear of the customers waiting in line and their mood bars. The hint's
// and the arrow's pictures lie in the level's interface group.
TEST_F(ContentTest, EveryStepOfAShippedTutorialScriptHasItsHint) {
    std::unique_ptr<cIni> ini = loadIni("config/game/tutorial.ini");
    ASSERT_TRUE(ini);
    const cStringManager::Table strings = loadStringTables();

    // The location's area: the design screen over the location's scale.
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    std::unique_ptr<cIni> location = loadIni(cGMLocation::kCommonIni);
    ASSERT_TRUE(config && location);
    sVector2 screen;
    sVector2 scale;
    ASSERT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_width")), screen.x));
    ASSERT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_height")), screen.y));
    ASSERT_TRUE(LMH::fromString(location->getValue(LMH::String("COMMON"), LMH::String("scale")), scale));
    ASSERT_TRUE(scale.x > 0.0f && scale.y > 0.0f);
    const sVector2 area(screen.x / scale.x, screen.y / scale.y);
    const sLayoutBox room{0.0f, 0.0f, area.x, area.y};

    // The font and the width the hint's text is laid out in.
    std::unique_ptr<cIni> fonts = loadIni("config/fonts.ini");
    ASSERT_TRUE(fonts);
    const LMH::String textFont = ini->getValue(LMH::String("HINT_TEXT"), LMH::String("font"));
    const std::string fontFile = fonts->getValue(textFont, LMH::String("font_regular")).toUtf8();
    ASSERT_TRUE(exists(fontFile)) << "HINT_TEXT font = " << textFont.toUtf8();
    cFontMetrics font{LMH::String(fontFile.c_str())};
    const std::string fontTexture = fonts->getValue(textFont, LMH::String("texture_regular")).toUtf8();
    ASSERT_TRUE(exists(fontTexture));
    const f32 fontTextureWidth = f32(readPngHeader(readFile(fontTexture)).width);
    f32 textWidth = 0.0f;
    ASSERT_TRUE(LMH::fromString(ini->getValue(LMH::String("HINT_TEXT"), LMH::String("text_width")), textWidth));

    std::set<i32> careerLevels;
    bool endless = false;
    for (const sShippedLevel& level : readLevels()) {
        if (level.pack == "packs/1/0.pvk") careerLevels.insert(i32(level.index));
        endless = endless || isEndless(level);
    }
    ASSERT_TRUE(careerLevels.count(0) && endless) << "the first level and the endless mode play a script";

    const std::vector<std::pair<std::string, sLayoutBox>> line = lineSlots();
    ASSERT_FALSE(line.empty());
    int checked = 0;
    for (const sTutorialScript& script : kTutorialScripts) {
        if (script.levelIndex < 0 ? !endless : !careerLevels.count(script.levelIndex)) continue;
        for (i32 step = i32(script.first); step <= i32(script.last); ++step) {
            const LMH::String& section = enumNames<eTutorialStep>().getName(eTutorialStep(step));
            if (section.isEmpty()) continue;  // a step that shows nothing
            SCOPED_TRACE(section.toUtf8());
            ASSERT_TRUE(ini->hasSection(section));
            ++checked;
            const auto value = [&](const std::string& key) {
                return ini->getValue(section, LMH::String(key.c_str())).toUtf8();
            };
            const auto text = strings.find(LMH::String(value("text").c_str()));
            if (text == strings.end()) {
                ADD_FAILURE() << "text = " << value("text") << " is no string key";
            } else {
                EXPECT_LE(wrappedLines(text->second.toUtf8(), font, fontTextureWidth, textWidth), 3u) << value("text");
            }

            bool close = false;
            if (!value("close").empty()) {
                EXPECT_TRUE(LMH::fromString(LMH::String(value("close").c_str()), close))
                    << "close = " << value("close");
            }
            f64 delay = 0.0;
            for (const char* key : {"delay", "appear_delay"}) {
                if (value(key).empty()) continue;
                f64 seconds = -1.0;
                EXPECT_TRUE(parseNumber(value(key), seconds) && seconds >= 0.0) << key << " = " << value(key);
                if (std::string(key) == "delay") delay = seconds;
            }
            const auto& waits = script.waitForClosedHint;
            if (std::find(waits.begin(), waits.end(), eTutorialStep(step)) != waits.end()) {
                EXPECT_TRUE(close || delay > 0.0) << "the step waits until its hint has gone";
            }

            int arrows = 0;
            while (ini->hasKey(section, LMH::String(("arrow_" + std::to_string(arrows + 1) + "_position").c_str())))
                ++arrows;
            for (int n = arrows + 1; n <= arrows + 3; ++n) {
                const std::string prefix = "arrow_" + std::to_string(n);
                EXPECT_TRUE(value(prefix + "_position").empty() && value(prefix + "_direction").empty() &&
                            value(prefix + "_follows").empty())
                    << prefix << " comes after a missing arrow and is never shown";
            }
            // The step's note, where the step puts it.
            sVector2 noteAt, noteScale(1.0f, 1.0f);
            const LMH::String placed = ini->hasKey(section, LMH::String("position")) ? section : LMH::String("HINT_PANEL");
            EXPECT_TRUE(LMH::fromString(ini->getValue(placed, LMH::String("position")), noteAt));
            LMH::fromString(ini->getValue(LMH::String("HINT_PANEL"), LMH::String("scale")), noteScale);
            const sLayoutBox note = boxAround(
                noteAt, pictureSize(ini->getValue(LMH::String("HINT_PANEL"), LMH::String("picture")).toUtf8()) * noteScale);
            // A following arrow at every place its figure may stand.
            for (const sArrowPlace& arrow : tutorialArrowPlaces(*ini, section)) {
                const sVector2& tip = arrow.tip;
                const std::string& direction = arrow.direction;
                EXPECT_TRUE(direction.empty() || direction == "UP" || direction == "LEFT" || direction == "RIGHT" ||
                            direction == "DOWN")
                    << arrow.name << " direction = " << direction;
                EXPECT_TRUE(std::isfinite(tip.x) && std::isfinite(tip.y)) << arrow.name;
                const sLayoutBox body = tutorialArrowBody(*ini, direction).moved(tip);
                EXPECT_TRUE(body.inside(room)) << arrow.name << " at " << tip.x << "," << tip.y << ": " << body
                                               << " (the location is " << area.x << " x " << area.y << ")";
                EXPECT_FALSE(body.overlapsInside(note)) << arrow.name << " " << body << " covers the note " << note;
                // The endless lesson points at the panels while customers line up at the door.
                if (script.levelIndex < 0) {
                    for (const auto& slot : line) {
                        EXPECT_FALSE(body.overlapsInside(slot.second))
                            << arrow.name << " " << body << " covers " << slot.first << " " << slot.second;
                    }
                }
            }
        }
    }
    EXPECT_GE(checked, 48) << "the scripts of levels 1, 3 and 5 and the endless mode";

    for (const auto& picture : {std::make_pair("HINT_PANEL", "picture"), std::make_pair("HINT_PICTURE", "picture"),
                                std::make_pair("HINT_BUTTON", "texture_normal"),
                                std::make_pair("PICTURE_ARROW", "picture")}) {
        const std::string name = ini->getValue(LMH::String(picture.first), LMH::String(picture.second)).toUtf8();
        EXPECT_TRUE(startsWith(name, "game/interface/")) << picture.first << " " << picture.second << " = " << name;
    }
}

// The controls the status panel looks up by type, in the mode's file with the class the lookup
// takes: a missing or mistyped one stops the level with the lookup's exception. The goal texts
// hold the marks the panel fills in.
TEST_F(ContentTest, TheStatusPanelsHoldTheControlsTheyLookUp) {
    const struct {
        const char* section;
        const char* classId;
        bool career, endless;
    } controls[] = {
        {"TEXT_DAY", "text", true, true},
        {"TEXT_CASH", "text", true, true},
        {"TEXT_GOAL", "text", true, true},
        {"TEXT_EXPERT_GOAL", "text", true, true},
        {"TEXT_CLOSED", "text", true, true},
        {"PICTURE_GOLD", "picture_stack", true, true},
        {"PICTURE_SILVER", "picture_stack", true, true},
        {"PICTURE_SILVER_FULL", "picture", true, true},
        {"PICTURE_TIMER", "picture_stack", true, false},
        {"PICTURE_STAR_1", "picture", false, true},
        {"PICTURE_STAR_2", "picture", false, true},
        {"PICTURE_STAR_3", "picture", false, true},
        {"BUTTON_UPGRADE", "button", false, true},
        {"BUTTON_MENU", "button", true, true},
        {"BUTTON_SKIP_TUTORIAL", "button", true, true},
        {"BUTTON_SHOW_TUTORIAL", "button", true, true},
        {"PANEL_TOP_LEFT", "game_panel", true, true},
        {"PANEL_TOP_RIGHT", "game_panel", true, true},
        {"PANEL_BOTTOM_LEFT", "game_panel", true, true},
        {"PANEL_BOTTOM_RIGHT", "game_panel", true, true},
    };
    const cStringManager::Table strings = loadStringTables();
    for (const bool endless : {false, true}) {
        const std::string document = endless ? "config/game/interface/panel_status_endless.ini"
                                              : "config/game/interface/panel_status.ini";
        std::unique_ptr<cIni> ini = loadIni(document);
        ASSERT_TRUE(ini) << document;
        for (const auto& control : controls) {
            if (!(endless ? control.endless : control.career)) continue;
            EXPECT_EQ(ini->getValue(LMH::String(control.section), LMH::String("control")).toUtf8(), control.classId)
                << document << " [" << control.section << "]";
        }
        EXPECT_EQ(ini->getValue(LMH::String("COMMON"), LMH::String("visible")).toUtf8(), "0") << document;
        const struct {
            const char* section;
            const char* mark;
        } templates[] = {{"TEXT_GOAL", "#GOAL#"}, {"TEXT_EXPERT_GOAL", "#EXPERT_GOAL#"}};
        for (const auto& text : templates) {
            const LMH::String key = ini->getValue(LMH::String(text.section), LMH::String("string"));
            const auto found = strings.find(key);
            ASSERT_NE(found, strings.end()) << document << " [" << text.section << "] string = " << key.toUtf8();
            EXPECT_NE(found->second.toUtf8().find(text.mark), std::string::npos) << key.toUtf8();
        }
    }
}

TEST_F(ContentTest, LevelPanelLayoutsHaveTheirSectionsAndNameWhatExists) {
    std::unique_ptr<cIni> fonts = loadIni("config/fonts.ini");
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(fonts && sounds);
    const cStringManager::Table strings = loadStringTables();
    for (const sPanelLayout& layout : kLevelPanelLayouts) {
        std::unique_ptr<cIni> ini = loadIni(layout.document);
        ASSERT_TRUE(ini) << layout.document;
        for (const char* section : layout.sections)
            EXPECT_TRUE(ini->hasSection(LMH::String(section))) << layout.document << " [" << section << "]";
        std::vector<LMH::String> sections;
        ini->getSectionNames(sections);
        for (const LMH::String& section : sections) {
            std::vector<LMH::String> keys;
            ini->getKeyNames(section, keys);
            for (const LMH::String& keyName : keys) {
                const std::string key = keyName.toUtf8();
                const std::string value = ini->getValue(section, keyName).toUtf8();
                SCOPED_TRACE(std::string(layout.document) + " [" + section.toUtf8() + "] " + key + " = " + value);
                if (key == "picture" || key.rfind("texture_", 0) == 0) {
                    EXPECT_TRUE(exists(value));
                } else if (key == "font") {
                    EXPECT_TRUE(fonts->hasSection(LMH::String(value.c_str())));
                } else if (key == "string" || key == "text") {
                    EXPECT_EQ(strings.count(LMH::String(value.c_str())), 1u) << "no such string key";
                } else if (key.find("sound") != std::string::npos) {
                    EXPECT_TRUE(sounds->hasSection(LMH::String(value.c_str())));
                }
            }
        }
    }
    // The results rise with the score, and each trophy of the row pops in along a curve that ends.
    std::unique_ptr<cIni> gameOver = loadIni("config/game/interface/panel_game_over.ini");
    ASSERT_TRUE(gameOver);
    i32 previous = -1;
    for (int n = 1; n <= 4; ++n) {
        i32 value = -1;
        EXPECT_TRUE(LMH::fromString(gameOver->getValue("TEXT_RESULT_" + LMH::toString(n), LMH::String("value")), value));
        EXPECT_GT(value, previous) << "TEXT_RESULT_" << n;
        previous = value;
    }
    const LMH::String effect("TROPHY_APPEAR_EFFECT");
    const std::string curve = gameOver->getValue(effect, LMH::String("curve")).toUtf8();
    ASSERT_TRUE(exists(curve)) << curve;
    cCurveSet set{LMH::String(curve.c_str())};
    EXPECT_TRUE(folderHasChannel(set, gameOver->getValue(effect, LMH::String("folder")).toUtf8()));
    // Every trophy the row may show has its icon, and its popup's text a pattern.
    std::unique_ptr<cIni> settings = loadIni("config/trophy/trophy_settings.ini");
    ASSERT_TRUE(settings);
    const std::string pattern =
        settings->getValue(LMH::String("COMMON"), LMH::String("string_template_trophy_earned")).toUtf8();
    EXPECT_EQ(strings.count(LMH::String(pattern.c_str())), 1u) << "string_template_trophy_earned = " << pattern;
    std::unique_ptr<cIni> visuals = loadIni("config/trophy/trophy_visuals.ini");
    ASSERT_TRUE(visuals);
    for (u32 trophy = 0; trophy < cTrophyManager::kTrophies; ++trophy) {
        const LMH::String section = enumNames<eTrophy>().getName(eTrophy(trophy)).toLower();
        const std::string icon = visuals->getValue(section, LMH::String("picture_icon")).toUtf8();
        EXPECT_TRUE(!icon.empty() && exists(icon)) << section.toUtf8() << " picture_icon = " << icon;
    }
}

// The start panel's two layouts: each picture is as large as its bounds (hits and the frame agree),
// and each NO_HINTS_<control> section moves a control the layout has, to a place inside the short
// picture (a misspelt name would leave its control where the hints were).
TEST_F(ContentTest, TheStartPanelsShortLayoutMovesItsOwnControlsInsideItsPicture) {
    std::unique_ptr<cIni> ini = loadIni("config/game/interface/panel_start.ini");
    ASSERT_TRUE(ini);
    sVector2 shortHalf;
    for (const char* section : {"COMMON", "NO_HINTS"}) {
        SCOPED_TRACE(section);
        const LMH::String name(section);
        cPolygon bounds;
        ASSERT_TRUE(LMH::fromString(ini->getValue(name, LMH::String("bounds")), bounds));
        bounds.updateBounds();
        const sVector2 half = pictureSize(ini->getValue(name, LMH::String("picture")).toUtf8()) * 0.5f;
        EXPECT_EQ(bounds.getBoundsMin(), sVector2(-half.x, -half.y));
        EXPECT_EQ(bounds.getBoundsMax(), half);
        shortHalf = half;
    }
    std::vector<LMH::String> sections;
    ini->getSectionNames(sections);
    int moved = 0;
    for (const LMH::String& section : sections) {
        const std::string name = section.toUtf8();
        if (name.rfind("NO_HINTS_", 0) != 0) continue;
        SCOPED_TRACE(name);
        const LMH::String control = LMH::String::fromUtf8(name.substr(9));
        EXPECT_TRUE(ini->hasKey(control, LMH::String("control"))) << "no such control";
        sVector2 place;
        ASSERT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("position")), place));
        EXPECT_LT(std::abs(place.x), shortHalf.x);
        EXPECT_LT(std::abs(place.y), shortHalf.y);
        ++moved;
    }
    EXPECT_GE(moved, 5) << "the goals, their labels and the button";
}

// The start panel's hints of each world: a level's hint sections are LEVEL_NN_PICTURE_i and
// LEVEL_NN_TEXT_i for one of the world's twenty levels, numbered from 1 without a gap (the panel
// stops at the first missing one), each in pairs, in a slot that has its default place, and each
// naming a texture or a string key that exists.
TEST_F(ContentTest, EveryLevelHintIsAPictureAndATextOfALevelOfItsWorld) {
    const cStringManager::Table strings = loadStringTables();
    for (int world = 1; world <= 3; ++world) {
        const std::string document = "config/game/interface/start_hint_" + std::to_string(world) + ".ini";
        std::unique_ptr<cIni> ini = loadIni(document);
        ASSERT_TRUE(ini) << document;
        std::vector<LMH::String> names;
        ini->getSectionNames(names);
        std::map<int, std::map<std::string, std::set<int>>> slots;  // level -> kind -> numbers
        for (const LMH::String& name : names) {
            const std::string section = name.toUtf8();
            SCOPED_TRACE(document + " [" + section + "]");
            if (startsWith(section, "LEVEL_DEFAULT_")) continue;
            int level = 0, number = 0, used = 0;
            char kind[8] = {};
            ASSERT_EQ(std::sscanf(section.c_str(), "LEVEL_%2d_%7[A-Z]_%d%n", &level, kind, &number, &used), 3);
            ASSERT_EQ(std::size_t(used), section.size()) << "not a hint section";
            EXPECT_EQ(section.substr(6, 2), (level < 10 ? "0" : "") + std::to_string(level));
            EXPECT_TRUE(level >= 1 && level <= 20) << "a world has twenty levels";
            const std::string picture = "PICTURE", text = "TEXT";
            ASSERT_TRUE(kind == picture || kind == text);
            EXPECT_TRUE(ini->hasSection(LMH::String(("LEVEL_DEFAULT_" + std::string(kind) + "_" +
                                                     std::to_string(number)).c_str())))
                << "no place for this slot";
            const std::string key = kind == picture ? "picture" : "string";
            const std::string value = ini->getValue(name, LMH::String(key.c_str())).toUtf8();
            if (kind == picture)
                EXPECT_TRUE(!value.empty() && exists(value)) << "picture = " << value;
            else
                EXPECT_EQ(strings.count(LMH::String(value.c_str())), 1u) << "string = " << value;
            slots[level][kind].insert(number);
        }
        for (const auto& level : slots) {
            SCOPED_TRACE(document + " level " + std::to_string(level.first));
            std::map<std::string, std::set<int>> kinds = level.second;
            EXPECT_EQ(kinds["PICTURE"], kinds["TEXT"]) << "every hint has its picture and its text";
            int expected = 1;
            for (int number : kinds["PICTURE"]) EXPECT_EQ(number, expected++) << "numbered from 1 without a gap";
        }
    }
}

// The trophy room: each trophy has its place, its popup's place and a click area around the
// icon's centre within the icon; an expert trophy shares its plain one's place, no other two
// share one.
TEST_F(ContentTest, EveryTrophyHasItsPlaceAndClickAreaInTheRoom) {
    std::unique_ptr<cIni> visuals = loadIni("config/trophy/trophy_visuals.ini");
    std::unique_ptr<cIni> settings = loadIni("config/trophy/trophy_settings.ini");
    ASSERT_TRUE(visuals && settings);
    const eTrophy experts[][2] = {{eTrophy::GAME_COMPLETE, eTrophy::GAME_COMPLETE_EXPERT},
                                  {eTrophy::FIRST_RESTAURANT, eTrophy::FIRST_RESTAURANT_EXPERT},
                                  {eTrophy::SECOND_RESTAURANT, eTrophy::SECOND_RESTAURANT_EXPERT},
                                  {eTrophy::THIRD_RESTAURANT, eTrophy::THIRD_RESTAURANT_EXPERT}};
    std::map<std::pair<f32, f32>, std::vector<eTrophy>> places;
    for (u32 trophy = 0; trophy < cTrophyManager::kTrophies; ++trophy) {
        const LMH::String section = enumNames<eTrophy>().getName(eTrophy(trophy)).toLower();
        SCOPED_TRACE(section.toUtf8());
        sVector2 position, offset;
        EXPECT_TRUE(LMH::fromString(visuals->getValue(section, LMH::String("position")), position));
        EXPECT_TRUE(LMH::fromString(settings->getValue(section, LMH::String("text_offset")), offset));
        places[{position.x, position.y}].push_back(eTrophy(trophy));
        cPolygon area;
        EXPECT_TRUE(LMH::fromString(settings->getValue(section, LMH::String("click_area")), area));
        EXPECT_GE(area.getPointCount(), 3u);
        EXPECT_TRUE(pointInPolygon(sVector2(0.0f, 0.0f), area)) << "the icon's centre";
        const sVector2 icon = pictureSize(visuals->getValue(section, LMH::String("picture_active")).toUtf8());
        EXPECT_EQ(icon, pictureSize(visuals->getValue(section, LMH::String("picture_locked")).toUtf8()));
        EXPECT_LE(area.getBoundsMax().x - area.getBoundsMin().x, icon.x);
        EXPECT_LE(area.getBoundsMax().y - area.getBoundsMin().y, icon.y);
    }
    u32 shared = 0;
    for (const auto& place : places) {
        if (place.second.size() == 1) continue;
        ++shared;
        ASSERT_EQ(place.second.size(), 2u);
        EXPECT_TRUE(std::any_of(std::begin(experts), std::end(experts), [&](const eTrophy* pair) {
            return pair[0] == place.second[0] && pair[1] == place.second[1];
        })) << enumNames<eTrophy>().getName(place.second[0]).toUtf8();
    }
    EXPECT_EQ(shared, 4u);
}

// A trophy's popup stands half its box's height above its place, and the box is its nine-slice
// pieces around the text and its border. An odd height puts the text on half pixels, where every
// glyph loses its lowest row (descenders, full stops): the box's height stays even for any number
// of lines, so the pieces with the border and each line's step are even.
TEST_F(ContentTest, TheTrophyPopupsBoxKeepsItsTextOnWholePixels) {
    std::unique_ptr<cIni> room = loadIni("config/trophy/trophy_room.ini");
    std::unique_ptr<cIni> fonts = loadIni("config/fonts.ini");
    ASSERT_TRUE(room && fonts);
    const LMH::String section("POPUP_BACKGROUND");
    const auto value = [&](const char* key) { return room->getValue(section, LMH::String(key)); };
    const auto isEven = [](f32 pixels) { return std::fmod(pixels, 2.0f) == 0.0f; };

    const std::string texture = value("texture_normal").toUtf8();
    for (const char* key : {"texture_hover", "texture_pressed", "texture_disabled"})
        EXPECT_EQ(pictureSize(value(key).toUtf8()), pictureSize(texture)) << key << ": the pieces keep their size";
    sRect whole(0.0f, 0.0f, 0.0f, 0.0f);
    if (!value("texture_rect").isEmpty()) {
        ASSERT_TRUE(LMH::fromString(value("texture_rect"), whole));
    } else {
        const sVector2 size = pictureSize(texture);
        whole = sRect(0.0f, 0.0f, size.x, size.y);
    }
    sRect centre;
    ASSERT_TRUE(LMH::fromString(value("rect_center"), centre));
    sVector2 border(3.0f, 3.0f);
    if (!value("border").isEmpty()) {
        ASSERT_TRUE(LMH::fromString(value("border"), border));
    }
    const f32 pieces = (centre.top - whole.top) + (whole.bottom - centre.bottom);

    sVector2 fixedCentre(0.0f, 0.0f);
    if (!value("center_size").isEmpty()) {
        ASSERT_TRUE(LMH::fromString(value("center_size"), fixedCentre));
    }
    if (fixedCentre.x != 0.0f || fixedCentre.y != 0.0f) {
        EXPECT_TRUE(isEven(pieces + fixedCentre.y)) << "pieces " << pieces << " + centre " << fixedCentre.y;
        return;
    }
    EXPECT_TRUE(isEven(pieces + 2.0f * border.y)) << "pieces " << pieces << " + border 2 x " << border.y;
    f32 height = 0.0f;
    ASSERT_TRUE(LMH::fromString(fonts->getValue(value("font"), LMH::String("height")), height))
        << "font = " << value("font").toUtf8();
    f32 spacing = 0.0f;
    if (!value("line_spacing").isEmpty()) {
        ASSERT_TRUE(LMH::fromString(value("line_spacing"), spacing));
    }
    EXPECT_TRUE(isEven(height + spacing)) << "a line of font " << value("font").toUtf8() << " is " << height
                                          << " high, line_spacing " << spacing;
}

// The menus' background: every numbered sound is in the sound table (the list ends at the first
// section without a name), and every animated picture's frames lie in its folder.
TEST_F(ContentTest, TheMenuStageNamesItsSoundsAndFrames) {
    std::unique_ptr<cIni> stage = loadIni("config/menu/menu_stage.ini");
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(stage && sounds);
    u32 count = 0;
    for (u32 n = 1;; ++n) {
        const LMH::String section = LMH::String("SOUND_") + LMH::toString(n);
        const LMH::String& name = stage->getValue(section, LMH::String("name"));
        if (name.isEmpty()) break;
        ++count;
        EXPECT_TRUE(sounds->hasSection(name)) << name.toUtf8();
        f32 start = -1.0f;
        EXPECT_TRUE(LMH::fromString(stage->getValue(section, LMH::String("time_start")), start) && start >= 0.0f)
            << section.toUtf8();
    }
    EXPECT_GT(count, 0u);
    std::vector<LMH::String> sections;
    stage->getSectionNames(sections);
    u32 animated = 0;
    for (const LMH::String& section : sections) {
        if (stage->getValue(section, LMH::String("anim_sequence")).isEmpty()) continue;
        ++animated;
        UI::Animation animation;
        ASSERT_EQ(testsupport::messageOf([&] { animation.load(*stage, section); }), "(nothing thrown)");
        EXPECT_TRUE(animation.isLooped()) << section.toUtf8();
        for (u32 frame : animation.getSequence()) {
            char file[16];
            std::snprintf(file, sizeof file, "/%02u.png", frame);
            EXPECT_TRUE(exists(animation.getSource().toUtf8() + file)) << section.toUtf8() << " frame " << frame;
        }
        // A frame drawn from a folder covers the frame size: without it, nothing of it shows.
        EXPECT_EQ(animation.getFrameSize(), pictureSize(animation.getSource().toUtf8() + "/01.png"))
            << section.toUtf8();
    }
    EXPECT_GT(animated, 0u);
}

// Every cut-scene has its stages, and every stage script what the stage reads: a "COMMON" with
// its times and both buttons, numbered sections without gaps, pictures of its own folder (or the
// shared ones) whose frames lie in their sheets, curve folders and frame curves its curve set
// holds, and sounds due within the stage.
TEST_F(ContentTest, EveryCutSceneHasItsStagesAndWhatTheyName) {
    std::unique_ptr<cIni> cutscenes = loadIni(kCutscenesIni);
    ASSERT_TRUE(cutscenes);
    for (const char* section : {"COMMON", "BUTTON_NEXT", "BUTTON_SKIP"})
        EXPECT_TRUE(cutscenes->hasSection(LMH::String(section))) << section;
    for (u32 cutscene = 1; cutscene <= kCutscenes; ++cutscene) {
        const LMH::String section = LMH::String("CUTSCENE_") + LMH::toString(cutscene);
        char folder[32];
        std::snprintf(folder, sizeof folder, "cutscenes/cutscene%02u/", cutscene);
        const std::vector<std::string> scripts = stageScripts(*cutscenes, cutscene);
        EXPECT_GE(scripts.size(), 1u) << section.toUtf8() << " has no stage_1";
        // A stage after a gap would never play.
        std::vector<LMH::String> keys;
        cutscenes->getKeyNames(section, keys);
        const long stageKeys = std::count_if(keys.begin(), keys.end(), [](const LMH::String& key) {
            return startsWith(key.toUtf8(), "stage_");
        });
        EXPECT_EQ(u32(stageKeys), scripts.size()) << section.toUtf8() << ": a gap hides the stages after it";
        for (const std::string& script : scripts) {
            SCOPED_TRACE(section.toUtf8() + " " + script);
            EXPECT_TRUE(startsWith(script, folder)) << "a stage script lies in its cut-scene's group";
            std::unique_ptr<cIni> stage = loadIni(script);
            ASSERT_TRUE(stage) << "not shipped";
            const LMH::String common("COMMON");
            ASSERT_TRUE(stage->hasSection(common));
            f32 stageTime = 0.0f;
            EXPECT_TRUE(LMH::fromString(stage->getValue(common, LMH::String("stage_time")), stageTime));
            EXPECT_TRUE(stageTime >= 4.0f && stageTime <= 8.0f) << "stage_time = " << stageTime;
            for (const char* key : {"next_button", "skip_button"}) {
                bool shown = false;
                EXPECT_TRUE(LMH::fromString(stage->getValue(common, LMH::String(key)), shown) && shown) << key;
            }
            for (const char* key : {"fade_in", "fade_out", "skip_fade_out"}) {
                f32 seconds = -1.0f;
                EXPECT_TRUE(LMH::fromString(stage->getValue(common, LMH::String(key)), seconds) && seconds > 0.0f &&
                            seconds <= 1.0f)
                    << key;
            }
            const std::string setName = stage->getValue(common, LMH::String("curve")).toUtf8();
            ASSERT_TRUE(exists(setName)) << "curve = " << setName;
            const cCurveSet set{LMH::String(setName.c_str())};

            std::vector<LMH::String> sections;
            stage->getSectionNames(sections);
            for (const char* prefix : {"PICTURE_", "TEXT_", "SOUND_"}) {
                u32 count = 0;
                while (stage->hasSection(LMH::String(prefix) + LMH::toString(count + 1))) ++count;
                const long numbered = std::count_if(sections.begin(), sections.end(), [&](const LMH::String& name) {
                    return startsWith(name.toUtf8(), prefix);
                });
                EXPECT_EQ(u32(numbered), count) << prefix << ": a gap hides the sections after it";
                for (u32 n = 1; n <= count; ++n) {
                    const LMH::String item = LMH::String(prefix) + LMH::toString(n);
                    SCOPED_TRACE(item.toUtf8());
                    const std::string curveFolder = stage->getValue(item, LMH::String("curve_folder")).toUtf8();
                    if (!curveFolder.empty()) {
                        EXPECT_TRUE(folderHasChannel(set, curveFolder)) << curveFolder;
                    }
                    const LMH::String animCurve = stage->getValue(item, LMH::String("anim_curve"));
                    if (!animCurve.isEmpty()) {
                        EXPECT_NE(set.getCurve(animCurve), nullptr) << animCurve.toUtf8();
                    }
                    if (std::string(prefix) == "PICTURE_") {
                        const std::string picture = stage->getValue(item, LMH::String("picture")).toUtf8();
                        const bool shared = startsWith(picture, "cutscenes/") &&
                                            picture.find('/', std::strlen("cutscenes/")) == std::string::npos;
                        EXPECT_TRUE(startsWith(picture, folder) || shared) << picture;
                        UI::Animation animation;
                        ASSERT_EQ(testsupport::messageOf([&] { animation.load(*stage, item); }), "(nothing thrown)");
                        expectFramesInSheet(animation);
                    }
                    if (std::string(prefix) == "SOUND_") {
                        f32 start = -1.0f;
                        EXPECT_TRUE(LMH::fromString(stage->getValue(item, LMH::String("time_start")), start) &&
                                    start >= 0.0f && start < stageTime)
                            << "due after the stage's end";
                    }
                }
            }
        }
    }
}

// The texts of a cut-scene stand on their caption band: the picture drawn next below a text where
// it stands is a still band, opaque in every pixel (else the backdrop's lines show through it),
// across the whole screen's width down to its bottom, and the text's box at rest lies on it.
TEST_F(ContentTest, EveryCutSceneTextStandsOnAnOpaqueBandAcrossTheScreen) {
    std::unique_ptr<cIni> cutscenes = loadIni(kCutscenesIni);
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    std::unique_ptr<cIni> fonts = loadIni("config/fonts.ini");
    ASSERT_TRUE(cutscenes && config && fonts);
    sVector2 screen;
    ASSERT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_width")), screen.x));
    ASSERT_TRUE(LMH::fromString(config->getValue(LMH::String("Graphics"), LMH::String("base_height")), screen.y));
    const cStringManager::Table strings = loadStringTables();
    std::map<std::string, bool> opaque;
    u32 checked = 0;
    for (u32 cutscene = 1; cutscene <= kCutscenes; ++cutscene) {
        for (const std::string& script : stageScripts(*cutscenes, cutscene)) {
            std::unique_ptr<cIni> stage = loadIni(script);
            ASSERT_TRUE(stage) << script;
            const auto value = [&](const LMH::String& section, const char* key) {
                return stage->getValue(section, LMH::String(key));
            };
            const auto deepOf = [&](const LMH::String& section) {
                f32 deep = 0.0f;
                LMH::fromString(value(section, "deep"), deep);
                return deep;
            };
            for (u32 t = 1; stage->hasSection(LMH::String("TEXT_") + LMH::toString(t)); ++t) {
                const LMH::String text = LMH::String("TEXT_") + LMH::toString(t);
                SCOPED_TRACE(script + " " + text.toUtf8());
                ++checked;
                sVector2 at;
                ASSERT_TRUE(LMH::fromString(value(text, "position"), at));
                const LMH::String font = value(text, "font");
                const std::string fontFile = fonts->getValue(font, LMH::String("font_regular")).toUtf8();
                const std::string fontTexture = fonts->getValue(font, LMH::String("texture_regular")).toUtf8();
                ASSERT_TRUE(exists(fontFile) && exists(fontTexture)) << "font = " << font.toUtf8();
                cFontMetrics metrics{LMH::String(fontFile.c_str())};
                const f32 textureWidth = pictureSize(fontTexture).x;
                f32 lineHeight = 0.0f, spacing = 0.0f, width = 0.0f;
                ASSERT_TRUE(LMH::fromString(fonts->getValue(font, LMH::String("height")), lineHeight));
                LMH::fromString(value(text, "line_spacing"), spacing);
                LMH::fromString(value(text, "text_width"), width);
                const auto found = strings.find(value(text, "string"));
                ASSERT_TRUE(found != strings.end()) << "string = " << value(text, "string").toUtf8();
                const std::string shown = found->second.toUtf8();
                if (width == 0.0f) {
                    for (u32 code : codePoints(shown)) width += metrics.getSymbol(i32(code)).advance * textureWidth;
                }
                const f32 height = f32(wrappedLines(shown, metrics, textureWidth, width)) * (lineHeight + spacing);
                ASSERT_EQ(value(text, "align_hor").toUtf8(), "CENTER");
                ASSERT_EQ(value(text, "align_ver").toUtf8(), "CENTER");
                const sLayoutBox textBox = boxAround(at, sVector2(width, height));

                // The picture drawn right under the text where it stands.
                LMH::String band;
                sLayoutBox bandBox{0.0f, 0.0f, 0.0f, 0.0f};
                for (u32 p = 1; stage->hasSection(LMH::String("PICTURE_") + LMH::toString(p)); ++p) {
                    const LMH::String picture = LMH::String("PICTURE_") + LMH::toString(p);
                    if (!(deepOf(picture) < deepOf(text))) continue;
                    sVector2 centre;
                    if (!LMH::fromString(value(picture, "position"), centre)) continue;
                    // A strip of frames shows one frame at a time.
                    sVector2 size;
                    if (!LMH::fromString(value(picture, "anim_frame_size"), size))
                        size = pictureSize(value(picture, "picture").toUtf8());
                    const sLayoutBox box = boxAround(centre, size);
                    if (!(at.x >= box.left && at.x <= box.right && at.y >= box.top && at.y <= box.bottom)) continue;
                    if (!band.isEmpty() && !(deepOf(picture) > deepOf(band))) continue;
                    band = picture;
                    bandBox = box;
                }
                ASSERT_FALSE(band.isEmpty()) << "the text stands on no picture";
                SCOPED_TRACE("its band " + band.toUtf8());
                const std::string bandPicture = value(band, "picture").toUtf8();
                EXPECT_TRUE(value(band, "curve_folder").isEmpty()) << "the band stands still";
                EXPECT_TRUE(value(band, "anim_frame_size").isEmpty()) << "the band is one picture";
                if (!opaque.count(bandPicture)) opaque[bandPicture] = everyPixelOpaque(bandPicture);
                EXPECT_TRUE(opaque[bandPicture]) << bandPicture << " lets the backdrop show through";
                EXPECT_EQ(bandBox.left, 0.0f) << bandBox;
                EXPECT_EQ(bandBox.right, screen.x) << bandBox;
                EXPECT_EQ(bandBox.bottom, screen.y) << bandBox;
                EXPECT_TRUE(textBox.inside(bandBox)) << "text " << textBox << " on band " << bandBox;
            }
        }
    }
    EXPECT_GE(checked, 2u * 9u) << "a title and a line of text in each of the nine stages";
}

// ---- Panels: captions ----

// A picture's mean luminance, weighted by alpha, over a box of pixels (clipped to the picture).
f32 meanLuminance(const std::string& name, i32 left, i32 top, i32 right, i32 bottom) {
    PngReader reader{LMH::String(name.c_str())};
    const bool grey = reader.getFormat() != TF_RGBA_8;
    const sPoint size = reader.getSize();
    std::vector<u8> row(reader.getRowBytes());
    f64 sum = 0.0, weight = 0.0;
    for (i32 y = 0; y < size.y; ++y) {
        reader.readRow(row.data());
        if (y < top || y > bottom) continue;
        for (i32 x = std::max(left, 0); x <= std::min(right, size.x - 1); ++x) {
            if (grey) {
                sum += row[std::size_t(x)] / 255.0;
                weight += 1.0;
                continue;
            }
            const u8* pixel = &row[std::size_t(x) * 4];
            const f64 alpha = pixel[3] / 255.0;
            sum += alpha * (0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2]) / 255.0;
            weight += alpha;
        }
    }
    return weight > 0.0 ? f32(sum / weight) : 0.0f;
}

// Every picture button with a caption keeps it readable when disabled: the caption's disabled
// colour stands apart from the disabled picture under it (the button is centred on its picture).
TEST_F(ContentTest, EveryDisabledButtonsCaptionStandsOutFromItsPicture) {
    auto valueOr = [](const cIni& ini, const LMH::String& section, const char* key, const char* general) {
        const LMH::String& own = ini.getValue(section, LMH::String(key));
        return own.isEmpty() ? ini.getValue(section, LMH::String(general)) : own;
    };
    u32 checked = 0;
    forEachIniSection([&](const std::string& name, const cIni& ini, const LMH::String& section) {
        const LMH::String& picture = ini.getValue(section, LMH::String("texture_disabled"));
        if (picture.isEmpty() || ini.getValue(section, LMH::String("text")).isEmpty()) return;
        SCOPED_TRACE(name + " [" + section.toUtf8() + "] over " + picture.toUtf8());
        sColor caption(1.0f, 1.0f, 1.0f, 1.0f);
        LMH::fromString(valueOr(ini, section, "text_color_disabled", "text_color"), caption);
        sVector2 offset;
        LMH::fromString(valueOr(ini, section, "text_offset_disabled", "text_offset"), offset);
        const sVector2 size = pictureSize(picture.toUtf8());
        // The middle of a line of caption: a few letters wide, a few pixels high.
        const i32 x = i32(size.x * 0.5f + offset.x), y = i32(size.y * 0.5f + offset.y);
        const f32 under = meanLuminance(picture.toUtf8(), x - 16, y - 3, x + 16, y + 3);
        const f32 text = 0.299f * caption.r + 0.587f * caption.g + 0.114f * caption.b;
        EXPECT_GE(std::abs(text - under), 0.15f) << "caption " << text << " on " << under;
        ++checked;
    });
    EXPECT_GE(checked, 10u);
}

// ---- Player names ----

// The run of pixels along the picture's row y that look like the pixel at x: [left, right).
std::pair<i32, i32> fieldAround(const std::string& name, i32 x, i32 y) {
    PngReader reader{LMH::String(name.c_str())};
    EXPECT_EQ(reader.getFormat(), TF_RGBA_8) << name;
    const sPoint size = reader.getSize();
    EXPECT_TRUE(x >= 0 && x < size.x && y >= 0 && y < size.y) << name << " at " << x << "," << y;
    std::vector<u8> row(reader.getRowBytes());
    for (i32 r = 0; r <= y && r < size.y; ++r) reader.readRow(row.data());
    const auto like = [&](i32 other) {
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(i32(row[std::size_t(other) * 4 + c]) - i32(row[std::size_t(x) * 4 + c])) > 24) return false;
        return true;
    };
    i32 left = x, right = x + 1;
    while (left > 0 && like(left - 1)) --left;
    while (right < size.x && like(right)) ++right;
    return {left, right};
}

// A place that shows the player's name: a text of a menu document, over the picture of another
// section (the text's sibling, or its parent standing at the text's origin).
struct sNamePlace {
    const char* document;
    const char* text;
    const char* field;
    bool fieldIsParent;
};
const sNamePlace kNamePlaces[] = {
    {"config/menu/screen_main.ini", "TEXT_PLAYER_NAME", "PICTURE_NAME_PLATE", false},
    {"config/menu/screen_player_setup.ini", "TEXT_PLAYER", "PIC_SELECT_PLAYER", false},
    {"config/menu/screen_player_setup.ini", "TEXT_DELETE_NAME", "PANEL_DELETE", true},
};
// The boxes players type names in.
const std::pair<const char*, const char*> kNameBoxes[] = {
    {"config/menu/screen_player_setup.ini", "EDITBOX_NEW"},
    {"config/menu/screen_player_setup_start.ini", "EDITBOX"},
};

// The longest name a name box takes, typed of the widest character it lets in, laid out in the
// shipped fonts where the name is shown, stays inside the field under it on one line.
TEST_F(ContentTest, TheLongestNameStaysInsideEveryFieldThatShowsIt) {
    std::unique_ptr<cIni> fontList = loadIni("config/fonts.ini");
    ASSERT_TRUE(fontList);
    uifixture::cFakeInput input;
    std::unique_ptr<uifixture::cFakeResources> slot;
    textfakes::cFontResources* resources = textfakes::replaceWithFontResources(slot);
    const cFontManager fonts(*fontList);
    textfakes::cFakeStrings strings;
    strings.table = loadStringTables();
    std::vector<std::unique_ptr<cFontMetrics>> metrics;
    const auto ship = [&](const std::string& picture) {
        const sVector2 size = pictureSize(picture);
        resources->addTexture(picture, i32(size.x), i32(size.y));
    };
    // The pictures and fonts of a section, as the resource groups would hold them.
    const auto shipSection = [&](const cIni& ini, const char* section) {
        for (const char* key : {"picture", "picture_normal", "picture_active"}) {
            const std::string picture = ini.getValue(LMH::String(section), LMH::String(key)).toUtf8();
            if (!picture.empty()) ship(picture);
        }
        const LMH::String font = ini.getValue(LMH::String(section), LMH::String("font"));
        if (font.isEmpty()) return;
        const auto fontValue = [&](const std::string& key) {
            return fontList->getValue(font, LMH::String(key.c_str())).toUtf8();
        };
        for (const char* style : {"regular", "bold"}) {
            const std::string file = fontValue(std::string("font_") + style);
            ASSERT_TRUE(exists(file)) << "font = " << font.toUtf8();
            if (resources->metrics.count(file)) continue;
            metrics.emplace_back(new cFontMetrics(LMH::String(file.c_str())));
            resources->metrics[file] = metrics.back().get();
            ship(fontValue(std::string("texture_") + style));
        }
    };

    // The controls go with their tree, before the services they use.
    const auto release = [](UI::cControl* tree) {
        UI::releaseControl(tree);
        UI::flushPendingReleases();
    };
    std::unique_ptr<UI::cControl, decltype(release)> root(new UI::cControl(nullptr), release);
    root->show();
    root->enable();
    root->activate();

    // The longest name of all boxes.
    LMH::String longest;
    f32 longestWidth = 0.0f;
    for (const auto& box : kNameBoxes) {
        SCOPED_TRACE(std::string(box.first) + " [" + box.second + "]");
        std::unique_ptr<cIni> ini = loadIni(box.first);
        ASSERT_TRUE(ini && ini->hasSection(LMH::String(box.second)));
        shipSection(*ini, box.second);
        UI::cEditBox* edit = new UI::cEditBox(root.get());
        edit->init();
        edit->show();
        edit->enable();
        edit->activate();
        edit->load(*ini, LMH::String(box.second));
        edit->setFocus();
        // The widest character the box lets in.
        UI::cText* measure = edit->getMeasureText();
        u32 widest = 0;
        f32 widestAdvance = 0.0f;
        for (u32 c = 33; c < 0x10000u; ++c) {
            if (!edit->isCharAllowed(c) || !measure->hasGlyph(c)) continue;
            measure->setText(LMH::String() + LMH::Unit(c));
            if (measure->getTextSize().x > widestAdvance) {
                widestAdvance = measure->getTextSize().x;
                widest = c;
            }
        }
        ASSERT_NE(widest, 0u) << "the box takes a letter";
        for (u32 typed = 0; typed < 1000; ++typed) {
            const u32 before = edit->getText().length();
            input.typeChar(int(widest));
            if (edit->getText().length() == before) break;
        }
        const f32 width = edit->getMainText()->getTextSize().x;
        EXPECT_GT(edit->getText().length(), 5u);
        if (width > longestWidth) {
            longestWidth = width;
            longest = edit->getText();
        }
    }
    ASSERT_FALSE(longest.isEmpty());

    for (const sNamePlace& place : kNamePlaces) {
        SCOPED_TRACE(std::string(place.document) + " [" + place.text + "] over [" + place.field + "] with \"" +
                     longest.toUtf8() + "\"");
        std::unique_ptr<cIni> ini = loadIni(place.document);
        ASSERT_TRUE(ini && ini->hasSection(LMH::String(place.text)) && ini->hasSection(LMH::String(place.field)));
        shipSection(*ini, place.text);
        // Shown as the screens show it: the text's own words, if any, hold the name in "#NAME#".
        UI::cText* text = new UI::cText(root.get());
        text->init();
        text->load(*ini, LMH::String(place.text));
        const LMH::String words = text->getText();
        text->setParseTags(false);
        text->setText(words.isEmpty() ? longest : words.replaceAll(LMH::String("#NAME#"), longest));
        ASSERT_EQ(text->getLines().size(), 1u);
        const f32 width = text->getTextSize().x;

        const LMH::String field(place.field);
        const std::string picture = ini->getValue(field, LMH::String("picture")).toUtf8();
        ASSERT_FALSE(picture.empty());
        sVector2 at = iniVector(*ini, place.text, "position");
        if (!place.fieldIsParent) at -= iniVector(*ini, place.field, "position");
        const sVector2 size = pictureSize(picture);
        const i32 x = i32(std::floor(at.x + size.x * 0.5f)), y = i32(std::floor(at.y + size.y * 0.5f));
        const std::pair<i32, i32> run = fieldAround(picture, x, y);
        f32 left = f32(x);
        if (text->getHorizontalAlignment() == UI::TEXT_ALIGN_CENTER) left -= width * 0.5f;
        else if (text->getHorizontalAlignment() == UI::TEXT_ALIGN_RIGHT) left -= width;
        EXPECT_GE(left, f32(run.first)) << "the field runs from " << run.first << " to " << run.second;
        EXPECT_LE(left + width, f32(run.second)) << "the field runs from " << run.first << " to " << run.second;
    }
}

}  // namespace contenttest
