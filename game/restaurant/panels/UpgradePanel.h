#pragma once
// The endless restaurant's upgrade offer: a panel of up to three different upgrades drawn at
// random by weight, each on a button that shows the icon and caption of the upgrade's next level.
#include <map>
#include <utility>

#include "core/Types.h"
#include "progress/EnumNames.h"
#include "ui/Control.h"
#include "ui/GamePanel.h"

namespace UI {
class iButton;
class cPicture;
}  // namespace UI

// The panel's layout: "COMMON", "BUTTON" (close), "BUTTON_UPGRADE" and "BUTTON_UPGRADE_ICON"
// (one offer), "UPGRADE_BUTTONS" ("position_1".."position_3").
extern const char* const kUpgradePanelIni;

// What applies a chosen upgrade to the restaurant and raises its level; the location does.
class iUpgradeHost {
public:
    virtual ~iUpgradeHost() {}
    virtual void applyUpgrade(eUpgrade upgrade) = 0;
    // Whether applying the upgrade now would change the restaurant (no extra table left to place
    // refuses the table); a refused upgrade is not offered.
    virtual bool canApplyUpgrade(eUpgrade) const { return true; }
};

// One offer: a button with the upgrade's icon on it. Hidden until it offers an upgrade.
class cUpgradeButton : public UI::cControl {
public:
    explicit cUpgradeButton(UI::cControl* parent);

    // The button from "BUTTON_UPGRADE", its icon from "BUTTON_UPGRADE_ICON"; hidden, enabled.
    void init() override;
    // Offers the upgrade's next level: "upgrade_N" as the icon and the text of "text_N" as the
    // caption, N being the level + 1; then shows itself.
    void setUpgrade(eUpgrade upgrade);

    UI::iButton* getButton() const { return m_button; }
    UI::cPicture* getIcon() const { return m_icon; }
    // kUpgradeCount when it offers nothing yet.
    i32 getUpgrade() const { return m_upgrade; }
    // The upgrade's level when the offer was made; -1 before.
    i32 getLevel() const { return m_level; }

private:
    UI::iButton* m_button = nullptr;
    UI::cPicture* m_icon = nullptr;
    i32 m_upgrade;
    i32 m_level = -1;
};

cUpgradeButton* createUpgradeButton(UI::cControl* parent);

const i32 kUpgradeCount = 6;
const i32 kUpgradeOffers = 3;
const i32 kTopUpgradeLevel = 3;

// The upgrade the draw r (0..sum of weights) picks: the first one with a non-zero weight whose
// running sum reaches r. Its weight becomes 0 so it can't be drawn twice. -1 when every weight
// is 0.
i32 pickWeightedUpgrade(i32 (&weights)[kUpgradeCount], i32 r);

class cGMUpgradePanel : public cGamePanel {
public:
    // The host is kept; it outlives the panel (the game loop owns both).
    cGMUpgradePanel(UI::cControl* parent, iUpgradeHost* host);

    // Reads "COMMON" whatever section is named.
    void load(const iIni& ini, const LMH::String& section) override;
    // Builds the controls and the three offers and reads each upgrade's "probability" and
    // "unlock_level". Throws when the layout or its "BUTTON" is missing.
    void init() override;
    // Every opening draws a new offer.
    void onShow() override;

    // Draws up to three different upgrades among those below the top level, unlocked by the
    // run's endless goals and that the host can apply; the offers nothing is left for are hidden.
    void showOffer();

    UI::iButton* getCloseButton() const { return m_closeButton; }
    cUpgradeButton* getOffer(i32 index) const { return m_offers[index]; }

private:
    void onUpgradeClicked(UI::iButton* button);
    void onCloseClicked(UI::iButton* button);
    void computeWeights();

    iUpgradeHost* m_host;
    UI::iButton* m_closeButton = nullptr;
    cUpgradeButton* m_offers[kUpgradeOffers] = {};
    // Upgrade -> (probability, unlock level).
    std::map<i32, std::pair<i32, i32>> m_rules;
    i32 m_weights[kUpgradeCount] = {};
};
