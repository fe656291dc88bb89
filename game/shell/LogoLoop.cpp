/*
 * Plays the start-up splashes. The loop finds the numbered splash files, makes one hidden fading
 * panel per file, and starts them one at a time, moving on when the current one reports done. Each
 * panel runs its own state machine on the game time step: alpha towards 1, a hold, then alpha
 * towards 0. A skip input only shortens the fade-out of the current breakable panel. The loop
 * reports finished when the last panel is done, when there is no panel, or when the setting turns
 * the splashes off.
 */
#include "shell/LogoLoop.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "platform/Input.h"
#include "ui/Fade.h"
#include "ui/UIResources.h"

namespace {

const char kLogoIni[] = "config/logo.ini";
const char* const kSplashKinds[] = {".png", ".jpg", ".pvr"};
// Left and right button, Esc, Enter, Space.
const u32 kSkipCodes[] = {CONTROL_LEFT_DOWN, CONTROL_RIGHT_DOWN, CONTROL_KEY_DOWN + KEY_ESCAPE,
                          CONTROL_KEY_DOWN + KEY_ENTER, CONTROL_KEY_DOWN + KEY_SPACE};

void readFloat(const iIni& ini, const char* section, const char* key, f32& target) {
    LMH::fromString(ini.getValue(LMH::String(section), LMH::String(key)), target);
}

f32 clampUnit(f32 value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

}  // namespace

cLogo::cLogo(UI::cControl* parent) : cAlignedPanel(parent) {}

void cLogo::load(const iIni& ini, const LMH::String& section) {
    cAlignedPanel::load(ini, section);
    readFloat(ini, "TIME", "appear", m_appearTime);
    readFloat(ini, "TIME", "disappear", m_disappearTime);
    readFloat(ini, "TIME", "display", m_displayTime);
    readFloat(ini, "TIME", "break", m_breakTime);
    LMH::fromString(ini.getValue(LMH::String("COMMON"), LMH::String("breakable")), m_breakable);
    hide();
}

// Example: alpha 0, target 1, duration 0.5 s and a step of 1/60 s give a step of 1/30. After 30
// frames the clamp lands the alpha on exactly 1.0, so the equality test ends the fade on the
// following call.
bool cLogo::fadeTowards(f32 target, f32 duration) {
    const f32 alpha = getAlpha();
    if (alpha == target) return true;
    const f32 step = duration == 0.0f ? 1.0f : getGameTimeDelta() / duration;
    setAlpha(clampUnit(target > alpha ? alpha + step : alpha - step));
    return false;
}

void cLogo::update() {
    cAlignedPanel::update();
    switch (m_state) {
    case STATE_START:
        setAlpha(0.0f);
        show();
        m_state = STATE_APPEARING;
        break;
    case STATE_APPEARING:
        if (fadeTowards(1.0f, m_appearTime)) {
            m_state = STATE_SHOWING;
            m_timer = 0.0f;
        }
        break;
    case STATE_SHOWING:
        // The timer starts from the zero set on entering this state. With a display time of 0 the
        // first frame still adds to the timer, and the state changes on the next frame.
        if (m_timer > m_displayTime) {
            m_state = STATE_DISAPPEARING;
        } else {
            m_timer += getGameTimeDelta();
        }
        break;
    case STATE_DISAPPEARING:
        if (fadeTowards(0.0f, m_disappearTime)) {
            m_state = STATE_DONE;
            hide();
        }
        break;
    default:
        break;
    }
}

void cLogo::skip() {
    if (!m_breakable) return;
    // The fade-out starts from whatever alpha the picture has now, so a skip during the fade-in
    // goes down from there. The break time replaces the disappear time for the rest of this
    // panel's life.
    m_state = STATE_DISAPPEARING;
    m_disappearTime = m_breakTime;
}

cLogoLoop::cLogoLoop(UI::cControl* parent) : UI::cControl(parent) {}

std::vector<LMH::String> cLogoLoop::getResourceGroups() { return {LMH::String("branding")}; }

// For number 2 it tries "branding/splash2.png", then ".jpg", then ".pvr". With no file manager
// nothing is found.
LMH::String cLogoLoop::findSplash(u32 number) {
    iFileManager* files = iFileManager::getInstance();
    const LMH::String stem = LMH::String("branding/splash") + LMH::toString(number);
    for (const char* kind : kSplashKinds) {
        const LMH::String name = stem + LMH::String(kind);
        if (files && files->exists(name)) return name;
    }
    return LMH::String();
}

void cLogoLoop::init() {
    // An empty value keeps the splashes on.
    if (iSettings* settings = iSettings::getInstance())
        LMH::fromString(settings->get(LMH::String("game"), LMH::String("show_logo")), m_showLogo);
    // No section of the file has an empty name: the loop keeps its control defaults.
    load(UI::requireIni(LMH::String(kLogoIni)), LMH::String());
    if (Fade* fade = Fade::getInstance()) fade->setBrightness(255.0f);
}

void cLogoLoop::load(const iIni& ini, const LMH::String& section) {
    UI::cControl::load(ini, section);
    // Example: with splash1 and splash2 present and splash3 missing, two panels are made even if
    // splash4 exists.
    for (u32 number = 1;; ++number) {
        const LMH::String file = findSplash(number);
        if (file.isEmpty()) break;
        cLogo* logo = new cLogo(this);
        logo->init();
        m_logos.push_back(logo);
        logo->load(ini, LMH::String("PICTURE"));
        logo->setTextureName(file);
    }
    // With no splash found, update reports finished at once without updating the children.
    if (m_logos.empty()) m_showLogo = false;
    if (m_showLogo) startCurrent();
}

void cLogoLoop::startCurrent() {
    show();
    // m_current is in range here: load starts index 0 only for a non-empty list, and update checks
    // the index against the size first.
    cLogo* logo = m_logos[m_current];
    logo->activate();
    logo->setState(cLogo::STATE_START);
}

void cLogoLoop::update() {
    if (!m_showLogo) {
        setFinished(true);
        return;
    }
    UI::cControl::update();
    // One frame after the last panel is done, m_current equals the size and the loop finishes.
    if (m_current >= m_logos.size()) {
        setFinished(true);
    } else if (m_logos[m_current]->getState() == cLogo::STATE_DONE) {
        ++m_current;
        if (m_current < m_logos.size()) startCurrent();
    }
}

void cLogoLoop::onEnable() {
    for (u32 code : kSkipCodes) addButtonHandler(code, makeDelegate(this, &cLogoLoop::onSkip));
}

void cLogoLoop::onDisable() {
    for (u32 code : kSkipCodes) removeButtonHandler(code, makeDelegate(this, &cLogoLoop::onSkip));
}

void cLogoLoop::onSkip() {
    if (m_current < m_logos.size()) m_logos[m_current]->skip();
}
