#pragma once
// The request to rate the game, in two variants with an ini each: 0 from the main menu's rate
// button, 1 after the won career levels "config/rate.ini" lists. Accepting variant 1 stores
// "rate_unlocked" in the common record, after which variant 1 is not offered again; accepting
// opens the platform's rating link when it has one. The close button only closes the panel.
// Once gone from its window manager the panel fires its hidden event and releases itself.
#include <memory>

#include "core/String.h"
#include "core/Types.h"
#include "online/Online.h"
#include "online/WindowStackWatch.h"
#include "ui/GamePanel.h"

class cPanelResourceHolder;
class cWindowManager;

namespace UI {
class iButton;
}

namespace Marketing {

class RatePanel : public cGamePanel, public online::iRatePanel {
public:
    // "z/rate/panel_rate_" + the variant + ".ini".
    static LMH::String getIniName(i32 variant);
    // Null for variant 1 once "rate_unlocked" is stored, and when the variant's ini is missing;
    // else the panel, made under the parent and shown on the manager.
    static RatePanel* tryShow(UI::cControl& parent, cWindowManager& windows, i32 variant);
    // Whether "panel_levels" of [Rate] in "config/rate.ini" (a loaded resource) lists the
    // number: the 1-based number of the won level, world x 20 + level within the world.
    static bool isPanelLevel(i32 levelNumber);

    // Keeps what the ini names loaded, lays the panel out and finds its two buttons; ends hidden.
    void init() override;
    void release() override;
    ~RatePanel() override;

    i32 getVariant() const { return m_variant; }
    UI::iButton* getOkButton() const { return m_ok; }
    UI::iButton* getCloseButton() const { return m_close; }

private:
    RatePanel(UI::cControl* parent, i32 variant);
    void onOk(UI::iButton*);
    void onClose(UI::iButton*);
    void onLeft();

    i32 m_variant;
    LMH::String m_iniName;
    std::unique_ptr<cPanelResourceHolder> m_resources;
    UI::iButton* m_ok = nullptr;
    UI::iButton* m_close = nullptr;
    cWindowStackWatch m_watch;
    bool m_gone = false;
};

}  // namespace Marketing
