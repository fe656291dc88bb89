/*
 * Builds the endless-mode start panel from its layout file: a button that hides the panel and a
 * hint panel. Each time the panel is shown, the hint panel is refilled with pictures and texts
 * read from the hint file's sections for the player's current endless world. sStartHints keeps the
 * lists of created hint controls. rebuild clears the old ones before building, so repeated shows
 * do not stack them.
 */
#include "restaurant/panels/EndlessStartPanel.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "progress/UserData.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/ControlMap.h"
#include "ui/Picture.h"
#include "ui/Text.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"

namespace {

const char kLayout[] = "config/game/interface/panel_start_endless.ini";
const char kEndlessHints[] = "config/game/interface/start_hint_endless.ini";

// Creates T under the parent for every numbered section of the prefix, each over its default.
template <class T>
void buildRow(UI::cControl* parent, const iIni& hints, const LMH::String& prefix, const char* kind,
              std::vector<T*>& row) {
    // For prefix "WORLD_2_", kind "TEXT_" and i = 1, the control loads "LEVEL_DEFAULT_TEXT_1" if
    // present and then "WORLD_2_TEXT_1", whose keys override the defaults.
    const LMH::String defaults = LMH::String("LEVEL_DEFAULT_") + LMH::String(kind);
    for (u32 i = 1;; ++i) {
        const LMH::String number = LMH::toString(i);
        const LMH::String section = prefix + LMH::String(kind) + number;
        // The first missing number ends the row: with sections 1, 2 and 4, only 1 and 2 are built.
        if (!hints.hasSection(section)) return;
        T* control = new T(parent);
        // Set up before loading, so the loads apply to a created control.
        control->init();
        const LMH::String defaultSection = defaults + number;
        if (hints.hasSection(defaultSection)) control->load(hints, defaultSection);
        control->load(hints, section);
        row.push_back(control);
    }
}

template <class T>
void releaseRow(std::vector<T*>& row) {
    for (T* control : row) UI::releaseControl(control);
    row.clear();
}

}  // namespace

void sStartHints::clear() {
    releaseRow(pictures);
    releaseRow(texts);
}

void sStartHints::rebuild(UI::cControl* hintPanel, const iIni& hints, const LMH::String& prefix) {
    // Drops the previous show's hint controls before building new ones.
    clear();
    buildRow(hintPanel, hints, prefix, "PICTURE_", pictures);
    buildRow(hintPanel, hints, prefix, "TEXT_", texts);
}

cGMStartEndlessPanel::cGMStartEndlessPanel(UI::cControl* parent) : cGamePanel(parent) {}

cGMStartEndlessPanel::~cGMStartEndlessPanel() {}

void cGMStartEndlessPanel::init() {
    cGamePanel::init();
    const iIni& ini = UI::requireIni(LMH::String(kLayout));
    const UI::cControlMap controls = UI::loadControls(this, ini);
    m_button = controls.getButton(LMH::String("BUTTON"));
    m_button->clickListeners.subscribe(makeDelegate(this, &cGMStartEndlessPanel::onClick));
    m_hintPanel = controls.getPicture(LMH::String("PANEL_HINT"));
    // The section argument is ignored; the panel always reads "COMMON".
    load(ini, LMH::String("COMMON"));
}

void cGMStartEndlessPanel::load(const iIni& ini, const LMH::String&) {
    cGamePanel::load(ini, LMH::String("COMMON"));
}

void cGMStartEndlessPanel::release() {
    // The hint controls go with the panel's subtree.
    m_hints.pictures.clear();
    m_hints.texts.clear();
    cGamePanel::release();
}

void cGMStartEndlessPanel::onShow() {
    cGamePanel::onShow();
    if (!m_hintPanel) return;  // shown by its own load, before its controls exist
    const cUserData* user = cUserData::getInstance();
    // No user data counts as world 1; endlessRestaurant 0 gives the prefix "WORLD_1_".
    const i32 world = (user ? user->endlessRestaurant : 0) + 1;
    const LMH::String prefix = LMH::String("WORLD_") + LMH::toString(world) + LMH::String("_");
    m_hints.rebuild(m_hintPanel, UI::requireIni(LMH::String(kEndlessHints)), prefix);
}

// Pressing the button only hides the panel.
void cGMStartEndlessPanel::onClick(UI::iButton*) { hide(true); }
