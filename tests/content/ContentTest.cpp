// The shipped content, read through the engine's own readers from the real asset folders: every
// document loads, every name a document gives exists, every file has a format the engine takes,
// and the folder layout keeps the rules of the file index. Later content adds rows to the tables.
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
#include "ui/Animation.h"

namespace {

namespace fs = std::filesystem;

// The asset folders of the game on this platform, in search order.
const char* const kAssetFolders[] = {"assets", "assets-pc"};

std::string sourcePath(const std::string& relative) { return std::string(PV_SOURCE_DIR) + "/" + relative; }

// What a value names.
enum eNameKind {
    kTexture,   // a picture file
    kFile,      // any file (a hardware cursor image, a font's metrics)
    kFont,      // a section of config/fonts.ini
    kCurveSet,  // a curve set holding the curve given by the rule
    kSound,     // a sound file the engine decodes
    kSoundId,   // a section of config/audio/sounds.ini
    kStringKey, // a key of the string tables
    kCurveFolder,     // a curve set; the rule's curve is the key naming the folder, which holds curves
    kTextureTemplate, // a picture for every table number put in for "#N#" (or the rule's curve field)
    kValue,           // a value the code reads; nothing named
};

// A value that names something: section "*" means every section of the document, "<item>" every
// item type's section, "<thought>" every thought's, "CHAIR_<color>" every colour's chair,
// "<combo>" every combo level's, "<table>" every table size's and "<trophy>" every trophy's (in
// lower case),
// as the game spells them (with a suffix:
// each name followed by it); a key ending in '#' is numbered from 1 until the first missing
// number, one ending in '?' is checked only in the sections that have it; "<world>" in a
// document stands for every world's folder of objects, "<stage>" for every stage script the
// cut-scenes list.
struct sNameRule {
    const char* document;
    const char* section;
    const char* key;
    eNameKind kind;
    const char* curve;  // kCurveSet: the curve the set must hold
};

const sNameRule kNameRules[] = {
    {"config/common/cursor.ini", "normal", "software_picture_normal", kTexture, nullptr},
    {"config/common/cursor.ini", "normal", "software_picture_active", kTexture, nullptr},
    {"config/common/cursor.ini", "normal", "software_picture_pressed", kTexture, nullptr},
    {"config/common/cursor.ini", "normal", "hardware_picture_normal", kFile, nullptr},
    {"config/common/cursor.ini", "normal", "hardware_picture_active", kFile, nullptr},
    {"config/common/cursor.ini", "normal", "hardware_picture_pressed", kFile, nullptr},
    {"config/common/debug_text.ini", "BACK", "picture", kTexture, nullptr},
    {"config/common/debug_text.ini", "TEXT", "font", kFont, nullptr},
    {"config/fonts.ini", "*", "font_regular", kFile, nullptr},
    {"config/fonts.ini", "*", "font_bold", kFile, nullptr},
    {"config/fonts.ini", "*", "texture_regular", kTexture, nullptr},
    {"config/fonts.ini", "*", "texture_bold", kTexture, nullptr},
    {"config/audio/sounds.ini", "*", "path#", kSound, nullptr},
    {"config/audio/ambient.ini", "*", "path#", kSound, nullptr},
    {"config/audio/music.ini", "*", "track_#", kSound, nullptr},
    {"config/audio/music.ini", "*", "smooth", kCurveSet, "smooth"},
    {"config/common/fade.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "COMMON", "curve", kCurveSet, "appear.alpha"},
    {"config/common/panel_confirm.ini", "COMMON", "curve", kCurveSet, "disappear.alpha"},
    {"config/common/panel_confirm.ini", "COMMON", "appear_sound", kSoundId, nullptr},
    {"config/common/panel_confirm.ini", "COMMON", "disappear_sound", kSoundId, nullptr},
    {"config/common/panel_message.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/common/panel_message.ini", "COMMON", "curve", kCurveSet, "appear.alpha"},
    {"config/common/panel_message.ini", "COMMON", "curve", kCurveSet, "disappear.alpha"},
    {"config/common/panel_message.ini", "COMMON", "appear_sound", kSoundId, nullptr},
    {"config/common/panel_message.ini", "COMMON", "disappear_sound", kSoundId, nullptr},
    {"config/common/panel_confirm.ini", "MESSAGE", "font", kFont, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_YES", "texture_normal", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_YES", "texture_hover", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_YES", "texture_pressed", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_YES", "texture_disabled", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_YES", "font", kFont, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_YES", "text", kStringKey, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_YES", "sound_active", kSoundId, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_YES", "sound_pressed", kSoundId, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_NO", "texture_normal", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_NO", "texture_hover", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_NO", "texture_pressed", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_NO", "texture_disabled", kTexture, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_NO", "font", kFont, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_NO", "text", kStringKey, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_NO", "sound_active", kSoundId, nullptr},
    {"config/common/panel_confirm.ini", "BUTTON_NO", "sound_pressed", kSoundId, nullptr},
    {"config/common/panel_message.ini", "TEXT", "font", kFont, nullptr},
    {"config/common/panel_message.ini", "BUTTON", "texture_normal", kTexture, nullptr},
    {"config/common/panel_message.ini", "BUTTON", "texture_hover", kTexture, nullptr},
    {"config/common/panel_message.ini", "BUTTON", "texture_pressed", kTexture, nullptr},
    {"config/common/panel_message.ini", "BUTTON", "texture_disabled", kTexture, nullptr},
    {"config/common/panel_message.ini", "BUTTON", "font", kFont, nullptr},
    {"config/common/panel_message.ini", "BUTTON", "text", kStringKey, nullptr},
    {"config/common/panel_message.ini", "BUTTON", "sound_active", kSoundId, nullptr},
    {"config/common/panel_message.ini", "BUTTON", "sound_pressed", kSoundId, nullptr},
    {"config/common/frame.ini", "EDGE_TOP", "picture", kTexture, nullptr},
    {"config/common/frame.ini", "EDGE_BOTTOM", "picture", kTexture, nullptr},
    {"config/common/frame.ini", "EDGE_LEFT", "picture", kTexture, nullptr},
    {"config/common/frame.ini", "EDGE_RIGHT", "picture", kTexture, nullptr},
    {"config/common/loader.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/common/loader.ini", "PROGRESS_LOADING", "pic_background", kTexture, nullptr},
    {"config/common/loader.ini", "PROGRESS_LOADING", "pic_progress", kTexture, nullptr},
    {"config/common/loader.ini", "TITLE", "font", kFont, nullptr},
    {"config/common/loader.ini", "TITLE", "string", kStringKey, nullptr},
    {"config/common/hint_popup.ini", "HINT", "texture_normal", kTexture, nullptr},
    {"config/common/hint_popup.ini", "HINT", "texture_hover", kTexture, nullptr},
    {"config/common/hint_popup.ini", "HINT", "texture_pressed", kTexture, nullptr},
    {"config/common/hint_popup.ini", "HINT", "texture_disabled", kTexture, nullptr},
    {"config/common/hint_popup.ini", "HINT", "font", kFont, nullptr},
    {"config/common/hint_popup.ini", "HINT", "curve", kCurveSet, "hint_appear.alpha"},
    {"config/common/hint_popup.ini", "HINT", "curve", kCurveSet, "hint_disappear.alpha"},
    // The level's pause, question, message and endless start panels, the endless hints and the
    // trophy popup.
    {"config/game/interface/panel_esc.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "COMMON", "curve", kCurveFolder, "appear_folder"},
    {"config/game/interface/panel_esc.ini", "COMMON", "curve", kCurveFolder, "disappear_folder"},
    {"config/game/interface/panel_esc.ini", "COMMON", "appear_sound", kSoundId, nullptr},
    {"config/game/interface/panel_esc.ini", "COMMON", "disappear_sound", kSoundId, nullptr},
    {"config/game/interface/panel_esc.ini", "TEXT_TITLE", "font", kFont, nullptr},
    {"config/game/interface/panel_esc.ini", "TEXT_TITLE", "string", kStringKey, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESUME", "texture_normal", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESUME", "texture_hover", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESUME", "texture_pressed", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESUME", "texture_disabled", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESUME", "font", kFont, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESUME", "text", kStringKey, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESUME", "sound_active", kSoundId, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESUME", "sound_pressed", kSoundId, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESTART", "texture_normal", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESTART", "texture_hover", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESTART", "texture_pressed", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESTART", "texture_disabled", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESTART", "font", kFont, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESTART", "text", kStringKey, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESTART", "sound_active", kSoundId, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESTART", "sound_pressed", kSoundId, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_OPTIONS", "texture_normal", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_OPTIONS", "texture_hover", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_OPTIONS", "texture_pressed", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_OPTIONS", "texture_disabled", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_OPTIONS", "font", kFont, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_OPTIONS", "text", kStringKey, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_OPTIONS", "sound_active", kSoundId, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_OPTIONS", "sound_pressed", kSoundId, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_MENU", "texture_normal", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_MENU", "texture_hover", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_MENU", "texture_pressed", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_MENU", "texture_disabled", kTexture, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_MENU", "font", kFont, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_MENU", "text", kStringKey, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_MENU", "sound_active", kSoundId, nullptr},
    {"config/game/interface/panel_esc.ini", "BUTTON_MENU", "sound_pressed", kSoundId, nullptr},
    {"config/game/interface/panel_confirm.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "COMMON", "curve", kCurveFolder, "appear_folder"},
    {"config/game/interface/panel_confirm.ini", "COMMON", "curve", kCurveFolder, "disappear_folder"},
    {"config/game/interface/panel_confirm.ini", "COMMON", "appear_sound", kSoundId, nullptr},
    {"config/game/interface/panel_confirm.ini", "COMMON", "disappear_sound", kSoundId, nullptr},
    {"config/game/interface/panel_confirm.ini", "TEXT", "font", kFont, nullptr},
    {"config/game/interface/panel_confirm.ini", "FADE", "picture", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_YES", "texture_normal", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_YES", "texture_hover", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_YES", "texture_pressed", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_YES", "texture_disabled", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_YES", "font", kFont, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_YES", "text", kStringKey, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_YES", "sound_active", kSoundId, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_YES", "sound_pressed", kSoundId, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_NO", "texture_normal", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_NO", "texture_hover", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_NO", "texture_pressed", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_NO", "texture_disabled", kTexture, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_NO", "font", kFont, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_NO", "text", kStringKey, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_NO", "sound_active", kSoundId, nullptr},
    {"config/game/interface/panel_confirm.ini", "BUTTON_NO", "sound_pressed", kSoundId, nullptr},
    {"config/game/interface/panel_message.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/game/interface/panel_message.ini", "COMMON", "curve", kCurveFolder, "appear_folder"},
    {"config/game/interface/panel_message.ini", "COMMON", "curve", kCurveFolder, "disappear_folder"},
    {"config/game/interface/panel_message.ini", "COMMON", "appear_sound", kSoundId, nullptr},
    {"config/game/interface/panel_message.ini", "COMMON", "disappear_sound", kSoundId, nullptr},
    {"config/game/interface/panel_message.ini", "TEXT", "font", kFont, nullptr},
    {"config/game/interface/panel_message.ini", "BUTTON", "texture_normal", kTexture, nullptr},
    {"config/game/interface/panel_message.ini", "BUTTON", "texture_hover", kTexture, nullptr},
    {"config/game/interface/panel_message.ini", "BUTTON", "texture_pressed", kTexture, nullptr},
    {"config/game/interface/panel_message.ini", "BUTTON", "texture_disabled", kTexture, nullptr},
    {"config/game/interface/panel_message.ini", "BUTTON", "font", kFont, nullptr},
    {"config/game/interface/panel_message.ini", "BUTTON", "text", kStringKey, nullptr},
    {"config/game/interface/panel_message.ini", "BUTTON", "sound_active", kSoundId, nullptr},
    {"config/game/interface/panel_message.ini", "BUTTON", "sound_pressed", kSoundId, nullptr},
    {"config/game/interface/panel_start_endless.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/game/interface/panel_start_endless.ini", "COMMON", "curve", kCurveFolder, "appear_folder"},
    {"config/game/interface/panel_start_endless.ini", "COMMON", "curve", kCurveFolder, "disappear_folder"},
    {"config/game/interface/panel_start_endless.ini", "COMMON", "appear_sound", kSoundId, nullptr},
    {"config/game/interface/panel_start_endless.ini", "COMMON", "disappear_sound", kSoundId, nullptr},
    {"config/game/interface/panel_start_endless.ini", "TEXT_TITLE", "font", kFont, nullptr},
    {"config/game/interface/panel_start_endless.ini", "TEXT_TITLE", "string", kStringKey, nullptr},
    {"config/game/interface/panel_start_endless.ini", "BUTTON", "texture_normal", kTexture, nullptr},
    {"config/game/interface/panel_start_endless.ini", "BUTTON", "texture_hover", kTexture, nullptr},
    {"config/game/interface/panel_start_endless.ini", "BUTTON", "texture_pressed", kTexture, nullptr},
    {"config/game/interface/panel_start_endless.ini", "BUTTON", "texture_disabled", kTexture, nullptr},
    {"config/game/interface/panel_start_endless.ini", "BUTTON", "font", kFont, nullptr},
    {"config/game/interface/panel_start_endless.ini", "BUTTON", "text", kStringKey, nullptr},
    {"config/game/interface/panel_start_endless.ini", "BUTTON", "sound_active", kSoundId, nullptr},
    {"config/game/interface/panel_start_endless.ini", "BUTTON", "sound_pressed", kSoundId, nullptr},
    {"config/game/interface/start_hint_endless.ini", "LEVEL_DEFAULT_TEXT_1", "font", kFont, nullptr},
    {"config/game/interface/start_hint_endless.ini", "LEVEL_DEFAULT_TEXT_2", "font", kFont, nullptr},
    {"config/game/interface/start_hint_endless.ini", "LEVEL_DEFAULT_TEXT_3", "font", kFont, nullptr},
    {"config/game/interface/start_hint_endless.ini", "WORLD_2_PICTURE_1", "picture", kTexture, nullptr},
    {"config/game/interface/start_hint_endless.ini", "WORLD_2_PICTURE_2", "picture", kTexture, nullptr},
    {"config/game/interface/start_hint_endless.ini", "WORLD_2_PICTURE_3", "picture", kTexture, nullptr},
    {"config/game/interface/start_hint_endless.ini", "WORLD_2_TEXT_1", "string", kStringKey, nullptr},
    {"config/game/interface/start_hint_endless.ini", "WORLD_2_TEXT_2", "string", kStringKey, nullptr},
    {"config/game/interface/start_hint_endless.ini", "WORLD_2_TEXT_3", "string", kStringKey, nullptr},
    {"config/trophy/trophy_room.ini", "POPUP_PANEL", "curve", kCurveFolder, "appear_folder"},
    {"config/trophy/trophy_room.ini", "POPUP_PANEL", "curve", kCurveFolder, "disappear_folder"},
    {"config/trophy/trophy_room.ini", "POPUP_BACKGROUND", "texture_normal", kTexture, nullptr},
    {"config/trophy/trophy_room.ini", "POPUP_BACKGROUND", "texture_hover", kTexture, nullptr},
    {"config/trophy/trophy_room.ini", "POPUP_BACKGROUND", "texture_pressed", kTexture, nullptr},
    {"config/trophy/trophy_room.ini", "POPUP_BACKGROUND", "texture_disabled", kTexture, nullptr},
    {"config/trophy/trophy_room.ini", "POPUP_BACKGROUND", "font", kFont, nullptr},
    // The trophy room: its board, title, score texts and back button; each trophy's room icon.
    {"config/trophy/trophy_room.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/trophy/trophy_room.ini", "COMMON", "curve", kCurveFolder, "appear_folder"},
    {"config/trophy/trophy_room.ini", "COMMON", "curve", kCurveFolder, "disappear_folder"},
    {"config/trophy/trophy_room.ini", "COMMON", "appear_sound", kSoundId, nullptr},
    {"config/trophy/trophy_room.ini", "COMMON", "disappear_sound", kSoundId, nullptr},
    {"config/trophy/trophy_room.ini", "TEXT_TITLE", "string", kStringKey, nullptr},
    {"config/trophy/trophy_room.ini", "TEXT_TITLE", "font", kFont, nullptr},
    {"config/trophy/trophy_room.ini", "TEXT_BEST_TOTAL_TITLE", "string", kStringKey, nullptr},
    {"config/trophy/trophy_room.ini", "TEXT_BEST_TOTAL_TITLE", "font", kFont, nullptr},
    {"config/trophy/trophy_room.ini", "TEXT_BEST_ENDLESS_TITLE", "string", kStringKey, nullptr},
    {"config/trophy/trophy_room.ini", "TEXT_BEST_ENDLESS_TITLE", "font", kFont, nullptr},
    {"config/trophy/trophy_room.ini", "TEXT_BEST_TOTAL_SCORE", "font", kFont, nullptr},
    {"config/trophy/trophy_room.ini", "TEXT_BEST_ENDLESS_SCORE", "font", kFont, nullptr},
    {"config/trophy/trophy_room.ini", "BUTTON", "texture_normal", kTexture, nullptr},
    {"config/trophy/trophy_room.ini", "BUTTON", "texture_hover", kTexture, nullptr},
    {"config/trophy/trophy_room.ini", "BUTTON", "texture_pressed", kTexture, nullptr},
    {"config/trophy/trophy_room.ini", "BUTTON", "texture_disabled", kTexture, nullptr},
    {"config/trophy/trophy_room.ini", "BUTTON", "font", kFont, nullptr},
    {"config/trophy/trophy_room.ini", "BUTTON", "text", kStringKey, nullptr},
    {"config/trophy/trophy_room.ini", "BUTTON", "sound_active", kSoundId, nullptr},
    {"config/trophy/trophy_room.ini", "BUTTON", "sound_pressed", kSoundId, nullptr},
    {"config/trophy/trophy_visuals.ini", "<trophy>", "picture_active", kTexture, nullptr},
    {"config/trophy/trophy_visuals.ini", "<trophy>", "picture_locked", kTexture, nullptr},
    {"config/trophy/trophy_settings.ini", "COMMON", "string_template_trophy_earned", kStringKey, nullptr},
    {"config/trophy/trophy_settings.ini", "COMMON", "string_template_trophy_locked", kStringKey, nullptr},

    {"config/game/upgrades.ini", "*", "upgrade_1", kTexture, nullptr},
    {"config/game/upgrades.ini", "*", "upgrade_2", kTexture, nullptr},
    {"config/game/upgrades.ini", "*", "upgrade_3", kTexture, nullptr},
    {"config/game/upgrades.ini", "*", "text_1", kStringKey, nullptr},
    {"config/game/upgrades.ini", "*", "text_2", kStringKey, nullptr},
    {"config/game/upgrades.ini", "*", "text_3", kStringKey, nullptr},
    {"config/game/locations/common.ini", "OBJECT_NEW_BLINK_EFFECT", "curve", kCurveFolder, "folder"},
    {"config/game/locations/common.ini", "OBJECT_BLINK_EFFECT", "curve", kCurveFolder, "folder"},
    {"config/game/items.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/game/items.ini", "COMMON", "items_offset", kValue, nullptr},
    {"config/game/items.ini", "COMMON", "stack_offset", kValue, nullptr},
    {"config/game/items.ini", "COMMON", "angle_offset", kValue, nullptr},
    {"config/game/items.ini", "<item>", "picture", kTexture, nullptr},
    {"config/game/items.ini", "<item>_HOVER", "picture", kTexture, nullptr},
    {"config/game/items.ini", "PICTURE_NUMBER", "picture_template", kTextureTemplate, nullptr},
    {"config/game/items.ini", "PICTURE_NUMBER", "position", kValue, nullptr},
    {"config/game/clouds.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/game/clouds.ini", "COMMON", "click_area", kValue, nullptr},
    {"config/game/clouds.ini", "COMMON", "curve", kCurveFolder, "folder"},
    {"config/game/clouds.ini", "CLOUD", "picture", kTexture, nullptr},
    {"config/game/clouds.ini", "BASE", "picture", kTexture, nullptr},
    {"config/game/clouds.ini", "<thought>", "picture", kTexture, nullptr},
    {"config/game/clouds.ini", "<thought>", "position", kValue, nullptr},
    {"config/game/waypoint.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/game/waypoint.ini", "COMMON", "offset", kValue, nullptr},
    {"config/trophy/trophy_settings.ini", "<trophy>", "text_title", kStringKey, nullptr},
    {"config/trophy/trophy_settings.ini", "<trophy>", "text_earned", kStringKey, nullptr},
    {"config/trophy/trophy_settings.ini", "<trophy>", "text_locked", kStringKey, nullptr},
    {"config/trophy/trophy_visuals.ini", "<trophy>", "picture_popup", kTexture, nullptr},
    // The kitchen's counter plates.
    {"config/game/objects/<world>/kitchen.ini", "PLATE_COMMON", "click_area", kValue, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "PLATE_1", "position", kValue, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "PLATE_2", "position", kValue, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "PLATE_3", "position", kValue, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "PLATE_4", "position", kValue, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "PLATE", "appear_curve", kCurveFolder, "appear_folder"},
    {"config/game/objects/<world>/podium.ini", "PICTURE_ITEM_1", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_ITEM_1", "position_out_of_screen", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_ITEM_2", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_ITEM_2", "position_out_of_screen", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_ITEM_3", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_ITEM_3", "position_out_of_screen", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v1", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v2", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v3", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v4", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v5", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v6", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v7", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v8", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v9", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v10", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "PICTURE_LIGHT", "v11", kValue, nullptr},
    {"config/game/objects/<world>/podium.ini", "LIGHT_EFFECT", "curve", kCurveFolder, "appear_folder"},
    {"config/game/objects/<world>/podium.ini", "LIGHT_EFFECT", "curve", kCurveFolder, "idle_folder"},
    {"config/game/objects/<world>/podium.ini", "LIGHT_EFFECT", "curve", kCurveFolder, "active_folder"},
    {"config/game/objects/<world>/podium.ini", "LIGHT_EFFECT", "curve", kCurveFolder, "disappear_folder"},
    {"config/game/objects/<world>/kitchen.ini", "SPEAKER_1_L", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "SPEAKER_1_R", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "SPEAKER_2_L", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "SPEAKER_2_R", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "SPEAKER_3_L", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "SPEAKER_3_R", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/kitchen.ini", "PLATE", "idle_curve", kCurveFolder, "idle_folder"},
    {"config/game/objects/<world>/kitchen.ini", "PLATE", "disappear_curve", kCurveFolder, "disappear_folder"},
    {"config/game/objects/<world>/kitchen.ini", "BAR_STAND", "picture", kTexture, nullptr},
    // The level effects.
    {"config/game/effects/fx_coin.ini", "SILVER", "picture", kTexture, nullptr},
    {"config/game/effects/fx_coin.ini", "GOLD", "picture", kTexture, nullptr},
    {"config/game/effects/fx_coin.ini", "TYPE_1", "curve", kCurveFolder, "folder"},
    {"config/game/effects/fx_coin.ini", "TYPE_2", "curve", kCurveFolder, "folder"},
    {"config/game/effects/fx_coin.ini", "TYPE_3", "curve", kCurveFolder, "folder"},
    {"config/game/effects/fx_fly_score.ini", "TEXT", "font", kFont, nullptr},
    {"config/game/effects/fx_fly_score.ini", "EFFECT", "curve", kCurveFolder, "folder"},
    {"config/game/effects/fx_message.ini", "COMMON", "curve", kCurveFolder, "folder"},
    {"config/game/effects/fx_message.ini", "LEVEL_UP", "picture", kTexture, nullptr},
    {"config/game/effects/fx_message.ini", "GOAL", "picture", kTexture, nullptr},
    {"config/game/effects/fx_message.ini", "EXPERT", "picture", kTexture, nullptr},
    {"config/game/effects/fx_trophy.ini", "PICTURE_TROPHY", "picture", kTexture, nullptr},
    {"config/game/effects/fx_trophy.ini", "TEXT_TITLE", "font", kFont, nullptr},
    {"config/game/effects/fx_trophy.ini", "SOUND", "appear", kSoundId, nullptr},
    {"config/game/effects/fx_trophy.ini", "CURVES", "curve", kCurveFolder, "folder"},
    // The seating: chairs, tables and the customer groups.
    {"config/game/objects/<world>/phone.ini", "PROGRESS_BAR", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/phone.ini", "PROGRESS_BAR", "curve", kCurveFolder, "folder"},
    {"config/game/objects/<world>/phone.ini", "CLOUD", "position", kValue, nullptr},
    {"config/game/objects/<world>/phone.ini", "COMMON", "effect_penalty_offset", kValue, nullptr},
    {"config/game/objects/<world>/chair.ini", "CHAIR_<color>", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/chair.ini", "<combo>", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/chair.ini", "CHAIR_GLOW", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/chair.ini", "COMBO_BASE", "position", kValue, nullptr},
    {"config/game/objects/<world>/table.ini", "<table>", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/table.ini", "<table>", "hover_rect", kValue, nullptr},
    {"config/game/objects/<world>/table.ini", "<table>", "offset_cloud", kValue, nullptr},
    {"config/game/objects/<world>/table.ini", "TABLE_TABLET", "picture_template", kTextureTemplate, "#TABLET_NUM#"},
    {"config/game/objects/<world>/table.ini", "TABLE_TABLET", "picture_active_template", kTextureTemplate,
     "#TABLET_NUM#"},
    {"config/game/objects/<world>/table.ini", "TABLE_TABLET", "curve", kCurveFolder, "folder"},
    {"config/game/objects/<world>/table.ini", "TABLE_FENCE", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/table.ini", "TABLE_VIP", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/table.ini", "TABLE_VIP_ACTIVE", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/table.ini", "PLATE", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/table.ini", "PLATE", "curve", kCurveFolder, "folder"},
    {"config/game/objects/<world>/table.ini", "COMBO_TEXT", "font", kFont, nullptr},
    {"config/game/objects/<world>/table.ini", "COMBO_PANEL", "picture", kTexture, nullptr},
    {"config/game/people.ini", "APPEAR_EFFECT", "curve", kCurveFolder, "folder"},
    {"config/game/people.ini", "DISAPPEAR_EFFECT", "curve", kCurveFolder, "folder"},
    {"config/game/people.ini", "LOW_MOOD_EFFECT", "curve", kCurveFolder, "folder"},
    {"config/game/people.ini", "MOOD", "picture", kTexture, nullptr},
    {"config/game/people.ini", "MOOD", "curve", kCurveFolder, "folder"},
    {"config/game/people.ini", "VIP_SEAT_DESCRIPTION", "text", kStringKey, nullptr},
    {"config/game/objects/people_list.ini", "COMMON", "queue_max_size", kValue, nullptr},
    // The drive-through: the stand, the road, its pictures, the positional engine loop.
    {"config/game/objects/<world>/drive.ini", "CAR_STAND", "position", kValue, nullptr},
    {"config/game/objects/<world>/drive.ini", "CAR_1_START", "position", kValue, nullptr},
    {"config/game/objects/<world>/drive.ini", "CAR_1_START", "deep", kValue, nullptr},
    {"config/game/objects/<world>/drive.ini", "CAR_2_START", "position", kValue, nullptr},
    {"config/game/objects/<world>/drive.ini", "CAR_2_START", "deep", kValue, nullptr},
    {"config/game/objects/<world>/drive.ini", "CLOUD", "position", kValue, nullptr},
    {"config/game/objects/<world>/drive.ini", "COMMON", "coin_effect_offset", kValue, nullptr},
    {"config/game/objects/<world>/drive.ini", "MOOD", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/drive.ini", "MOOD", "curve", kCurveFolder, "folder"},
    {"config/game/objects/<world>/drive.ini", "PICTURE_DRIVE_TABLET", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/drive.ini", "PICTURE_DRIVE_TABLET_ACTIVE", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/drive.ini", "PICTURE_DRIVE_TABLET_ACTIVE", "curve", kCurveFolder, "folder"},
    {"config/game/objects/<world>/drive.ini", "CAR_HAPPY", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/drive.ini", "CAR_ANGRY", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/drive.ini", "CAR_MASK", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/drive.ini", "PICTURE_DOOR_BACK", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/drive.ini", "PICTURE_WINDOW_BACK", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/drive.ini", "PICTURE_WINDOW_BACK_1", "picture", kTexture, nullptr},
    {"config/game/objects/<world>/drive.ini", "CAR_ENGINE_SOUND", "path", kSound, nullptr},
    {"config/game/objects/<world>/drive.ini", "CAR_ENGINE_SOUND", "ref_distance", kValue, nullptr},
    {"config/game/locations/common.ini", "TEXT_DRIVE_IN", "position", kValue, nullptr},
    // The location: its own scale, its looks' layout, the closed sign and the looks' fade.
    {"config/game/locations/common.ini", "COMMON", "scale", kValue, nullptr},
    {"config/game/locations/common.ini", "BACKGROUND", "scale", kValue, nullptr},
    {"config/game/locations/common.ini", "BACKGROUND_PREV", "scale", kValue, nullptr},
    {"config/game/locations/common.ini", "BAR", "scale", kValue, nullptr},
    {"config/game/locations/common.ini", "BAR_PREV", "scale", kValue, nullptr},
    {"config/game/locations/common.ini", "PICTURE_CLOSED", "picture", kTexture, nullptr},
    {"config/game/locations/common.ini", "TEXT_CLOSED", "font", kFont, nullptr},
    {"config/game/locations/common.ini", "TEXT_CLOSED", "string", kStringKey, nullptr},
    {"config/game/locations/common.ini", "BLINK_EFFECT", "curve", kCurveFolder, "folder"},
    // The status panels: every control's pictures, fonts, texts and sounds.
    {"config/game/interface/panel_status.ini", "*", "picture?", kTexture, nullptr},
    {"config/game/interface/panel_status.ini", "*", "texture_normal?", kTexture, nullptr},
    {"config/game/interface/panel_status.ini", "*", "texture_hover?", kTexture, nullptr},
    {"config/game/interface/panel_status.ini", "*", "texture_pressed?", kTexture, nullptr},
    {"config/game/interface/panel_status.ini", "*", "texture_disabled?", kTexture, nullptr},
    {"config/game/interface/panel_status.ini", "*", "font?", kFont, nullptr},
    {"config/game/interface/panel_status.ini", "*", "string?", kStringKey, nullptr},
    {"config/game/interface/panel_status.ini", "*", "text?", kStringKey, nullptr},
    {"config/game/interface/panel_status.ini", "*", "sound_active?", kSoundId, nullptr},
    {"config/game/interface/panel_status.ini", "*", "sound_pressed?", kSoundId, nullptr},
    {"config/game/interface/panel_status.ini", "TEXT_CLOSED", "curve", kCurveFolder, "folder"},
    {"config/game/interface/panel_status_endless.ini", "*", "picture?", kTexture, nullptr},
    {"config/game/interface/panel_status_endless.ini", "*", "texture_normal?", kTexture, nullptr},
    {"config/game/interface/panel_status_endless.ini", "*", "texture_hover?", kTexture, nullptr},
    {"config/game/interface/panel_status_endless.ini", "*", "texture_pressed?", kTexture, nullptr},
    {"config/game/interface/panel_status_endless.ini", "*", "texture_disabled?", kTexture, nullptr},
    {"config/game/interface/panel_status_endless.ini", "*", "font?", kFont, nullptr},
    {"config/game/interface/panel_status_endless.ini", "*", "string?", kStringKey, nullptr},
    {"config/game/interface/panel_status_endless.ini", "*", "text?", kStringKey, nullptr},
    {"config/game/interface/panel_status_endless.ini", "*", "sound_active?", kSoundId, nullptr},
    {"config/game/interface/panel_status_endless.ini", "*", "sound_pressed?", kSoundId, nullptr},
    {"config/game/interface/panel_status_endless.ini", "TEXT_CLOSED", "curve", kCurveFolder, "folder"},
    {"config/game/interface/panel_status_endless.ini", "BUTTON_UPGRADE", "curve", kCurveFolder, "folder"},
    // The tutorial's hint (its note, face, text and close button) and its arrows.
    {"config/game/tutorial.ini", "HINT_PANEL", "picture", kTexture, nullptr},
    {"config/game/tutorial.ini", "HINT_PANEL", "curve", kCurveFolder, "appear_folder"},
    {"config/game/tutorial.ini", "HINT_PANEL", "curve", kCurveFolder, "disappear_folder"},
    {"config/game/tutorial.ini", "HINT_PANEL", "appear_sound", kSoundId, nullptr},
    {"config/game/tutorial.ini", "HINT_PANEL", "disappear_sound", kSoundId, nullptr},
    {"config/game/tutorial.ini", "HINT_PICTURE", "picture", kTexture, nullptr},
    {"config/game/tutorial.ini", "HINT_TEXT", "font", kFont, nullptr},
    {"config/game/tutorial.ini", "HINT_BUTTON", "texture_normal", kTexture, nullptr},
    {"config/game/tutorial.ini", "HINT_BUTTON", "texture_hover", kTexture, nullptr},
    {"config/game/tutorial.ini", "HINT_BUTTON", "texture_pressed", kTexture, nullptr},
    {"config/game/tutorial.ini", "HINT_BUTTON", "texture_disabled", kTexture, nullptr},
    {"config/game/tutorial.ini", "HINT_BUTTON", "font", kFont, nullptr},
    {"config/game/tutorial.ini", "HINT_BUTTON", "text", kStringKey, nullptr},
    {"config/game/tutorial.ini", "HINT_BUTTON", "sound_active", kSoundId, nullptr},
    {"config/game/tutorial.ini", "HINT_BUTTON", "sound_pressed", kSoundId, nullptr},
    {"config/game/tutorial.ini", "COMMON", "curve", kCurveFolder, "appear_folder"},
    {"config/game/tutorial.ini", "COMMON", "curve", kCurveFolder, "disappear_folder"},
    {"config/game/tutorial.ini", "PICTURE_ARROW", "picture", kTexture, nullptr},
    {"config/game/tutorial.ini", "PICTURE_ARROW", "curve", kCurveFolder, "folder"},
    // The player screens: every picture, font, string, sound and curve they name.
    {"config/menu/screen_player_setup.ini", "*", "picture?", kTexture, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "picture_normal?", kTexture, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "picture_active?", kTexture, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "texture_normal?", kTexture, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "texture_hover?", kTexture, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "texture_pressed?", kTexture, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "texture_disabled?", kTexture, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "font?", kFont, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "string?", kStringKey, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "text?", kStringKey, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "sound_active?", kSoundId, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "sound_pressed?", kSoundId, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "appear_sound?", kSoundId, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "disappear_sound?", kSoundId, nullptr},
    {"config/menu/screen_player_setup.ini", "*", "curve?", kCurveFolder, "appear_folder"},
    {"config/menu/screen_player_setup.ini", "*", "curve?", kCurveFolder, "disappear_folder"},
    {"config/menu/screen_player_setup_start.ini", "*", "picture?", kTexture, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "picture_normal?", kTexture, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "picture_active?", kTexture, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "texture_normal?", kTexture, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "texture_hover?", kTexture, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "texture_pressed?", kTexture, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "texture_disabled?", kTexture, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "font?", kFont, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "string?", kStringKey, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "text?", kStringKey, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "sound_active?", kSoundId, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "sound_pressed?", kSoundId, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "appear_sound?", kSoundId, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "disappear_sound?", kSoundId, nullptr},
    {"config/menu/screen_player_setup_start.ini", "*", "curve?", kCurveFolder, "appear_folder"},
    {"config/menu/screen_player_setup_start.ini", "*", "curve?", kCurveFolder, "disappear_folder"},
    {"config/menu/menu_stage.ini", "STREET", "picture", kTexture, nullptr},
    // The credits: every picture, font, string, sound and curve they name (the pages apart).
    {"config/common/credits.ini", "*", "picture?", kTexture, nullptr},
    {"config/common/credits.ini", "*", "texture_normal?", kTexture, nullptr},
    {"config/common/credits.ini", "*", "texture_hover?", kTexture, nullptr},
    {"config/common/credits.ini", "*", "texture_pressed?", kTexture, nullptr},
    {"config/common/credits.ini", "*", "texture_disabled?", kTexture, nullptr},
    {"config/common/credits.ini", "*", "font?", kFont, nullptr},
    {"config/common/credits.ini", "*", "string?", kStringKey, nullptr},
    {"config/common/credits.ini", "*", "text?", kStringKey, nullptr},
    {"config/common/credits.ini", "*", "sound_active?", kSoundId, nullptr},
    {"config/common/credits.ini", "*", "sound_pressed?", kSoundId, nullptr},
    {"config/common/credits.ini", "*", "appear_sound?", kSoundId, nullptr},
    {"config/common/credits.ini", "*", "disappear_sound?", kSoundId, nullptr},
    {"config/common/credits.ini", "*", "curve?", kCurveFolder, "appear_folder"},
    {"config/common/credits.ini", "*", "curve?", kCurveFolder, "disappear_folder"},
    // The options dialog, its volume track and the quit question.
    {"config/common/options_panel.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/common/options_panel.ini", "COMMON", "curve", kCurveFolder, "appear_folder"},
    {"config/common/options_panel.ini", "COMMON", "curve", kCurveFolder, "disappear_folder"},
    {"config/common/options_panel.ini", "COMMON", "appear_sound", kSoundId, nullptr},
    {"config/common/options_panel.ini", "COMMON", "disappear_sound", kSoundId, nullptr},
    {"config/common/options_panel.ini", "FADE", "picture", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "COMMON", "picture", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "COMMON", "curve", kCurveFolder, "appear_folder"},
    {"config/common/quit_confirm.ini", "COMMON", "curve", kCurveFolder, "disappear_folder"},
    {"config/common/quit_confirm.ini", "COMMON", "appear_sound", kSoundId, nullptr},
    {"config/common/quit_confirm.ini", "COMMON", "disappear_sound", kSoundId, nullptr},
    {"config/common/quit_confirm.ini", "FADE", "picture", kTexture, nullptr},
    {"config/common/options_panel.ini", "COMMON", "string_confirm_turn_off_hd", kStringKey, nullptr},
    {"config/common/options_panel.ini", "TEXT_TITLE", "font", kFont, nullptr},
    {"config/common/options_panel.ini", "TEXT_TITLE", "string", kStringKey, nullptr},
    {"config/common/options_panel.ini", "TEXT_MUSIC_VOLUME", "font", kFont, nullptr},
    {"config/common/options_panel.ini", "TEXT_MUSIC_VOLUME", "string", kStringKey, nullptr},
    {"config/common/options_panel.ini", "TEXT_SOUND_VOLUME", "font", kFont, nullptr},
    {"config/common/options_panel.ini", "TEXT_SOUND_VOLUME", "string", kStringKey, nullptr},
    {"config/common/quit_confirm.ini", "TEXT", "font", kFont, nullptr},
    {"config/common/quit_confirm.ini", "TEXT", "string", kStringKey, nullptr},
    {"config/common/options_panel.ini", "TRACKBAR_MUSIC_VOLUME", "scrollbar_ini", kFile, nullptr},
    {"config/common/options_panel.ini", "TRACKBAR_SOUND_VOLUME", "scrollbar_ini", kFile, nullptr},
    {"config/common/options_trackbar.ini", "BACKGROUND", "picture", kTexture, nullptr},
    {"config/common/options_trackbar.ini", "BUTTON_SLIDER", "texture_normal", kTexture, nullptr},
    {"config/common/options_trackbar.ini", "BUTTON_SLIDER", "texture_hover", kTexture, nullptr},
    {"config/common/options_trackbar.ini", "BUTTON_SLIDER", "texture_pressed", kTexture, nullptr},
    {"config/common/options_trackbar.ini", "BUTTON_SLIDER", "texture_disabled", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "texture_normal", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "texture_normal_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "texture_hover", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "texture_hover_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "texture_pressed", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "texture_pressed_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "texture_disabled", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "texture_disabled_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "font", kFont, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "text", kStringKey, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "sound_active", kSoundId, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "sound_pressed", kSoundId, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "texture_normal", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "texture_normal_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "texture_hover", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "texture_hover_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "texture_pressed", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "texture_pressed_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "texture_disabled", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "texture_disabled_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "font", kFont, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "text", kStringKey, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "sound_active", kSoundId, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "sound_pressed", kSoundId, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "texture_normal", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "texture_normal_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "texture_hover", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "texture_hover_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "texture_pressed", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "texture_pressed_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "texture_disabled", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "texture_disabled_checked", kTexture, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "font", kFont, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "text", kStringKey, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "sound_active", kSoundId, nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "sound_pressed", kSoundId, nullptr},
    {"config/common/options_panel.ini", "BUTTON_OK", "texture_normal", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_OK", "texture_hover", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_OK", "texture_pressed", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_OK", "texture_disabled", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_OK", "font", kFont, nullptr},
    {"config/common/options_panel.ini", "BUTTON_OK", "text", kStringKey, nullptr},
    {"config/common/options_panel.ini", "BUTTON_OK", "sound_active", kSoundId, nullptr},
    {"config/common/options_panel.ini", "BUTTON_OK", "sound_pressed", kSoundId, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CANCEL", "texture_normal", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CANCEL", "texture_hover", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CANCEL", "texture_pressed", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CANCEL", "texture_disabled", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CANCEL", "font", kFont, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CANCEL", "text", kStringKey, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CANCEL", "sound_active", kSoundId, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CANCEL", "sound_pressed", kSoundId, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CREDITS", "texture_normal", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CREDITS", "texture_hover", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CREDITS", "texture_pressed", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CREDITS", "texture_disabled", kTexture, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CREDITS", "font", kFont, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CREDITS", "text", kStringKey, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CREDITS", "sound_active", kSoundId, nullptr},
    {"config/common/options_panel.ini", "BUTTON_CREDITS", "sound_pressed", kSoundId, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_YES", "texture_normal", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_YES", "texture_hover", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_YES", "texture_pressed", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_YES", "texture_disabled", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_YES", "font", kFont, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_YES", "text", kStringKey, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_YES", "sound_active", kSoundId, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_YES", "sound_pressed", kSoundId, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_NO", "texture_normal", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_NO", "texture_hover", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_NO", "texture_pressed", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_NO", "texture_disabled", kTexture, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_NO", "font", kFont, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_NO", "text", kStringKey, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_NO", "sound_active", kSoundId, nullptr},
    {"config/common/quit_confirm.ini", "BUTTON_NO", "sound_pressed", kSoundId, nullptr},
    // The main screen: every picture, font, string, sound and curve it names; its hint's look.
    {"config/menu/screen_main.ini", "*", "picture?", kTexture, nullptr},
    {"config/menu/screen_main.ini", "*", "texture_normal?", kTexture, nullptr},
    {"config/menu/screen_main.ini", "*", "texture_hover?", kTexture, nullptr},
    {"config/menu/screen_main.ini", "*", "texture_pressed?", kTexture, nullptr},
    {"config/menu/screen_main.ini", "*", "texture_disabled?", kTexture, nullptr},
    {"config/menu/screen_main.ini", "*", "font?", kFont, nullptr},
    {"config/menu/screen_main.ini", "*", "string?", kStringKey, nullptr},
    {"config/menu/screen_main.ini", "*", "text?", kStringKey, nullptr},
    {"config/menu/screen_main.ini", "*", "description?", kStringKey, nullptr},
    {"config/menu/screen_main.ini", "*", "sound_active?", kSoundId, nullptr},
    {"config/menu/screen_main.ini", "*", "sound_pressed?", kSoundId, nullptr},
    {"config/menu/screen_main.ini", "*", "curve?", kCurveFolder, "appear_folder"},
    {"config/menu/screen_main.ini", "*", "curve?", kCurveFolder, "disappear_folder"},
    {"config/menu/screen_main.ini", "HINT_BUTTON_ENDLESS", "ini", kFile, nullptr},
    // The level select: every picture, face, font, string, sound and curve it names.
    {"config/menu/screen_level_select.ini", "*", "picture?", kTexture, nullptr},
    {"config/menu/screen_level_select.ini", "*", "texture_normal?", kTexture, nullptr},
    {"config/menu/screen_level_select.ini", "*", "texture_hover?", kTexture, nullptr},
    {"config/menu/screen_level_select.ini", "*", "texture_pressed?", kTexture, nullptr},
    {"config/menu/screen_level_select.ini", "*", "texture_disabled?", kTexture, nullptr},
    {"config/menu/screen_level_select.ini", "*", "texture_selected?", kTexture, nullptr},
    {"config/menu/screen_level_select.ini", "*", "font?", kFont, nullptr},
    {"config/menu/screen_level_select.ini", "*", "string?", kStringKey, nullptr},
    {"config/menu/screen_level_select.ini", "*", "text?", kStringKey, nullptr},
    {"config/menu/screen_level_select.ini", "*", "sound_active?", kSoundId, nullptr},
    {"config/menu/screen_level_select.ini", "*", "sound_pressed?", kSoundId, nullptr},
    {"config/menu/screen_level_select.ini", "*", "appear_sound?", kSoundId, nullptr},
    {"config/menu/screen_level_select.ini", "*", "disappear_sound?", kSoundId, nullptr},
    {"config/menu/screen_level_select.ini", "*", "curve?", kCurveFolder, "appear_folder"},
    {"config/menu/screen_level_select.ini", "*", "curve?", kCurveFolder, "disappear_folder"},
    // The cut-scenes' buttons and every stage script's pictures, texts, sounds and curve set.
    {"cutscenes/cutscenes.ini", "*", "texture_normal?", kTexture, nullptr},
    {"cutscenes/cutscenes.ini", "*", "texture_hover?", kTexture, nullptr},
    {"cutscenes/cutscenes.ini", "*", "texture_pressed?", kTexture, nullptr},
    {"cutscenes/cutscenes.ini", "*", "texture_disabled?", kTexture, nullptr},
    {"cutscenes/cutscenes.ini", "*", "font?", kFont, nullptr},
    {"cutscenes/cutscenes.ini", "*", "text?", kStringKey, nullptr},
    {"cutscenes/cutscenes.ini", "*", "sound_active?", kSoundId, nullptr},
    {"cutscenes/cutscenes.ini", "*", "sound_pressed?", kSoundId, nullptr},
    {"<stage>", "*", "picture?", kTexture, nullptr},
    {"<stage>", "*", "font?", kFont, nullptr},
    {"<stage>", "*", "string?", kStringKey, nullptr},
    {"<stage>", "*", "name?", kSoundId, nullptr},
    {"<stage>", "COMMON", "curve", kFile, nullptr},
};

// The curves that carry an effect to its end, where it releases itself: (document, section with
// "curve" and "folder"). A flying score or a message that never ended would keep the level from
// ending; a coin or a trophy would stay on the screen.
const char* const kEffectCurves[][2] = {
    {"config/game/effects/fx_coin.ini", "TYPE_1"},     {"config/game/effects/fx_coin.ini", "TYPE_2"},
    {"config/game/effects/fx_coin.ini", "TYPE_3"},     {"config/game/effects/fx_fly_score.ini", "EFFECT"},
    {"config/game/effects/fx_message.ini", "COMMON"}, {"config/game/effects/fx_trophy.ini", "CURVES"},
    // A group is released when its disappearance ends.
    {"config/game/people.ini", "APPEAR_EFFECT"},      {"config/game/people.ini", "DISAPPEAR_EFFECT"},
    {"config/game/people.ini", "LOW_MOOD_EFFECT"},
};
// The longest an effect may take, in seconds.
const f32 kLongestEffect = 10.0f;

// The worlds whose objects are shipped, as their folders are named; the endless mode plays
// world 2. Every world keeps world 1's floor plan: only its pictures differ.
const char* const kObjectWorlds[] = {"world_1", "world_2", "world_3"};

// The gameplay objects of every world, under config/game/objects/<world>/: the base's keys of
// "COMMON" and the visual-state sections each has (no other state section: a missing one keeps
// the object in its last look). A WORK that loops plays until the object changes it; one that
// does not plays once and must end.
const char* const kObjectKeys[] = {"position", "height", "control_point", "waypoint_offset", "click_area",
                                   "click_area_offset"};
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

// Sound ids that code plays by name.
const char* const kCodeSoundIds[] = {
    "KITCHEN_FOOD_APPEAR", "WAITER_THROW", "PEOPLE_APPEAR_F", "PEOPLE_APPEAR_M", "PEOPLE_ANGRY_F", "PEOPLE_ANGRY_M",
    "PEOPLE_HAPPY_F_1", "PEOPLE_HAPPY_M_1", "PEOPLE_HAPPY_F_2", "PEOPLE_HAPPY_M_2", "PEOPLE_SIT", "PEOPLE_EAT",
    "PEOPLE_DRINK", "PEOPLE_MENU_DOWN", "PEOPLE_EXIT_HAPPY_F", "PEOPLE_EXIT_HAPPY_M", "PEOPLE_EXIT_ANGRY_F",
    "PEOPLE_EXIT_ANGRY_M", "PEOPLE_APPLAUSE_1", "PEOPLE_APPLAUSE_2", "PHONE_RING", "CLOSE_TIME",
    // The waiter's acts, his song at every PODIUM level and a chain of acts.
    "WAITER_FOOD_TAKE", "WAITER_CLEAR", "WAITER_ORDER_BRING", "WAITER_ORDER_TAKE", "WAITER_SNACK_TAKE",
    "WAITER_DRINK_TAKE", "WAITER_SNACK_BRING", "WAITER_SPEAK", "WAITER_SING_0", "WAITER_SING_1", "WAITER_SING_2",
    "WAITER_SING_3", "COMBO_ACTION",
    // The cat, the kitchen taking an order and the drive-through's cars.
    "CAT", "KITCHEN", "CAR_SIGNAL_1", "CAR_SIGNAL_2", "CAR_PAY",
    // A level's end, its goals and an upgrade bought.
    "LEVEL_GOOD", "LEVEL_BAD", "GAME_OVER", "GOAL", "EXPERT", "UPGRADE",
    // A debug command taken; a player name refused.
    "CHEAT", "ERROR"};

// Keys whose value names a sound of config/audio/sounds.ini: (section, key); a null section is any
// section, a section ending in '_' is that prefix followed by a number. An empty value plays nothing.
const char* const kSoundIdKeys[][2] = {
    {nullptr, "appear_sound"}, {nullptr, "disappear_sound"}, {nullptr, "sound_active"}, {nullptr, "sound_pressed"},
    {"SOUND", "appear"},       {"SOUND_", "name"},
};

// The music sets the music player knows; each plays its tracks in turn.
const char* const kMusicSets[] = {"MENU", "GAME"};
const int kLeastTracksPerSet = 2;
// Largest jump (of full scale) allowed where a track's end joins its start.
const f32 kLoopJoinJump = 0.03f;

// Number tags: one for every table number a level can have, and at least this many.
const u32 kLeastTableNumbers = 12;

// A grid cell is this many pixels a side; cell (x, y) spans x * 41 .. x * 41 + 40.
const f32 kCellPixels = 41.0f;

// The point (in location units) lies in the walk grid's cell.
bool standsInCell(const sVector2& point, const sPoint& cell) {
    return point.x >= kCellPixels * f32(cell.x) && point.x < kCellPixels * f32(cell.x + 1) &&
           point.y >= kCellPixels * f32(cell.y) && point.y < kCellPixels * f32(cell.y + 1);
}

// Documents the engine opens by name at start-up or by a fixed name later: they must be shipped.
const char* const kRequiredFiles[] = {
    "config/app.path",
    "config/config.ini",
    "config/version.ini",
    "config/language.ini",
    "config/fonts.ini",
    "config/texture.description",
    "config/common/cursor.ini",
    "config/common/debug_text.ini",
    "config/common/window_manager.ini",
    "config/common/fade.ini",
    "config/common/panel_confirm.ini",
    "config/common/panel_message.ini",
    "config/common/frame.ini",
    "config/common/loader.ini",
    "config/common/hint_popup.ini",
    "config/curves/panels.curve",
    "config/game/upgrades.ini",
    "config/game/game_speed.ini",
    "config/game/locations/common.ini",
    "config/game/items.ini",
    "config/game/clouds.ini",
    "config/game/waypoint.ini",
    "config/game/people.ini",
    "config/game/characters/girl_1.ini",
    "config/game/characters/man_1.ini",
    "config/game/characters/girl_2.ini",
    "config/game/characters/man_2.ini",
    "config/game/characters/cook.ini",
    "config/game/characters/cat.ini",
    "config/game/waiter.ini",
    "config/trophy/trophy_settings.ini",
    "config/trophy/trophy_visuals.ini",
    "config/curves/objects.curve",
    "config/curves/effects.curve",
    "config/game/effects/fx_coin.ini",
    "config/game/effects/fx_fly_score.ini",
    "config/game/effects/fx_message.ini",
    "config/game/effects/fx_trophy.ini",
    "config/game/score.ini",
    "config/game/objects/people_list.ini",
    "config/game/endless_2.ini",
    "config/curves/seating.curve",
    "config/game/interface/panel_esc.ini",
    "config/game/interface/panel_confirm.ini",
    "config/game/interface/panel_message.ini",
    "config/game/interface/panel_start_endless.ini",
    "config/game/interface/start_hint_endless.ini",
    "config/trophy/trophy_room.ini",
    "config/curves/level_dialogs.curve",
    "config/game/interface/panel_status.ini",
    "config/game/interface/panel_status_endless.ini",
    "config/curves/status.curve",
    "config/curves/locations.curve",
    "config/game/tutorial.ini",
    "config/curves/tutorial.curve",
    // The career packs of the three worlds and the endless stage (the endless mode plays world 2).
    "packs/1/0.pvk",
    "packs/2/0.pvk",
    "packs/3/0.pvk",
    "packs/2/endless.pvk",
    "xml/strings.xml",
    "xml/strings_marketing.xml",
    // The player screens.
    "config/menu/screen_player_setup.ini",
    "config/menu/screen_player_setup_start.ini",
    // The splashes (the first one at least) and the menus' background.
    "config/logo.ini",
    "branding/splash1.png",
    "config/menu/menu_stage.ini",
    "config/common/options_panel.ini",
    "config/common/quit_confirm.ini",
    "config/common/options_trackbar.ini",
    "config/common/credits.ini",
    // The menu loop and its main screen; the menu's music.
    "config/menu/common_mainmenu.ini",
    "config/menu/screen_main.ini",
    "config/audio/music.ini",
    // The level select.
    "config/menu/screen_level_select.ini",
    // Read after every won career level.
    "config/rate.ini",
};

// Sections and keys the engine reads and that must hold a value.
struct sRequiredValue {
    const char* document;
    const char* section;
    const char* key;
    const char* value;  // null: any value that is not empty
};

const sRequiredValue kRequiredValues[] = {
    {"config/config.ini", "Game", "language", "en"},
    {"config/config.ini", "Game", "str_mode", "1"},
    {"config/config.ini", "game", "show_logo", "1"},
    {"config/config.ini", "Graphics", "width", "1024"},
    {"config/config.ini", "Graphics", "height", "768"},
    {"config/config.ini", "Graphics", "base_width", "1024"},
    {"config/config.ini", "Graphics", "base_height", "768"},
    {"config/config.ini", "Graphics", "colorbit", "32"},
    {"config/config.ini", "Graphics", "widescreen", "0"},
    {"config/config.ini", "Statistics", "use", "0"},
    // The shipped game sends nothing anywhere.
    {"config/metrics.ini", "METRICS", "url", ""},
    {"config/version.ini", "UserData", "version", "1"},
    {"config/texture.description", "Criteria_1", "resolution", "1024x768"},
    {"config/texture.description", "Cache", "version", nullptr},
    {"config/common/debug_text.ini", "TEXT", "font", "system"},
    {"config/rate.ini", "Rate", "panel_levels", nullptr},
    {"config/common/window_manager.ini", "COMMON", "start_deep", "8500"},
    {"config/common/window_manager.ini", "COMMON", "deep_step", "100"},
    {"config/common/fade.ini", "COMMON", "fade_time", nullptr},
    {"config/common/fade.ini", "COMMON", "visible", "1"},
    // Game panels start hidden: they open through show.
    {"config/common/panel_confirm.ini", "COMMON", "visible", "0"},
    {"config/common/panel_confirm.ini", "MESSAGE", "control", "text"},
    {"config/common/panel_confirm.ini", "BUTTON_YES", "control", "button"},
    {"config/common/panel_confirm.ini", "BUTTON_NO", "control", "button"},
    {"config/common/panel_message.ini", "COMMON", "visible", "0"},
    {"config/common/panel_message.ini", "BUTTON", "button_type", "button"},
    {"config/common/frame.ini", "PANEL", "visible", "0"},
    {"config/common/loader.ini", "COMMON", "visible", "0"},
    {"config/common/loader.ini", "PROGRESS_LOADING", "control", "progress_bar"},
    {"config/common/loader.ini", "PROGRESS_LOADING", "rect", nullptr},
    {"config/common/hint_popup.ini", "HINT", "rect_center", nullptr},
    {"config/common/hint_popup.ini", "HINT", "appear_delay", nullptr},
    // The level's panels start hidden; the ones laid out by the factory name their controls' classes.
    {"config/game/interface/panel_esc.ini", "COMMON", "visible", "0"},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESUME", "control", "button"},
    {"config/game/interface/panel_esc.ini", "BUTTON_RESTART", "control", "button"},
    {"config/game/interface/panel_esc.ini", "BUTTON_OPTIONS", "control", "button"},
    {"config/game/interface/panel_esc.ini", "BUTTON_MENU", "control", "button"},
    {"config/game/interface/panel_confirm.ini", "COMMON", "visible", "0"},
    {"config/game/interface/panel_confirm.ini", "BUTTON_YES", "button_type", "button"},
    {"config/game/interface/panel_confirm.ini", "BUTTON_NO", "button_type", "button"},
    {"config/game/interface/panel_message.ini", "COMMON", "visible", "0"},
    {"config/game/interface/panel_message.ini", "BUTTON", "button_type", "button"},
    {"config/game/interface/panel_start_endless.ini", "COMMON", "visible", "0"},
    {"config/game/interface/panel_start_endless.ini", "BUTTON", "control", "button"},
    {"config/game/interface/panel_start_endless.ini", "PANEL_HINT", "control", "picture"},
    // The endless mode plays world 2: its first hint picture starts the hints.
    {"config/game/interface/start_hint_endless.ini", "WORLD_2_PICTURE_1", "picture", nullptr},
    {"config/trophy/trophy_room.ini", "POPUP_PANEL", "visible", "0"},
    {"config/trophy/trophy_room.ini", "POPUP_BACKGROUND", "rect_center", nullptr},
    // The room opens through show; its score texts are texts and its back button a plain button.
    {"config/trophy/trophy_room.ini", "COMMON", "visible", "0"},
    {"config/trophy/trophy_room.ini", "TEXT_BEST_TOTAL_SCORE", "control", "text"},
    {"config/trophy/trophy_room.ini", "TEXT_BEST_ENDLESS_SCORE", "control", "text"},
    {"config/trophy/trophy_room.ini", "BUTTON", "button_type", "button"},
    {"config/trophy/trophy_room.ini", "POPUP_PANEL", "click_show_time", nullptr},
    // The hint and the arrow show when their step comes; the close button is a plain button.
    {"config/game/tutorial.ini", "HINT_PANEL", "visible", "0"},
    {"config/game/tutorial.ini", "COMMON", "visible", "0"},
    {"config/game/tutorial.ini", "HINT_BUTTON", "button_type", "button"},
    // The player screens and their panels open through show; the list needs its cells, the name
    // boxes their width bound, and the new button a number of players.
    {"config/menu/screen_player_setup.ini", "COMMON", "visible", "0"},
    {"config/menu/screen_player_setup.ini", "PANEL_DELETE", "visible", "0"},
    {"config/menu/screen_player_setup.ini", "PANEL_NEW", "visible", "0"},
    {"config/menu/screen_player_setup.ini", "PANEL_EXIST", "visible", "0"},
    {"config/menu/screen_player_setup.ini", "COMMON", "max_user_count", nullptr},
    {"config/menu/screen_player_setup.ini", "LISTBOX", "item_size", nullptr},
    {"config/menu/screen_player_setup.ini", "EDITBOX_NEW", "max_text_size", nullptr},
    {"config/menu/screen_player_setup_start.ini", "COMMON", "visible", "0"},
    {"config/menu/screen_player_setup_start.ini", "EDITBOX", "max_text_size", nullptr},
    {"config/menu/screen_player_setup.ini", "BUTTON_OK", "button_type", "button"},
    {"config/menu/screen_player_setup.ini", "BUTTON_NEW", "button_type", "button"},
    {"config/menu/screen_player_setup.ini", "BUTTON_DELETE", "button_type", "button"},
    {"config/menu/screen_player_setup.ini", "BUTTON_DELETE_YES", "button_type", "button"},
    {"config/menu/screen_player_setup.ini", "BUTTON_DELETE_NO", "button_type", "button"},
    {"config/menu/screen_player_setup.ini", "BUTTON_NEW_OK", "button_type", "button"},
    {"config/menu/screen_player_setup.ini", "BUTTON_NEW_CANCEL", "button_type", "button"},
    {"config/menu/screen_player_setup.ini", "BUTTON_EXIST_OK", "button_type", "button"},
    {"config/menu/screen_player_setup_start.ini", "BUTTON_OK", "button_type", "button"},
    // Each splash fades in, stays and fades out; a skip fades out over "break".
    {"config/logo.ini", "TIME", "appear", nullptr},
    {"config/logo.ini", "TIME", "display", nullptr},
    {"config/logo.ini", "TIME", "disappear", nullptr},
    {"config/logo.ini", "TIME", "break", nullptr},
    {"config/logo.ini", "COMMON", "breakable", "1"},
    {"config/menu/menu_stage.ini", "SOUND_1", "name", nullptr},
    // The options dialog and the quit question start hidden; the volume track runs 0 to 100.
    {"config/common/options_panel.ini", "COMMON", "visible", "0"},
    {"config/common/quit_confirm.ini", "COMMON", "visible", "0"},
    {"config/common/options_panel.ini", "TEXT_TITLE", "position", nullptr},
    {"config/common/options_panel.ini", "TEXT_MUSIC_VOLUME", "position", nullptr},
    {"config/common/options_panel.ini", "TEXT_SOUND_VOLUME", "position", nullptr},
    {"config/common/options_panel.ini", "TRACKBAR_MUSIC_VOLUME", "position", nullptr},
    {"config/common/options_panel.ini", "TRACKBAR_SOUND_VOLUME", "position", nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_MUTE", "position", nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_FULLSCREEN", "position", nullptr},
    {"config/common/options_panel.ini", "CHECKBUTTON_HD", "position", nullptr},
    {"config/common/options_panel.ini", "BUTTON_OK", "button_type", "button"},
    {"config/common/options_panel.ini", "BUTTON_CANCEL", "button_type", "button"},
    {"config/common/options_panel.ini", "BUTTON_CREDITS", "button_type", "button"},
    {"config/common/quit_confirm.ini", "BUTTON_YES", "button_type", "button"},
    {"config/common/credits.ini", "COMMON", "visible", "0"},
    {"config/common/credits.ini", "BUTTON_PREV", "button_type", "button"},
    {"config/common/credits.ini", "BUTTON_NEXT", "button_type", "button"},
    {"config/common/credits.ini", "BUTTON_OK", "button_type", "button"},
    {"config/common/quit_confirm.ini", "BUTTON_NO", "button_type", "button"},
    {"config/common/options_trackbar.ini", "COMMON", "mode", "trackbar"},
    {"config/common/options_trackbar.ini", "COMMON", "range", "0,100"},
    {"config/common/options_trackbar.ini", "BUTTON_SLIDER", "position_begin", nullptr},
    {"config/common/options_trackbar.ini", "BUTTON_SLIDER", "position_end", nullptr},
    // The menu loop's fades and stack; the main screen opens through show, its looked-up
    // controls are of their classes, and the menu's music set has a track.
    {"config/menu/common_mainmenu.ini", "COMMON", "fade_appear_time", nullptr},
    {"config/menu/common_mainmenu.ini", "COMMON", "fade_disappear_time", nullptr},
    {"config/menu/common_mainmenu.ini", "WINDOW_MANAGER", "start_deep", nullptr},
    {"config/menu/common_mainmenu.ini", "WINDOW_MANAGER", "deep_step", nullptr},
    {"config/menu/screen_main.ini", "COMMON", "visible", "0"},
    {"config/menu/screen_main.ini", "BUTTON_CAREER", "control", "button"},
    {"config/menu/screen_main.ini", "BUTTON_ENDLESS", "control", "button"},
    {"config/menu/screen_main.ini", "BUTTON_OPTIONS", "control", "button"},
    {"config/menu/screen_main.ini", "BUTTON_EXIT", "control", "button"},
    {"config/menu/screen_main.ini", "BUTTON_PLAYER", "control", "button"},
    {"config/menu/screen_main.ini", "BUTTON_TROPHIES", "control", "button"},
    {"config/menu/screen_main.ini", "HINT_BUTTON_ENDLESS", "control", "hint_popup"},
    {"config/menu/screen_main.ini", "HINT_BUTTON_ENDLESS", "description", nullptr},
    {"config/menu/screen_main.ini", "PANEL_MARKETING", "control", "game_panel"},
    {"config/menu/screen_main.ini", "PANEL_MARKETING", "visible", "0"},
    {"config/menu/screen_main.ini", "TEXT_PLAYER_NAME", "control", "text"},
    {"config/menu/screen_main.ini", "TEXT_PLAYER_NAME_TITLE", "control", "text"},
    {"config/audio/music.ini", "MENU", "track_1", nullptr},
    // The level select opens through show; the controls it looks up are of their classes, and the
    // grid, the level button and its five pictures have every key it reads.
    {"config/menu/screen_level_select.ini", "COMMON", "visible", "0"},
    {"config/menu/screen_level_select.ini", "PANEL_STAGE_1", "control", "picture"},
    {"config/menu/screen_level_select.ini", "PANEL_STAGE_2", "control", "picture"},
    {"config/menu/screen_level_select.ini", "PANEL_STAGE_3", "control", "picture"},
    {"config/menu/screen_level_select.ini", "PICTURE_STAGE_1", "control", "picture"},
    {"config/menu/screen_level_select.ini", "PICTURE_STAGE_2", "control", "picture"},
    {"config/menu/screen_level_select.ini", "PICTURE_STAGE_3", "control", "picture"},
    {"config/menu/screen_level_select.ini", "PICTURE_STAGE_1_LOCKED", "control", "picture"},
    {"config/menu/screen_level_select.ini", "PICTURE_STAGE_2_LOCKED", "control", "picture"},
    {"config/menu/screen_level_select.ini", "PICTURE_STAGE_3_LOCKED", "control", "picture"},
    {"config/menu/screen_level_select.ini", "BUTTON_PLAY", "control", "button"},
    {"config/menu/screen_level_select.ini", "BUTTON_MENU", "control", "button"},
    {"config/menu/screen_level_select.ini", "LEVEL_POSITIONS", "rows", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_POSITIONS", "columns", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_POSITIONS", "start_position", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_POSITIONS", "offset", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_POSITIONS", "deep_offset", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_POSITIONS", "scale_selected", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_POSITIONS", "scale_not_selected", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_POSITIONS", "color_selected", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_POSITIONS", "color_not_selected", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_BUTTON", "texture_normal", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_BUTTON", "texture_selected", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_BUTTON_PICTURE_LOCKED", "picture", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_BUTTON_PICTURE_UNLOCKED", "picture", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_BUTTON_PICTURE_SELECTED", "picture", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_BUTTON_PICTURE_EXPERT_UNLOCKED", "picture", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_BUTTON_PICTURE_EXPERT_SELECTED", "picture", nullptr},
    {"config/menu/screen_level_select.ini", "LEVEL_BUTTON_PICTURE_SELECTED", "rotation_speed", nullptr},
};

// Numbers the game reads, with the range that keeps play sensible. Section "*" means every
// upgrade's section.
struct sNumberRule {
    const char* document;
    const char* section;
    const char* key;
    bool whole;  // an integer
    f64 low;
    f64 high;
};

const sNumberRule kNumberRules[] = {
    // Level speed x multiplier / 10 is the game speed.
    {"config/game/game_speed.ini", "SPEED", "multiplier", false, 0.1, 10.0},
    {"config/game/upgrades.ini", "*", "probability", true, 1.0, 100.0},
    {"config/game/upgrades.ini", "*", "unlock_level", true, 0.0, 20.0},
    // Seconds off the song per level past the first.
    {"config/game/upgrades.ini", "PODIUM", "upgrade_value", false, 0.1, 5.0},
    // Seconds off a drink per level past the first.
    {"config/game/upgrades.ini", "DRINK_STATION", "upgrade_value", false, 0.1, 3.0},
    // Seconds off each dish per level.
    {"config/game/upgrades.ini", "GAS", "upgrade_value", false, 0.1, 3.0},
    // Pixels a second added to the waiter's walk per level (a cell is 41 pixels).
    {"config/game/upgrades.ini", "WAITER", "upgrade_value", false, 1.0, 200.0},
    // Fraction of the patience added per level.
    {"config/game/upgrades.ini", "MOOD", "upgrade_value", false, 0.01, 1.0},
    // Seconds a drink takes to brew.
    {"config/game/objects/<world>/drink_station.ini", "COMMON", "time_complete", false, 1.0, 60.0},
    // The podium's timings and its mood bonus.
    {"config/game/objects/<world>/podium.ini", "COMMON", "ready_time", false, 1.0, 120.0},
    {"config/game/objects/<world>/podium.ini", "COMMON", "appear_effect_time", false, 0.1, 10.0},
    {"config/game/objects/<world>/podium.ini", "COMMON", "disappear_effect_time", false, 0.1, 10.0},
    {"config/game/objects/<world>/podium.ini", "COMMON", "generic_time", false, 0.0, 60.0},
    {"config/game/objects/<world>/podium.ini", "COMMON", "bear_song", false, 1.0, 60.0},
    {"config/game/objects/<world>/podium.ini", "MOOD", "inc_mood_point", true, 1.0, 9.0},
    // Mood points a drink adds; the mood runs 0..9.
    {"config/game/objects/<world>/drink_station.ini", "MOOD", "inc_mood_point", true, 1.0, 9.0},
    // Seconds a call rings before it is missed, and between two rings.
    {"config/game/objects/<world>/phone.ini", "COMMON", "ring_time", false, 3.0, 60.0},
    {"config/game/objects/<world>/phone.ini", "COMMON", "delay_ring", false, 0.1, 5.0},
    // The seating's scores and the line.
    {"config/game/score.ini", "SCORE", "chair_color_combo", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "vip_seat", true, 1.0, 10000.0},
    {"config/game/objects/people_list.ini", "COMMON", "queue_max_size", true, 1.0, 8.0},
    {"config/game/objects/people_list.ini", "COMMON", "move_speed", false, 10.0, 2000.0},
    {"config/game/objects/people_list.ini", "COMMON", "fly_speed", false, 10.0, 5000.0},
    {"config/game/people.ini", "COMMON", "closed_speed_factor", false, 1.0, 20.0},
    {"config/game/people.ini", "LOW_MOOD_EFFECT", "time", false, 0.0, 60.0},
    // Items stacked in the hands rise by a few pixels a copy.
    {"config/game/items.ini", "COMMON", "angle_offset", false, -30.0, 30.0},
    // The drive-through: seconds a mood step takes, pixels a second, the engine loop in per cent.
    {"config/game/objects/<world>/drive.ini", "COMMON", "time_wait_order", false, 0.5, 60.0},
    {"config/game/objects/<world>/drive.ini", "COMMON", "time_wait_food", false, 0.5, 60.0},
    {"config/game/objects/<world>/drive.ini", "COMMON", "car_speed", false, 10.0, 2000.0},
    {"config/game/objects/<world>/drive.ini", "COMMON", "car_decor_speed", false, 10.0, 2000.0},
    {"config/game/objects/<world>/drive.ini", "CAR_ENGINE_SOUND", "volume", false, 0.0, 100.0},
    {"config/game/objects/<world>/drive.ini", "CAR_ENGINE_SOUND", "ref_distance", false, 0.0, 5000.0},
    {"config/game/objects/<world>/drive.ini", "CAR_ENGINE_SOUND", "radius", false, 1.0, 5000.0},
    // Seconds the mouse rests on a trophy before its popup opens.
    {"config/trophy/trophy_room.ini", "POPUP_PANEL", "show_delay", false, 0.0, 3.0},
    // Seconds a click keeps it open once the mouse has left the icon.
    {"config/trophy/trophy_room.ini", "POPUP_PANEL", "click_show_time", false, 0.1, 10.0},
    // Coins in a full pile; degrees a wedge of the clock turns past the one before (not 0).
    {"config/game/interface/panel_status.ini", "COMMON", "max_stack_size", true, 1.0, 50.0},
    {"config/game/interface/panel_status_endless.ini", "COMMON", "max_stack_size", true, 1.0, 50.0},
    {"config/game/interface/panel_status.ini", "PICTURE_TIMER", "angle_offset", false, 1.0, 90.0},
    // The waiter: pixels a second, seconds on the phone, acts before he tires and seconds he rests,
    // and his blur trail per WAITER level (alpha 0..255, fading per second).
    {"config/game/waiter.ini", "COMMON", "moving_speed", false, 20.0, 2000.0},
    {"config/game/waiter.ini", "COMMON", "time_speak", false, 0.0, 30.0},
    {"config/game/waiter.ini", "TIRED", "actions_to_activate", true, 1.0, 50.0},
    {"config/game/waiter.ini", "TIRED", "active_time", false, 0.0, 30.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_1", "delay", false, 0.01, 1.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_2", "delay", false, 0.01, 1.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_3", "delay", false, 0.01, 1.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_1", "start_alpha", false, 1.0, 255.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_2", "start_alpha", false, 1.0, 255.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_3", "start_alpha", false, 1.0, 255.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_1", "speed_alpha", false, 1.0, 5000.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_2", "speed_alpha", false, 1.0, 5000.0},
    {"config/game/waiter.ini", "MOTION_BLUR_EFFECT_3", "speed_alpha", false, 1.0, 5000.0},
    // What the waiter's acts pay.
    {"config/game/score.ini", "SCORE", "waiter_clean_dirty_plate", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_get_order", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_serve_food", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_serve_snack", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_pay_base", true, 1.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_pay_mood_penalty", true, 0.0, 1000.0},
    {"config/game/score.ini", "SCORE", "waiter_pay_combo", true, 0.0, 1000.0},
    // The endless shift speeds up by this much every so many seconds (the speed starts at 1).
    {"config/game/endless_2.ini", "COMMON", "delay_speed_up", false, 10.0, 3600.0},
    {"config/game/endless_2.ini", "COMMON", "koef_speed_up", false, 0.001, 1.0},
    // Seconds an arrow waits after its hint.
    {"config/game/tutorial.ini", "PICTURE_ARROW", "appear_delay", false, 0.0, 5.0},
    // The cash a career level's expert goal adds at its result.
    {"config/game/score.ini", "SCORE", "expert_reward", true, 0.0, 10000.0},
};

// String keys that code asks for.
const char* const kRequiredStrings[] = {"window_title", "confirm_yes", "confirm_no", "message_ok", "loading",
                                        "fly_score_color",
                                        "game_confirm_restart", "game_confirm_menu",
                                        // The status panel's tutorial questions.
                                        "game_confirm_skip_tutorial", "game_confirm_show_tutorial",
                                        // The waiter's combo texts.
                                        "fly_score_dirty_plate", "fly_score_order", "fly_score_food",
                                        "fly_score_pay"};

// Pictures with a size of their own; every other picture is at most kMaxTextureSide a side.
struct sPictureSize {
    const char* prefix;  // a file name or a folder ending in '/'
    u32 width;
    u32 height;
};

const sPictureSize kPictureSizes[] = {
    {"cursor/", 32, 32},
    {"common/debug_back.png", 8, 8},
    // Scaled to the screen by a fixed factor.
    {"common/fade.png", 8, 8},
    // The dialogs' "bounds", the bar's "rect" and the cloud's "rect_center" are in these pixels.
    {"common/dialog_back.png", 480, 300},
    {"common/loader_bar_back.png", 512, 40},
    {"common/loader_bar.png", 512, 40},
    {"common/hint_cloud.png", 48, 48},
    // Shown centred on the screen when a trophy is earned.
    {"trophies/", 256, 256},
    // The clock's wedges turn about the face's centre: one square size for both.
    {"game/interface/status/clock_face.png", 96, 96},
    {"game/interface/status/clock_wedge.png", 96, 96},
    // The player screens' layouts place their controls over these sizes; a list row is the
    // highlight's size.
    {"menu/profiles/screen_back.png", 600, 560},
    {"menu/profiles/start_back.png", 520, 320},
    {"menu/profiles/player_select.png", 400, 44},
    {"menu/profiles/name_box.png", 360, 48},
    {"menu/profiles/name_box_active.png", 360, 48},
    // The main screen's layout places its controls over these sizes.
    {"menu/main/title.png", 560, 120},
    {"menu/main/button_normal.png", 180, 56},
    {"menu/main/button_hover.png", 180, 56},
    {"menu/main/button_pressed.png", 180, 56},
    {"menu/main/button_disabled.png", 180, 56},
    {"menu/main/name_plate.png", 420, 80},
    // The level select's layout places its controls over these sizes; the ornaments turn about
    // their centre.
    {"menu/levelselect/page_1.png", 360, 480},
    {"menu/levelselect/page_2.png", 360, 480},
    {"menu/levelselect/page_3.png", 360, 480},
    {"menu/levelselect/stage_1.png", 200, 110},
    {"menu/levelselect/stage_1_locked.png", 200, 110},
    {"menu/levelselect/stage_2.png", 200, 110},
    {"menu/levelselect/stage_2_locked.png", 200, 110},
    {"menu/levelselect/stage_3.png", 200, 110},
    {"menu/levelselect/stage_3_locked.png", 200, 110},
    {"menu/levelselect/button_normal.png", 56, 56},
    {"menu/levelselect/button_hover.png", 56, 56},
    {"menu/levelselect/button_pressed.png", 56, 56},
    {"menu/levelselect/button_disabled.png", 56, 56},
    {"menu/levelselect/button_selected.png", 56, 56},
    {"menu/levelselect/level_locked.png", 64, 64},
    {"menu/levelselect/level_unlocked.png", 64, 64},
    {"menu/levelselect/level_expert_unlocked.png", 64, 64},
    {"menu/levelselect/level_selected.png", 88, 88},
    {"menu/levelselect/level_expert_selected.png", 88, 88},
};
const u32 kMaxTextureSide = 2048;

// Sound ids that code plays at a position: they must be mono (only mono is spatialised).
const char* const kPositionalSoundIds[] = {"CAT"};

// The font that draws the string tables' texts.
const char* const kTextFont = "main";

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// A shipped sound's decoder, reading the whole file from memory; null for a format the engine lacks.
std::unique_ptr<iSoundDecoder> openSound(const std::string& name) {
    return std::unique_ptr<iSoundDecoder>(createSoundDecoder(
        LMH::String(name.c_str()), new sDataReader(new DataSourceMemory(LMH::String(name.c_str())), true)));
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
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
std::vector<std::string> stageScripts(const cIni& cutscenes, u32 cutscene) {
    std::vector<std::string> scripts;
    const LMH::String section = LMH::String("CUTSCENE_") + LMH::toString(cutscene);
    for (u32 stage = 1;; ++stage) {
        const LMH::String key = LMH::String("stage_") + LMH::toString(stage);
        if (!cutscenes.hasKey(section, key)) break;
        scripts.push_back(cutscenes.getValue(section, key).toUtf8());
    }
    return scripts;
}

std::vector<std::string> ruleDocuments(const char* document) {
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

template <class E>
void appendEnumNames(i32 count, const std::string& suffix, std::vector<LMH::String>& names) {
    for (i32 value = 0; value < count; ++value)
        names.push_back(enumNames<E>().getName(E(value)) + LMH::String(suffix.c_str()));
}

// The sections a name rule names in a document (see sNameRule).
std::vector<LMH::String> nameRuleSections(const cIni& ini, const std::string& section) {
    std::vector<LMH::String> sections;
    if (section == "*") {
        ini.getSectionNames(sections);
    } else if (startsWith(section, "<item>")) {
        appendEnumNames<eItemType>(i32(eItemType::ORDER) + 1, section.substr(6), sections);
    } else if (startsWith(section, "<thought>")) {
        appendEnumNames<eThought>(i32(eThought::THINK_PHONE) + 1, section.substr(9), sections);
    } else if (startsWith(section, "CHAIR_<color>")) {
        appendEnumNames<eColor>(i32(eColor::VIP) + 1, section.substr(13), sections);
        for (LMH::String& name : sections) name = LMH::String("CHAIR_") + name;
    } else if (startsWith(section, "<combo>")) {
        appendEnumNames<eCombo>(i32(eCombo::COMBO_4) + 1, section.substr(7), sections);
    } else if (startsWith(section, "<table>")) {
        appendEnumNames<eTableSize>(i32(eTableSize::TABLE_6) + 1, section.substr(7), sections);
    } else if (startsWith(section, "<trophy>")) {
        for (u32 trophy = 0; trophy < cTrophyManager::kTrophies; ++trophy)
            sections.push_back(enumNames<eTrophy>().getName(eTrophy(trophy)).toLower() +
                               LMH::String(section.substr(8).c_str()));
    } else {
        sections.push_back(LMH::String(section.c_str()));
    }
    return sections;
}

// The channels a curve controller plays from a folder.
const char* const kCurveChannels[] = {"pos_x", "pos_y", "scale", "scale_x", "scale_y", "angle", "alpha"};

// A folder without any channel would end its effect in one frame.
bool folderHasChannel(const cCurveSet& set, const std::string& folder) {
    return std::any_of(std::begin(kCurveChannels), std::end(kCurveChannels), [&](const char* channel) {
        return set.getCurve(LMH::String((folder + "." + channel).c_str())) != nullptr;
    });
}

// Code points of UTF-8 text; a broken sequence gives 0xFFFD.
std::vector<u32> codePoints(const std::string& text) {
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

sPngHeader readPngHeader(const std::string& bytes) {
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

// Whether no pixel of a shipped picture lets what lies under it show through.
bool everyPixelOpaque(const std::string& name) {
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

// One level of a shipped pack.
struct sShippedLevel {
    std::string pack;
    u32 index;
    sLevelData data;
};

std::string describe(const sShippedLevel& level) { return level.pack + " level " + std::to_string(level.index); }

bool isEndless(const sShippedLevel& level) { return endsWith(level.pack, "/endless.pvk"); }

// Whether the level has the station at some time of its play.
bool builds(const sShippedLevel& level, const sStation& station) {
    return station.always || (station.flag && level.data.*station.flag != 0) || (isEndless(level) && station.byUpgrade);
}

// "world_<N>" for a level of "packs/<N>/...".
std::string worldOf(const sShippedLevel& level) {
    const std::size_t from = std::strlen("packs/");
    return "world_" + level.pack.substr(from, level.pack.find('/', from) - from);
}

// The folder of the object files of the level's world.
std::string objectFolderOf(const sShippedLevel& level) { return "config/game/objects/" + worldOf(level) + "/"; }

// The middle of a table's cell (where the waiter serves it), in location units.
sVector2 cellCentreOf(const sTableRecord& table) {
    return sVector2(f32(table.controlX) * kCellPixels + 20.0f, f32(table.controlY) * kCellPixels + 20.0f);
}

// The world ini and section the location reads for a level: "packs/<N>/0.pvk" index i is
// "Level_<i + 1>" of world_<N>.ini, "packs/<N>/endless.pvk" is its "ENDLESS".
std::pair<std::string, std::string> worldSectionOf(const sShippedLevel& level) {
    char section[16];
    std::snprintf(section, sizeof section, "Level_%02u", unsigned(level.index + 1));
    return {"config/game/locations/" + worldOf(level) + ".ini", isEndless(level) ? "ENDLESS" : section};
}

bool standsFromStart(const sTableRecord& table) { return table.placement == 1; }

u32 cellOf(i32 x, i32 y) { return u32(y) * LevelPackLayout::kGridWidth + u32(x); }

bool insideGrid(i32 x, i32 y) {
    return x >= 0 && y >= 0 && u32(x) < LevelPackLayout::kGridWidth && u32(y) < LevelPackLayout::kGridHeight;
}

// The walkable cells reachable from start through their four neighbours.
std::vector<bool> reachableFrom(const sLevelData& level, u32 start) {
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

std::ostream& operator<<(std::ostream& out, const sLayoutBox& box) {
    return out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

sLayoutBox boxOfPolygon(const cPolygon& polygon) {
    sLayoutBox box{0.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<sVector2>& points = polygon.getPoints();
    if (points.empty()) return box;
    box = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const sVector2& point : points) box = box.joined({point.x, point.y, point.x, point.y});
    return box;
}

// A picture or text of that size centred on a point.
sLayoutBox boxAround(const sVector2& centre, const sVector2& size) {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, centre.x + size.x * 0.5f, centre.y + size.y * 0.5f};
}

// What a table of a level shows, in location units: its picture with its chairs and the customers
// seated on them, its group's thought cloud (on either side) and its group's mood bar.
struct sTableLayout {
    std::string name;
    sLayoutBox table, cloud, bar;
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
    sLayoutBox moodBarAround(const sVector2& centre) const;
    std::vector<sTableLayout> tableLayouts(const sShippedLevel& level) const;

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

// ---- Layout ----

TEST_F(ContentTest, EveryFileAndFolderNameIsLowerCase) {
    for (const char* folder : kAssetFolders) {
        const fs::path root = sourcePath(folder);
        if (!fs::exists(root)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            const bool lower = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            EXPECT_TRUE(lower) << fs::relative(entry.path(), root).string() << " in " << folder;
        }
    }
}

TEST_F(ContentTest, NoNameIsInTwoAssetFolders) {
    std::map<std::string, std::string> seen;
    for (const char* folder : kAssetFolders) {
        const fs::path root = sourcePath(folder);
        ASSERT_TRUE(fs::is_directory(root)) << folder << " must exist (an empty one holds a .keep)";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
            const std::string name = fs::relative(entry.path(), root).string();
            const auto inserted = seen.emplace(name, folder);
            EXPECT_TRUE(inserted.second) << name << " is in " << inserted.first->second << " and in " << folder;
        }
    }
}

TEST_F(ContentTest, TheFilesTheEngineOpensByNameAreShipped) {
    for (const char* name : kRequiredFiles) EXPECT_TRUE(exists(name)) << name;
    EXPECT_NE(readFile("config/app.path"), "") << "an empty folder name stops start-up";
}

// The promotion panels and the service stay off in the shipped game; the levels that may ask for
// a rating are numbers of career levels (1 to 60).
TEST_F(ContentTest, NoPromotionContentIsShippedAndTheRateLevelsAreLevelNumbers) {
    for (const std::string& name : names) EXPECT_NE(name.rfind("z/", 0), 0u) << name;
    std::unique_ptr<cIni> ini = loadIni("config/rate.ini");
    ASSERT_TRUE(ini);
    const LMH::String levels = ini->getValue(LMH::String("Rate"), LMH::String("panel_levels"));
    for (const LMH::String& piece : LMH::splitString(levels, LMH::String(","), true, true)) {
        int number = 0;
        EXPECT_TRUE(LMH::fromString(piece, number) && number >= 1 && number <= 60) << piece.toUtf8();
    }
}

// ---- Documents load ----

TEST_F(ContentTest, EveryIniLoads) {
    std::vector<std::string> documents = withExtension(".ini");
    const std::vector<std::string> descriptions = withExtension(".description");
    documents.insert(documents.end(), descriptions.begin(), descriptions.end());
    ASSERT_FALSE(documents.empty());
    for (const std::string& name : documents) loadIni(name);
}

TEST_F(ContentTest, RequiredValuesAreSet) {
    for (const sRequiredValue& rule : kRequiredValues) {
        SCOPED_TRACE(std::string(rule.document) + " [" + rule.section + "] " + rule.key);
        std::unique_ptr<cIni> ini = loadIni(rule.document);
        ASSERT_TRUE(ini);
        const std::string value = ini->getValue(LMH::String(rule.section), LMH::String(rule.key)).toUtf8();
        if (rule.value)
            EXPECT_EQ(value, rule.value);
        else
            EXPECT_NE(value, "");
    }
}

TEST_F(ContentTest, EveryCurveSetLoads) {
    for (const std::string& name : withExtension(".curve")) {
        std::unique_ptr<cCurveSet> set;
        EXPECT_EQ(testsupport::messageOf([&] { set = std::make_unique<cCurveSet>(LMH::String(name.c_str())); }),
                  "(nothing thrown)")
            << name;
        if (set) {
            EXPECT_GT(set->getCurveCount(), 0u) << name;
        }
    }
}

// Every curve gives a number wherever a controller may sample it: before its start, along it and
// far past its end, where a looping one runs on.
TEST_F(ContentTest, EveryCurveIsFinite) {
    for (const std::string& name : withExtension(".curve")) {
        std::unique_ptr<cCurveSet> set;
        testsupport::messageOf([&] { set = std::make_unique<cCurveSet>(LMH::String(name.c_str())); });
        if (!set) continue;  // EveryCurveSetLoads names it
        std::vector<LMH::String> curves;
        set->getCurveNames(curves);
        for (const LMH::String& curveName : curves) {
            const iCurve& curve = *set->getCurve(curveName);
            const f32 start = curve.getStart();
            const f32 end = curve.getEnd();
            SCOPED_TRACE(name + " " + curveName.toUtf8());
            ASSERT_TRUE(std::isfinite(start) && std::isfinite(end));
            const f32 span = std::max(end - start, 1.0f);
            for (const f32 at : {start - span, start, (start + end) * 0.5f, end, end + 0.37f * span,
                                 end + 2.5f * span, end + 1000.0f})
                EXPECT_TRUE(std::isfinite(curve.evaluate(at))) << "at " << at;
        }
    }
}

TEST_F(ContentTest, EveryFontLoadsWithSymbols) {
    for (const std::string& name : withExtension(".lnf")) {
        std::unique_ptr<cFontMetrics> font;
        EXPECT_EQ(testsupport::messageOf([&] { font = std::make_unique<cFontMetrics>(LMH::String(name.c_str())); }),
                  "(nothing thrown)")
            << name;
        if (font) {
            EXPECT_TRUE(font->hasSymbol('A') || font->hasSymbol('0')) << name;
        }
    }
}

TEST_F(ContentTest, StringTablesLoadAndHoldTheKeysCodeAsksFor) {
    const cStringManager::Table table = loadStringTables();
    for (const char* key : kRequiredStrings) EXPECT_EQ(table.count(LMH::String(key)), 1u) << key;
    // The window title comes from the key the configuration names.
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    ASSERT_TRUE(config);
    LMH::String titleKey = config->getValue(LMH::String("Game"), LMH::String("window_title_id"));
    if (titleKey.isEmpty()) titleKey = LMH::String("window_title");
    EXPECT_EQ(table.count(titleKey), 1u) << titleKey.toUtf8();
}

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

// ---- Names ----

TEST_F(ContentTest, EveryNameADocumentGivesExists) {
    std::unique_ptr<cIni> fonts = loadIni("config/fonts.ini");
    ASSERT_TRUE(fonts);
    std::vector<LMH::String> fontNames;
    fonts->getSectionNames(fontNames);
    // The fonts come with their own step; until config/fonts.ini names one, font names wait.
    const bool fontsShipped = !fontNames.empty();
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    const cStringManager::Table strings = loadStringTables();
    const u32 tableNumbers = mostTableNumbers();
    for (const sNameRule& rule : kNameRules) {
        for (const std::string& document : ruleDocuments(rule.document)) {
            std::unique_ptr<cIni> ini = loadIni(document);
            // Documents of content that is not shipped yet are checked once they are.
            if (!ini) continue;
            const std::vector<LMH::String> sections = nameRuleSections(*ini, rule.section);
            const bool optional = endsWith(rule.key, "?");
            const std::string key = optional ? std::string(rule.key, std::strlen(rule.key) - 1) : rule.key;
            const bool numbered = endsWith(key, "#");
            for (const LMH::String& section : sections) {
                EXPECT_TRUE(ini->hasSection(section)) << document << " [" << section.toUtf8() << "]";
                if (optional && !ini->hasKey(section, LMH::String(key.c_str()))) continue;
                for (int number = 1;; ++number) {
                    const std::string name = numbered ? key.substr(0, key.size() - 1) + std::to_string(number) : key;
                    if (numbered && !ini->hasKey(section, LMH::String(name.c_str()))) break;
                    const std::string value = ini->getValue(section, LMH::String(name.c_str())).toUtf8();
                    SCOPED_TRACE(document + " [" + section.toUtf8() + "] " + name + " = " + value);
                    EXPECT_NE(value, "");
                    switch (rule.kind) {
                    case kTexture:
                        EXPECT_TRUE(endsWith(value, ".png") || endsWith(value, ".jpg") || endsWith(value, ".jpeg"));
                        EXPECT_TRUE(exists(value));
                        break;
                    case kFile:
                    case kSound:
                        EXPECT_TRUE(exists(value));
                        break;
                    case kSoundId:
                        EXPECT_TRUE(sounds->hasSection(LMH::String(value.c_str()))) << "no such sound in config/audio/sounds.ini";
                        break;
                    case kStringKey:
                        EXPECT_EQ(strings.count(LMH::String(value.c_str())), 1u) << "no such string key";
                        break;
                    case kFont:
                        if (!fontsShipped) break;
                        EXPECT_TRUE(fonts->hasSection(LMH::String(value.c_str()).toLower()) ||
                                    fonts->hasSection(LMH::String(value.c_str())))
                            << "no such section in config/fonts.ini";
                        break;
                    case kCurveSet:
                        ASSERT_TRUE(exists(value));
                        {
                            cCurveSet set{LMH::String(value.c_str())};
                            EXPECT_NE(set.getCurve(LMH::String(rule.curve)), nullptr) << "curve " << rule.curve;
                        }
                        break;
                    case kCurveFolder:
                        ASSERT_TRUE(exists(value));
                        {
                            const std::string folder = ini->getValue(section, LMH::String(rule.curve)).toUtf8();
                            cCurveSet set{LMH::String(value.c_str())};
                            EXPECT_TRUE(folderHasChannel(set, folder)) << rule.curve << " = " << folder;
                        }
                        break;
                    case kTextureTemplate: {
                        const std::string mark = rule.curve ? rule.curve : "#N#";
                        EXPECT_NE(value.find(mark), std::string::npos);
                        for (u32 number = 1; number <= tableNumbers; ++number)
                            EXPECT_TRUE(exists(replaceAll(value, mark, std::to_string(number)))) << "table " << number;
                        break;
                    }
                    case kValue:
                        break;
                    }
                    if (!numbered) break;
                }
            }
        }
    }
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

// A panel's "bounds" is a whole polygon: a broken pair or fewer than three points would make a
// panel that no click reaches.
// Every effect's controller ends: the file sets neither "looped" nor "endless", and every channel
// of its folder ends within kLongestEffect and stays put after its end (no looping extension).
TEST_F(ContentTest, EveryEffectCurveEnds) {
    for (const auto& rule : kEffectCurves) {
        SCOPED_TRACE(std::string(rule[0]) + " [" + rule[1] + "]");
        std::unique_ptr<cIni> ini = loadIni(rule[0]);
        ASSERT_TRUE(ini);
        const LMH::String section(rule[1]);
        for (const char* flag : {"looped", "endless"}) {
            int value = 0;
            LMH::fromString(ini->getValue(section, LMH::String(flag)), value);
            EXPECT_EQ(value, 0) << flag;
        }
        const std::string setName = ini->getValue(section, LMH::String("curve")).toUtf8();
        const std::string folder = ini->getValue(section, LMH::String("folder")).toUtf8();
        ASSERT_TRUE(exists(setName)) << setName;
        cCurveSet set{LMH::String(setName.c_str())};
        int channels = 0;
        for (const char* channel : kCurveChannels) {
            const iCurve* curve = set.getCurve(LMH::String((folder + "." + channel).c_str()));
            if (!curve) continue;
            ++channels;
            SCOPED_TRACE(folder + "." + channel);
            EXPECT_TRUE(std::isfinite(curve->getEnd()) && curve->getEnd() > 0.0f && curve->getEnd() <= kLongestEffect)
                << "ends at " << curve->getEnd();
            const cCurve* baked = dynamic_cast<const cCurve*>(curve);
            ASSERT_NE(baked, nullptr);
            EXPECT_TRUE(baked->getRightExtension() == CE_CONSTANT || baked->getRightExtension() == CE_LINEAR)
                << "extension " << baked->getRightExtension();
        }
        EXPECT_GT(channels, 0) << "folder " << folder;
    }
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

// ---- Game configuration ----

TEST_F(ContentTest, TheSoundsCodePlaysAreInTheSoundTable) {
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    for (const char* id : kCodeSoundIds) EXPECT_TRUE(sounds->hasSection(LMH::String(id))) << id;
}

// Whatever document names a sound, new ones included, names one the sound player has.
TEST_F(ContentTest, EverySoundAContentFileNamesIsInTheSoundTable) {
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    u32 named = 0;
    forEachIniSection([&](const std::string& document, cIni& ini, const LMH::String& section) {
        const std::string name = section.toUtf8();
        for (const auto& rule : kSoundIdKeys) {
            if (rule[0]) {
                const std::string wanted = rule[0];
                const std::string number = startsWith(name, wanted) ? name.substr(wanted.size()) : std::string();
                const bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
                if (endsWith(wanted, "_") ? !digits : name != wanted) continue;
            }
            const std::string id = ini.getValue(section, LMH::String(rule[1])).toUtf8();
            if (id.empty()) continue;
            ++named;
            EXPECT_TRUE(sounds->hasSection(LMH::String(id.c_str())))
                << document << " [" << name << "] " << rule[1] << " = " << id;
        }
    });
    EXPECT_GT(named, 0u) << "the panels name their sounds";
}

// The first and the last frame of a decoded track, per channel.
struct sTrackEnds {
    std::vector<i16> first, last;
};
sTrackEnds trackEnds(const std::string& name) {
    sTrackEnds ends;
    std::unique_ptr<iSoundDecoder> decoder = openSound(name);
    if (!decoder) return ends;
    const sSoundFormat format = decoder->open();
    if (format.channels == 0 || format.bytesPerSample != 2) return ends;
    std::vector<i16> chunk(4096 * format.channels);
    while (const u32 bytes = decoder->read(chunk.data(), u32(chunk.size() * sizeof(i16)))) {
        const size_t count = bytes / sizeof(i16);
        if (ends.first.empty() && count >= format.channels)
            ends.first.assign(chunk.begin(), chunk.begin() + format.channels);
        if (count >= format.channels)
            ends.last.assign(chunk.begin() + (count - format.channels), chunk.begin() + count);
    }
    return ends;
}

// Both sets have tracks to take turns; a track joins its own start without a click, as it loops.
TEST_F(ContentTest, BothMusicSetsHaveTracksThatLoopWithoutAClick) {
    std::unique_ptr<cIni> music = loadIni("config/audio/music.ini");
    ASSERT_TRUE(music);
    for (const char* set : kMusicSets) {
        SCOPED_TRACE(set);
        int tracks = 0;
        for (int number = 1;; ++number) {
            const LMH::String key(("track_" + std::to_string(number)).c_str());
            if (!music->hasKey(LMH::String(set), key)) break;
            ++tracks;
            const std::string track = music->getValue(LMH::String(set), key).toUtf8();
            SCOPED_TRACE(track);
            const sTrackEnds ends = trackEnds(track);
            ASSERT_FALSE(ends.first.empty()) << "decodes to 16-bit frames";
            ASSERT_EQ(ends.first.size(), ends.last.size());
            for (size_t channel = 0; channel < ends.first.size(); ++channel) {
                const f32 jump = std::fabs(f32(ends.last[channel]) - f32(ends.first[channel])) / 32768.0f;
                EXPECT_LE(jump, kLoopJoinJump) << "channel " << channel;
            }
        }
        EXPECT_GE(tracks, kLeastTracksPerSet);
    }
}

// Every object file of every world: the base's keys and a click polygon, and exactly the visual
// states the object shows, each one direction in its own section. A sheet holds every frame its
// sequence names; a WORK has frames to play and a length, so one played once ends.
TEST_F(ContentTest, EveryObjectHasItsKeysAndVisualStates) {
    const LMH::String common("COMMON");
    for (const char* world : kObjectWorlds) {
        for (const sObjectFile& object : kObjectFiles) {
            const std::string document = std::string("config/game/objects/") + world + "/" + object.file;
            SCOPED_TRACE(document);
            std::unique_ptr<cIni> ini = loadIni(document);
            ASSERT_TRUE(ini) << "shipped";
            // An object without states has only sections other objects read.
            if (object.states != 0) {
                for (const char* key : kObjectKeys)
                    EXPECT_FALSE(ini->getValue(common, LMH::String(key)).isEmpty()) << key;
                cPolygon area;
                EXPECT_TRUE(LMH::fromString(ini->getValue(common, LMH::String("click_area")), area));
                EXPECT_GE(area.getPointCount(), 3u) << "click_area";
            }
            for (i32 state = 0; state <= i32(eVisualState::ACTIVE); ++state) {
                const LMH::String section = enumNames<eVisualState>().getName(eVisualState(state));
                SCOPED_TRACE(section.toUtf8());
                const bool wanted = ((object.states >> state) & 1u) != 0;
                EXPECT_EQ(ini->hasSection(section), wanted);
                EXPECT_FALSE(ini->hasSection(section + LMH::String("_U"))) << "one direction";
                if (!wanted || !ini->hasSection(section)) continue;
                UI::Animation animation;
                ASSERT_EQ(testsupport::messageOf([&] { animation.load(*ini, section); }), "(nothing thrown)");
                expectFramesInSheet(animation);
                if (state == i32(eVisualState::WORK)) {
                    EXPECT_EQ(animation.isLooped(), object.workLooped);
                    EXPECT_GT(animation.getSequence().size(), 1u) << "frames to play";
                    EXPECT_GT(animation.getLength(), 0.0f);
                }
            }
        }
    }
}

// Every world is world 1's room in other pictures, so that any level fits any world: each
// object file has world 1's sections and keys with world 1's values, a picture being world 1's
// path in the world's own folder; each picture of world 1's objects and seating has its
// counterpart of the same size; the location's looks <KIND>_<n> stand where world 1's do.
TEST_F(ContentTest, EveryWorldKeepsWorldOnesGeometryInItsOwnPictures) {
    const std::string first = kObjectWorlds[0];
    for (const char* world : kObjectWorlds) {
        SCOPED_TRACE(world);
        const auto own = [&](const std::string& text) {
            return replaceAll(text, first + "/", std::string(world) + "/");
        };
        for (const sObjectFile& object : kObjectFiles) {
            const std::string file = std::string("config/game/objects/") + world + "/" + object.file;
            SCOPED_TRACE(file);
            std::unique_ptr<cIni> base = loadIni("config/game/objects/" + first + "/" + object.file);
            std::unique_ptr<cIni> ini = loadIni(file);
            ASSERT_TRUE(base && ini) << "shipped";
            std::vector<LMH::String> sections, others;
            base->getSectionNames(sections);
            ini->getSectionNames(others);
            EXPECT_EQ(others.size(), sections.size()) << "sections";
            for (const LMH::String& section : sections) {
                std::vector<LMH::String> keys, otherKeys;
                base->getKeyNames(section, keys);
                ini->getKeyNames(section, otherKeys);
                EXPECT_EQ(otherKeys.size(), keys.size()) << section.toUtf8();
                for (const LMH::String& key : keys)
                    EXPECT_EQ(ini->getValue(section, key).toUtf8(), own(base->getValue(section, key).toUtf8()))
                        << "[" << section.toUtf8() << "] " << key.toUtf8();
            }
        }
        for (const char* folder : {"game/objects/", "game/seating/"})
            for (const std::string& picture : withExtension(".png"))
                if (startsWith(picture, folder + first + "/")) {
                    const sVector2 size = pictureSize(picture), ownSize = pictureSize(own(picture));
                    EXPECT_TRUE(ownSize == size) << own(picture) << " is " << ownSize.x << "x" << ownSize.y;
                }
        const std::string number = replaceAll(world, "world_", "");
        std::unique_ptr<cIni> looks = loadIni("config/game/locations/" + first + ".ini");
        ASSERT_TRUE(looks);
        for (const std::string kind : {"BACKGROUND_", "BAR_"}) {
            const LMH::String section((kind + number).c_str()), base((kind + "1").c_str());
            SCOPED_TRACE(section.toUtf8());
            ASSERT_TRUE(looks->hasSection(section));
            for (const char* key : {"position", "scale", "deep"})
                EXPECT_EQ(looks->getValue(section, LMH::String(key)), looks->getValue(base, LMH::String(key))) << key;
            const std::string picture = looks->getValue(section, LMH::String("picture")).toUtf8();
            const std::string basePicture = looks->getValue(base, LMH::String("picture")).toUtf8();
            EXPECT_EQ(picture, own(basePicture));
            EXPECT_TRUE(pictureSize(picture) == pictureSize(basePicture)) << picture;
        }
    }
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


// The corner plates of both status panels (career and endless), each named by its file and
// section, on the screen: each stands from its screen corner.
std::vector<std::pair<std::string, sLayoutBox>> ContentTest::statusCornerPlates(const sVector2& screenSize) const {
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
std::vector<std::pair<std::string, sLayoutBox>> ContentTest::stationPictures(const cIni& station) const {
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
sLayoutBox ContentTest::customerFigure() const {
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
std::vector<std::pair<std::string, sLayoutBox>> ContentTest::lineGroups() const {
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
sLayoutBox ContentTest::moodBarAround(const sVector2& centre) const {
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    sVector2 frame;
    EXPECT_TRUE(people && LMH::fromString(people->getValue(LMH::String("MOOD"), LMH::String("anim_frame_size")), frame));
    return boxAround(centre, frame);
}

// The mood bar of each slot's group, in location units.
std::vector<std::pair<std::string, sLayoutBox>> ContentTest::lineMoodBars() const {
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
std::vector<std::pair<std::string, sLayoutBox>> ContentTest::lineSlots() const {
    std::vector<std::pair<std::string, sLayoutBox>> slots = lineGroups();
    const std::vector<std::pair<std::string, sLayoutBox>> bars = lineMoodBars();
    for (std::size_t n = 0; n < slots.size() && n < bars.size(); ++n)
        slots[n].second = slots[n].second.joined(bars[n].second);
    return slots;
}

// The status panels' corner plates in the location's units.
std::vector<std::pair<std::string, sLayoutBox>> ContentTest::statusPlatesInLocation() const {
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
sLayoutBox ContentTest::cloudArea(bool eitherSide) const {
    std::unique_ptr<cIni> clouds = loadIni("config/game/clouds.ini");
    cPolygon polygon;
    EXPECT_TRUE(clouds && LMH::fromString(clouds->getValue(LMH::String("COMMON"), LMH::String("click_area")), polygon));
    const sLayoutBox box = boxOfPolygon(polygon);
    return eitherSide ? box.joined(box.mirrored()) : box;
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
        sVector2 tableShift;
        read(*tables, "COMMON", "offset_table", tableShift);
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
                                       .moved(at + tableShift);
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

// A table of a level stands over its cell: its picture centred on the cell's middle plus
// "offset_table", each chair's picture on its seat ("offset_chair<N>", mirrored for the right
// half) lifted by the chair's own offset. The box holds them all, in location units.
sLayoutBox tableWithChairsBox(const cIni& tables, const cIni& chairs, u32 seats,
                              const std::function<sVector2(const std::string&)>& sizeOf) {
    const auto vector = [](const cIni& ini, const std::string& section, const char* key) {
        sVector2 value;
        EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section.c_str()), LMH::String(key)), value))
            << "[" << section << "] " << key;
        return value;
    };
    const std::string section = "TABLE_" + std::to_string(seats);
    const sVector2 centre = vector(tables, "COMMON", "offset_table");
    const std::string picture = tables.getValue(LMH::String(section.c_str()), LMH::String("picture")).toUtf8();
    sLayoutBox box = boxAround(sVector2(0.0f, 0.0f), sizeOf(picture));
    const std::string chair = chairs.getValue(LMH::String("CHAIR_NO_COLOR"), LMH::String("picture")).toUtf8();
    const sVector2 lift = vector(chairs, "CHAIR_BASE", "offset");
    for (u32 n = 1; n <= seats / 2; ++n) {
        const std::string key = "offset_chair" + std::to_string(n);
        const sVector2 seat = vector(tables, section, key.c_str());
        const sLayoutBox left = boxAround(seat + lift, sizeOf(chair));
        box = box.joined(left).joined(left.mirrored());
    }
    return box.moved(centre);
}

// The tables of a level, each with its chairs, stand apart: no two pictures overlap, so every
// seat shows and is pointed at on its own, the waiting tables of the endless mode included.
TEST_F(ContentTest, NoTwoTablesOfALevelOverlapWithTheirChairs) {
    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };
    u32 pairs = 0;
    for (const sShippedLevel& level : readLevels()) {
        SCOPED_TRACE(describe(level));
        const std::string objects = objectFolderOf(level);
        std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
        std::unique_ptr<cIni> chairs = loadIni(objects + "chair.ini");
        ASSERT_TRUE(tables && chairs) << objects;
        std::vector<std::pair<std::size_t, sLayoutBox>> placed;
        for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
            const sTableRecord& table = level.data.tables[t];
            if (table.placement > 1) continue;
            const sVector2 cell = cellCentreOf(table);
            placed.emplace_back(t, tableWithChairsBox(*tables, *chairs, table.seats, sizeOf).moved(cell));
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
    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };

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
        const std::string objects = objectFolderOf(level);
        std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
        std::unique_ptr<cIni> chairs = loadIni(objects + "chair.ini");
        ASSERT_TRUE(tables && chairs) << objects;
        for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
            const sTableRecord& table = level.data.tables[t];
            if (table.placement > 1) continue;
            const sVector2 cell = cellCentreOf(table);
            const sLayoutBox box = tableWithChairsBox(*tables, *chairs, table.seats, sizeOf).moved(cell);
            EXPECT_TRUE(box.inside(room)) << describe(level) << " table " << t + 1 << " " << box << " in " << room;
        }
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
    const auto vector = [](const cIni& ini, const char* section, const char* key) {
        sVector2 value;
        EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), value))
            << "[" << section << "] " << key;
        return value;
    };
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
            const sVector2 at = vector(*ini, "COMMON", "position");
            stations.emplace_back(station.file, area(*ini, "COMMON").moved(at));
            if (ini->hasSection(LMH::String("PLATE_COMMON")))
                for (int i = 1; i <= cKitchen::kPlateCount; ++i) {
                    const std::string plate = "PLATE_" + std::to_string(i);
                    stations.emplace_back(plate, area(*ini, "PLATE_COMMON").moved(at + vector(*ini, plate.c_str(), "position")));
                }
        }
        std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
        ASSERT_TRUE(tables) << objects;
        const sVector2 shift = vector(*tables, "COMMON", "offset_table");
        for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
            const sTableRecord& table = level.data.tables[t];
            const std::string size = "TABLE_" + std::to_string(table.seats);
            const sVector2 cell = cellCentreOf(table);
            const sLayoutBox thought = cloud.moved(cell + shift + vector(*tables, size.c_str(), "offset_cloud"));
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

// Every table of a level (the endless mode's waiting table too), with its seated customers, its
// thought cloud and its group's mood bar.
std::vector<sTableLayout> ContentTest::tableLayouts(const sShippedLevel& level) const {
    std::vector<sTableLayout> layouts;
    const std::string objects = objectFolderOf(level);
    std::unique_ptr<cIni> tables = loadIni(objects + "table.ini");
    std::unique_ptr<cIni> chairs = loadIni(objects + "chair.ini");
    std::unique_ptr<cIni> people = loadIni("config/game/people.ini");
    std::unique_ptr<cIni> look = loadIni("config/game/characters/girl_1.ini");
    EXPECT_TRUE(tables && chairs && people && look) << objects;
    if (!tables || !chairs || !people || !look) return layouts;
    const auto vector = [](const cIni& ini, const std::string& section, const std::string& key) {
        sVector2 value;
        EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section.c_str()), LMH::String(key.c_str())), value))
            << "[" << section << "] " << key;
        return value;
    };
    const auto sizeOf = [this](const std::string& name) { return pictureSize(name); };
    const sLayoutBox figure = customerFigure();
    const sVector2 onChair = vector(*look, "OFFSET", "offset_of_chair");
    const sVector2 shift = vector(*tables, "COMMON", "offset_table");
    const sLayoutBox cloud = cloudArea(true);
    for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
        const sTableRecord& table = level.data.tables[t];
        if (table.placement > 1) continue;
        const std::string size = "TABLE_" + std::to_string(table.seats);
        const sVector2 at = cellCentreOf(table) + shift;
        sLayoutBox box = tableWithChairsBox(*tables, *chairs, table.seats, sizeOf).moved(cellCentreOf(table));
        for (u32 n = 1; n <= table.seats / 2; ++n) {
            const sVector2 seat = vector(*tables, size, "offset_chair" + std::to_string(n)) + onChair;
            box = box.joined(figure.moved(at + seat)).joined(figure.moved(at + sVector2(-seat.x, seat.y)));
        }
        const sVector2 bar = vector(*people, "OFFSET", "offset_mood_of_table" + std::to_string(table.seats));
        layouts.push_back({"table " + std::to_string(t + 1) + " of " + std::to_string(table.seats), box,
                           cloud.moved(at + vector(*tables, size, "offset_cloud")), moodBarAround(at + bar)});
    }
    return layouts;
}

// The two boxes lie at most this far apart, in location units (12 pixels on the screen): a cloud or
// a bar so near its owner is read as its owner's.
const f32 kNearOwner = 24.0f;

bool nearBy(const sLayoutBox& box, const sLayoutBox& owner) {
    return box.overlaps({owner.left - kNearOwner, owner.top - kNearOwner, owner.right + kNearOwner,
                         owner.bottom + kNearOwner});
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
    const auto vector = [](const cIni& ini, const char* section, const char* key) {
        sVector2 value;
        EXPECT_TRUE(LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), value))
            << "[" << section << "] " << key;
        return value;
    };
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
            const sVector2 at = vector(*drive, "COMMON", "position");
            std::vector<sLayoutBox> owners;
            for (const auto& picture : stationPictures(*drive)) owners.push_back(picture.second);
            const std::string car = drive->getValue(LMH::String("CAR_HAPPY"), LMH::String("picture")).toUtf8();
            owners.push_back(boxAround(vector(*drive, "CAR_STAND", "position"), pictureSize(car)));
            const sVector2 frame = vector(*drive, "MOOD", "anim_frame_size");
            shown.push_back({"drive", "the drive-through's cloud", cloud.moved(at + vector(*drive, "CLOUD", "position")), owners});
            shown.push_back({"drive", "the drive-through's mood bar", boxAround(at + vector(*drive, "MOOD", "position"), frame),
                             owners});
        }
        if (level.data.hasPhone) {
            const sVector2 at = vector(*phone, "COMMON", "position");
            std::vector<sLayoutBox> owners;
            for (const auto& picture : stationPictures(*phone)) owners.push_back(picture.second);
            sVector2 bar;
            LMH::fromString(phone->getValue(LMH::String("COMMON"), LMH::String("offset")), bar);
            shown.push_back({"phone", "the phone's cloud", cloud.moved(at + vector(*phone, "CLOUD", "position")), owners});
            shown.push_back({"phone", "the phone's ring bar",
                             boxAround(at + bar, vector(*phone, "PROGRESS_BAR", "anim_frame_size")), owners});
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

// The waiting line's slots stand a customer's height apart: no group stands over the one behind
// it, no one of the line covers a group's mood bar, and every slot with its fullest group and its
// bar lies clear of every station and upgrade of every world (the podium with the singing waiter in
// front of it, the speakers included), so nobody waits on the stage.
TEST_F(ContentTest, TheWaitingLinesGroupsStandApartAndClearOfTheStations) {
    const std::vector<std::pair<std::string, sLayoutBox>> groups = lineGroups();
    const std::vector<std::pair<std::string, sLayoutBox>> bars = lineMoodBars();
    std::vector<std::pair<std::string, sLayoutBox>> slots = groups;
    slots.insert(slots.end(), bars.begin(), bars.end());
    ASSERT_GE(groups.size(), 2u);
    for (std::size_t a = 0; a < groups.size(); ++a) {
        for (std::size_t b = a + 1; b < groups.size(); ++b)
            EXPECT_FALSE(groups[a].second.overlapsInside(groups[b].second))
                << groups[a].first << " " << groups[a].second << " and " << groups[b].first << " " << groups[b].second;
        for (std::size_t b = 0; b < bars.size(); ++b)
            EXPECT_FALSE(groups[a].second.overlaps(bars[b].second))
                << groups[a].first << " " << groups[a].second << " covers " << bars[b].first << " " << bars[b].second;
    }

    const sLayoutBox figure = customerFigure();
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
            std::vector<LMH::String> sections;
            ini->getSectionNames(sections);
            for (const LMH::String& section : sections) {
                if (!startsWith(section.toUtf8(), "SPEAKER_")) continue;
                sVector2 offset;
                LMH::fromString(ini->getValue(section, LMH::String("position")), offset);
                const std::string picture = ini->getValue(section, LMH::String("picture")).toUtf8();
                placed.emplace_back(objects + station.file + " " + section.toUtf8(),
                                    boxAround(at + offset, pictureSize(picture)));
            }
        }
    }
    for (const auto& slot : slots)
        for (const auto& thing : placed)
            EXPECT_FALSE(slot.second.overlaps(thing.second))
                << slot.first << " " << slot.second << " and " << thing.first << " " << thing.second;
}

// Nothing a level places lies under a corner plate of the status panels: no tutorial arrow (its
// picture as it points, bobbing included), no speaker of any MOOD level, and the drive-through's
// cars stop only at their stand, which is clear of the plates, or wait off the screen.
TEST_F(ContentTest, NoArrowSpeakerOrWaitingCarLiesUnderAStatusPlate) {
    const std::vector<std::pair<std::string, sLayoutBox>> plates = statusPlatesInLocation();
    ASSERT_GE(plates.size(), 4u);
    std::unique_ptr<cIni> tutorial = loadIni("config/game/tutorial.ini");
    ASSERT_TRUE(tutorial);
    sVector2 scale(1.0f, 1.0f), offset;
    LMH::fromString(tutorial->getValue(LMH::String("COMMON"), LMH::String("scale")), scale);
    LMH::fromString(tutorial->getValue(LMH::String("PICTURE_ARROW"), LMH::String("position")), offset);
    const std::string arrowPicture = tutorial->getValue(LMH::String("PICTURE_ARROW"), LMH::String("picture")).toUtf8();
    // Pointing down, in the panel's own units; the bob lifts it along its length.
    const sLayoutBox down = boxAround(offset, pictureSize(arrowPicture));
    const f32 bob = 12.0f;
    const sLayoutBox body = down.joined(down.moved(sVector2(0.0f, -bob))).scaled(scale);
    const auto pointing = [&](const std::string& direction) {
        if (direction == "UP") return sLayoutBox{body.left, -body.bottom, body.right, -body.top};
        if (direction == "LEFT") return sLayoutBox{-body.bottom, body.left, -body.top, body.right};
        if (direction == "RIGHT") return sLayoutBox{body.top, body.left, body.bottom, body.right};
        return body;
    };
    std::vector<std::pair<std::string, sLayoutBox>> placed;
    std::vector<LMH::String> sections;
    tutorial->getSectionNames(sections);
    for (const LMH::String& section : sections)
        for (int n = 1; tutorial->hasKey(section, LMH::String(("arrow_" + std::to_string(n) + "_position").c_str())); ++n) {
            const std::string prefix = "arrow_" + std::to_string(n);
            sVector2 tip;
            LMH::fromString(tutorial->getValue(section, LMH::String((prefix + "_position").c_str())), tip);
            const std::string direction = tutorial->getValue(section, LMH::String((prefix + "_direction").c_str())).toUtf8();
            placed.emplace_back(section.toUtf8() + " " + prefix, pointing(direction).moved(tip));
        }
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
        sVector2 at;
        LMH::fromString(kitchen->getValue(LMH::String("COMMON"), LMH::String("position")), at);
        std::vector<LMH::String> kitchenSections;
        kitchen->getSectionNames(kitchenSections);
        u32 speakers = 0;
        for (const LMH::String& section : kitchenSections) {
            if (!startsWith(section.toUtf8(), "SPEAKER_")) continue;
            ++speakers;
            sVector2 speaker;
            LMH::fromString(kitchen->getValue(section, LMH::String("position")), speaker);
            const std::string picture = kitchen->getValue(section, LMH::String("picture")).toUtf8();
            placed.emplace_back(objects + "kitchen.ini " + section.toUtf8(), boxAround(at + speaker, pictureSize(picture)));
        }
        EXPECT_GT(speakers, 0u) << objects;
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

// The level select's three pages of twenty: each world's career pack holds twenty levels whose
// goals rise from one level to the next and lie below their expert goals; every table
// stands with its cell on the floor.
TEST_F(ContentTest, EachWorldHasTwentyCareerLevelsWithRisingGoals) {
    std::map<std::string, std::vector<const sShippedLevel*>> careers;
    const std::vector<sShippedLevel> levels = readLevels();
    for (const sShippedLevel& level : levels) {
        SCOPED_TRACE(describe(level));
        for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
            const sTableRecord& table = level.data.tables[t];
            ASSERT_TRUE(insideGrid(i32(table.controlX), i32(table.controlY))) << "table " << t + 1;
            EXPECT_NE(level.data.walkGrid[cellOf(i32(table.controlX), i32(table.controlY))], 0)
                << "the cell of table " << t + 1 << " is floor";
        }
        if (!isEndless(level)) careers[level.pack].push_back(&level);
    }
    for (const char* pack : {"packs/1/0.pvk", "packs/2/0.pvk", "packs/3/0.pvk"}) {
        SCOPED_TRACE(pack);
        const std::vector<const sShippedLevel*>& career = careers[pack];
        EXPECT_EQ(career.size(), std::size_t(cUserData::kLevelsPerRestaurant));
        u32 previous = 0;
        for (const sShippedLevel* level : career) {
            EXPECT_GT(level->data.goal, previous) << describe(*level);
            EXPECT_LT(level->data.goal, level->data.expertGoal) << describe(*level);
            previous = level->data.goal;
        }
    }
}

// The committed balance table (scripts/balance.sh) is of the shipped levels: their goals, at least
// twelve seeds, every level passed by the casual player in every seed with its goal at most 90 %
// of that player's lowest score, each expert goal reached by the expert in at least half of the
// seeds, and both goals rising through each world.
TEST_F(ContentTest, TheBalanceTableIsOfTheShippedLevelsAndShowsEachPassed) {
    std::map<std::string, const sShippedLevel*> byLevel;
    const std::vector<sShippedLevel> levels = readLevels();
    for (const sShippedLevel& level : levels)
        if (!isEndless(level)) byLevel[level.pack + "#" + std::to_string(level.index)] = &level;
    std::ifstream table(std::string(PV_SOURCE_DIR) + "/content/levels/balance.tsv");
    ASSERT_TRUE(table) << "no content/levels/balance.tsv";
    std::string line;
    std::getline(table, line);
    EXPECT_EQ(line, "world\tlevel\tgoal\texpert_goal\tseeds\tcasual_min\tcasual_max\tcasual_passed\t"
                    "expert_min\texpert_max\texpert_reached");
    u32 rows = 0, allSeeds = 0, lastWorld = 0, lastGoal = 0, lastExpertGoal = 0;
    while (std::getline(table, line)) {
        SCOPED_TRACE(line);
        std::istringstream fields(line);
        u32 world = 0, level = 0, goal = 0, expertGoal = 0, seeds = 0, casualLow = 0, casualHigh = 0, passed = 0,
            expertLow = 0, expertHigh = 0, reached = 0;
        ASSERT_TRUE(fields >> world >> level >> goal >> expertGoal >> seeds >> casualLow >> casualHigh >> passed >>
                    expertLow >> expertHigh >> reached);
        const auto shipped = byLevel.find("packs/" + std::to_string(world) + "/0.pvk#" + std::to_string(level - 1));
        ASSERT_NE(shipped, byLevel.end());
        EXPECT_EQ(goal, shipped->second->data.goal);
        EXPECT_EQ(expertGoal, shipped->second->data.expertGoal);
        if (!allSeeds) allSeeds = seeds;
        EXPECT_GE(seeds, 12u) << "seeds";
        EXPECT_EQ(seeds, allSeeds) << "the same seeds for every level";
        EXPECT_EQ(passed, seeds) << "passed by the casual player in every seed";
        EXPECT_LE(u64(goal) * 10, u64(casualLow) * 9) << "goal within 90 % of the casual lowest score";
        EXPECT_GE(u64(reached) * 2, u64(seeds)) << "expert goal reached by the expert in half of the seeds";
        EXPECT_LE(casualLow, casualHigh);
        EXPECT_LE(expertLow, expertHigh);
        if (world == lastWorld) {
            EXPECT_GT(goal, lastGoal) << "goals rise through a world";
            EXPECT_GT(expertGoal, lastExpertGoal) << "expert goals rise through a world";
        }
        lastWorld = world;
        lastGoal = goal;
        lastExpertGoal = expertGoal;
        ++rows;
    }
    EXPECT_EQ(rows, u32(cUserData::kLevels));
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

// The sections a rule names: "*" is every upgrade's, as the game spells them.
std::vector<LMH::String> ruleSections(const char* section) {
    std::vector<LMH::String> sections;
    if (std::string(section) != "*") {
        sections.push_back(LMH::String(section));
        return sections;
    }
    for (i32 upgrade = 0; upgrade < cUserData::kUpgrades; ++upgrade)
        sections.push_back(enumNames<eUpgrade>().getName(eUpgrade(upgrade)));
    return sections;
}

// The whole text as a number; false for an empty text or one with anything after the number.
bool parseNumber(const std::string& text, f64& number) {
    if (text.empty()) return false;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(number);
}

TEST_F(ContentTest, GameNumbersAreNumbersInTheirRanges) {
    for (const sNumberRule& rule : kNumberRules) {
        for (const std::string& document : ruleDocuments(rule.document)) {
            std::unique_ptr<cIni> ini = loadIni(document);
            ASSERT_TRUE(ini) << document;
            for (const LMH::String& section : ruleSections(rule.section)) {
                const std::string text = ini->getValue(section, LMH::String(rule.key)).toUtf8();
                SCOPED_TRACE(document + " [" + section.toUtf8() + "] " + rule.key + " = " + text);
                f64 number = 0.0;
                if (!parseNumber(text, number)) {
                    ADD_FAILURE() << "not a number";
                    continue;
                }
                if (rule.whole) {
                    EXPECT_EQ(number, std::floor(number)) << "a whole number";
                }
                EXPECT_GE(number, rule.low);
                EXPECT_LE(number, rule.high);
            }
        }
    }
}

// One section per upgrade and no other, and enough upgrades open from the start that the first
// offer fills its three buttons.
TEST_F(ContentTest, UpgradesHaveTheirSectionsAndTheFirstOfferIsFull) {
    std::unique_ptr<cIni> ini = loadIni(kUpgradesIni);
    ASSERT_TRUE(ini);
    std::vector<LMH::String> listed;
    ini->getSectionNames(listed);
    std::set<std::string> shipped;
    for (const LMH::String& section : listed) shipped.insert(section.toUtf8());
    std::set<std::string> expected;
    int openFromStart = 0;
    for (const LMH::String& section : ruleSections("*")) {
        expected.insert(section.toUtf8());
        if (ini->getValue(section, LMH::String("unlock_level")) == LMH::String("0")) ++openFromStart;
    }
    EXPECT_EQ(shipped, expected);
    EXPECT_GE(openFromStart, 3);
}

// The game loads the group "config" at start-up and reads these documents by name through the
// resource manager: they must be in that group, and the values the objects read come through it.
TEST_F(ContentTest, TheGameReadsItsConfigurationThroughTheConfigGroup) {
    cResourceManager manager{sResourceFactories()};
    std::vector<LMH::String> group;
    manager.getGroupFiles(LMH::String("config"), group);
    for (const char* name : {kUpgradesIni, "config/game/game_speed.ini", cHuman::kPeopleIni,
                             "config/game/characters/girl_1.ini", "config/game/characters/man_1.ini",
                             "config/game/characters/girl_2.ini", "config/game/characters/man_2.ini"}) {
        EXPECT_NE(std::find(group.begin(), group.end(), LMH::String(name)), group.end()) << name;
    }
    manager.load(LMH::String("config"));
    std::unique_ptr<cIni> shipped = loadIni(kUpgradesIni);
    ASSERT_TRUE(shipped);
    int read = 0;
    for (i32 upgrade = 0; upgrade < cUserData::kUpgrades; ++upgrade) {
        const LMH::String& section = enumNames<eUpgrade>().getName(eUpgrade(upgrade));
        const std::string text = shipped->getValue(section, LMH::String("upgrade_value")).toUtf8();
        SCOPED_TRACE(section.toUtf8() + " = " + text);
        f64 number = 0.0;
        if (!parseNumber(text, number)) number = 0.0;
        EXPECT_FLOAT_EQ(getUpgradeValue(eUpgrade(upgrade)), f32(number));
        if (number != 0.0) ++read;
    }
    EXPECT_EQ(read, 5) << "every upgrade but TABLE has a value";
    EXPECT_FALSE(manager.getIni(LMH::String("config/game/game_speed.ini"))
                     ->getValue(LMH::String("SPEED"), LMH::String("multiplier"))
                     .isEmpty());
    manager.unload(LMH::String("config"));
}

// ---- Customers ----

// The waiter's song and its raise of the line's mood stay within the song at every PODIUM level
// (the endless mode cuts a step off both per level past the first, up to level 3).
TEST_F(ContentTest, ThePodiumsRaiseComesWithinItsSongAtEveryLevel) {
    std::unique_ptr<cIni> upgrades = loadIni("config/game/upgrades.ini");
    ASSERT_TRUE(upgrades);
    f32 step = -1.0f;
    EXPECT_TRUE(LMH::fromString(upgrades->getValue(LMH::String("PODIUM"), LMH::String("upgrade_value")), step));
    for (const char* world : kObjectWorlds) {
        std::unique_ptr<cIni> podium = loadIni(std::string("config/game/objects/") + world + "/podium.ini");
        ASSERT_TRUE(podium) << world;
        f32 song = 0.0f;
        f32 raise = 0.0f;
        EXPECT_TRUE(LMH::fromString(podium->getValue(LMH::String("COMMON"), LMH::String("bear_song")), song));
        EXPECT_TRUE(LMH::fromString(podium->getValue(LMH::String("COMMON"), LMH::String("generic_time")), raise));
        for (int level = 1; level <= 3; ++level) {
            const f32 cut = f32(level - 1) * step;
            EXPECT_GT(raise - cut, 0.0f) << world << ": the raise at PODIUM level " << level;
            EXPECT_LT(raise - cut, song - cut) << world << ": the song at PODIUM level " << level;
        }
    }
}

// The kitchen cooks every order in a positive time at the highest GAS level; the cook's file
// gives his walking speed, his time at the board and the five work points; each animation loads
// (the runs in the five drawn directions), every strip lies in its sheet, and every shipped world
// has its pot (looped) and refrigerator door (played once).
TEST_F(ContentTest, TheKitchenAndTheCookHaveTheirTimesPointsAndPictures) {
    std::unique_ptr<cIni> upgrades = loadIni("config/game/upgrades.ini");
    ASSERT_TRUE(upgrades);
    f32 gas = -1.0f;
    EXPECT_TRUE(LMH::fromString(upgrades->getValue(LMH::String("GAS"), LMH::String("upgrade_value")), gas));
    for (const char* world : kObjectWorlds) {
        std::unique_ptr<cIni> kitchen = loadIni(std::string("config/game/objects/") + world + "/kitchen.ini");
        ASSERT_TRUE(kitchen) << world;
        f32 cooking = 0.0f;
        EXPECT_TRUE(LMH::fromString(kitchen->getValue(LMH::String("COMMON"), LMH::String("cooking_time")), cooking));
        EXPECT_GT(cooking - 3.0f * gas, 0.0f) << world << ": cooking_time at GAS level 3";
    }

    std::unique_ptr<cIni> cook = loadIni("config/game/characters/cook.ini");
    ASSERT_TRUE(cook);
    auto value = [&](const std::string& section, const char* key) {
        return cook->getValue(LMH::String(section.c_str()), LMH::String(key));
    };
    for (const char* key : {"speed", "time_cooking"}) {
        f32 number = 0.0f;
        EXPECT_TRUE(LMH::fromString(value("COMMON", key), number) && number > 0.0f) << key;
    }
    for (i32 point = 0; point <= i32(eCookAction::GAS); ++point) {
        const std::string section = "POINT_" + enumNames<eCookAction>().getName(eCookAction(point)).toUtf8();
        sVector2 position;
        EXPECT_TRUE(LMH::fromString(value(section, "position"), position)) << section;
    }
    EXPECT_TRUE(cook->hasSection(LMH::String("BODY_BASE")));
    std::vector<std::string> strips = {"PICTURE_FOOD"};
    for (i32 anim = 0; anim <= i32(eCookAnim::RUN_D); ++anim) {
        const std::string name = enumNames<eCookAnim>().getName(eCookAnim(anim)).toUtf8();
        cAnimationPack pack;
        EXPECT_TRUE(pack.loadFromSection(*cook, LMH::String(name.c_str()))) << name;
        const bool run = anim >= i32(eCookAnim::RUN_U);
        if (!run) strips.push_back(name);
        for (const char* direction : {"_U", "_UR", "_R", "_DR", "_D"})
            if (run) strips.push_back(name + direction);
    }
    for (const char* world : kObjectWorlds) {
        const std::string number = replaceAll(world, "world_", "");
        strips.push_back("PICTURE_POT_" + number);
        strips.push_back("PICTURE_REFRIGERATOR_" + number);
    }
    for (const std::string& section : strips) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(cook->hasSection(LMH::String(section.c_str())));
        UI::Animation strip;
        ASSERT_EQ(testsupport::messageOf([&] { strip.load(*cook, LMH::String(section.c_str())); }), "(nothing thrown)");
        expectFramesInSheet(strip);
        if (startsWith(section, "PICTURE_POT_")) {
            EXPECT_TRUE(strip.isLooped());
        }
        if (startsWith(section, "PICTURE_REFRIGERATOR_")) {
            EXPECT_FALSE(strip.isLooped()) << "the door plays once";
            EXPECT_GT(strip.getLength(), 0.0f);
        }
    }
}

// The waiter's file: every animation he plays loads (the runs in the five drawn directions and
// mirrored to eight), every strip lies in its sheet and loops, and the entries he carries in
// hold an item offset for each carried item.
TEST_F(ContentTest, TheWaiterHasEveryAnimationAndHoldsHisItems) {
    std::unique_ptr<cIni> waiter = loadIni("config/game/waiter.ini");
    ASSERT_TRUE(waiter);
    for (i32 anim = 0; anim <= i32(eWaiterAnim::RUN_2); ++anim) {
        const std::string name = enumNames<eWaiterAnim>().getName(eWaiterAnim(anim)).toUtf8();
        SCOPED_TRACE(name);
        const bool run = anim >= i32(eWaiterAnim::RUN);
        cAnimationPack pack;
        ASSERT_TRUE(run ? pack.loadEightDirections(*waiter, LMH::String(name.c_str()))
                        : pack.loadFromSection(*waiter, LMH::String(name.c_str())));
        std::vector<std::string> sections;
        if (run)
            for (const char* direction : {"_U", "_UR", "_R", "_DR", "_D"}) sections.push_back(name + direction);
        else
            sections.push_back(name);
        for (const std::string& section : sections) {
            UI::Animation strip;
            ASSERT_EQ(testsupport::messageOf([&] { strip.load(*waiter, LMH::String(section.c_str())); }),
                      "(nothing thrown)")
                << section;
            expectFramesInSheet(strip);
            EXPECT_TRUE(strip.isLooped()) << section;
        }
        // STAND_n and RUN_n carry n items.
        const size_t carried = anim == i32(eWaiterAnim::STAND_1) || anim == i32(eWaiterAnim::RUN_1)   ? 1
                               : anim == i32(eWaiterAnim::STAND_2) || anim == i32(eWaiterAnim::RUN_2) ? 2
                                                                                                      : 0;
        for (u32 entry = 0; entry < (run ? cAnimationPack::kEntryCount : 1u); ++entry)
            EXPECT_GE(pack.getEntry(entry).itemOffsets.size(), carried) << "entry " << entry;
    }
    EXPECT_TRUE(waiter->hasSection(LMH::String("PICTURE_BODY")));
    for (const char* key : {"effect_score_offset", "effect_combo_offset"}) {
        sVector2 offset;
        EXPECT_TRUE(LMH::fromString(waiter->getValue(LMH::String("COMMON"), LMH::String(key)), offset)) << key;
    }
}

// Every look's file: the figure's times; for each customer state its idle waits and, for the
// body and the colour mask, the five directions the pack needs (each may show the same strip,
// which faces right), each strip played once in 2 to 4 frames that lie in its sheet, the mask
// laid out like the body; the hello length; the three leg pictures with their offsets; where
// the figure sits on its chair and the rectangle it is hit in.
TEST_F(ContentTest, EveryLookHasItsStatesMasksAndPictures) {
    static const char* const kDirections[] = {"_U", "_UR", "_R", "_DR", "_D"};
    for (i32 look = 0; look <= i32(eHumanLook::MAN_2); ++look) {
        const std::string document =
            "config/game/characters/" + enumNames<eHumanLook>().getName(eHumanLook(look)).toLower().toUtf8() + ".ini";
        SCOPED_TRACE(document);
        std::unique_ptr<cIni> ini = loadIni(document);
        ASSERT_TRUE(ini) << "shipped";
        auto value = [&](const std::string& section, const char* key) {
            return ini->getValue(LMH::String(section.c_str()), LMH::String(key));
        };
        for (const char* key : {"height", "control_point", "waypoint_offset"})
            EXPECT_FALSE(value("COMMON", key).isEmpty()) << key;
        for (const char* key : {"time_appear", "time_disappear"}) {
            f32 seconds = 0.0f;
            EXPECT_TRUE(LMH::fromString(value("COMMON", key), seconds) && seconds > 0.0f) << key;
        }
        for (i32 s = 0; s < cHuman::kAnimatedStates; ++s) {
            const std::string state = enumNames<ePeopleState>().getName(ePeopleState(s)).toUtf8();
            SCOPED_TRACE(state);
            for (const std::string& pack : {state, state + "_MASK"}) {
                sVector2 delay(-1.0f, -1.0f);
                EXPECT_TRUE(LMH::fromString(value(pack, "anim_delay"), delay)) << pack << " anim_delay";
                EXPECT_GE(delay.x, 0.0f) << pack;
                EXPECT_LE(delay.x, delay.y) << pack;
                cAnimationPack loaded;
                EXPECT_TRUE(loaded.loadFromSection(*ini, LMH::String(pack.c_str()))) << pack;
                EXPECT_EQ(loaded.getDirectionMode(), cAnimationPack::DIRECTIONS_EIGHT) << pack;
            }
            for (const char* direction : kDirections) {
                SCOPED_TRACE(direction);
                UI::Animation strips[2];
                const std::string sections[2] = {state + direction, state + "_MASK" + direction};
                for (int k = 0; k < 2; ++k) {
                    ASSERT_TRUE(ini->hasSection(LMH::String(sections[k].c_str()))) << sections[k];
                    ASSERT_EQ(testsupport::messageOf([&] { strips[k].load(*ini, LMH::String(sections[k].c_str())); }),
                              "(nothing thrown)");
                    expectFramesInSheet(strips[k]);
                    EXPECT_FALSE(strips[k].isLooped()) << sections[k];
                    EXPECT_GE(strips[k].getSequence().size(), 2u) << sections[k];
                    EXPECT_LE(strips[k].getSequence().size(), 4u) << sections[k];
                    EXPECT_GT(strips[k].getLength(), 0.0f) << sections[k];
                }
                EXPECT_EQ(strips[1].getSequence(), strips[0].getSequence()) << "the mask follows the body";
                EXPECT_EQ(strips[1].getFrameSize(), strips[0].getFrameSize());
                EXPECT_EQ(strips[1].getLength(), strips[0].getLength());
            }
        }
        f32 hello = 0.0f;
        EXPECT_TRUE(LMH::fromString(value("STAND_HELLO", "anim_length"), hello) && hello > 0.0f) << "hello length";
        for (const char* section : {"BODY_BASE", "BODY_MASK_BASE"})
            EXPECT_TRUE(ini->hasSection(LMH::String(section))) << section;
        for (const char* section : {"LEGS", "LEGS_GLOW", "LEGS_MASK"}) {
            const std::string picture = value(section, "picture").toUtf8();
            EXPECT_TRUE(endsWith(picture, ".png") && exists(picture)) << section << " picture = " << picture;
            sVector2 offset;
            EXPECT_TRUE(LMH::fromString(value(section, "offset"), offset)) << section << " offset";
        }
        sVector2 chair;
        EXPECT_TRUE(LMH::fromString(value("OFFSET", "offset_of_chair"), chair));
        sRect rect;
        EXPECT_TRUE(LMH::fromString(value("OFFSET", "collision_rect"), rect));
        EXPECT_LT(rect.left, rect.right);
        EXPECT_LT(rect.top, rect.bottom);
    }
}

// The cat walks in along the floor (same height, from left to right) at a speed, turns its head
// and is clicked in a polygon. Its tail swings in a loop; sitting down and the click reaction play
// once, so their ends are seen; the head turns over the sitting frames in one second of
// animation time (0 looking down, 1 up). Every strip lies in its sheet, and "CAT" is a sound.
TEST_F(ContentTest, TheCatWalksSitsAndTurnsItsHead) {
    std::unique_ptr<cIni> cat = loadIni(cCat::kIni);
    ASSERT_TRUE(cat);
    auto value = [&](const char* section, const char* key) {
        return cat->getValue(LMH::String(section), LMH::String(key));
    };
    sVector2 start, end;
    ASSERT_TRUE(LMH::fromString(value("COMMON", "start_position"), start));
    ASSERT_TRUE(LMH::fromString(value("COMMON", "end_position"), end));
    EXPECT_LT(start.x, end.x);
    EXPECT_EQ(start.y, end.y);
    for (const char* key : {"speed", "speed_rotate"}) {
        f32 number = 0.0f;
        EXPECT_TRUE(LMH::fromString(value("COMMON", key), number) && number > 0.0f) << key;
    }
    cPolygon area;
    EXPECT_TRUE(LMH::fromString(value("COMMON", "click_area"), area));
    EXPECT_GE(area.getPointCount(), 3u);

    cAnimationPack move;
    EXPECT_TRUE(move.loadLeftRight(*cat, LMH::String("MOVE")));
    for (const char* pack : {"SIT_DOWN", "CLICKED", "SIT"}) {
        cAnimationPack loaded;
        EXPECT_TRUE(loaded.loadFromSection(*cat, LMH::String(pack))) << pack;
    }
    struct sStrip {
        const char* section;
        bool looped;
    };
    for (const sStrip& strip : {sStrip{"TAIL", true}, sStrip{"MOVE_R", true}, sStrip{"SIT_DOWN", false},
                                sStrip{"CLICKED", false}, sStrip{"SIT", false}}) {
        SCOPED_TRACE(strip.section);
        UI::Animation animation;
        ASSERT_EQ(testsupport::messageOf([&] { animation.load(*cat, LMH::String(strip.section)); }),
                  "(nothing thrown)");
        expectFramesInSheet(animation);
        EXPECT_EQ(animation.isLooped(), strip.looped);
        EXPECT_GT(animation.getLength(), 0.0f);
    }
    UI::Animation sit;
    sit.load(*cat, LMH::String("SIT"));
    EXPECT_EQ(sit.getLength(), 1.0f);
    EXPECT_GE(sit.getSequence().size(), 3u) << "frames from looking down to looking up";

    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    EXPECT_TRUE(sounds->hasSection(LMH::String("CAT")));
}

// Every customer colour tints the masks: a missing one would leave them white.
TEST_F(ContentTest, EveryCustomerColourHasItsTint) {
    std::unique_ptr<cIni> people = loadIni(cHuman::kPeopleIni);
    ASSERT_TRUE(people);
    for (i32 color = 0; color <= i32(eColor::VIP); ++color) {
        const LMH::String key = LMH::String("color_") + enumNames<eColor>().getName(eColor(color)).toLower();
        SCOPED_TRACE(key.toUtf8());
        sColor tint(-1.0f, -1.0f, -1.0f, -1.0f);
        EXPECT_TRUE(LMH::fromString(people->getValue(LMH::String("COLORS"), key), tint));
        for (f32 channel : {tint.r, tint.g, tint.b}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
        EXPECT_EQ(tint.a, 1.0f);
    }
}

// ---- Seating ----

// A number the seating reads: present, a number, and within its range.
f64 seatingNumber(const cIni& ini, const std::string& section, const std::string& key, f64 low, f64 high) {
    const std::string text = ini.getValue(LMH::String(section.c_str()), LMH::String(key.c_str())).toUtf8();
    SCOPED_TRACE("[" + section + "] " + key + " = " + text);
    f64 value = 0.0;
    EXPECT_TRUE(parseNumber(text, value)) << "a number";
    EXPECT_GE(value, low);
    EXPECT_LE(value, high);
    return value;
}

// The groups' timings by look (and VIP's), their file gives the group no picture of its own, the
// line has a place and a time factor per slot, and the endless table deals sizes 1..6 and
// positive intervals.
TEST_F(ContentTest, TheSeatingNumbersAreInTheirRanges) {
    std::unique_ptr<cIni> people = loadIni(cHuman::kPeopleIni);
    ASSERT_TRUE(people);
    for (i32 state = 0; state <= i32(eVisualState::ACTIVE); ++state)
        EXPECT_FALSE(people->hasSection(enumNames<eVisualState>().getName(eVisualState(state))));
    std::vector<std::string> timings;
    for (i32 look = 0; look <= i32(eHumanLook::MAN_2); ++look)
        timings.push_back(enumNames<eHumanLook>().getName(eHumanLook(look)).toUtf8());
    timings.push_back("VIP");
    for (const std::string& section : timings) {
        for (const char* key : {"dec_mood_stand", "dec_mood_sit", "order_food", "eat_food", "order_snack"})
            seatingNumber(*people, section, key, 0.5, 600.0);
        for (const char* key : {"inc_mood_order", "inc_mood_snack", "inc_mood_food", "inc_mood_pay"})
            seatingNumber(*people, section, key, 0.0, 60.0);
    }
    for (const char* key : {"order_snack_delay", "eat_snack_delay"}) {
        sVector2 range(-1.0f, -1.0f);
        EXPECT_TRUE(LMH::fromString(people->getValue(LMH::String("VIP"), LMH::String(key)), range)) << key;
        EXPECT_GE(range.x, 0.0f) << key;
        EXPECT_GE(range.y, range.x) << key;
    }

    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    ASSERT_TRUE(line);
    const int slots = int(seatingNumber(*line, "COMMON", "queue_max_size", 1.0, 8.0));
    for (int slot = 1; slot <= slots; ++slot) {
        const std::string section = "GROUP_" + std::to_string(slot);
        sVector2 position;
        EXPECT_TRUE(LMH::fromString(line->getValue(LMH::String(section.c_str()), LMH::String("position")), position))
            << section;
        seatingNumber(*line, section, "time_koef", 0.5, 3.0);
    }

    std::unique_ptr<cIni> endless = loadIni("config/game/endless_2.ini");
    ASSERT_TRUE(endless);
    for (int i = 0; i < 16; ++i) {
        const f64 size = seatingNumber(*endless, "PEOPLE_LINE", "n" + std::to_string(i), 1.0, 6.0);
        EXPECT_EQ(size, std::floor(size)) << "n" << i;
        EXPECT_GT(seatingNumber(*endless, "PEOPLE_LINE", "t" + std::to_string(i), 0.0, 120.0), 0.0) << "t" << i;
        // The gaps between two reservation calls.
        EXPECT_GT(seatingNumber(*endless, "PHONE", "t" + std::to_string(i), 0.0, 300.0), 0.0) << "PHONE t" << i;
        // Car times: a car at once would meet the level's opening.
        EXPECT_GT(seatingNumber(*endless, "DRIVE", "t" + std::to_string(i), 0.0, 300.0), 0.0) << "drive t" << i;
    }
}

// For every table size of every world: the waiter's stand (the table's place plus its waypoint
// offset) is in the record's cell, each chair has its keys and lies in the hover rectangle, so a
// group dragged over its chairs is over the table.
TEST_F(ContentTest, EveryTableSizeHasItsChairsAndTheWaiterStandsInItsCell) {
    for (const char* world : kObjectWorlds) {
        std::unique_ptr<cIni> ini = loadIni(std::string("config/game/objects/") + world + "/table.ini");
        ASSERT_TRUE(ini) << world;
        sVector2 offset;
        ASSERT_TRUE(LMH::fromString(ini->getValue(LMH::String("COMMON"), LMH::String("offset_table")), offset));
        for (i32 size = 0; size <= i32(eTableSize::TABLE_6); ++size) {
            const LMH::String section = enumNames<eTableSize>().getName(eTableSize(size));
            SCOPED_TRACE(std::string(world) + " " + section.toUtf8());
            sVector2 waypoint;
            ASSERT_TRUE(LMH::fromString(ini->getValue(section, LMH::String("waypoint_offset")), waypoint));
            // The place is the middle of the cell plus offset_table.
            const sVector2 stand = offset + waypoint;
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

// ---- Trophies ----

// Both trophy files hold a section for each trophy and no other, and the manager reads a need
// for every trophy from the shipped settings, one that progress can reach.
TEST_F(ContentTest, EveryTrophyHasItsSectionsAndAReachableNeed) {
    std::set<std::string> trophies;
    for (u32 trophy = 0; trophy < cTrophyManager::kTrophies; ++trophy)
        trophies.insert(enumNames<eTrophy>().getName(eTrophy(trophy)).toLower().toUtf8());
    for (const char* name : {"config/trophy/trophy_settings.ini", "config/trophy/trophy_visuals.ini"}) {
        std::unique_ptr<cIni> ini = loadIni(name);
        ASSERT_TRUE(ini) << name;
        std::vector<LMH::String> listed;
        ini->getSectionNames(listed);
        std::set<std::string> shipped;
        for (const LMH::String& section : listed) shipped.insert(section.toUtf8());
        shipped.erase("COMMON");  // the keys every trophy shares
        EXPECT_EQ(shipped, trophies) << name;
    }

    cResourceManager manager{sResourceFactories()};
    manager.load(LMH::String("config"));
    {
        const cTrophyManager trophyManager;
        // The most each count can reach: levels, expert medals and the trophies TRUE_RESTAURATEUR
        // counts; cash and customer counts have no bound.
        const u32 levels = u32(cUserData::kLevelsPerRestaurant), allLevels = u32(cUserData::kLevels);
        const std::map<eTrophy, u32> most = {
            {eTrophy::GREAT_OPENING, 1}, {eTrophy::FIRST_CUSTOMER, 1}, {eTrophy::SWEET_SUCCESS, 1},
            {eTrophy::FIRST_RESTAURANT, levels}, {eTrophy::SECOND_RESTAURANT, levels},
            {eTrophy::THIRD_RESTAURANT, levels}, {eTrophy::FIRST_RESTAURANT_EXPERT, levels},
            {eTrophy::SECOND_RESTAURANT_EXPERT, levels}, {eTrophy::THIRD_RESTAURANT_EXPERT, levels},
            {eTrophy::GAME_COMPLETE, allLevels}, {eTrophy::GAME_COMPLETE_EXPERT, allLevels},
            {eTrophy::TRUE_RESTAURATEUR, 14}};
        for (u32 trophy = 0; trophy < cTrophyManager::kTrophies; ++trophy) {
            const std::string name = enumNames<eTrophy>().getName(eTrophy(trophy)).toUtf8();
            const u32 need = trophyManager.entries[trophy].need;
            EXPECT_NE(need, cTrophyManager::kNoNeed) << name;
            EXPECT_GT(need, 0u) << name << ": a need of 0 earns at the first call";
            const auto bound = most.find(eTrophy(trophy));
            if (bound != most.end()) {
                EXPECT_LE(need, bound->second) << name;
            }
        }
    }
    manager.unload(LMH::String("config"));
}

// A trophy's need from the settings; 0 when it has none.
u32 trophyNeed(const cIni& settings, const char* trophy) {
    u32 need = 0;
    LMH::fromString(settings.getValue(LMH::String(trophy), LMH::String("actions_need")), need);
    return need;
}

// The customer counts stay within what one pass through the career brings (its groups, phone
// calls and cars), and the steps of one count rise.
TEST_F(ContentTest, TheTrophyStepsRiseAndTheCustomerNeedFitsTheCareer) {
    std::unique_ptr<cIni> settings = loadIni("config/trophy/trophy_settings.ini");
    ASSERT_NE(settings, nullptr);
    u32 customers = 0;
    for (const sShippedLevel& level : readLevels())
        if (endsWith(level.pack, "/0.pvk"))
            customers += u32(level.data.groups.size() + level.data.phoneCalls.size() + level.data.carTimes.size());
    for (const auto& steps : {std::vector<const char*>{"garcon", "waiter", "restaurateur"},
                              std::vector<const char*>{"endless_1", "endless_2", "endless_3"}})
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_LT(trophyNeed(*settings, steps[i - 1]), trophyNeed(*settings, steps[i])) << steps[i];
    EXPECT_LE(trophyNeed(*settings, "restaurateur"), customers);
}

// A locked trophy's text that names a count names its need.
TEST_F(ContentTest, EveryLockedTrophyTextNamesItsNeed) {
    std::unique_ptr<cIni> settings = loadIni("config/trophy/trophy_settings.ini");
    ASSERT_NE(settings, nullptr);
    const cStringManager::Table strings = loadStringTables();
    for (u32 i = 0; i < cTrophyManager::kTrophies; ++i) {
        const std::string trophy = enumNames<eTrophy>().getName(eTrophy(i)).toLower().toUtf8();
        const auto text = strings.find(settings->getValue(LMH::String(trophy.c_str()), LMH::String("text_locked")));
        ASSERT_NE(text, strings.end()) << trophy;
        // The first number outside the "%1%" placeholder.
        const std::string words = replaceAll(text->second.toUtf8(), "%1%", "");
        const std::size_t digit = words.find_first_of("0123456789");
        if (digit == std::string::npos) continue;
        EXPECT_EQ(std::stoul(words.substr(digit)), trophyNeed(*settings, trophy.c_str())) << trophy << ": " << words;
    }
}

// The committed career run (scripts/career.sh) passes every level, unlocks every world and earns
// every trophy.
TEST_F(ContentTest, TheCareerRunEarnsEveryTrophyPlayCanEarn) {
    std::ifstream log(std::string(PV_SOURCE_DIR) + "/content/levels/career.log");
    ASSERT_TRUE(log) << "no content/levels/career.log";
    std::set<std::string> passed;
    std::string line, notEarned, worlds;
    std::getline(log, line);
    while (std::getline(log, line)) {
        const std::string worldsKey = "# worlds unlocked: ", trophiesKey = "# trophies not earned: ";
        if (startsWith(line, worldsKey)) worlds = line.substr(worldsKey.size());
        if (startsWith(line, trophiesKey)) notEarned = line.substr(trophiesKey.size());
        std::istringstream fields(line);
        i32 world = 0, level = 0, goal = 0, expertGoal = 0, score = 0, won = 0;
        if (fields >> world >> level >> goal >> expertGoal >> score >> won && won)
            passed.insert(std::to_string(world) + "/" + std::to_string(level));
    }
    EXPECT_EQ(passed.size(), u32(cUserData::kLevels));
    EXPECT_EQ(worlds, "3 of 3");
    EXPECT_EQ(notEarned, "none");
}

// ---- Level packs ----

// Looks a group of a pack may have, and colours: a VIP group sits only at a table a phone call
// reserved for it, so the groups of a pack are never VIP.
const u32 kLooks = u32(eHumanLook::MAN_2) + 1;
const u32 kGroupColors = u32(eColor::VIP);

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

bool fitsEveryTable(const sGroupRecord& group, const sLevelData& level) {
    return std::all_of(level.tables.begin(), level.tables.end(),
                       [&](const sTableRecord& table) { return group.memberCount <= table.seats; });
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

// The endless goal moves on by "GOAL_DELTA" goal_0, goal_1, ... (read until one is missing):
// there is at least one, and each is a whole number above 0, or a goal would be reached every
// frame.
TEST_F(ContentTest, TheEndlessGoalMovesOnByPositiveSteps) {
    std::unique_ptr<cIni> ini = loadIni("config/game/endless_2.ini");
    ASSERT_TRUE(ini);
    const LMH::String section("GOAL_DELTA");
    EXPECT_TRUE(ini->hasKey(section, LMH::String("goal_0")));
    for (int i = 0; ini->hasKey(section, LMH::String(("goal_" + std::to_string(i)).c_str())); ++i) {
        const std::string text = ini->getValue(section, LMH::String(("goal_" + std::to_string(i)).c_str())).toUtf8();
        f64 delta = 0.0;
        EXPECT_TRUE(parseNumber(text, delta) && delta == std::floor(delta) && delta > 0.0)
            << "goal_" << i << " = " << text;
    }
}

// ---- Tutorial ----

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

// How many lines the text takes at that width in the font, wrapped at spaces as the text control
// does (kerning left out). The font's advances are fractions of its texture's width.
u32 wrappedLines(const std::string& text, cFontMetrics& font, f32 textureWidth, f32 width) {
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

// Every step of every script a shipped level plays has its section in the tutorial file, with a
// text of the string tables that fits the note in three lines; a step that waits for its hint to
// go has a close button or a delay; the arrows are numbered from 1 without a gap (the game stops
// at the first missing one), each tip two numbers inside the location's area and each direction
// one the game knows. The hint's and the arrow's pictures lie in the level's interface group.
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
            for (int n = 1; n <= arrows + 3; ++n) {
                const std::string prefix = "arrow_" + std::to_string(n);
                if (n > arrows) {
                    EXPECT_TRUE(value(prefix + "_position").empty() && value(prefix + "_direction").empty())
                        << prefix << " comes after a missing arrow and is never shown";
                    continue;
                }
                sVector2 tip(-1.0f, -1.0f);
                EXPECT_TRUE(LMH::fromString(LMH::String(value(prefix + "_position").c_str()), tip) &&
                            std::isfinite(tip.x) && std::isfinite(tip.y) && tip.x >= 0.0f && tip.x <= area.x &&
                            tip.y >= 0.0f && tip.y <= area.y)
                    << prefix << "_position = " << value(prefix + "_position") << " (the location is " << area.x
                    << " x " << area.y << ")";
                const std::string direction = value(prefix + "_direction");
                EXPECT_TRUE(direction.empty() || direction == "UP" || direction == "LEFT" || direction == "RIGHT" ||
                            direction == "DOWN")
                    << prefix << "_direction = " << direction;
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

// ---- Formats ----

TEST_F(ContentTest, PicturesAreRgbaNonInterlacedOfTheirSize) {
    const std::vector<std::string> pictures = withExtension(".png");
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        const sPngHeader header = readPngHeader(readFile(name));
        ASSERT_TRUE(header.valid);
        EXPECT_EQ(header.depth, 8);
        EXPECT_EQ(header.colour, 6) << "8-bit RGBA only: grey and palette pictures are not converted";
        EXPECT_EQ(header.interlace, 0);
        EXPECT_LE(header.width, kMaxTextureSide);
        EXPECT_LE(header.height, kMaxTextureSide);
        for (const sPictureSize& size : kPictureSizes) {
            const bool folder = endsWith(size.prefix, "/");
            if (folder ? startsWith(name, size.prefix) : name == size.prefix) {
                EXPECT_EQ(header.width, size.width);
                EXPECT_EQ(header.height, size.height);
            }
        }
    }
    for (const sPictureSize& size : kPictureSizes) {
        const bool folder = endsWith(size.prefix, "/");
        const bool any = std::any_of(pictures.begin(), pictures.end(), [&](const std::string& name) {
            return folder ? startsWith(name, size.prefix) : name == size.prefix;
        });
        EXPECT_TRUE(any) << size.prefix;
    }
}

TEST_F(ContentTest, SoundsAreAtMostStereoAt44100) {
    std::vector<std::string> sounds = withExtension(".ogg");
    const std::vector<std::string> waves = withExtension(".wav");
    sounds.insert(sounds.end(), waves.begin(), waves.end());
    std::set<std::string> mono;
    if (std::unique_ptr<cIni> ini = loadIni("config/audio/sounds.ini")) {
        std::vector<LMH::String> sections;
        ini->getSectionNames(sections);
        for (const LMH::String& section : sections) {
            const std::string id = section.toUtf8();
            const bool positional =
                ini->hasKey(section, LMH::String("position")) ||
                std::any_of(std::begin(kPositionalSoundIds), std::end(kPositionalSoundIds),
                            [&](const char* positionalId) { return id == positionalId; });
            if (!positional) continue;
            for (int number = 1;; ++number) {
                const LMH::String key(("path" + std::to_string(number)).c_str());
                if (!ini->hasKey(section, key)) break;
                mono.insert(ini->getValue(section, key).toUtf8());
            }
        }
    }
    for (const std::string& name : sounds) {
        SCOPED_TRACE(name);
        std::unique_ptr<iSoundDecoder> decoder = openSound(name);
        ASSERT_TRUE(decoder);
        const sSoundFormat format = decoder->open();
        EXPECT_GE(format.channels, 1u);
        EXPECT_LE(format.channels, 2u);
        EXPECT_GT(format.sampleRate, 0u);
        EXPECT_LE(format.sampleRate, 44100u);
        EXPECT_GT(format.length, 0.0f);
        if (mono.count(name)) {
            EXPECT_EQ(format.channels, 1u) << "played at a position";
        }
    }
}

TEST_F(ContentTest, TheTextFontCoversEveryStringTableText) {
    std::unique_ptr<cIni> fonts = loadIni("config/fonts.ini");
    ASSERT_TRUE(fonts);
    std::vector<LMH::String> fontNames;
    fonts->getSectionNames(fontNames);
    // The fonts come with their own step; until then config/fonts.ini names none.
    if (fontNames.empty()) GTEST_SKIP() << "config/fonts.ini names no font yet";
    const LMH::String section(kTextFont);
    ASSERT_TRUE(fonts->hasSection(section)) << "config/fonts.ini has no font \"" << kTextFont << "\"";
    std::vector<std::unique_ptr<cFontMetrics>> styles;
    for (const char* key : {"font_regular", "font_bold"}) {
        const LMH::String file = fonts->getValue(section, LMH::String(key));
        ASSERT_TRUE(exists(file.toUtf8())) << key;
        styles.push_back(std::make_unique<cFontMetrics>(file));
    }
    const cStringManager::Table table = loadStringTables();
    ASSERT_FALSE(table.empty());
    for (const auto& entry : table) {
        const std::string text = entry.second.toUtf8();
        for (u32 code : codePoints(text)) {
            if (code < 0x20) continue;  // line breaks
            for (std::size_t style = 0; style < styles.size(); ++style) {
                EXPECT_TRUE(code <= 0xFFFF && styles[style]->hasSymbol(i32(code)))
                    << "U+" << std::hex << std::uppercase << code << " of \"" << entry.first.toUtf8() << "\" in "
                    << styles[style]->getName().toUtf8();
            }
        }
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

// The level panels and the upgrade panel: each layout ships with the sections the code looks up,
// and every picture, font, string key and sound a section of them names exists.
struct sPanelLayout {
    const char* document;
    std::vector<const char*> sections;
};
const sPanelLayout kLevelPanelLayouts[] = {
    {"config/game/interface/panel_start.ini", {"COMMON", "BUTTON", "TEXT_GOAL", "TEXT_EXPERT", "PANEL_HINT"}},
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

}  // namespace
