#pragma once
// An invisible hover area that opens a hint bubble once the mouse has rested on it for a while,
// and closes it when the mouse leaves or the area is disabled or deactivated.
#include "core/Polygon.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Vector.h"
#include "ui/Control.h"

class cGamePanel;
class iIni;

namespace UI {
class cCloudButton;
}

class cHintPopup : public UI::cControl {
public:
    explicit cHintPopup(UI::cControl* parent);
    ~cHintPopup() override;

    // Makes the bubble panel and its cloud; the area is shown, enabled and activated.
    void init() override;
    // The cloud from the same section; "position", "size", "active_area", "hint_offset",
    // "appear_delay", "curve", "appear_folder", "disappear_folder", "description".
    void load(const iIni& ini, const LMH::String& section) override;
    // The hover step, then the children.
    void update() override;
    void onShow() override;
    void onEnable() override;
    void onDisable() override;
    void onActivate() override;
    void onDeactivate() override;

    // Enabled, active and visible, and the mouse inside the active area (three points or more)
    // or else the rectangle of the size centred on the control, edges included.
    bool isMouseOver();

    cGamePanel* getPopup() const { return m_popup; }
    UI::cCloudButton* getCloud() const { return m_cloud; }
    f32 getAppearDelay() const { return m_appearDelay; }
    f32 getCountdown() const { return m_countdown; }
    bool isUsingGameTime() const { return m_useGameTime; }
    void setUseGameTime(bool on) { m_useGameTime = on; }

private:
    void hoverStep();

    cGamePanel* m_popup = nullptr;
    UI::cCloudButton* m_cloud = nullptr;
    sVector2 m_size;
    bool m_hasSize = false;
    cPolygon m_activeArea;
    sVector2 m_hintOffset;
    f32 m_appearDelay = 0.0f;
    f32 m_countdown = 0.0f;
    bool m_useGameTime = true;
};

// The factory's creator for "hint_popup".
UI::cControl* createHintPopupControl(UI::cControl* parent);
