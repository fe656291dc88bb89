// How a level ends and what it leaves behind: the results, the progression, the goal messages,
// the endless goals and upgrades, the level's trophies and their effects, and the debug ends.
#include <algorithm>

#include "core/Conversions.h"
#include "core/Exception.h"
#include "core/Ini.h"
#include "progress/TrophyManager.h"
#include "progress/UserData.h"
#include "restaurant/effects/Effects.h"
#include "restaurant/figures/PeopleList.h"
#include "restaurant/figures/Waiter.h"
#include "restaurant/play/GameLoop.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "ui/Cursor.h"
#include "ui/UISettings.h"
#include "ui/WindowManager.h"

namespace {

cUserData& user() { return *cUserData::getInstance(); }

void playSound(const char* name) { UI::getSoundHook()(LMH::String(name)); }

const i32 kTopLineColor = 5;

}  // namespace

// ---- the pure steps ----

namespace gameloop {

// The last level of the last world changes nothing. Otherwise the highest unlocked level is taken
// from the flat index restaurant * kLevelsPerRestaurant + level before any wrap. With L levels per
// world, stepping past level L-1 of world 0 gives index L. That is the same number as world 1,
// level 0, which the wrap then stores with kResultNewWorld.
i32 nextLevel(cUserData& user) {
    const i32 lastLevel = cUserData::kLevelsPerRestaurant - 1;
    if (user.level == lastLevel && user.restaurant == cUserData::kRestaurants - 1) return kResultGameComplete;
    user.level += 1;
    user.highestUnlockedLevel =
        std::max(user.highestUnlockedLevel, user.restaurant * cUserData::kLevelsPerRestaurant + user.level);
    if (user.level <= lastLevel) return kResultPlayLevel;
    user.restaurant += 1;
    user.level = 0;
    return kResultNewWorld;
}

// From world 1, level 0 this goes to world 0, level kLevelsPerRestaurant-1. From world 0, level 0
// the restaurant drops below 0 and both are reset to 0.
void previousLevel(cUserData& user) {
    user.level -= 1;
    if (user.level >= 0) return;
    user.restaurant -= 1;
    user.level = cUserData::kLevelsPerRestaurant - 1;
    if (user.restaurant >= 0) return;
    user.restaurant = 0;
    user.level = 0;
}

bool takeEndlessGoal(cUserData& user, const std::vector<i32>& deltas) {
    // Cash below the goal, or an empty list, leaves every field untouched.
    if (user.cash < user.goal || deltas.empty()) return false;
    user.previousGoal = user.goal;
    // A negative endlessLevel reads the first delta, and one past the end reads the last. With
    // deltas {100, 200} and endlessLevel 5, the index is 1 and the goal rises by 200.
    const std::size_t index = std::min<std::size_t>(std::size_t(std::max(user.endlessLevel, 0)), deltas.size() - 1);
    user.goal += deltas[index];
    user.endlessLevel += 1;
    i32 remaining = 0;
    // remaining counts every level still buyable across all upgrades. With one upgrade a level
    // below kTopUpgradeLevel and the rest at the top, remaining is 1, so a player already holding
    // 1 pick gets no more.
    for (i32 level : user.upgradeLevels) remaining += kTopUpgradeLevel - level;
    if (user.upgradePicks < remaining) user.upgradePicks += 1;
    return true;
}

void applyExpertReward(cUserData& user, i32 reward) {
    // A negative reward lowers the cash, and the max keeps it at 0.
    if (user.cash < user.expertGoal) return;
    user.cash = std::max(0, user.cash + reward);
    user.excludedAmount = reward;
}

std::vector<i32> readGoalDeltas(const iIni& ini) {
    std::vector<i32> deltas;
    const LMH::String section("GOAL_DELTA");
    // Keys are read in order, and the first missing one ends the list. With goal_0, goal_1 and
    // goal_3 only two deltas are read.
    for (i32 i = 0;; ++i) {
        const LMH::String key = "goal_" + LMH::toString(i);
        if (!ini.hasKey(section, key)) break;
        i32 delta = 0;
        // delta starts at 0, so a value that fromString leaves unset fails the check below.
        LMH::fromString(ini.getValue(section, key), delta);
        // A goal that doesn't rise would be reached again every frame.
        if (delta <= 0)
            throw Debug::Exception(ini.getName() + ": \"" + key + "\" of GOAL_DELTA must be above 0");
        deltas.push_back(delta);
    }
    if (deltas.empty())
        throw Debug::Exception(ini.getName() + ": GOAL_DELTA has no \"goal_0\"");
    return deltas;
}

}  // namespace gameloop

// ---- results ----

void cGameLoop::enterCareerResult() {
    // The cursor is reset and the status panel hidden on both the loss and the win path.
    if (iCursor* cursor = iCursor::getInstance()) cursor->setState(0);
    hideStatusPanel();
    cUserData& data = user();
    // A loss shows the fail panel and records "lose". It neither updates trophies nor reports a
    // score; only winLevel does.
    if (data.cash < data.goal) {
        playSound("LEVEL_BAD");
        showWindow(m_failPanel);
        recordLevelStatistics(LMH::String("lose"));
        return;
    }
    winLevel(LMH::String("win"));
}

void cGameLoop::winLevel(const LMH::String& statistics) {
    cUserData& data = user();
    // The reward goes in before the cash is added to the total and before the score is reported,
    // so both include it.
    gameloop::applyExpertReward(data, m_expertReward);
    playSound("LEVEL_GOOD");
    data.totalScore += data.cash;
    showWindow(m_continuePanel);
    updateResultTrophies();
    recordLevelStatistics(statistics);
    reportScore();
}

// won is read before nextLevel changes the user data. The panel-level number is then read after
// the change, so it is the flat index of the level the player moves on to. Each path ends in
// enterState.
void cGameLoop::stepAfterResult() {
    const cUserData& data = user();
    const bool won = data.cash >= data.goal;
    if (won) nextLevel();
    const i32 number = data.restaurant * cUserData::kLevelsPerRestaurant + data.level;
    if (won && !isEndless() && online::getServices().isPanelLevel(number)) {
        enterState(eGameLoopState::RATING);
    } else {
        enterState(eGameLoopState::LEAVING);
    }
}

void cGameLoop::enterEndlessResult() {
    // The run is over: its score counts towards the best now, however the game goes on or ends,
    // and before the leaderboard is sent it.
    cUserData& data = user();
    data.bestEndlessScore = std::max(data.bestEndlessScore, data.cash);
    hideStatusPanel();
    updateResultTrophies();
    showWindow(m_gameOverPanel);
    playSound("GAME_OVER");
    // The statistic is the goals reached plus one as text: endlessLevel 0 records "1".
    recordLevelStatistics(LMH::toString(data.endlessLevel + 1));
    reportScore();
}

// ---- goals and upgrades ----

void cGameLoop::checkGoals() {
    const cUserData& data = user();
    // Each message shows at most once per loop, and its flag clears as it starts. The expert check
    // asks canStartEffect again, so when both goals are reached in one frame it can wait for a
    // later frame.
    if (data.cash >= data.goal && m_goalMessagePending && canStartEffect()) {
        m_goalMessagePending = false;
        showMessageEffect(LMH::String("GOAL"));
        playSound("GOAL");
    }
    if (data.cash >= data.expertGoal && m_expertMessagePending && canStartEffect()) {
        m_expertMessagePending = false;
        showMessageEffect(LMH::String("EXPERT"));
        playSound("EXPERT");
    }
}

void cGameLoop::showMessageEffect(const LMH::String& name) {
    // The loop keeps no pointer to the message once it is started.
    cFXMessage* message = new cFXMessage(this, name);
    message->init();
}

void cGameLoop::checkUpgrade() {
    cUserData& data = user();
    // The run's figure is its cash; the total stays the career's.
    if (gameloop::takeEndlessGoal(data, m_goalDeltas)) {
        playSound("UPGRADE");
        ++m_levelUpsPending;
        // Each goal raises the people line's highest color by one, up to kTopLineColor.
        if (cPeopleList* line = m_location->getPeopleList())
            if (line->getHighestColor() < kTopLineColor) line->setHighestColor(line->getHighestColor() + 1);
    }
    // The message waits for its place; a run that is over drops it.
    if (m_levelUpsPending > 0 && canStartEffect()) {
        // One level-up message starts per frame, and only when the middle of the screen is free.
        --m_levelUpsPending;
        m_location->levelUp(m_location);
    }
}

bool cGameLoop::canStartEffect() const {
    // The window check comes last, after the cheaper flags.
    return m_state == eGameLoopState::PLAYING && !m_currentTrophyFx && !isMessageEffectAlive() &&
           !isWindowOpen();
}

// ---- trophies ----

void cGameLoop::onTrophyEarned(eTrophy trophy) {
    // SWEET_SUCCESS is never queued, so it gets no effect on screen.
    if (trophy != eTrophy::SWEET_SUCCESS) m_trophyFxQueue.push_back(trophy);
}

bool cGameLoop::isGoalMessageDue() const {
    // In endless mode only the pending level-ups hold trophies back.
    if (isEndless()) return m_levelUpsPending > 0;
    const cUserData& data = user();
    return (m_goalMessagePending && data.cash >= data.goal) ||
           (m_expertMessagePending && data.cash >= data.expertGoal);
}

void cGameLoop::updateTrophyFx() {
    if (m_trophyFxQueue.empty() || isGoalMessageDue() || !canStartEffect()) return;
    if (user().isShiftClosed() && m_location->isIdle()) return;
    m_currentTrophyFx = createTrophyFx(m_location, m_trophyFxQueue.front());
    // The finished event clears m_currentTrophyFx, which lets canStartEffect pass again. The queue
    // entry is removed only after its effect exists.
    m_currentTrophyFx->finishedEvent.subscribe(makeDelegate(this, &cGameLoop::onTrophyFxFinished));
    m_trophyFxQueue.pop_front();
}

cFXTrophy* cGameLoop::createTrophyFx(UI::cControl* parent, eTrophy trophy) {
    cFXTrophy* effect = new cFXTrophy(parent, trophy);
    effect->init();
    return effect;
}

// Only one trophy effect runs at a time, so the one finishing is always the current one.
void cGameLoop::onTrophyFxFinished(cFXTrophy*) { m_currentTrophyFx = nullptr; }

void cGameLoop::updateStartTrophies() {
    cTrophyManager* trophies = cTrophyManager::getInstance();
    if (!trophies) return;
    const cUserData& data = user();
    // GREAT_OPENING counts only for the first career level, flat index 0.
    if (!isEndless() && data.restaurant * cUserData::kLevelsPerRestaurant + data.level == 0)
        trophies->setProgress(eTrophy::GREAT_OPENING, 1);
    trophies->updateTrueRestaurateur();
}

void cGameLoop::updateResultTrophies() {
    cTrophyManager* trophies = cTrophyManager::getInstance();
    if (!trophies) return;
    const cUserData& data = user();
    if (!isEndless()) {
        // Both tables are indexed by world. A level counts as won when its score is above 0, and
        // as expert when its flag is set.
        static const eTrophy kWorlds[cUserData::kRestaurants] = {
            eTrophy::FIRST_RESTAURANT, eTrophy::SECOND_RESTAURANT, eTrophy::THIRD_RESTAURANT};
        static const eTrophy kExpertWorlds[cUserData::kRestaurants] = {
            eTrophy::FIRST_RESTAURANT_EXPERT, eTrophy::SECOND_RESTAURANT_EXPERT, eTrophy::THIRD_RESTAURANT_EXPERT};
        u32 won = 0, expert = 0;
        for (i32 world = 0; world < cUserData::kRestaurants; ++world) {
            u32 worldWon = 0, worldExpert = 0;
            for (i32 level = 0; level < cUserData::kLevelsPerRestaurant; ++level) {
                if (data.levelScores[world][level] > 0) ++worldWon;
                if (data.expertLevels[world][level]) ++worldExpert;
            }
            trophies->setProgress(kWorlds[world], worldWon);
            trophies->setProgress(kExpertWorlds[world], worldExpert);
            won += worldWon;
            expert += worldExpert;
        }
        // The totals add up every world's counts: worlds with 3 and 2 won levels give
        // GAME_COMPLETE progress 5.
        trophies->setProgress(eTrophy::GAME_COMPLETE, won);
        trophies->setProgress(eTrophy::GAME_COMPLETE_EXPERT, expert);
        if (data.restaurant * cUserData::kLevelsPerRestaurant + data.level == 0)
            trophies->setProgress(eTrophy::SWEET_SUCCESS, 1);
    }
    trophies->updateTrueRestaurateur();
}

// ---- navigation and debug ends ----

void cGameLoop::nextLevel() {
    // The state is set directly, without enterState. The result comes from the pure step, so the
    // last level gives kResultGameComplete.
    setResult(gameloop::nextLevel(user()));
    m_state = eGameLoopState::LEAVING;
}

void cGameLoop::previousLevel() {
    gameloop::previousLevel(user());
    m_state = eGameLoopState::LEAVING;
    // Going back always replays, even when it is held at the first level.
    setResult(gameloop::kResultPlayLevel);
}

void cGameLoop::clearFloorTargets() {
    // With no location or no waiter, nothing happens.
    if (cWaiter* waiter = m_location ? m_location->getWaiter() : nullptr) waiter->dropTargets();
}

// A debug end happens where a real one can: in a career day's play, once.
bool cGameLoop::endByCheat() {
    if (isEndless() || m_state != eGameLoopState::PLAYING) return false;
    // A lesson ends with its day: its hint and arrows go, as after its last step.
    if (isTutorialRunning()) m_tutorialManager->stop();
    // Hints and arrows are released even when no tutorial runs.
    cGMTutorialHint::releaseAll();
    cGMTutorialArrow::releaseAll();
    if (iCursor* cursor = iCursor::getInstance()) cursor->setState(0);
    hideStatusPanel();
    clearFloorTargets();
    // The previous state is kept, as a normal change of state keeps it.
    m_previousState = m_state;
    m_state = eGameLoopState::RESULT;
    return true;
}

void cGameLoop::winByCheat(i32 cash) {
    if (!endByCheat()) return;
    // More cash than the target stays, and the win runs the real reward, total and trophies.
    user().cash = std::max(user().cash, cash);
    winLevel(LMH::String("win_cheat"));
}

void cGameLoop::winCheat() { winByCheat(user().goal); }

void cGameLoop::winExpertCheat() { winByCheat(user().expertGoal); }

void cGameLoop::failCheat() {
    if (!endByCheat()) return;
    // A debug fail updates trophies, which a real loss does not. It reports no score and records
    // "fail_cheat".
    showWindow(m_failPanel);
    updateResultTrophies();
    recordLevelStatistics(LMH::String("fail_cheat"));
}
