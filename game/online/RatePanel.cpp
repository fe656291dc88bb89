/*
 * Makes, shows and tears down the rate panel. tryShow checks the stored flag and the variant's
 * ini, builds the panel, shows it and starts a watch on the window manager's stack. Both buttons
 * hide the panel, and once the watch sees it gone, onLeft fires hiddenEvent and releases it.
 * isPanelLevel reads the level list on its own.
 */
#include "online/RatePanel.h"

#include <vector>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/Prefs.h"
#include "online/AdItem.h"
#include "platform/Platform.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/PanelResourceHolder.h"
#include "ui/UIPasses.h"
#include "ui/UIResources.h"
#include "ui/WindowManager.h"

namespace Marketing {
namespace {

const char kRatedKey[] = "rate_unlocked";
const char kLevelsIni[] = "config/rate.ini";
const i32 kCommonRecord = -1;
const i32 kLevelVariant = 1;

}  // namespace

LMH::String RatePanel::getIniName(i32 variant) { return "z/rate/panel_rate_" + LMH::toString(variant) + ".ini"; }

RatePanel* RatePanel::tryShow(UI::cControl& parent, cWindowManager& windows, i32 variant) {
    iPrefs* prefs = iPrefs::getInstance();
    if (variant == kLevelVariant && prefs && prefs->hasKey(LMH::String(kRatedKey), kCommonRecord)) return nullptr;
    iFileManager* files = iFileManager::getInstance();
    if (!files || !files->exists(getIniName(variant))) return nullptr;
    RatePanel* panel = new RatePanel(&parent, variant);
    // If init throws, the half-built panel is released before the exception is passed on.
    try {
        panel->init();
    } catch (...) {
        UI::releaseControl(panel);
        throw;
    }
    windows.showWindow(panel);
    // The watch starts once the panel is on the stack, so a later absence from the stack means the
    // panel has left.
    panel->m_watch.start(windows, *panel);
    return panel;
}

bool RatePanel::isPanelLevel(i32 levelNumber) {
    const iIni& ini = UI::requireIni(LMH::String(kLevelsIni));
    const LMH::String levels = ini.getValue(LMH::String("Rate"), LMH::String("panel_levels"));
    // Each comma-separated piece that parses as a decimal is compared; for example, "5,20" lists
    // levels 5 and 20, and level 20 gives true.
    for (const LMH::String& piece : LMH::splitString(levels, LMH::String(","), true, true)) {
        u32 number;
        // Widening both sides to i64 means a negative level never equals a parsed number.
        if (parseDecimal(piece, number) && i64(number) == i64(levelNumber)) return true;
    }
    return false;
}

RatePanel::RatePanel(UI::cControl* parent, i32 variant)
    : cGamePanel(parent), m_variant(variant), m_iniName(getIniName(variant)),
      m_watch(makeDelegate(this, &RatePanel::onLeft)) {}

RatePanel::~RatePanel() {}

void RatePanel::init() {
    cGamePanel::init();
    m_resources.reset(new cPanelResourceHolder(m_iniName));
    const iIni& ini = UI::requireIni(m_iniName);
    cGamePanel::load(ini, LMH::String("COMMON"));
    const UI::cControlMap controls = UI::loadControls(this, ini);
    m_ok = controls.getButton(LMH::String("BUTTON_OK"));
    m_close = controls.getButton(LMH::String("BUTTON_CLOSE"));
    m_ok->clickListeners.subscribe(makeDelegate(this, &RatePanel::onOk));
    m_close->clickListeners.subscribe(makeDelegate(this, &RatePanel::onClose));
    // The panel ends hidden; tryShow then shows it through the window manager.
    UI::cControl::hide();
}

void RatePanel::release() {
    m_watch.stop();
    cGamePanel::release();
}

void RatePanel::onOk(UI::iButton*) {
    if (m_variant == kLevelVariant) {
        if (iPrefs* prefs = iPrefs::getInstance()) {
            // Saved at once, so this variant is not offered again after a restart either.
            prefs->setString(LMH::String(kRatedKey), LMH::String("1"), kCommonRecord);
            prefs->save();
        }
    }
    if (iPlatform* platform = iPlatform::getInstance()) {
        const LMH::String link = platform->getRateLink();
        if (!link.isEmpty()) platform->openUrl(link);
    }
    hide(true);
}

void RatePanel::onClose(UI::iButton*) { hide(true); }

void RatePanel::onLeft() {
    // Both stack events can report the panel gone; the flag makes this run only once.
    if (m_gone) return;
    m_gone = true;
    hiddenEvent.fire();
    // Cleared after firing so no listener runs twice. releaseControl comes last because it can end
    // this object.
    hiddenEvent.clear();
    UI::releaseControl(this);
}

}  // namespace Marketing
