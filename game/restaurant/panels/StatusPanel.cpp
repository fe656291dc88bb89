#include "restaurant/panels/StatusPanel.h"

#include <algorithm>
#include <cmath>

#include "core/Conversions.h"
#include "core/Ini.h"
#include "core/StringManager.h"
#include "progress/UserData.h"
#include "ui/Button.h"
#include "ui/ControlFactory.h"
#include "ui/CurveController.h"
#include "ui/Picture.h"
#include "ui/PictureVariants.h"
#include "ui/Text.h"
#include "ui/UIResources.h"

const char* const cGMStatusPanel::kCareerIni = "config/game/interface/panel_status.ini";
const char* const cGMStatusPanel::kEndlessIni = "config/game/interface/panel_status_endless.ini";

namespace {

const char* const kCorners[4] = {"PANEL_TOP_LEFT", "PANEL_TOP_RIGHT", "PANEL_BOTTOM_LEFT", "PANEL_BOTTOM_RIGHT"};
const char* const kStars[3] = {"PICTURE_STAR_1", "PICTURE_STAR_2", "PICTURE_STAR_3"};

void setShown(UI::cControl* control, bool shown) {
    if (shown)
        control->show();
    else
        control->hide();
}

// Takes the key's value only when it has one: an empty key names no curve.
void readNonEmpty(const iIni& ini, const char* section, const char* key, LMH::String& into) {
    const LMH::String& value = ini.getValue(section, key);
    if (!value.isEmpty()) into = value;
}

// numerator / denominator within 0..1; a range without width is full once reached. Written so
// that NaN falls to 0 and infinity to 1: neither may reach a conversion to an integer.
f64 fraction(f64 numerator, f64 denominator) {
    const f64 p = denominator > 0.0 ? numerator / denominator : (numerator >= 0.0 ? 1.0 : 0.0);
    if (!(p > 0.0)) return 0.0;
    return p < 1.0 ? p : 1.0;
}

}  // namespace

namespace statuspanel {

u32 pileCount(f64 numerator, f64 denominator, u32 size) {
    return std::min(size, u32(std::floor(fraction(numerator, denominator) * f64(size) + 0.5)));
}

u32 clockCount(f32 timeLeft, f32 totalTime, f32 angleStep) {
    const f64 step = std::fabs(f64(angleStep));
    if (!(step > 0.0) || !std::isfinite(step)) return 0;
    const f64 left = std::max(f64(timeLeft), 0.0);
    // A day without length is over.
    const f64 elapsed = fraction(f64(totalTime) - left, f64(totalTime));
    return u32(std::min(elapsed * (360.0 / step), f64(kMaxClockCopies)));
}

}  // namespace statuspanel

cGMStatusPanel::cGMStatusPanel(UI::cControl* parent, iStatusPanelHost& host) : cGamePanel(parent), m_host(host) {}

void cGMStatusPanel::init() {
    cGamePanel::init();
    m_endless = cUserData::getInstance()->mode == eGameMode::ENDLESS;
    load(UI::requireIni(LMH::String(m_endless ? kEndlessIni : kCareerIni)), LMH::String());
}

void cGMStatusPanel::load(const iIni& ini, const LMH::String&) {
    cGamePanel::load(ini, LMH::String("COMMON"));
    m_controls = UI::loadControls(this, ini);
    m_controls.getButton("BUTTON_MENU")->clickListeners.subscribe(makeDelegate(this, &cGMStatusPanel::onMenuClicked));
    m_expertGoalTemplate = ::getText(ini.getValue("TEXT_EXPERT_GOAL", "string"));
    m_goalTemplate = ::getText(ini.getValue("TEXT_GOAL", "string"));

    m_dayText = m_controls.getText("TEXT_DAY");
    m_cashText = m_controls.getText("TEXT_CASH");
    m_goalText = m_controls.getText("TEXT_GOAL");
    m_expertGoalText = m_controls.getText("TEXT_EXPERT_GOAL");
    m_closedText = m_controls.getText("TEXT_CLOSED");
    m_goldStack = m_controls.getPictureStack("PICTURE_GOLD");
    m_silverStack = m_controls.getPictureStack("PICTURE_SILVER");
    m_silverFull = m_controls.getPicture("PICTURE_SILVER_FULL");
    readNonEmpty(ini, "TEXT_CLOSED", "curve", m_closedCurve);
    readNonEmpty(ini, "TEXT_CLOSED", "folder", m_closedFolder);

    if (m_endless) {
        for (u32 i = 0; i < 3; ++i) m_stars[i] = m_controls.getPicture(kStars[i]);
        m_upgradeButton = m_controls.getButton("BUTTON_UPGRADE");
        m_upgradeButton->clickListeners.subscribe(makeDelegate(this, &cGMStatusPanel::onUpgradeClicked));
        readNonEmpty(ini, "BUTTON_UPGRADE", "curve", m_upgradeCurve);
        readNonEmpty(ini, "BUTTON_UPGRADE", "folder", m_upgradeFolder);
        m_upgradeController = createCurveController(m_upgradeButton, CURVE_USE_GAME_TIMER | CURVE_ENDLESS);
        if (!m_upgradeCurve.isEmpty()) m_upgradeController->setCurve(m_upgradeCurve, m_upgradeFolder);
        // Stands still until an upgrade can be picked.
        m_upgradeController->finish();
    } else {
        m_timerStack = m_controls.getPictureStack("PICTURE_TIMER");
    }

    m_skipTutorialButton = m_controls.getButton("BUTTON_SKIP_TUTORIAL");
    m_skipTutorialButton->clickListeners.subscribe(makeDelegate(this, &cGMStatusPanel::onSkipTutorialClicked));
    m_showTutorialButton = m_controls.getButton("BUTTON_SHOW_TUTORIAL");
    m_showTutorialButton->clickListeners.subscribe(makeDelegate(this, &cGMStatusPanel::onShowTutorialClicked));
    LMH::fromString(ini.getValue("COMMON", "max_stack_size"), m_maxStackSize);

    for (u32 i = 0; i < 4; ++i) {
        m_corners[i] = m_controls.getPanel(kCorners[i]);
        m_corners[i]->UI::cControl::hide();
    }
}

void cGMStatusPanel::show(bool playSound) {
    cGamePanel::show(playSound);
    for (cGamePanel* corner : m_corners)
        if (corner) corner->show(playSound);
}

void cGMStatusPanel::hide(bool playSound) {
    // The corners first: a panel that closes at once hides them with it, and a hidden corner
    // ignores its own hide and would open already shown next time.
    for (cGamePanel* corner : m_corners)
        if (corner) corner->hide(playSound);
    cGamePanel::hide(playSound);
}

void cGMStatusPanel::update() {
    cGamePanel::update();
    if (!m_dayText) return;  // not loaded
    updateClosedText();
    if (m_endless)
        updateEndless();
    else
        updateCareer();
    updateTutorialButtons();
}

bool cGMStatusPanel::isClosed() const { return cUserData::getInstance()->isShiftClosed(); }

// Once the shift has closed, the picks left go unused: the next run starts with none.
bool cGMStatusPanel::canPickUpgrade() const { return cUserData::getInstance()->upgradePicks > 0 && !isClosed(); }

void cGMStatusPanel::updateClosedText() {
    if (!isClosed()) {
        m_closedText->hide();
        return;
    }
    // The text's own flag: while the whole panel is hidden the text would never count as visible
    // and a new curve would start on every frame.
    if (m_closedText->isVisibleOwn()) return;
    m_closedText->show();
    if (m_closedCurve.isEmpty()) return;
    cCurveController* curve = createCurveController(m_closedText, CURVE_USE_GAME_TIMER | CURVE_AUTO_DESTROY);
    curve->setCurve(m_closedCurve, m_closedFolder);
}

void cGMStatusPanel::showPiles(bool goalReached) {
    setShown(m_expertGoalText, goalReached);
    setShown(m_goalText, !goalReached);
    setShown(m_silverStack, !goalReached);
    setShown(m_goldStack, goalReached);
    setShown(m_silverFull, goalReached);
}

void cGMStatusPanel::updateCareer() {
    const cUserData& user = *cUserData::getInstance();
    m_dayText->setText(LMH::toString(user.restaurant * cUserData::kLevelsPerRestaurant + user.level + 1));
    m_cashText->setText(LMH::toString(user.cash));
    m_goalText->setText(m_goalTemplate.replaceAll("#GOAL#", LMH::toString(user.goal)));
    m_expertGoalText->setText(m_expertGoalTemplate.replaceAll("#EXPERT_GOAL#", LMH::toString(user.expertGoal)));

    // The expert reward the result adds to the cash is taken off, so the piles stay where they
    // stood. Wide arithmetic: the differences of two i32 may not fit one.
    const f64 earned = f64(user.cash) - f64(user.excludedAmount);
    const bool goalReached = user.cash >= user.goal;
    showPiles(goalReached);
    if (goalReached)
        m_goldStack->setCount(statuspanel::pileCount(earned - f64(user.goal), f64(user.expertGoal) - f64(user.goal),
                                                     m_maxStackSize));
    else
        m_silverStack->setCount(statuspanel::pileCount(earned, f64(user.goal), m_maxStackSize));

    m_timerStack->setCount(statuspanel::clockCount(user.timeLeft, user.levelTime, m_timerStack->getAngleOffset()));
}

void cGMStatusPanel::updateEndless() {
    const cUserData& user = *cUserData::getInstance();
    m_dayText->setText(LMH::toString(user.endlessLevel + 1));
    m_cashText->setText(LMH::toString(user.cash));
    m_goalText->setText(m_goalTemplate.replaceAll("#GOAL#", LMH::toString(user.goal)));
    m_expertGoalText->hide();
    m_goalText->show();
    m_silverFull->hide();
    m_silverStack->show();
    m_silverStack->setCount(statuspanel::pileCount(f64(user.cash) - f64(user.previousGoal),
                                                   f64(user.goal) - f64(user.previousGoal), m_maxStackSize));

    // The button's own flag: while a window disables the whole panel the inherited flag would
    // rewind the curve on every frame and never finish it.
    if (canPickUpgrade()) {
        if (!m_upgradeButton->isEnabledOwn()) m_upgradeController->rewind();
        m_upgradeButton->enable();
        m_upgradeButton->activate();
    } else {
        if (m_upgradeButton->isEnabledOwn()) m_upgradeController->finish();
        // The pulse has no end to stop at: a button that can't be used rests at its own size.
        if (m_upgradeButton->getScale() != m_upgradeController->getBaseScale())
            m_upgradeButton->setScale(m_upgradeController->getBaseScale());
        m_upgradeButton->disable();
        m_upgradeButton->deactivate();
    }
    for (i32 k = 0; k < 3; ++k) setShown(m_stars[k], user.lives >= k + 1);
}

void cGMStatusPanel::updateTutorialButtons() {
    const bool offered = m_host.hasTutorial() && !m_host.isTutorialFinished() && m_host.isTutorialSkippable();
    const bool active = m_host.isTutorialActive();
    setShown(m_skipTutorialButton, offered && active);
    setShown(m_showTutorialButton, offered && !active);
}

void cGMStatusPanel::onMenuClicked(UI::iButton*) { m_host.pause(); }

void cGMStatusPanel::onUpgradeClicked(UI::iButton*) {
    m_host.closeTutorialHints();
    cGamePanel* panel = m_host.getUpgradePanel();
    if (panel && canPickUpgrade() && !panel->isVisible() && panel->isIdle() && !m_host.isWindowOpen())
        m_host.showWindow(panel);
}

void cGMStatusPanel::onSkipTutorialClicked(UI::iButton*) {
    m_host.askConfirm(::getText("game_confirm_skip_tutorial"), makeDelegate(this, &cGMStatusPanel::onSkipTutorialAnswer));
}

void cGMStatusPanel::onShowTutorialClicked(UI::iButton*) {
    m_host.askConfirm(::getText("game_confirm_show_tutorial"), makeDelegate(this, &cGMStatusPanel::onShowTutorialAnswer));
}

void cGMStatusPanel::onSkipTutorialAnswer(bool yes) {
    if (yes) m_host.stopTutorial();
}

void cGMStatusPanel::onShowTutorialAnswer(bool yes) {
    if (yes) m_host.quitLevel();
}
