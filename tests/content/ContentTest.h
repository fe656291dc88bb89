// What the content tests share: the tables of rules, the readers of the shipped files, the boxes
// things take in the room, and the fixture over the repository's asset folders.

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

namespace fs = std::filesystem;

// The asset folders of the game on this platform, in search order.
const char* const kAssetFolders[] = {"assets", "assets-pc"};

inline std::string sourcePath(const std::string& relative) { return std::string(PV_SOURCE_DIR) + "/" + relative; }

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
inline bool standsInCell(const sVector2& point, const sPoint& cell) {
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
                                        "game_confirm_restart_endless", "game_confirm_menu_endless",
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

inline bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

inline bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// A shipped sound's decoder, reading the whole file from memory; null for a format the engine lacks.
inline std::unique_ptr<iSoundDecoder> openSound(const std::string& name) {
    return std::unique_ptr<iSoundDecoder>(createSoundDecoder(
        LMH::String(name.c_str()), new sDataReader(new DataSourceMemory(LMH::String(name.c_str())), true)));
}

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

template <class E>
inline void appendEnumNames(i32 count, const std::string& suffix, std::vector<LMH::String>& names) {
    for (i32 value = 0; value < count; ++value)
        names.push_back(enumNames<E>().getName(E(value)) + LMH::String(suffix.c_str()));
}

// The sections a name rule names in a document (see sNameRule).
inline std::vector<LMH::String> nameRuleSections(const cIni& ini, const std::string& section) {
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

// One level of a shipped pack.
struct sShippedLevel {
    std::string pack;
    u32 index;
    sLevelData data;
};

inline std::string describe(const sShippedLevel& level) { return level.pack + " level " + std::to_string(level.index); }

inline bool isEndless(const sShippedLevel& level) { return endsWith(level.pack, "/endless.pvk"); }

// Whether the level has the station at some time of its play.
inline bool builds(const sShippedLevel& level, const sStation& station) {
    return station.always || (station.flag && level.data.*station.flag != 0) || (isEndless(level) && station.byUpgrade);
}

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

// The world ini and section the location reads for a level: "packs/<N>/0.pvk" index i is
// "Level_<i + 1>" of world_<N>.ini, "packs/<N>/endless.pvk" is its "ENDLESS".
inline std::pair<std::string, std::string> worldSectionOf(const sShippedLevel& level) {
    char section[16];
    std::snprintf(section, sizeof section, "Level_%02u", unsigned(level.index + 1));
    return {"config/game/locations/" + worldOf(level) + ".ini", isEndless(level) ? "ENDLESS" : section};
}

inline bool standsFromStart(const sTableRecord& table) { return table.placement == 1; }

inline u32 cellOf(i32 x, i32 y) { return u32(y) * LevelPackLayout::kGridWidth + u32(x); }

inline bool insideGrid(i32 x, i32 y) {
    return x >= 0 && y >= 0 && u32(x) < LevelPackLayout::kGridWidth && u32(y) < LevelPackLayout::kGridHeight;
}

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

// What a table of a level shows, in location units: its picture with its chairs and the customers
// seated on them, its group's thought cloud (on either side) and its group's mood bar.
// One place a tutorial step's arrow may stand: its tip in location units and where it points.
struct sArrowPlace {
    std::string name;
    sVector2 tip;
    std::string direction;
    // What it follows; empty for a fixed arrow.
    std::string follows;
};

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
    std::vector<sArrowPlace> tutorialArrowPlaces(const cIni& tutorial, const LMH::String& section) const;
    bool tutorialTablePlace(const LMH::String& section, u32 number, sVector2& place) const;
    sLayoutBox tutorialArrowBody(const cIni& tutorial, const std::string& direction) const;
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

// The first and the last frame of a decoded track, per channel.
struct sTrackEnds {
    std::vector<i16> first, last;
};
inline sTrackEnds trackEnds(const std::string& name) {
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

// Where table <number> of the step's level stands: its cell's middle plus "offset_table", as the
// game places it; false when the level has no such table.
inline bool ContentTest::tutorialTablePlace(const LMH::String& section, u32 number, sVector2& place) const {
    i32 levelIndex = -1;
    for (const sTutorialScript& script : kTutorialScripts)
        for (i32 step = i32(script.first); step <= i32(script.last); ++step)
            if (enumNames<eTutorialStep>().getName(eTutorialStep(step)) == section) levelIndex = script.levelIndex;
    if (levelIndex < 0) return false;
    for (const sShippedLevel& level : readLevels()) {
        if (level.pack != "packs/1/0.pvk" || i32(level.index) != levelIndex) continue;
        std::unique_ptr<cIni> tables = loadIni(objectFolderOf(level) + "table.ini");
        if (!tables || number < 1 || number > level.data.tables.size()) return false;
        place = cellCentreOf(level.data.tables[number - 1]) + iniVector(*tables, "COMMON", "offset_table");
        return true;
    }
    return false;
}

// The places of a step's arrows, numbered from 1 up to the first missing one: a fixed arrow's own;
// for one that follows the phoned-in group, its tip from the group's point at every slot of the
// waiting line; for one that follows a free table, its tip from that table of the step's level.
inline std::vector<sArrowPlace> ContentTest::tutorialArrowPlaces(const cIni& tutorial, const LMH::String& section) const {
    std::vector<sArrowPlace> places;
    std::unique_ptr<cIni> line = loadIni("config/game/objects/people_list.ini");
    EXPECT_TRUE(line);
    u32 slots = 0;
    if (line) LMH::fromString(line->getValue(LMH::String("COMMON"), LMH::String("queue_max_size")), slots);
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
            places.push_back({name, tip, direction, ""});
            continue;
        }
        const std::string target = follows.toUtf8();
        const std::string tablePrefix = kTutorialFreeTableTarget;
        if (startsWith(target, tablePrefix)) {
            u32 number = 0;
            sVector2 table;
            EXPECT_TRUE(LMH::fromString(LMH::String(target.substr(tablePrefix.size()).c_str()), number) &&
                        tutorialTablePlace(section, number, table))
                << name << " follows " << target << ", a table of its level";
            places.push_back({name, table + tip, direction, target});
            continue;
        }
        EXPECT_EQ(target, kTutorialVipGroupTarget) << name << " follows what the game knows";
        for (u32 slot = 1; slot <= slots; ++slot) {
            const std::string group = "GROUP_" + std::to_string(slot);
            places.push_back(
                {name + " on the pair in " + group, iniVector(*line, group, "position") + tip, direction, target});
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

// A table of a level stands over its cell: its picture centred on the cell's middle plus
// "offset_table", each chair's picture on its seat ("offset_chair<N>", mirrored for the right
// half) lifted by the chair's own offset. The box holds them all, in location units.
inline sLayoutBox tableWithChairsBox(const cIni& tables, const cIni& chairs, u32 seats,
                              const std::function<sVector2(const std::string&)>& sizeOf) {
    const std::string section = "TABLE_" + std::to_string(seats);
    const sVector2 centre = iniVector(tables, "COMMON", "offset_table");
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
    const sVector2 shift = iniVector(*tables, "COMMON", "offset_table");
    const sLayoutBox cloud = cloudArea(true);
    for (std::size_t t = 0; t < level.data.tables.size(); ++t) {
        const sTableRecord& table = level.data.tables[t];
        if (table.placement > 1) continue;
        const std::string size = "TABLE_" + std::to_string(table.seats);
        const sVector2 at = cellCentreOf(table) + shift;
        sLayoutBox box = tableWithChairsBox(*tables, *chairs, table.seats, sizeOf).moved(cellCentreOf(table));
        for (u32 n = 1; n <= table.seats / 2; ++n) {
            const sVector2 seat = iniVector(*tables, size, "offset_chair" + std::to_string(n)) + onChair;
            box = box.joined(figure.moved(at + seat)).joined(figure.moved(at + sVector2(-seat.x, seat.y)));
        }
        const sVector2 bar = iniVector(*people, "OFFSET", "offset_mood_of_table" + std::to_string(table.seats));
        layouts.push_back({"table " + std::to_string(t + 1) + " of " + std::to_string(table.seats), box,
                           cloud.moved(at + iniVector(*tables, size, "offset_cloud")), moodBarAround(at + bar)});
    }
    return layouts;
}

// The two boxes lie at most this far apart, in location units (12 pixels on the screen): a cloud or
// a bar so near its owner is read as its owner's.
const f32 kNearOwner = 24.0f;

inline bool nearBy(const sLayoutBox& box, const sLayoutBox& owner) {
    return box.overlaps({owner.left - kNearOwner, owner.top - kNearOwner, owner.right + kNearOwner,
                         owner.bottom + kNearOwner});
}

// The sections a rule names: "*" is every upgrade's, as the game spells them.
inline std::vector<LMH::String> ruleSections(const char* section) {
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
inline bool parseNumber(const std::string& text, f64& number) {
    if (text.empty()) return false;
    char* end = nullptr;
    number = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(number);
}

// A number the seating reads: present, a number, and within its range.
inline f64 seatingNumber(const cIni& ini, const std::string& section, const std::string& key, f64 low, f64 high) {
    const std::string text = ini.getValue(LMH::String(section.c_str()), LMH::String(key.c_str())).toUtf8();
    SCOPED_TRACE("[" + section + "] " + key + " = " + text);
    f64 value = 0.0;
    EXPECT_TRUE(parseNumber(text, value)) << "a number";
    EXPECT_GE(value, low);
    EXPECT_LE(value, high);
    return value;
}

// A trophy's need from the settings; 0 when it has none.
inline u32 trophyNeed(const cIni& settings, const char* trophy) {
    u32 need = 0;
    LMH::fromString(settings.getValue(LMH::String(trophy), LMH::String("actions_need")), need);
    return need;
}

// Looks a group of a pack may have, and colours: a VIP group sits only at a table a phone call
// reserved for it, so the groups of a pack are never VIP.
const u32 kLooks = u32(eHumanLook::MAN_2) + 1;
const u32 kGroupColors = u32(eColor::VIP);

inline bool fitsEveryTable(const sGroupRecord& group, const sLevelData& level) {
    return std::all_of(level.tables.begin(), level.tables.end(),
                       [&](const sTableRecord& table) { return group.memberCount <= table.seats; });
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

}  // namespace contenttest
