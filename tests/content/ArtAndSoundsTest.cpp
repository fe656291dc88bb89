// The shipped files themselves: names and folders, documents that load, the names they give, the
// pictures, curves, fonts, looks and sounds.

#include "content/ContentTest.h"

namespace contenttest {

namespace fs = std::filesystem;

// What a value names.
enum eNameKind {
    // Checked for a ".png", ".jpg" or ".jpeg" ending and for existence. The ".png" files are also
    // opened by PicturesAreRgbaNonInterlacedOfTheirSize, which checks their header, colour type
    // and size, so a picture named here must pass both tests.
    kTexture,   // a picture file
    // Only existence is checked: no ending, format or content test. A hardware cursor image or a
    // font's metrics file may therefore be of any type, as long as the named path is shipped.
    kFile,      // any file (a hardware cursor image, a font's metrics)
    // Passes if config/fonts.ini has the value as a section, either lower-cased or as written, so
    // "Main" is accepted when a section "main" exists. While that document has no sections at all,
    // font names go unchecked.
    kFont,      // a section of config/fonts.ini
    // The named set file is asserted to exist, so one missing set ends the whole test and leaves
    // later rules unchecked. The set is then loaded and must hold the curve named by the rule's
    // curve field, such as "appear.alpha".
    kCurveSet,  // a curve set holding the curve given by the rule
    // Only existence is checked here. The decoder-based checks of channel count, sample rate and
    // length are made by SoundsAreAtMostStereoAt44100, which covers every ".ogg" and ".wav" file.
    kSound,     // a sound file the engine decodes
    // The value must be a section name of config/audio/sounds.ini. That document's own "path#"
    // keys are kSound rules, so both the id and the files behind it get checked.
    kSoundId,   // a section of config/audio/sounds.ini
    // The merged string tables must hold the key exactly once (a count of 1), so a key missing
    // from every table fails.
    kStringKey, // a key of the string tables
    // Takes two reads of one section. The rule's key gives the set file, and the key named by the
    // rule's curve field gives the folder. For ("curve", "appear_folder"), the set named by
    // "curve" must have a channel under the folder that "appear_folder" names, as folderHasChannel
    // decides.
    kCurveFolder,     // a curve set; the rule's curve is the key naming the folder, which holds curves
    // The value must contain the mark. With mostTableNumbers() at 3 and a value "t_#N#.png", the
    // files t_1.png, t_2.png and t_3.png must each exist, and one missing number fails with its
    // table number in the message.
    kTextureTemplate, // a picture for every table number put in for "#N#" (or the rule's curve field)
    // Only the non-empty check made for every kind applies, so a key of this kind must be present
    // with some text.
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
    // May contain "<world>" or be "<stage>". ruleDocuments turns it into real paths, and a path
    // that does not load is skipped without a failure.
    const char* document;
    // Turned into section names by nameRuleSections. Each name must then be a section of the
    // document, even when the rule's key is optional.
    const char* section;
    // A trailing '?' is cut off before a trailing '#' is looked for. "path#" checks path1, path2
    // and so on up to the first missing number. A key with neither mark is read once.
    const char* key;
    // Selects the branch of the check in EveryNameADocumentGivesExists. kValue gets no check
    // beyond the shared non-empty one.
    eNameKind kind;
    // Also read for kCurveFolder, as the name of the key that holds the folder, and for
    // kTextureTemplate, as the mark to replace (null there means "#N#").
    const char* curve;  // kCurveSet: the curve the set must hold
};

// Read in full by EveryNameADocumentGivesExists. One document, section and key may appear in
// several rules with different curve fields, and then the single value is checked against each.
// panel_confirm.ini's COMMON "curve" must therefore hold both appear.alpha and disappear.alpha.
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

// The base's keys of "COMMON" every gameplay object with visual states holds (see kObjectFiles).
const char* const kObjectKeys[] = {"position", "height", "control_point", "waypoint_offset", "click_area",
                                   "click_area_offset"};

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
// BothMusicSetsHaveTracksThatLoopWithoutAClick counts track_1, track_2 and so on up to the first
// gap. A set with track_1 and track_3 but no track_2 counts one track and fails this bound.
const int kLeastTracksPerSet = 2;
// Largest jump (of full scale) allowed where a track's end joins its start.
const f32 kLoopJoinJump = 0.03f;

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
    // Loaded afresh for each rule. A document that does not load is an asserted failure, which
    // ends RequiredValuesAreSet at that rule, so later rules go unchecked.
    const char* document;
    const char* section;
    const char* key;
    // Compared exactly with the UTF-8 text that getValue returns. A rule of "1024" does not accept
    // "1024.0", and "0" does not accept "00".
    const char* value;  // null: any value that is not empty
};

// Each rule runs under a trace naming its document, section and key, so a failure points at its
// rule. The entries are independent of one another; their order only decides which asserted
// failure comes first.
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
    // A prefix ending in '/' covers every .png whose path starts with it, so "cursor/" fixes the
    // size of every picture under cursor/. Any other prefix must equal the whole path.
    const char* prefix;  // a file name or a folder ending in '/'
    // Both width and height are compared exactly with the values in the PNG header.
    u32 width;
    u32 height;
};

// Every rule that matches a picture is checked, because the loop does not stop at its first match,
// so two overlapping rules must agree. Each prefix must also match at least one shipped .png, so a
// rule left for a removed picture fails.
const sPictureSize kPictureSizes[] = {
    {"cursor/", 32, 32},
    {"common/debug_back.png", 8, 8},
    // Scaled to the screen by a fixed factor.
    {"common/fade.png", 8, 8},
    // The dialogs' "bounds", the bar's "rect" and the cloud's "rect_center" are in these pixels.
    {"common/dialog_back.png", 480, 300},
    {"common/dialog_back_short.png", 480, 180},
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
// Width and height are bounded separately, for every .png including the sized ones. A picture of
// 2048 by 16 passes; one of 2049 by 1 fails.
const u32 kMaxTextureSide = 2048;

// Sound ids that code plays at a position: they must be mono (only mono is spatialised).
const char* const kPositionalSoundIds[] = {"CAT"};

// The font that draws the string tables' texts.
const char* const kTextFont = "main";

// A shipped sound's decoder, reading the whole file from memory; null for a format the engine lacks.
inline std::unique_ptr<iSoundDecoder> openSound(const std::string& name) {
    // The name serves both as the decoder's name and as the memory source's file name. Callers
    // test the result: trackEnds then returns empty ends, and SoundsAreAtMostStereoAt44100 asserts
    // that it is not null.
    return std::unique_ptr<iSoundDecoder>(createSoundDecoder(
        LMH::String(name.c_str()), new sDataReader(new DataSourceMemory(LMH::String(name.c_str())), true)));
}

// Each value from 0 to count - 1 is cast to E and named, so the enum's names must cover that whole
// range. With a count of 3 and the suffix "_HOVER", the first three names come back, each followed
// by "_HOVER".
template <class E>
inline void appendEnumNames(i32 count, const std::string& suffix, std::vector<LMH::String>& names) {
    for (i32 value = 0; value < count; ++value)
        names.push_back(enumNames<E>().getName(E(value)) + LMH::String(suffix.c_str()));
}

// The sections a name rule names in a document (see sNameRule).
inline std::vector<LMH::String> nameRuleSections(const cIni& ini, const std::string& section) {
    // Starts empty, so the chair branch can prefix every entry in it and reach only the names it
    // has just appended.
    std::vector<LMH::String> sections;
    // Only "*" is matched as a whole string. The placeholders below are tested as prefixes, and
    // whatever follows a placeholder becomes the suffix of every name.
    if (section == "*") {
        // The document's own section names, so a "*" rule can't name a section the document lacks,
        // and the hasSection check passes for each of them.
        ini.getSectionNames(sections);
    } else if (startsWith(section, "<item>")) {
        // "<item>" is six characters, so substr(6) is the suffix: "<item>_HOVER" yields each item
        // name followed by "_HOVER". Items run through eItemType::ORDER, which is why the count is
        // that value plus one.
        appendEnumNames<eItemType>(i32(eItemType::ORDER) + 1, section.substr(6), sections);
    } else if (startsWith(section, "<thought>")) {
        // "<thought>" is nine characters. The thought names run through eThought::THINK_PHONE.
        appendEnumNames<eThought>(i32(eThought::THINK_PHONE) + 1, section.substr(9), sections);
    } else if (startsWith(section, "CHAIR_<color>")) {
        // "CHAIR_<color>" is thirteen characters, so the suffix is whatever follows it (nothing
        // for the rule shown). The colours run through eColor::VIP.
        appendEnumNames<eColor>(i32(eColor::VIP) + 1, section.substr(13), sections);
        // The prefix goes on after the names are built, giving "CHAIR_" followed by a colour name
        // and then the suffix.
        for (LMH::String& name : sections) name = LMH::String("CHAIR_") + name;
    } else if (startsWith(section, "<combo>")) {
        // "<combo>" is seven characters. The combo names run through eCombo::COMBO_4.
        appendEnumNames<eCombo>(i32(eCombo::COMBO_4) + 1, section.substr(7), sections);
    } else if (startsWith(section, "<table>")) {
        // "<table>" is seven characters. The table sizes run through eTableSize::TABLE_6.
        appendEnumNames<eTableSize>(i32(eTableSize::TABLE_6) + 1, section.substr(7), sections);
    } else if (startsWith(section, "<trophy>")) {
        // Unlike the other placeholders, trophy names are lower-cased, matching the lower-case
        // sections the trophy icons read. "<trophy>" is eight characters, and the count is
        // cTrophyManager::kTrophies.
        for (u32 trophy = 0; trophy < cTrophyManager::kTrophies; ++trophy)
            sections.push_back(enumNames<eTrophy>().getName(eTrophy(trophy)).toLower() +
                               LMH::String(section.substr(8).c_str()));
    } else {
        // Any other text is one literal section, such as "COMMON". A placeholder that is not at
        // the start of the text is not expanded, apart from the whole "CHAIR_<color>" prefix.
        sections.push_back(LMH::String(section.c_str()));
    }
    return sections;
}

// The first and the last frame of a decoded track, per channel.
struct sTrackEnds {
    // Each holds one sample per channel. Both stay empty when the track can't be decoded or its
    // samples are not 16-bit.
    std::vector<i16> first, last;
};
// Decodes the whole track. It keeps the first frame of the first read that returned a full frame
// and the last frame of the last such read. The music test compares the two to judge the seam
// where the track loops.
inline sTrackEnds trackEnds(const std::string& name) {
    sTrackEnds ends;
    std::unique_ptr<iSoundDecoder> decoder = openSound(name);
    // With no decoder, the ends stay empty, and the caller reports that as not decoding to 16-bit
    // frames.
    if (!decoder) return ends;
    // open comes before any read, and its format sets the buffer's shape and the sample size
    // accepted below.
    const sSoundFormat format = decoder->open();
    // The buffer holds i16 values, so only 2-byte samples are accepted. With zero channels a frame
    // would hold nothing, so those tracks are left empty too.
    if (format.channels == 0 || format.bytesPerSample != 2) return ends;
    // 4096 frames per read: a stereo track reads 8192 samples, or 16384 bytes, at a time.
    std::vector<i16> chunk(4096 * format.channels);
    // Reading stops when the decoder returns 0 bytes. The size passed is the buffer's size in
    // bytes, not in samples.
    while (const u32 bytes = decoder->read(chunk.data(), u32(chunk.size() * sizeof(i16)))) {
        // Bytes are turned into samples; a trailing odd byte is dropped by the integer division.
        const size_t count = bytes / sizeof(i16);
        // Assigned once, from the first read that holds at least one whole frame.
        if (ends.first.empty() && count >= format.channels)
            ends.first.assign(chunk.begin(), chunk.begin() + format.channels);
        // Replaced on every read, so after the loop it holds the final full frame. With two
        // channels and a last read of 6 samples, it holds samples 4 and 5. A final read shorter
        // than one frame leaves the previous read's frame in place.
        if (count >= format.channels)
            ends.last.assign(chunk.begin() + (count - format.channels), chunk.begin() + count);
    }
    return ends;
}

// Only ASCII 'A' to 'Z' count as upper case. Folder names are checked as well as file names,
// because the recursive iteration yields directories too.
TEST_F(ContentTest, EveryFileAndFolderNameIsLowerCase) {
    for (const char* folder : kAssetFolders) {
        const fs::path root = sourcePath(folder);
        // A missing asset folder is skipped here; NoNameIsInTwoAssetFolders asserts that each one
        // exists.
        if (!fs::exists(root)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            const bool lower = std::none_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
            // The message gives the path relative to the asset folder, followed by that folder's
            // name.
            EXPECT_TRUE(lower) << fs::relative(entry.path(), root).string() << " in " << folder;
        }
    }
}

// Each relative path may appear in only one asset folder: "common/fade.png" in two folders fails,
// and the message names both folders.
TEST_F(ContentTest, NoNameIsInTwoAssetFolders) {
    // Maps each relative path to the first folder it was seen in.
    std::map<std::string, std::string> seen;
    for (const char* folder : kAssetFolders) {
        const fs::path root = sourcePath(folder);
        // An asserted failure: a missing folder ends the test, so folders after it are not walked.
        ASSERT_TRUE(fs::is_directory(root)) << folder << " must exist (an empty one holds a .keep)";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            // Directories, and files whose name starts with '.', are left out, so the .keep of
            // each empty folder never collides.
            if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
            const std::string name = fs::relative(entry.path(), root).string();
            // emplace keeps the first entry, so on a collision the message names the earlier
            // folder and the current one.
            const auto inserted = seen.emplace(name, folder);
            EXPECT_TRUE(inserted.second) << name << " is in " << inserted.first->second << " and in " << folder;
        }
    }
}

TEST_F(ContentTest, TheFilesTheEngineOpensByNameAreShipped) {
    // Each path is passed to exists exactly as kRequiredFiles writes it.
    for (const char* name : kRequiredFiles) EXPECT_TRUE(exists(name)) << name;
    // A shipped but empty config/app.path fails as well.
    EXPECT_NE(readFile("config/app.path"), "") << "an empty folder name stops start-up";
}

// The promotion panels and the service stay off in the shipped game; the levels that may ask for
// a rating are numbers of career levels (1 to 60).
TEST_F(ContentTest, NoPromotionContentIsShippedAndTheRateLevelsAreLevelNumbers) {
    // rfind with position 0 can only find the text at the very start, so this is a prefix test.
    // Any name under "z/" fails, including the achievement service files the trophy room looks
    // for.
    for (const std::string& name : names) EXPECT_NE(name.rfind("z/", 0), 0u) << name;
    std::unique_ptr<cIni> ini = loadIni("config/rate.ini");
    ASSERT_TRUE(ini);
    // Read as one text and split at commas below, so "3,10,25" yields three pieces.
    const LMH::String levels = ini->getValue(LMH::String("Rate"), LMH::String("panel_levels"));
    for (const LMH::String& piece : LMH::splitString(levels, LMH::String(","), true, true)) {
        int number = 0;
        // Each piece must parse as an int from 1 to 60: "5" passes, while "0", "61" and "x" fail,
        // each with the piece in the message.
        EXPECT_TRUE(LMH::fromString(piece, number) && number >= 1 && number <= 60) << piece.toUtf8();
    }
}

TEST_F(ContentTest, EveryIniLoads) {
    std::vector<std::string> documents = withExtension(".ini");
    const std::vector<std::string> descriptions = withExtension(".description");
    documents.insert(documents.end(), descriptions.begin(), descriptions.end());
    // Guards against a pass with nothing checked when no .ini or .description document is found.
    ASSERT_FALSE(documents.empty());
    // The loaded document is dropped; this test adds no expectation of its own about the contents.
    for (const std::string& name : documents) loadIni(name);
}

TEST_F(ContentTest, RequiredValuesAreSet) {
    for (const sRequiredValue& rule : kRequiredValues) {
        SCOPED_TRACE(std::string(rule.document) + " [" + rule.section + "] " + rule.key);
        std::unique_ptr<cIni> ini = loadIni(rule.document);
        ASSERT_TRUE(ini);
        // Read through getValue and converted to UTF-8 before the comparison.
        const std::string value = ini->getValue(LMH::String(rule.section), LMH::String(rule.key)).toUtf8();
        // A null rule value accepts any text that is not empty; any other rule value must be
        // matched exactly.
        if (rule.value)
            EXPECT_EQ(value, rule.value);
        else
            EXPECT_NE(value, "");
    }
}

// Each .curve file is constructed inside messageOf, so a Debug::Exception becomes a failure that
// names the file, and the run goes on to the next set.
TEST_F(ContentTest, EveryCurveSetLoads) {
    for (const std::string& name : withExtension(".curve")) {
        std::unique_ptr<cCurveSet> set;
        EXPECT_EQ(testsupport::messageOf([&] { set = std::make_unique<cCurveSet>(LMH::String(name.c_str())); }),
                  "(nothing thrown)")
            << name;
        // set stays null when construction threw, so only a loaded set is checked for holding at
        // least one curve.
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
        // Load failures are ignored here, since EveryCurveSetLoads reports them.
        testsupport::messageOf([&] { set = std::make_unique<cCurveSet>(LMH::String(name.c_str())); });
        if (!set) continue;  // EveryCurveSetLoads names it
        std::vector<LMH::String> curves;
        set->getCurveNames(curves);
        for (const LMH::String& curveName : curves) {
            // Dereferenced without a check, for the names that getCurveNames itself returned.
            const iCurve& curve = *set->getCurve(curveName);
            const f32 start = curve.getStart();
            const f32 end = curve.getEnd();
            SCOPED_TRACE(name + " " + curveName.toUtf8());
            // An asserted failure, which ends the whole test: non-finite bounds would make each
            // sample point below meaningless.
            ASSERT_TRUE(std::isfinite(start) && std::isfinite(end));
            // At least 1, so a short curve is still sampled well past its end. Start 0 and end 0.5
            // give a span of 1, and the points -1, 0, 0.25, 0.5, 0.87, 3 and 1000.5.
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
            // A font passes with either 'A' or '0', so a font of digits alone is accepted.
            EXPECT_TRUE(font->hasSymbol('A') || font->hasSymbol('0')) << name;
        }
    }
}

TEST_F(ContentTest, StringTablesLoadAndHoldTheKeysCodeAsksFor) {
    const cStringManager::Table table = loadStringTables();
    // Each key of kRequiredStrings must appear once in the merged tables; the message names a
    // missing key.
    for (const char* key : kRequiredStrings) EXPECT_EQ(table.count(LMH::String(key)), 1u) << key;
    // The window title comes from the key the configuration names.
    std::unique_ptr<cIni> config = loadIni("config/config.ini");
    ASSERT_TRUE(config);
    // "window_title_id" names the key that holds the title.
    LMH::String titleKey = config->getValue(LMH::String("Game"), LMH::String("window_title_id"));
    // An empty value falls back to "window_title", which kRequiredStrings also lists.
    if (titleKey.isEmpty()) titleKey = LMH::String("window_title");
    EXPECT_EQ(table.count(titleKey), 1u) << titleKey.toUtf8();
}

// The name rules, walked document by document and section by section. An asserted failure inside
// the loops, such as a missing curve set file, ends the whole test.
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
    // Bounds the numbers put into picture templates, from 1 up to this value.
    const u32 tableNumbers = mostTableNumbers();
    for (const sNameRule& rule : kNameRules) {
        // One rule may stand for several documents through "<world>" or "<stage>"; each is loaded
        // and checked on its own.
        for (const std::string& document : ruleDocuments(rule.document)) {
            std::unique_ptr<cIni> ini = loadIni(document);
            // Documents of content that is not shipped yet are checked once they are.
            if (!ini) continue;
            const std::vector<LMH::String> sections = nameRuleSections(*ini, rule.section);
            // The '?' is cut off first, so "curve?" is optional and read as "curve".
            const bool optional = endsWith(rule.key, "?");
            // The length minus one drops the trailing '?'.
            const std::string key = optional ? std::string(rule.key, std::strlen(rule.key) - 1) : rule.key;
            // Tested on the key with any '?' already removed.
            const bool numbered = endsWith(key, "#");
            for (const LMH::String& section : sections) {
                // Checked before the optional skip, so a section named by a placeholder must exist
                // even for an optional key. For "*" it holds, since the names came from the
                // document.
                EXPECT_TRUE(ini->hasSection(section)) << document << " [" << section.toUtf8() << "]";
                // An optional key is skipped only where its section lacks it. Where it is present,
                // its value gets the full check.
                if (optional && !ini->hasKey(section, LMH::String(key.c_str()))) continue;
                // One pass for a plain key. A numbered key repeats, with number rising from 1,
                // until its first missing number.
                for (int number = 1;; ++number) {
                    // For "path#" at number 2 this reads "path2".
                    const std::string name = numbered ? key.substr(0, key.size() - 1) + std::to_string(number) : key;
                    // A numbered key stops at its first gap: path1 and path3 without path2 check
                    // only path1, and with no path1 nothing is checked.
                    if (numbered && !ini->hasKey(section, LMH::String(name.c_str()))) break;
                    const std::string value = ini->getValue(section, LMH::String(name.c_str())).toUtf8();
                    // The trace adds document, section, key and value to every expectation of this
                    // pass.
                    SCOPED_TRACE(document + " [" + section.toUtf8() + "] " + name + " = " + value);
                    // Made for every kind, kValue included, before the kind's own check runs.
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
                        // Tries the lower-cased name first, then the name as written.
                        EXPECT_TRUE(fonts->hasSection(LMH::String(value.c_str()).toLower()) ||
                                    fonts->hasSection(LMH::String(value.c_str())))
                            << "no such section in config/fonts.ini";
                        break;
                    case kCurveSet:
                        // An asserted failure: a missing set file ends the whole test, leaving
                        // later values unchecked.
                        ASSERT_TRUE(exists(value));
                        {
                            // Loaded afresh for each value, inside a block, so it is destroyed
                            // before the next case.
                            cCurveSet set{LMH::String(value.c_str())};
                            // A curve the set lacks gives null, and the message names it.
                            EXPECT_NE(set.getCurve(LMH::String(rule.curve)), nullptr) << "curve " << rule.curve;
                        }
                        break;
                    case kCurveFolder:
                        // An asserted failure, as with kCurveSet: a missing set file ends the
                        // test.
                        ASSERT_TRUE(exists(value));
                        {
                            // The folder is a second value of the same section, read from the key
                            // that the rule's curve field names.
                            const std::string folder = ini->getValue(section, LMH::String(rule.curve)).toUtf8();
                            cCurveSet set{LMH::String(value.c_str())};
                            EXPECT_TRUE(folderHasChannel(set, folder)) << rule.curve << " = " << folder;
                        }
                        break;
                    case kTextureTemplate: {
                        // A null curve field means the mark "#N#". The table tablet rules give
                        // "#TABLET_NUM#" instead.
                        const std::string mark = rule.curve ? rule.curve : "#N#";
                        EXPECT_NE(value.find(mark), std::string::npos);
                        // Numbers run from 1 to tableNumbers, and replaceAll puts each one in
                        // place of every occurrence of the mark.
                        for (u32 number = 1; number <= tableNumbers; ++number)
                            EXPECT_TRUE(exists(replaceAll(value, mark, std::to_string(number)))) << "table " << number;
                        break;
                    }
                    case kValue:
                        break;
                    }
                    // A plain key is checked once; only a numbered key goes on to the next number.
                    if (!numbered) break;
                }
            }
        }
    }
}

// A panel's "bounds" is a whole polygon: a broken pair or fewer than three points would make a
// panel that no click reaches.
// Every effect's controller ends: the file sets neither "looped" nor "endless", and every channel
// of its folder ends within kLongestEffect and stays put after its end (no looping extension).
TEST_F(ContentTest, EveryEffectCurveEnds) {
    // Each (document, section) pair of kEffectCurves, traced by both names.
    for (const auto& rule : kEffectCurves) {
        SCOPED_TRACE(std::string(rule[0]) + " [" + rule[1] + "]");
        std::unique_ptr<cIni> ini = loadIni(rule[0]);
        ASSERT_TRUE(ini);
        const LMH::String section(rule[1]);
        // Both flags must come out as 0 after fromString; a 1 in either one fails, and the message
        // names the flag.
        for (const char* flag : {"looped", "endless"}) {
            int value = 0;
            LMH::fromString(ini->getValue(section, LMH::String(flag)), value);
            EXPECT_EQ(value, 0) << flag;
        }
        // "curve" names the set file, and "folder" names the prefix of its channels.
        const std::string setName = ini->getValue(section, LMH::String("curve")).toUtf8();
        const std::string folder = ini->getValue(section, LMH::String("folder")).toUtf8();
        // An asserted failure: a missing set ends the test.
        ASSERT_TRUE(exists(setName)) << setName;
        cCurveSet set{LMH::String(setName.c_str())};
        int channels = 0;
        // Channels are named folder + "." + channel, so folder "f" with channel "alpha" gives the
        // curve "f.alpha". A channel the folder lacks is skipped.
        for (const char* channel : kCurveChannels) {
            const iCurve* curve = set.getCurve(LMH::String((folder + "." + channel).c_str()));
            if (!curve) continue;
            // Counts the channels found, so a folder that matches none fails below.
            ++channels;
            SCOPED_TRACE(folder + "." + channel);
            // The end must be finite, above 0 and at most kLongestEffect: 0.8 passes, while 0 and
            // 12 fail.
            EXPECT_TRUE(std::isfinite(curve->getEnd()) && curve->getEnd() > 0.0f && curve->getEnd() <= kLongestEffect)
                << "ends at " << curve->getEnd();
            // The right extension is read from cCurve, so the curve must be one. A curve of any
            // other class is an asserted failure.
            const cCurve* baked = dynamic_cast<const cCurve*>(curve);
            ASSERT_NE(baked, nullptr);
            // Constant or linear after the end; any other extension fails, with its value in the
            // message.
            EXPECT_TRUE(baked->getRightExtension() == CE_CONSTANT || baked->getRightExtension() == CE_LINEAR)
                << "extension " << baked->getRightExtension();
        }
        // A folder that matches no channel at all fails, even when both flags are 0.
        EXPECT_GT(channels, 0) << "folder " << folder;
    }
}

TEST_F(ContentTest, TheSoundsCodePlaysAreInTheSoundTable) {
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    // Only the section names are checked here; the files behind them are covered by the "path#"
    // rule on sounds.ini.
    for (const char* id : kCodeSoundIds) EXPECT_TRUE(sounds->hasSection(LMH::String(id))) << id;
}

// Whatever document names a sound, new ones included, names one the sound player has.
TEST_F(ContentTest, EverySoundAContentFileNamesIsInTheSoundTable) {
    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    // Counts the values checked, to show that the walk found sound keys at all.
    u32 named = 0;
    // Called for the sections of content documents, with the document's name for the message.
    forEachIniSection([&](const std::string& document, cIni& ini, const LMH::String& section) {
        const std::string name = section.toUtf8();
        for (const auto& rule : kSoundIdKeys) {
            // A null section in the rule matches any section.
            if (rule[0]) {
                const std::string wanted = rule[0];
                // The text after the prefix, or empty when the name lacks the prefix.
                const std::string number = startsWith(name, wanted) ? name.substr(wanted.size()) : std::string();
                // Only ASCII digits, and at least one of them.
                const bool digits = !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
                // A rule ending in '_' needs digits after it: "SOUND_12" is checked, while
                // "SOUND_A" and "SOUND_" are not. Any other rule needs the exact name, so the
                // "SOUND" rule reaches only section "SOUND".
                if (endsWith(wanted, "_") ? !digits : name != wanted) continue;
            }
            const std::string id = ini.getValue(section, LMH::String(rule[1])).toUtf8();
            // An empty value plays nothing, so it is neither counted nor checked.
            if (id.empty()) continue;
            ++named;
            EXPECT_TRUE(sounds->hasSection(LMH::String(id.c_str())))
                << document << " [" << name << "] " << rule[1] << " = " << id;
        }
    });
    // Zero fails, because it means the walk found no sound key anywhere.
    EXPECT_GT(named, 0u) << "the panels name their sounds";
}

// Both sets have tracks to take turns; a track joins its own start without a click, as it loops.
TEST_F(ContentTest, BothMusicSetsHaveTracksThatLoopWithoutAClick) {
    std::unique_ptr<cIni> music = loadIni("config/audio/music.ini");
    ASSERT_TRUE(music);
    // Each name in kMusicSets is a section of music.ini.
    for (const char* set : kMusicSets) {
        SCOPED_TRACE(set);
        int tracks = 0;
        for (int number = 1;; ++number) {
            const LMH::String key(("track_" + std::to_string(number)).c_str());
            // Counting stops at the first missing track number.
            if (!music->hasKey(LMH::String(set), key)) break;
            ++tracks;
            const std::string track = music->getValue(LMH::String(set), key).toUtf8();
            SCOPED_TRACE(track);
            // The whole file is decoded to reach its last frame.
            const sTrackEnds ends = trackEnds(track);
            // An asserted failure: empty ends mean no decoder, no 16-bit samples or no full frame.
            ASSERT_FALSE(ends.first.empty()) << "decodes to 16-bit frames";
            // The two frames have the same size whenever the first is set, since both are cut per
            // channel from the same format.
            ASSERT_EQ(ends.first.size(), ends.last.size());
            for (size_t channel = 0; channel < ends.first.size(); ++channel) {
                // Each channel's gap between its last and first sample, as a share of 16-bit full
                // scale. A gap of 983 gives about 0.02999 and passes kLoopJoinJump; a gap of 984
                // gives about 0.03003 and fails.
                const f32 jump = std::fabs(f32(ends.last[channel]) - f32(ends.first[channel])) / 32768.0f;
                EXPECT_LE(jump, kLoopJoinJump) << "channel " << channel;
            }
        }
        // Only tracks counted from track_1 upward, without a gap, make up the total.
        EXPECT_GE(tracks, kLeastTracksPerSet);
    }
}

// Every object file of every world: the base's keys and a click polygon, and exactly the visual
// states the object shows, each one direction in its own section. A sheet holds every frame its
// sequence names; a WORK has frames to play and a length, so one played once ends.
TEST_F(ContentTest, EveryObjectHasItsKeysAndVisualStates) {
    const LMH::String common("COMMON");
    // Every world is paired with every object file; a file missing from any world fails as not
    // shipped.
    for (const char* world : kObjectWorlds) {
        for (const sObjectFile& object : kObjectFiles) {
            const std::string document = std::string("config/game/objects/") + world + "/" + object.file;
            SCOPED_TRACE(document);
            std::unique_ptr<cIni> ini = loadIni(document);
            // An asserted failure, which ends the test at the first missing object file.
            ASSERT_TRUE(ini) << "shipped";
            // An object without states has only sections other objects read.
            if (object.states != 0) {
                // Each of kObjectKeys in COMMON must have some text; the message names the empty
                // key.
                for (const char* key : kObjectKeys)
                    EXPECT_FALSE(ini->getValue(common, LMH::String(key)).isEmpty()) << key;
                cPolygon area;
                // The click area must parse as a polygon and have at least three points, since two
                // points enclose no area.
                EXPECT_TRUE(LMH::fromString(ini->getValue(common, LMH::String("click_area")), area));
                EXPECT_GE(area.getPointCount(), 3u) << "click_area";
            }
            // States from 0 through ACTIVE, each tested against its own bit of object.states.
            for (i32 state = 0; state <= i32(eVisualState::ACTIVE); ++state) {
                const LMH::String section = enumNames<eVisualState>().getName(eVisualState(state));
                SCOPED_TRACE(section.toUtf8());
                // Bit n of states stands for state n: a states value of 5 (binary 101) wants
                // states 0 and 2 and forbids state 1.
                const bool wanted = ((object.states >> state) & 1u) != 0;
                // Present exactly when wanted, so an extra section fails just as a missing one
                // does.
                EXPECT_EQ(ini->hasSection(section), wanted);
                // A section with "_U" after the state name would be a second direction, and none
                // may exist.
                EXPECT_FALSE(ini->hasSection(section + LMH::String("_U"))) << "one direction";
                // A wanted but missing section has already failed above, so there is nothing to
                // load.
                if (!wanted || !ini->hasSection(section)) continue;
                UI::Animation animation;
                // An asserted failure: a section that throws while loading ends the test.
                ASSERT_EQ(testsupport::messageOf([&] { animation.load(*ini, section); }), "(nothing thrown)");
                expectFramesInSheet(animation);
                // Only WORK gets the loop, frame count and length checks.
                if (state == i32(eVisualState::WORK)) {
                    // Looping must equal object.workLooped: a looped WORK keeps playing, while one
                    // played once must end.
                    EXPECT_EQ(animation.isLooped(), object.workLooped);
                    // More than one frame, so the WORK state has something to play.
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
    // The first world is the reference. It is compared with itself too; there own changes nothing,
    // and every check passes.
    const std::string first = kObjectWorlds[0];
    for (const char* world : kObjectWorlds) {
        SCOPED_TRACE(world);
        // Replaces "<first>/" with "<world>/" in a text. With first "world_1" and world "world_2",
        // "game/objects/world_1/x.png" becomes "game/objects/world_2/x.png".
        const auto own = [&](const std::string& text) {
            return replaceAll(text, first + "/", std::string(world) + "/");
        };
        for (const sObjectFile& object : kObjectFiles) {
            const std::string file = std::string("config/game/objects/") + world + "/" + object.file;
            SCOPED_TRACE(file);
            std::unique_ptr<cIni> base = loadIni("config/game/objects/" + first + "/" + object.file);
            std::unique_ptr<cIni> ini = loadIni(file);
            // An asserted failure: both files must load.
            ASSERT_TRUE(base && ini) << "shipped";
            std::vector<LMH::String> sections, others;
            base->getSectionNames(sections);
            ini->getSectionNames(others);
            // Only the number of sections is compared here; names are matched through the per-key
            // values below.
            EXPECT_EQ(others.size(), sections.size()) << "sections";
            for (const LMH::String& section : sections) {
                std::vector<LMH::String> keys, otherKeys;
                base->getKeyNames(section, keys);
                ini->getKeyNames(section, otherKeys);
                // Likewise for keys: an extra key in this world shows only in this count.
                EXPECT_EQ(otherKeys.size(), keys.size()) << section.toUtf8();
                // Each of the first world's values, with its folder swapped, must equal this
                // world's value. A value without "<first>/" must be equal exactly as it is.
                for (const LMH::String& key : keys)
                    EXPECT_EQ(ini->getValue(section, key).toUtf8(), own(base->getValue(section, key).toUtf8()))
                        << "[" << section.toUtf8() << "] " << key.toUtf8();
            }
        }
        // Pictures under the first world's folder in game/objects/ and game/seating/, each paired
        // with its counterpart in this world's folder.
        for (const char* folder : {"game/objects/", "game/seating/"})
            for (const std::string& picture : withExtension(".png"))
                if (startsWith(picture, folder + first + "/")) {
                    const sVector2 size = pictureSize(picture), ownSize = pictureSize(own(picture));
                    // A counterpart of another size fails, with its path and size in the message.
                    EXPECT_TRUE(ownSize == size) << own(picture) << " is " << ownSize.x << "x" << ownSize.y;
                }
        // The world's number as text: "world_2" gives "2".
        const std::string number = replaceAll(world, "world_", "");
        // For every world, the looks are read from the first world's location document.
        std::unique_ptr<cIni> looks = loadIni("config/game/locations/" + first + ".ini");
        ASSERT_TRUE(looks);
        // BACKGROUND_<n> and BAR_<n>, each compared with BACKGROUND_1 and BAR_1.
        for (const std::string kind : {"BACKGROUND_", "BAR_"}) {
            const LMH::String section((kind + number).c_str()), base((kind + "1").c_str());
            SCOPED_TRACE(section.toUtf8());
            // An asserted failure: a world without its looks' section ends the test.
            ASSERT_TRUE(looks->hasSection(section));
            // Position, scale and depth must equal the first world's, so only the picture differs.
            for (const char* key : {"position", "scale", "deep"})
                EXPECT_EQ(looks->getValue(section, LMH::String(key)), looks->getValue(base, LMH::String(key))) << key;
            const std::string picture = looks->getValue(section, LMH::String("picture")).toUtf8();
            const std::string basePicture = looks->getValue(base, LMH::String("picture")).toUtf8();
            // The picture is the first world's path with the folder swapped, and the next check
            // requires the same size.
            EXPECT_EQ(picture, own(basePicture));
            EXPECT_TRUE(pictureSize(picture) == pictureSize(basePicture)) << picture;
        }
    }
}

// The game loads the group "config" at start-up and reads these documents by name through the
// resource manager: they must be in that group, and the values the objects read come through it.
TEST_F(ContentTest, TheGameReadsItsConfigurationThroughTheConfigGroup) {
    // A manager built from the default factories, so group files are found as the game would find
    // them.
    cResourceManager manager{sResourceFactories()};
    std::vector<LMH::String> group;
    manager.getGroupFiles(LMH::String("config"), group);
    // Each named document must be listed in the group "config".
    for (const char* name : {kUpgradesIni, "config/game/game_speed.ini", cHuman::kPeopleIni,
                             "config/game/characters/girl_1.ini", "config/game/characters/man_1.ini",
                             "config/game/characters/girl_2.ini", "config/game/characters/man_2.ini"}) {
        EXPECT_NE(std::find(group.begin(), group.end(), LMH::String(name)), group.end()) << name;
    }
    // Loads the group so that the values below can be read through it.
    manager.load(LMH::String("config"));
    std::unique_ptr<cIni> shipped = loadIni(kUpgradesIni);
    ASSERT_TRUE(shipped);
    int read = 0;
    // Each upgrade by its enum name; getUpgradeValue must match the shipped upgrade_value.
    for (i32 upgrade = 0; upgrade < cUserData::kUpgrades; ++upgrade) {
        const LMH::String& section = enumNames<eUpgrade>().getName(eUpgrade(upgrade));
        const std::string text = shipped->getValue(section, LMH::String("upgrade_value")).toUtf8();
        SCOPED_TRACE(section.toUtf8() + " = " + text);
        f64 number = 0.0;
        // Text that does not parse counts as 0.
        if (!parseNumber(text, number)) number = 0.0;
        // Compared as floats, with the shipped number narrowed to f32.
        EXPECT_FLOAT_EQ(getUpgradeValue(eUpgrade(upgrade)), f32(number));
        // Counts the upgrades with a non-zero value.
        if (number != 0.0) ++read;
    }
    // Exactly five non-zero values: one more or one fewer fails.
    EXPECT_EQ(read, 5) << "every upgrade but TABLE has a value";
    // The loaded group must give the SPEED multiplier through getIni.
    EXPECT_FALSE(manager.getIni(LMH::String("config/game/game_speed.ini"))
                     ->getValue(LMH::String("SPEED"), LMH::String("multiplier"))
                     .isEmpty());
    manager.unload(LMH::String("config"));
}

// The kitchen cooks every order in a positive time at the highest GAS level; the cook's file
// gives his walking speed, his time at the board and the five work points; each animation loads
// (the runs in the five drawn directions), every strip lies in its sheet, and every shipped world
// has its pot (looped) and refrigerator door (played once).
TEST_F(ContentTest, TheKitchenAndTheCookHaveTheirTimesPointsAndPictures) {
    std::unique_ptr<cIni> upgrades = loadIni("config/game/upgrades.ini");
    ASSERT_TRUE(upgrades);
    // Starts at -1 before the parse.
    f32 gas = -1.0f;
    // GAS's upgrade_value, read once and used for every world.
    EXPECT_TRUE(LMH::fromString(upgrades->getValue(LMH::String("GAS"), LMH::String("upgrade_value")), gas));
    for (const char* world : kObjectWorlds) {
        std::unique_ptr<cIni> kitchen = loadIni(std::string("config/game/objects/") + world + "/kitchen.ini");
        ASSERT_TRUE(kitchen) << world;
        f32 cooking = 0.0f;
        EXPECT_TRUE(LMH::fromString(kitchen->getValue(LMH::String("COMMON"), LMH::String("cooking_time")), cooking));
        // Still positive after three GAS levels: a cooking_time of 4 with an upgrade_value of 1
        // leaves 1 and passes, while 1.5 leaves -0.5 and fails.
        EXPECT_GT(cooking - 3.0f * gas, 0.0f) << world << ": cooking_time at GAS level 3";
    }

    std::unique_ptr<cIni> cook = loadIni("config/game/characters/cook.ini");
    ASSERT_TRUE(cook);
    auto value = [&](const std::string& section, const char* key) {
        return cook->getValue(LMH::String(section.c_str()), LMH::String(key));
    };
    // speed and time_cooking must parse and be above 0.
    for (const char* key : {"speed", "time_cooking"}) {
        f32 number = 0.0f;
        EXPECT_TRUE(LMH::fromString(value("COMMON", key), number) && number > 0.0f) << key;
    }
    // POINT_ followed by each eCookAction name through GAS, each with a position that parses as a
    // vector.
    for (i32 point = 0; point <= i32(eCookAction::GAS); ++point) {
        const std::string section = "POINT_" + enumNames<eCookAction>().getName(eCookAction(point)).toUtf8();
        sVector2 position;
        EXPECT_TRUE(LMH::fromString(value(section, "position"), position)) << section;
    }
    EXPECT_TRUE(cook->hasSection(LMH::String("BODY_BASE")));
    // Strips to check, starting with PICTURE_FOOD.
    std::vector<std::string> strips = {"PICTURE_FOOD"};
    // Each animation through RUN_D must load as a pack.
    for (i32 anim = 0; anim <= i32(eCookAnim::RUN_D); ++anim) {
        const std::string name = enumNames<eCookAnim>().getName(eCookAnim(anim)).toUtf8();
        cAnimationPack pack;
        EXPECT_TRUE(pack.loadFromSection(*cook, LMH::String(name.c_str()))) << name;
        // From RUN_U on, an animation is a run, drawn in five directions.
        const bool run = anim >= i32(eCookAnim::RUN_U);
        // A non-run animation is one strip named like its pack; a run adds its name with each of
        // the five suffixes.
        if (!run) strips.push_back(name);
        for (const char* direction : {"_U", "_UR", "_R", "_DR", "_D"})
            if (run) strips.push_back(name + direction);
    }
    // Each world adds its numbered pot and door: "world_3" adds PICTURE_POT_3 and
    // PICTURE_REFRIGERATOR_3.
    for (const char* world : kObjectWorlds) {
        const std::string number = replaceAll(world, "world_", "");
        strips.push_back("PICTURE_POT_" + number);
        strips.push_back("PICTURE_REFRIGERATOR_" + number);
    }
    for (const std::string& section : strips) {
        SCOPED_TRACE(section);
        // An asserted failure: a missing strip section ends the test.
        ASSERT_TRUE(cook->hasSection(LMH::String(section.c_str())));
        UI::Animation strip;
        ASSERT_EQ(testsupport::messageOf([&] { strip.load(*cook, LMH::String(section.c_str())); }), "(nothing thrown)");
        expectFramesInSheet(strip);
        // Pots must loop.
        if (startsWith(section, "PICTURE_POT_")) {
            EXPECT_TRUE(strip.isLooped());
        }
        // The door is played once and must have a positive length, so its end is reached.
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
    // Each animation through RUN_2.
    for (i32 anim = 0; anim <= i32(eWaiterAnim::RUN_2); ++anim) {
        const std::string name = enumNames<eWaiterAnim>().getName(eWaiterAnim(anim)).toUtf8();
        SCOPED_TRACE(name);
        // From RUN on, an animation is a run.
        const bool run = anim >= i32(eWaiterAnim::RUN);
        cAnimationPack pack;
        // Runs are loaded as eight directions from the five drawn ones; the others come from one
        // section. A failure here ends the test.
        ASSERT_TRUE(run ? pack.loadEightDirections(*waiter, LMH::String(name.c_str()))
                        : pack.loadFromSection(*waiter, LMH::String(name.c_str())));
        std::vector<std::string> sections;
        // The drawn directions, each a section of its own.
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
            // Every waiter strip loops.
            EXPECT_TRUE(strip.isLooped()) << section;
        }
        // STAND_n and RUN_n carry n items.
        const size_t carried = anim == i32(eWaiterAnim::STAND_1) || anim == i32(eWaiterAnim::RUN_1)   ? 1
                               : anim == i32(eWaiterAnim::STAND_2) || anim == i32(eWaiterAnim::RUN_2) ? 2
                                                                                                      : 0;
        // A run checks every entry of its pack, kEntryCount of them; any other animation checks
        // its first entry. Each entry must hold at least the carried count of offsets, so STAND_2
        // needs two.
        for (u32 entry = 0; entry < (run ? cAnimationPack::kEntryCount : 1u); ++entry)
            EXPECT_GE(pack.getEntry(entry).itemOffsets.size(), carried) << "entry " << entry;
    }
    EXPECT_TRUE(waiter->hasSection(LMH::String("PICTURE_BODY")));
    // Both offsets in COMMON must parse as vectors.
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
    // Each look through MAN_2.
    for (i32 look = 0; look <= i32(eHumanLook::MAN_2); ++look) {
        // The look's name, lower-cased: a look named MAN_2 reads config/game/characters/man_2.ini.
        const std::string document =
            "config/game/characters/" + enumNames<eHumanLook>().getName(eHumanLook(look)).toLower().toUtf8() + ".ini";
        SCOPED_TRACE(document);
        std::unique_ptr<cIni> ini = loadIni(document);
        ASSERT_TRUE(ini) << "shipped";
        auto value = [&](const std::string& section, const char* key) {
            return ini->getValue(LMH::String(section.c_str()), LMH::String(key));
        };
        // Three keys of COMMON must not be empty.
        for (const char* key : {"height", "control_point", "waypoint_offset"})
            EXPECT_FALSE(value("COMMON", key).isEmpty()) << key;
        // Both times must parse and be above 0.
        for (const char* key : {"time_appear", "time_disappear"}) {
            f32 seconds = 0.0f;
            EXPECT_TRUE(LMH::fromString(value("COMMON", key), seconds) && seconds > 0.0f) << key;
        }
        // The first kAnimatedStates customer states, each by its enum name.
        for (i32 s = 0; s < cHuman::kAnimatedStates; ++s) {
            const std::string state = enumNames<ePeopleState>().getName(ePeopleState(s)).toUtf8();
            SCOPED_TRACE(state);
            // A body pack and a mask pack per state.
            for (const std::string& pack : {state, state + "_MASK"}) {
                // Starts at -1, so the range checks also fail when nothing is written.
                sVector2 delay(-1.0f, -1.0f);
                EXPECT_TRUE(LMH::fromString(value(pack, "anim_delay"), delay)) << pack << " anim_delay";
                // x at least 0 and no more than y: (0.5, 2) passes and (2, 0.5) fails.
                EXPECT_GE(delay.x, 0.0f) << pack;
                EXPECT_LE(delay.x, delay.y) << pack;
                cAnimationPack loaded;
                EXPECT_TRUE(loaded.loadFromSection(*ini, LMH::String(pack.c_str()))) << pack;
                // Both packs must be in eight-direction mode.
                EXPECT_EQ(loaded.getDirectionMode(), cAnimationPack::DIRECTIONS_EIGHT) << pack;
            }
            // Each of the five drawn directions has a body strip and a mask strip.
            for (const char* direction : kDirections) {
                SCOPED_TRACE(direction);
                UI::Animation strips[2];
                const std::string sections[2] = {state + direction, state + "_MASK" + direction};
                for (int k = 0; k < 2; ++k) {
                    // An asserted failure: a missing direction section ends the test.
                    ASSERT_TRUE(ini->hasSection(LMH::String(sections[k].c_str()))) << sections[k];
                    ASSERT_EQ(testsupport::messageOf([&] { strips[k].load(*ini, LMH::String(sections[k].c_str())); }),
                              "(nothing thrown)");
                    expectFramesInSheet(strips[k]);
                    // Played once, in 2 to 4 frames, with a positive length.
                    EXPECT_FALSE(strips[k].isLooped()) << sections[k];
                    EXPECT_GE(strips[k].getSequence().size(), 2u) << sections[k];
                    EXPECT_LE(strips[k].getSequence().size(), 4u) << sections[k];
                    EXPECT_GT(strips[k].getLength(), 0.0f) << sections[k];
                }
                // The mask must have the body's sequence, frame size and length, so the two stay
                // in step as they play.
                EXPECT_EQ(strips[1].getSequence(), strips[0].getSequence()) << "the mask follows the body";
                EXPECT_EQ(strips[1].getFrameSize(), strips[0].getFrameSize());
                EXPECT_EQ(strips[1].getLength(), strips[0].getLength());
            }
        }
        f32 hello = 0.0f;
        // STAND_HELLO's anim_length must parse and be above 0.
        EXPECT_TRUE(LMH::fromString(value("STAND_HELLO", "anim_length"), hello) && hello > 0.0f) << "hello length";
        for (const char* section : {"BODY_BASE", "BODY_MASK_BASE"})
            EXPECT_TRUE(ini->hasSection(LMH::String(section))) << section;
        // Each leg picture must be a shipped .png and have an offset that parses.
        for (const char* section : {"LEGS", "LEGS_GLOW", "LEGS_MASK"}) {
            const std::string picture = value(section, "picture").toUtf8();
            EXPECT_TRUE(endsWith(picture, ".png") && exists(picture)) << section << " picture = " << picture;
            sVector2 offset;
            EXPECT_TRUE(LMH::fromString(value(section, "offset"), offset)) << section << " offset";
        }
        sVector2 chair;
        // The chair offset must parse as a vector.
        EXPECT_TRUE(LMH::fromString(value("OFFSET", "offset_of_chair"), chair));
        sRect rect;
        EXPECT_TRUE(LMH::fromString(value("OFFSET", "collision_rect"), rect));
        // The rectangle must have size in both directions: left below right and top below bottom.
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
    // The cat walks from left to right at one height.
    EXPECT_LT(start.x, end.x);
    EXPECT_EQ(start.y, end.y);
    // Both speeds must parse and be above 0.
    for (const char* key : {"speed", "speed_rotate"}) {
        f32 number = 0.0f;
        EXPECT_TRUE(LMH::fromString(value("COMMON", key), number) && number > 0.0f) << key;
    }
    cPolygon area;
    EXPECT_TRUE(LMH::fromString(value("COMMON", "click_area"), area));
    // At least three points, so that clicks can land inside it.
    EXPECT_GE(area.getPointCount(), 3u);

    cAnimationPack move;
    // MOVE is loaded as a left-right pack.
    EXPECT_TRUE(move.loadLeftRight(*cat, LMH::String("MOVE")));
    for (const char* pack : {"SIT_DOWN", "CLICKED", "SIT"}) {
        cAnimationPack loaded;
        EXPECT_TRUE(loaded.loadFromSection(*cat, LMH::String(pack))) << pack;
    }
    // A strip's section, with whether it must loop.
    struct sStrip {
        const char* section;
        bool looped;
    };
    // TAIL and MOVE_R loop; SIT_DOWN, CLICKED and SIT play once.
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
    // Compared exactly, so a length of 0.999 fails.
    EXPECT_EQ(sit.getLength(), 1.0f);
    // At least three frames.
    EXPECT_GE(sit.getSequence().size(), 3u) << "frames from looking down to looking up";

    std::unique_ptr<cIni> sounds = loadIni("config/audio/sounds.ini");
    ASSERT_TRUE(sounds);
    // The "CAT" section must exist in the sound table.
    EXPECT_TRUE(sounds->hasSection(LMH::String("CAT")));
}

// Every customer colour tints the masks: a missing one would leave them white.
TEST_F(ContentTest, EveryCustomerColourHasItsTint) {
    std::unique_ptr<cIni> people = loadIni(cHuman::kPeopleIni);
    ASSERT_TRUE(people);
    // Each colour through VIP.
    for (i32 color = 0; color <= i32(eColor::VIP); ++color) {
        // "color_" followed by the colour's lower-cased name, all within COLORS.
        const LMH::String key = LMH::String("color_") + enumNames<eColor>().getName(eColor(color)).toLower();
        SCOPED_TRACE(key.toUtf8());
        // Starts at -1, so the range checks also fail when nothing is written.
        sColor tint(-1.0f, -1.0f, -1.0f, -1.0f);
        EXPECT_TRUE(LMH::fromString(people->getValue(LMH::String("COLORS"), key), tint));
        // Red, green and blue each from 0 to 1.
        for (f32 channel : {tint.r, tint.g, tint.b}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
        }
        // Alpha must be exactly 1.
        EXPECT_EQ(tint.a, 1.0f);
    }
}

TEST_F(ContentTest, PicturesAreRgbaNonInterlacedOfTheirSize) {
    const std::vector<std::string> pictures = withExtension(".png");
    // Guards against a pass with nothing checked.
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name);
        const sPngHeader header = readPngHeader(readFile(name));
        // An asserted failure: a file that isn't a readable PNG ends the test.
        ASSERT_TRUE(header.valid);
        // Checked against the PNG header's bit depth of 8, colour type 6 and no interlace.
        EXPECT_EQ(header.depth, 8);
        EXPECT_EQ(header.colour, 6) << "8-bit RGBA only: grey and palette pictures are not converted";
        EXPECT_EQ(header.interlace, 0);
        EXPECT_LE(header.width, kMaxTextureSide);
        EXPECT_LE(header.height, kMaxTextureSide);
        // Every rule that matches this picture is checked, not only the first.
        for (const sPictureSize& size : kPictureSizes) {
            const bool folder = endsWith(size.prefix, "/");
            // A folder rule matches by prefix; a file rule matches only the exact path.
            if (folder ? startsWith(name, size.prefix) : name == size.prefix) {
                EXPECT_EQ(header.width, size.width);
                EXPECT_EQ(header.height, size.height);
            }
        }
    }
    // The reverse check: each rule must match some shipped picture.
    for (const sPictureSize& size : kPictureSizes) {
        const bool folder = endsWith(size.prefix, "/");
        const bool any = std::any_of(pictures.begin(), pictures.end(), [&](const std::string& name) {
            return folder ? startsWith(name, size.prefix) : name == size.prefix;
        });
        EXPECT_TRUE(any) << size.prefix;
    }
}

TEST_F(ContentTest, SoundsAreAtMostStereoAt44100) {
    // Both .ogg and .wav files are checked.
    std::vector<std::string> sounds = withExtension(".ogg");
    const std::vector<std::string> waves = withExtension(".wav");
    sounds.insert(sounds.end(), waves.begin(), waves.end());
    // Files that must be mono, gathered from the sound table below.
    std::set<std::string> mono;
    // Without the sound table, no file is required to be mono, but each sound is still decoded and
    // checked.
    if (std::unique_ptr<cIni> ini = loadIni("config/audio/sounds.ini")) {
        std::vector<LMH::String> sections;
        ini->getSectionNames(sections);
        for (const LMH::String& section : sections) {
            const std::string id = section.toUtf8();
            // Positional when the section has a "position" key or is listed in
            // kPositionalSoundIds.
            const bool positional =
                ini->hasKey(section, LMH::String("position")) ||
                std::any_of(std::begin(kPositionalSoundIds), std::end(kPositionalSoundIds),
                            [&](const char* positionalId) { return id == positionalId; });
            if (!positional) continue;
            // path1, path2 and so on, up to the first gap, with each path kept as written.
            for (int number = 1;; ++number) {
                const LMH::String key(("path" + std::to_string(number)).c_str());
                if (!ini->hasKey(section, key)) break;
                mono.insert(ini->getValue(section, key).toUtf8());
            }
        }
    }
    for (const std::string& name : sounds) {
        SCOPED_TRACE(name);
        // An asserted failure: a sound with no decoder ends the test.
        std::unique_ptr<iSoundDecoder> decoder = openSound(name);
        ASSERT_TRUE(decoder);
        const sSoundFormat format = decoder->open();
        // One or two channels, a sample rate above 0 and up to 44100, and a positive length.
        EXPECT_GE(format.channels, 1u);
        EXPECT_LE(format.channels, 2u);
        EXPECT_GT(format.sampleRate, 0u);
        EXPECT_LE(format.sampleRate, 44100u);
        EXPECT_GT(format.length, 0.0f);
        // Files named by a positional section must have exactly one channel.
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
    // The font's section in config/fonts.ini.
    const LMH::String section(kTextFont);
    // An asserted failure: the text font must be in the document.
    ASSERT_TRUE(fonts->hasSection(section)) << "config/fonts.ini has no font \"" << kTextFont << "\"";
    std::vector<std::unique_ptr<cFontMetrics>> styles;
    // Both the regular and the bold file must exist and load, because each text is checked in both
    // styles.
    for (const char* key : {"font_regular", "font_bold"}) {
        const LMH::String file = fonts->getValue(section, LMH::String(key));
        ASSERT_TRUE(exists(file.toUtf8())) << key;
        styles.push_back(std::make_unique<cFontMetrics>(file));
    }
    const cStringManager::Table table = loadStringTables();
    // An asserted failure: empty tables would leave nothing to check.
    ASSERT_FALSE(table.empty());
    for (const auto& entry : table) {
        const std::string text = entry.second.toUtf8();
        // The text's code points, decoded from UTF-8.
        for (u32 code : codePoints(text)) {
            if (code < 0x20) continue;  // line breaks
            // Each code point is checked in each style, and the message names the key and the
            // style.
            for (std::size_t style = 0; style < styles.size(); ++style) {
                // A character beyond U+FFFF, such as U+1F600, fails in both styles whatever the
                // font holds.
                EXPECT_TRUE(code <= 0xFFFF && styles[style]->hasSymbol(i32(code)))
                    << "U+" << std::hex << std::uppercase << code << " of \"" << entry.first.toUtf8() << "\" in "
                    << styles[style]->getName().toUtf8();
            }
        }
    }
}

}  // namespace contenttest
