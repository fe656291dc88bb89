/*
 * Builds the endless mode's upgrade offer. cGMUpgradePanel reads each upgrade's probability and
 * unlock level once, in init. On every onShow it turns those rules into weights for the current
 * run. showOffer then draws one upgrade per offer with pickWeightedUpgrade, which zeroes the drawn
 * weight so the offers differ; an offer left without a candidate is hidden. Each cUpgradeButton
 * shows the icon and caption of its upgrade's next level, read from the upgrades file. A click
 * applies the upgrade through the host, spends one of the user data's picks, and either draws
 * again or closes the panel.
 */
#include "restaurant/panels/UpgradePanel.h"

#include "core/Conversions.h"
#include "core/Delegate.h"
#include "core/Ini.h"
#include "core/Random.h"
#include "core/StringManager.h"
#include "core/Vector.h"
#include "progress/UserData.h"
#include "restaurant/level/Upgrades.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/ControlMap.h"
#include "ui/Picture.h"
#include "ui/UIResources.h"

const char* const kUpgradePanelIni = "config/game/interface/panel_upgrade.ini";

namespace {

const iIni& panelIni() { return UI::requireIni(LMH::String(kUpgradePanelIni)); }
const iIni& upgradesIni() { return UI::requireIni(LMH::String(kUpgradesIni)); }

// value starts at 0, so 0 is what comes back if the conversion leaves it untouched; a rule without
// a usable number then counts as 0.
i32 readInt(const iIni& ini, const LMH::String& section, const char* key) {
    i32 value = 0;
    LMH::fromString(ini.getValue(section, LMH::String(key)), value);
    return value;
}

cUserData& userData() { return *cUserData::getInstance(); }

}  // namespace

// ---- cUpgradeButton ----

cUpgradeButton::cUpgradeButton(UI::cControl* parent) : UI::cControl(parent), m_upgrade(kUpgradeCount) {}

// The icon is made a child of the button, not of this control. The offer stays hidden until
// setUpgrade shows it.
void cUpgradeButton::init() {
    const iIni& ini = panelIni();
    m_button = UI::createButton(ini, LMH::String("BUTTON_UPGRADE"), this);
    m_icon = new UI::cPicture(m_button);
    m_icon->init();
    m_icon->load(ini, LMH::String("BUTTON_UPGRADE_ICON"));
    hide();
    enable();
    activate();
}

void cUpgradeButton::setUpgrade(eUpgrade upgrade) {
    m_upgrade = i32(upgrade);
    // The level is read from the user data at each offer, so the keys follow the next level: at
    // level 0 they are "upgrade_1" and "text_1".
    m_level = userData().upgradeLevels[m_upgrade];
    const LMH::String next = LMH::toString(m_level + 1);
    const iIni& ini = upgradesIni();
    const LMH::String& section = enumNames<eUpgrade>().getName(upgrade);
    m_icon->setTextureName(ini.getValue(section, "upgrade_" + next));
    m_button->setText(getText(ini.getValue(section, "text_" + next)));
    show();
}

cUpgradeButton* createUpgradeButton(UI::cControl* parent) {
    cUpgradeButton* button = new cUpgradeButton(parent);
    button->init();
    return button;
}

// Example: weights {0,5,0,3,0,2} and r 6. The running sum is 5 after upgrade 1, short of 6, and 8
// after upgrade 3, so 3 is returned and its weight set to 0. An r of 0 picks the first non-zero
// weight; an r above the sum gives -1, as all-zero weights do.
i32 pickWeightedUpgrade(i32 (&weights)[kUpgradeCount], i32 r) {
    i32 sum = 0;
    for (i32 upgrade = 0; upgrade < kUpgradeCount; ++upgrade) {
        if (weights[upgrade] == 0) continue;
        sum += weights[upgrade];
        if (sum >= r) {
            weights[upgrade] = 0;
            return upgrade;
        }
    }
    return -1;
}

// ---- cGMUpgradePanel ----

cGMUpgradePanel::cGMUpgradePanel(UI::cControl* parent, iUpgradeHost* host) : cGamePanel(parent), m_host(host) {}

void cGMUpgradePanel::load(const iIni& ini, const LMH::String&) { cGamePanel::load(ini, LMH::String("COMMON")); }

// The offers are created after the layout's controls and placed at "position_1".."position_3". The
// rules are keyed by upgrade index 0..kUpgradeCount-1 and rewritten on each init.
void cGMUpgradePanel::init() {
    cGamePanel::init();
    const iIni& ini = panelIni();
    const UI::cControlMap controls = UI::loadControls(this, ini);
    m_closeButton = controls.getButton(LMH::String("BUTTON"));
    m_closeButton->clickListeners.subscribe(makeDelegate(this, &cGMUpgradePanel::onCloseClicked));
    for (i32 i = 0; i < kUpgradeOffers; ++i) {
        m_offers[i] = createUpgradeButton(this);
        m_offers[i]->getButton()->clickListeners.subscribe(makeDelegate(this, &cGMUpgradePanel::onUpgradeClicked));
        sVector2 position;
        LMH::fromString(ini.getValue(LMH::String("UPGRADE_BUTTONS"), "position_" + LMH::toString(i + 1)), position);
        m_offers[i]->setPosition(position);
    }
    load(ini, LMH::String("COMMON"));
    const iIni& rules = upgradesIni();
    m_rules.clear();
    for (i32 upgrade = 0; upgrade < kUpgradeCount; ++upgrade) {
        const LMH::String& section = enumNames<eUpgrade>().getName(eUpgrade(upgrade));
        m_rules[upgrade] =
            std::make_pair(readInt(rules, section, "probability"), readInt(rules, section, "unlock_level"));
    }
}

void cGMUpgradePanel::onShow() {
    cGamePanel::onShow();
    showOffer();
}

// An upgrade keeps its probability as its weight only if its level is below kTopUpgradeLevel, its
// unlock level is at most the run's endlessLevel, and the host, when there is one, can apply it;
// otherwise its weight is 0.
void cGMUpgradePanel::computeWeights() {
    const cUserData& data = userData();
    for (i32 upgrade = 0; upgrade < kUpgradeCount; ++upgrade) {
        m_weights[upgrade] = 0;
        const std::pair<i32, i32>& rule = m_rules[upgrade];
        if (data.upgradeLevels[upgrade] < kTopUpgradeLevel && rule.second <= data.endlessLevel &&
            (!m_host || m_host->canApplyUpgrade(eUpgrade(upgrade))))
            m_weights[upgrade] = rule.first;
    }
}

void cGMUpgradePanel::showOffer() {
    computeWeights();
    // The total is summed again for each offer because the previous draw zeroed one weight; with
    // only two candidates the third draw gives -1 and that offer is hidden.
    for (cUpgradeButton* offer : m_offers) {
        i32 total = 0;
        for (i32 weight : m_weights) total += weight;
        const i32 drawn = pickWeightedUpgrade(m_weights, randomInt(total));
        if (drawn < 0) {
            offer->hide();
        } else {
            offer->setUpgrade(eUpgrade(drawn));
        }
    }
}

void cGMUpgradePanel::onUpgradeClicked(UI::iButton* button) {
    // The clicked button's parent is the cUpgradeButton that created it in init, and that offer
    // holds the upgrade.
    const cUpgradeButton* offer = static_cast<const cUpgradeButton*>(button->getParent());
    if (m_host) m_host->applyUpgrade(eUpgrade(offer->getUpgrade()));
    cUserData& data = userData();
    // Each pick is spent here; while picks remain, a new offer is drawn from weights recomputed
    // for the raised levels.
    data.upgradePicks -= 1;
    if (data.upgradePicks > 0) {
        showOffer();
    } else {
        hide(true);
    }
}

// Closing spends no pick.
void cGMUpgradePanel::onCloseClicked(UI::iButton*) { hide(true); }
