#pragma once
// The hint that opens over an earned trophy's icon once the mouse has rested on it for
// "show_delay" seconds, and closes when the mouse leaves. The owner places it and reports the
// hover every frame. Laid out from "POPUP_PANEL" and "POPUP_BACKGROUND" of
// "config/trophy/trophy_room.ini".
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/GamePanel.h"

namespace UI {
class cCloudButton;
}  // namespace UI

class cGMTrophyPopup : public cGamePanel {
public:
    explicit cGMTrophyPopup(UI::cControl* parent);
    ~cGMTrophyPopup() override;

    void init() override;
    // Stays where the owner put it.
    void align() override {}
    // The position, also as the one its appear curve starts from.
    void place(const sVector2& position);

    // Hovered time adds up over the frames (also across separate hovers) until the popup opens;
    // it closes, without sound, on the first frame not hovered once its appear curve is over.
    void setHovered(bool hovered);

    // The body takes the text as its caption, is laid out around it at once and sits on the
    // popup's origin: its bottom edge there.
    void setText(const LMH::String& text);

    // The body; its caption is the popup's text.
    UI::cCloudButton* getBackground() const { return m_background; }
    f32 getShowDelay() const { return m_showDelay; }
    f32 getHoverTime() const { return m_hoverTime; }

private:
    UI::cCloudButton* m_background = nullptr;
    f32 m_showDelay = 0.0f;
    f32 m_hoverTime = 0.0f;
};

// A popup under the parent, initialised.
cGMTrophyPopup* createTrophyPopup(UI::cControl* parent);
