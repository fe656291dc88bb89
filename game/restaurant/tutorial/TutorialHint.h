#pragma once
// The tutorial's hint panel (a picture, a text, maybe a close button) and its arrows, both laid
// out from "config/game/tutorial.ini". Each living hint and arrow is listed in a registry of its
// class; the scripts wait on an empty hint registry before they move on.
#include <set>

#include "core/String.h"
#include "core/Types.h"
#include "ui/GamePanel.h"

class cPictureFX;
namespace UI {
class cPicture;
class cText;
class iButton;
}  // namespace UI

class cGMTutorialHint : public cGamePanel {
public:
    static const char* const kIni;

    explicit cGMTutorialHint(UI::cControl* parent);
    ~cGMTutorialHint() override;

    // The hint of the step's section under the parent: hidden, then shown at once or after its
    // appear delay. Throws "Tutorial section -<name> - not found in config/game/tutorial.ini!"
    // when the file has no such section.
    static cGMTutorialHint* createForStep(UI::cControl* parent, const LMH::String& section);
    // Asks every living hint to close.
    static void closeAll();
    // Releases every living hint at once, for a level ended under it: behind the result panel
    // the floor stands still and a closing hint would never finish.
    static void releaseAll();
    // Releases every hint that was asked to close and is no longer seen.
    static void sweepClosed();
    static const std::set<cGMTutorialHint*>& getLiveHints() { return sLiveHints; }

    // Listed; hidden, disabled and inactive.
    void init() override;
    void release() override;
    // "HINT_PANEL" then the step's section for the panel keys, the picture, the text, the close
    // button, the text key and the two delays.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    void onEnable() override {}
    void onDisable() override {}
    using cGamePanel::hide;
    // Asks the hint to close; it does so in its update once its animation is idle.
    void hide(bool playSound) override;
    void onDisappeared() override;

    bool isCloseRequested() const { return m_closeRequested; }
    UI::cPicture* getPicture() const { return m_picture; }
    UI::cText* getText() const { return m_text; }
    UI::iButton* getCloseButton() const { return m_closeButton; }
    f32 getDelay() const { return m_delay; }
    f32 getAppearDelay() const { return m_appearDelay; }

private:
    void onCloseClicked(UI::iButton* button);

    static std::set<cGMTutorialHint*> sLiveHints;

    UI::cPicture* m_picture = nullptr;
    UI::cText* m_text = nullptr;
    UI::iButton* m_closeButton = nullptr;
    bool m_closeRequested = false;
    bool m_closing = false;
    f32 m_delay = 0.0f;
    // A countdown that lands on exactly 0 must still close the hint; a delay of 0 never does.
    bool m_hasDelay = false;
    f32 m_appearDelay = 0.0f;
};

class cGMTutorialArrow : public cGamePanel {
public:
    explicit cGMTutorialArrow(UI::cControl* parent);
    ~cGMTutorialArrow() override;

    // One arrow per "arrow_<n>_position" key of the step's section, n = 1, 2, ... up to the
    // first missing one. An arrow with "arrow_<n>_follows" points at what it names: its position
    // is its tip's place from that target's, and it waits hidden until followTarget places it.
    static void createForStep(UI::cControl* parent, const LMH::String& section);
    // The arrows that follow the target point at it, standing at the place (in their parent's
    // units); without a place they go out of sight until the target is back.
    static void followTarget(const LMH::String& target, const sVector2* place);
    // Every living arrow closes and is released once its animation is over.
    static void hideAll();
    // Every living arrow released at once, as cGMTutorialHint::releaseAll.
    static void releaseAll();
    static const std::set<cGMTutorialArrow*>& getLiveArrows() { return sLiveArrows; }
    // "UP" 180, "LEFT" 90, "RIGHT" 270, anything else 0 (pointing down).
    static f32 directionAngle(const LMH::String& direction);

    // Listed; the arrow picture; hidden, disabled and inactive.
    void init() override;
    void release() override;
    // The panel keys of "COMMON", the picture and "appear_delay" of the section.
    void load(const iIni& ini, const LMH::String& section) override;
    void update() override;
    void onDisappeared() override;

    bool isReleasedWhenIdle() const { return m_releaseWhenIdle; }
    cPictureFX* getArrowPicture() const { return m_arrow; }
    f32 getAppearDelay() const { return m_appearDelay; }
    const LMH::String& getFollowedTarget() const { return m_follows; }

private:
    void pointAt(const sVector2& tip);

    static std::set<cGMTutorialArrow*> sLiveArrows;

    bool m_releaseWhenIdle = false;
    f32 m_appearDelay = 0.0f;
    cPictureFX* m_arrow = nullptr;
    LMH::String m_follows;
    sVector2 m_tipFromTarget;
    // A following arrow whose target stands nowhere it can point at.
    bool m_targetLost = false;
};
