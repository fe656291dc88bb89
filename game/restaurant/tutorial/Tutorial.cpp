/*
 * Drives a level's tutorial. start decides from cUserData whether the level has one. update then
 * runs the career or endless script each frame against the current world. setStep and nextStep
 * close the old hints and arrows, and showStep opens the new step's under that step's enum name.
 * The world is either the one set with setWorld or what the registered level source returns. stop
 * releases the scripts' holds, or with no world unfreezes time and resets the game speed directly.
 */
#include "restaurant/tutorial/Tutorial.h"

#include <initializer_list>

#include "core/Prefs.h"
#include "core/String.h"
#include "progress/EnumNames.h"
#include "progress/UserData.h"
#include "restaurant/tutorial/TutorialHint.h"
#include "restaurant/tutorial/TutorialScripts.h"

namespace {

bool isListed(i32 level, std::initializer_list<i32> levels) {
    for (i32 listed : levels)
        if (listed == level) return true;
    return false;
}

// Endless: until the current player has completed it once.
bool endlessTutorialDue() {
    iPrefs* prefs = iPrefs::getInstance();
    // Without prefs the tutorial counts as due. The key is read with the same -2 argument that
    // storeEndlessComplete writes it with.
    return !prefs || !prefs->hasKey(LMH::String(cTutorialManager::kEndlessCompleteKey), -2);
}

tLevelTutorialWorld g_levelWorld = nullptr;

}  // namespace

void setLevelTutorialWorld(tLevelTutorialWorld source) { g_levelWorld = source; }

const char* const cTutorialManager::kEndlessCompleteKey = "ENDLESS_TUTORIAL_COMPLETE";

cTutorialManager::cTutorialManager(iTutorialHost& host) : m_host(host) {}

cTutorialManager::~cTutorialManager() {}

void cTutorialManager::start() {
    m_active = false;
    m_step = -1;
    // A step left changed by the last run (a skip, a restart mid-step) would hold the script at
    // its start for good.
    m_stepChanged = false;
    m_finished = false;
    m_active = hasTutorial();
    // The level's groups were made before the tutorial started.
    if (m_active)
        if (iTutorialWorld* level = world()) level->decideTutorialPatience();
}

iTutorialWorld* cTutorialManager::world() {
    if (m_world) return m_world;
    // A world given by setWorld comes first; otherwise the registered source is asked on each
    // call, so the result follows the running level.
    return g_levelWorld ? g_levelWorld() : nullptr;
}

void cTutorialManager::update() {
    cGMTutorialHint::sweepClosed();
    if (!m_active) return;
    const cUserData* user = cUserData::getInstance();
    iTutorialWorld* level = world();
    if (!user || !level) return;
    if (user->mode == eGameMode::CAREER) {
        // Career scripts run only in restaurant 0, and the level number picks the script.
        if (user->restaurant == 0) runCareerTutorialScript(user->level, *this, *level);
    } else if (user->mode == eGameMode::ENDLESS) {
        runEndlessTutorialScript(*this, *level);
    }
}

void cTutorialManager::nextStep() { setStep(m_step + 1); }

void cTutorialManager::setStep(i32 step) {
    // An inactive manager ignores step changes, which is why stop calls nextStep before clearing
    // m_active.
    if (!m_active) return;
    cGMTutorialHint::closeAll();
    cGMTutorialArrow::hideAll();
    m_step = step;
    m_stepChanged = true;
}

void cTutorialManager::showStep() {
    if (!getLiveTutorialHints().empty()) return;
    iTutorialWorld* level = world();
    if (!level) return;
    // The step number is cast to eTutorialStep, and that enum's name is the ini section the hint
    // and arrows load.
    const LMH::String& name = enumNames<eTutorialStep>().getName(eTutorialStep(m_step));
    cGMTutorialHint::createForStep(level->getHintParent(), name);
    cGMTutorialArrow::createForStep(level->getHintParent(), name);
    m_stepChanged = false;
}

void cTutorialManager::stop() {
    if (m_active) nextStep();
    m_step = -1;
    m_active = false;
    if (iTutorialWorld* level = world()) {
        releaseTutorialHolds(*this, *level);
    } else {
        m_host.setTimeFrozen(false);
        if (cUserData* user = cUserData::getInstance()) user->gameSpeedFactor = 1.0f;
    }
}

void cTutorialManager::storeEndlessComplete() {
    iPrefs* prefs = iPrefs::getInstance();
    if (!prefs) return;
    prefs->setString(LMH::String(kEndlessCompleteKey), LMH::String("1"), -2);
    prefs->save();
}

bool cTutorialManager::hasTutorial() const {
    const cUserData* user = cUserData::getInstance();
    if (!user) return false;
    // Restaurant 0 has tutorials on levels 0, 2, 4, 10, 12 and 13; isSkippable allows skipping
    // only on the first three.
    if (user->mode == eGameMode::CAREER) return user->restaurant == 0 && isListed(user->level, {0, 2, 4, 10, 12, 13});
    if (user->mode == eGameMode::ENDLESS) return endlessTutorialDue();
    return false;
}

bool cTutorialManager::isSkippable() const {
    const cUserData* user = cUserData::getInstance();
    if (!user) return false;
    if (user->mode == eGameMode::CAREER) return user->restaurant == 0 && isListed(user->level, {0, 2, 4});
    if (user->mode == eGameMode::ENDLESS) return endlessTutorialDue();
    return false;
}

const std::set<cGMTutorialHint*>& getLiveTutorialHints() { return cGMTutorialHint::getLiveHints(); }
