/*
 * Step state of the tutorial manager for levels without tutorial scripts: hasTutorial answers
 * false, so start leaves it inactive and the step calls return at once.
 */
#include "restaurant/Tutorial.h"

// A level without tutorial scripts yet: the manager never becomes active.

cTutorialManager::cTutorialManager(iTutorialHost& host) : m_host(host) {}

cTutorialManager::~cTutorialManager() {}

void cTutorialManager::start() {
    m_active = false;
    m_step = -1;
    m_finished = false;
    m_active = hasTutorial();
}

void cTutorialManager::update() {}

void cTutorialManager::nextStep() {
    if (!m_active) return;
    ++m_step;
    m_stepChanged = true;
}

void cTutorialManager::setStep(i32 step) {
    if (!m_active) return;
    m_step = step;
    m_stepChanged = true;
}

void cTutorialManager::showStep() { m_stepChanged = false; }

// Unfreezes the host's time even if the manager never started.
void cTutorialManager::stop() {
    m_step = -1;
    m_active = false;
    m_host.setTimeFrozen(false);
}

bool cTutorialManager::hasTutorial() const { return false; }

bool cTutorialManager::isSkippable() const { return false; }

// A shared empty set, so callers can iterate without checks.
const std::set<cGMTutorialHint*>& getLiveTutorialHints() {
    static const std::set<cGMTutorialHint*> none;
    return none;
}
