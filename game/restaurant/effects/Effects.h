#pragma once
// The short-lived effects of a level: coins thrown by a paying table or car, a score flying up
// from the waiter's action, a message panel, the trophy with its trail of glowing copies, and the
// fading copies of the waiter's body. Each is created under the location or the game loop,
// animates itself and releases itself when done; nobody keeps a pointer to one. Flying scores,
// messages and motion-blur copies count as long as they live, so the level waits for them.
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "progress/EnumNames.h"
#include "ui/GamePanel.h"
#include "ui/Picture.h"

class cCurveController;

namespace UI {
class cText;
}

// True while a flying score, a message or a motion-blur copy is alive.
bool isEffectPanelOpen();
// True while a message effect is alive: one message is shown at a time.
bool isMessageEffectAlive();
// Puts the live messages away while a window covers the floor, and back. A message put away
// stands still: its curve runs on real time, and it would run out unseen.
void showMessageEffects(bool shown);

class cFXCoin : public UI::cPicture {
public:
    static const char* const kIni;

    enum eKind : u32 { SILVER = 0, GOLD = 1 };

    // Three coins of types 1, 2 and 3 under the parent, at the position; gold or silver.
    static void spawn(UI::cControl* parent, const sVector2& position, bool gold);

    cFXCoin(UI::cControl* parent, eKind kind, u32 type);

    // The coin picture and its curve (released with the coin at its end), then the kind's section.
    void init() override;
    // The coin's own keys from "COMMON", the coin picture from the section, the curve from
    // "TYPE_<type>".
    void load(const iIni& ini, const LMH::String& section) override;
    // The children, then the coin picture's frames on the game step.
    void update() override;

    eKind getKind() const { return m_kind; }
    u32 getType() const { return m_type; }
    UI::cPicture* getCoinPicture() const { return m_coin; }
    cCurveController* getCurve() const { return m_curve; }

private:
    void onCurveFinished(cCurveController* controller);

    eKind m_kind;
    UI::cPicture* m_coin = nullptr;
    cCurveController* m_curve = nullptr;
    u32 m_type;
};

class cFXFlyScore : public UI::cControl {
public:
    static const char* const kIni;

    // A delay of 0 shows the text at once; a positive delay keeps it hidden and still that long
    // on the game step.
    cFXFlyScore(UI::cControl* parent, const LMH::String& text, const sVector2& position, const sColor& color,
                f32 delay);

    // Counts as alive; the text from "TEXT", its outline from "OUTLINE", the curve from "EFFECT";
    // hidden until shown.
    void init() override;
    // The control keys from "COMMON" and the text from "TEXT" (the section is not used).
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    void release() override;

    UI::cText* getText() const { return m_text; }
    // The copies drawn around the text, so it reads on light and dark floors alike.
    const std::vector<UI::cText*>& getOutline() const { return m_outline; }
    cCurveController* getCurve() const { return m_curve; }
    f32 getDelay() const { return m_delay; }

private:
    void onCurveFinished(cCurveController* controller);

    UI::cText* m_text = nullptr;
    std::vector<UI::cText*> m_outline;
    cCurveController* m_curve = nullptr;
    LMH::String m_shownText;
    f32 m_delay;
    sColor m_textColor;
};

class cFXMessage : public cGamePanel {
public:
    static const char* const kIni;

    // The name is the section of its picture: "LEVEL_UP", "GOAL", "EXPERT".
    cFXMessage(UI::cControl* parent, const LMH::String& name);

    // Counts as alive; the panel keys and the curve from "COMMON", the picture from its section.
    void init() override;
    void release() override;
    // The panel keys of the section.
    virtual void loadPanel(const iIni& ini, const LMH::String& section);

    const LMH::String& getName() const { return m_name; }
    UI::cPicture* getPicture() const { return m_picture; }

private:
    void onCurveFinished(cCurveController* controller);

    UI::cPicture* m_picture = nullptr;
    LMH::String m_name;
};

class cFXTrophy : public UI::cControl {
public:
    static const char* const kIni;
    static const char* const kVisualsIni;
    static const char* const kSettingsIni;

    typedef cEvent1<cFXTrophy*> FinishedEvent;

    cFXTrophy(UI::cControl* parent, eTrophy trophy);

    // Centred on the screen, in screen units whatever its parent's transform; the picture,
    // title, sound and curve from its ini, the trophy's own picture and title over them, the
    // title's outline from "TEXT_TITLE_OUTLINE"; plays the appear sound.
    void init() override;
    // The children, a glowing copy of the picture every blur period of unpaused time (the first
    // in the first frame), then centred again.
    void update() override;

    eTrophy getTrophy() const { return m_trophy; }
    UI::cPicture* getPicture() const { return m_picture; }
    UI::cText* getTitle() const { return m_title; }
    cCurveController* getCurve() const { return m_curve; }

    // Fired once, with the effect, when the picture's curve ends; the effect is released next.
    FinishedEvent finishedEvent;

private:
    void onCurveFinished(cCurveController* controller);

    eTrophy m_trophy;
    UI::cPicture* m_picture = nullptr;
    UI::cText* m_title = nullptr;
    cCurveController* m_curve = nullptr;
    f32 m_blurTimer = 0.0f;
    f32 m_blurPeriod = 0.02f;
    f32 m_blurStartAlpha = 1.0f;
    f32 m_blurFadeSpeed = 0.2f;
    LMH::String m_appearSound;
};

// An additive copy of a picture, a little off its place, fading on the game step.
class cFxTrophyBlur : public UI::cPicture {
public:
    // A fade speed of 0 reads as so fast that the copy is gone in its first frame.
    cFxTrophyBlur(UI::cControl* parent, UI::cPicture* source, f32 startAlpha, f32 fadeSpeed);

    void init() override;
    // The children, then the alpha falls by the fade speed a second; released at 0.
    void update() override;

    f32 getFadeSpeed() const { return m_fadeSpeed; }

private:
    UI::cPicture* m_source;
    f32 m_startAlpha;
    f32 m_fadeSpeed;
};

// A copy of the waiter's body left where it stood, fading on the game step.
class cFXMotionBlur : public UI::cControl {
public:
    // Alpha 0..255.
    cFXMotionBlur(UI::cControl* parent, UI::cPicture* source, f32 fadeSpeed, f32 startAlpha);

    // Counts as alive; the copy stands where the source stands on screen, just below it.
    void init() override;
    // The children, then the alpha falls by the fade speed a second; released at 0.
    void update() override;
    void release() override;

    UI::cPicture* getCopy() const { return m_copy; }
    f32 getAlphaValue() const { return m_alpha; }

private:
    UI::cPicture* m_copy = nullptr;
    f32 m_fadeSpeed;
    f32 m_alpha;
    bool m_additive = false;
    UI::cPicture* m_source;
};
