#pragma once
// The splash screens at start-up: every "branding/splash<n>" picture found, one after another,
// each fading in, staying and fading out; a click or a key cuts a breakable one short. The loop
// then reports finished (result 0) and the general loop goes on to the menu.
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "ui/AlignedPanel.h"
#include "ui/Loop.h"

class iIni;

// One splash picture and its fade.
class cLogo : public cAlignedPanel {
public:
    enum eState : i32 {
        STATE_WAITING = 0,
        STATE_START = 1,
        STATE_APPEARING = 2,
        STATE_SHOWING = 3,
        STATE_DISAPPEARING = 4,
        STATE_DONE = 6,
    };

    explicit cLogo(UI::cControl* parent);

    // The aligned-panel keys of the section; the times from "TIME" ("appear", "display",
    // "disappear", "break", seconds) and "breakable" from "COMMON"; then hidden.
    void load(const iIni& ini, const LMH::String& section) override;
    // One state step on the game time step.
    void update() override;

    // Fades out from the present alpha over the break time.
    void skip();

    i32 getState() const { return m_state; }
    void setState(i32 state) { m_state = state; }
    bool isBreakable() const { return m_breakable; }

private:
    // Moves the alpha towards the target by dt / duration (all at once for a duration of 0);
    // true when it was already there.
    bool fadeTowards(f32 target, f32 duration);

    i32 m_state = STATE_WAITING;
    f32 m_timer = 0.0f;
    f32 m_appearTime = 0.0f;
    f32 m_displayTime = 0.0f;
    f32 m_disappearTime = 0.0f;
    f32 m_breakTime = 0.0f;
    bool m_breakable = true;
};

class cLogoLoop : public UI::cControl, public iLoop {
public:
    explicit cLogoLoop(UI::cControl* parent);

    // The single group "branding".
    static std::vector<LMH::String> getResourceGroups();

    // "show_logo" of the settings section "game", the loop from "config/logo.ini", the fade
    // overlay cleared.
    void init() override;
    // The control keys of the section, then one splash per file found: "branding/splash<n>" with
    // ".png", ".jpg" or ".pvr" (first found wins) for n = 1, 2, ... up to the first gap.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    // Clicks and keys skip while enabled.
    void onEnable() override;
    void onDisable() override;

    bool isIdle() const override { return true; }

    bool isShowingLogo() const { return m_showLogo; }
    u32 getCurrent() const { return m_current; }
    const std::vector<cLogo*>& getLogos() const { return m_logos; }

    // The splash file of that number, or empty when none of the three kinds exists.
    static LMH::String findSplash(u32 number);

private:
    void onSkip();
    // Shows the loop and starts the current splash.
    void startCurrent();

    bool m_showLogo = true;
    u32 m_current = 0;
    std::vector<cLogo*> m_logos;
};
