/*
 * Runs the three stations frame by frame. Each one is created with task TASK_NONE, loads its keys
 * and ends on the idle pack. Each update animates by the game time step and then picks the visual
 * state from the task state. The drink station brews while its task is TASK_NONE, the snack
 * station replays WORK on every task, and the trash plays a throw when its task has dropped to
 * TASK_NONE.
 */
#include "restaurant/objects/Stations.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "progress/UserData.h"
#include "restaurant/level/Upgrades.h"
#include "restaurant/objects/AnimationSet.h"
#include "ui/UISettings.h"

namespace {

// The end of every station's load: the idle pack on the body at once.
void showIdle(iGMObject& object) {
    object.setVisualState(eVisualState::IDLE);
    object.animate(0.0f);
}

}  // namespace

// ---- drink station ----

void cDrinkStation::create() {
    iGMObject::create();
    resetTask(TASK_NONE, 1);
}

void cDrinkStation::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    LMH::fromString(ini.getValue("MOOD", "inc_mood_point"), m_incMoodPoint);
    LMH::fromString(ini.getValue(section, "time_complete"), m_timeComplete);
    showIdle(*this);
    m_upgradeStep = getUpgradeValue(eUpgrade::DRINK_STATION);
}

f32 cDrinkStation::getDrinkTime() const {
    const cUserData& user = *cUserData::getInstance();
    if (user.mode != eGameMode::ENDLESS) return m_timeComplete;
    const i32 level = user.upgradeLevels[i32(eUpgrade::DRINK_STATION)];
    // Example: time_complete 8, level 3 and step 1 give 6 seconds.
    return m_timeComplete - f32(level - 1) * m_upgradeStep;
}

void cDrinkStation::update() {
    iGMObject::update();
    const f32 dt = getGameTimeDelta();
    animate(dt);

    if (getTaskState() == TASK_NONE) {
        // Brewing counts up only while the task is TASK_NONE. Once the drink time is reached, the
        // drink waits as TASK_DRINK_READY and the count restarts.
        if (getDrinkTime() > m_brewTime) {
            m_brewTime += dt;
        } else {
            resetTask(TASK_DRINK_READY, 1);
            m_brewTime = 0.0f;
            setVisualState(eVisualState::IDLE);
        }
    }
    // Every state except a waiting drink shows WORK, the brewing.
    if (getTaskState() == TASK_DRINK_READY)
        setVisualState(isHovered() ? eVisualState::HOVER : eVisualState::ACTIVE);
    else
        setVisualState(eVisualState::WORK);
}

// ---- snack station ----

void cSnackStation::create() {
    iGMObject::create();
    resetTask(TASK_NONE, 1);
}

void cSnackStation::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    // This uses the base's setter, because this class's override would start WORK at load.
    iGMObject::setTaskState(TASK_SNACK);
    showIdle(*this);
}

bool cSnackStation::setTaskState(i32) {
    setVisualState(eVisualState::WORK);
    // Already working: play it again from the start.
    getAnimationSet().restart();
    resetTask(TASK_SNACK, 1);
    return true;
}

void cSnackStation::update() {
    iGMObject::update();
    animate(getGameTimeDelta());

    // WORK holds until its pack ends; only then can hover and highlight show.
    if (getVisualState() == i32(eVisualState::WORK)) {
        if (isAnimationFinished()) setVisualState(eVisualState::IDLE);
    } else if (isHovered()) {
        setVisualState(eVisualState::HOVER);
    } else if (isHighlighted()) {
        setVisualState(eVisualState::ACTIVE);
    } else {
        setVisualState(eVisualState::IDLE);
    }
}

// ---- trash ----

void cTrash::create() {
    iGMObject::create();
    resetTask(TASK_NONE, 1);
}

void cTrash::load(const iIni& ini, const LMH::String& section) {
    iGMObject::load(ini, section);
    // TASK_TRASH is set through the base setter, as it is for the snack station.
    iGMObject::setTaskState(TASK_TRASH);
    showIdle(*this);
}

void cTrash::update() {
    iGMObject::update();
    animate(getGameTimeDelta());

    bool thrown = false;
    // A task state of TASK_NONE is taken as a throw. The task goes back to TASK_TRASH at once, so
    // each throw plays only once.
    if (getTaskState() == TASK_NONE) {
        // Made once: a name built at each throw would allocate in the frame.
        static const LMH::String throwSound("WAITER_THROW");
        UI::getSoundHook()(throwSound);
        setVisualState(eVisualState::WORK);
        resetTask(TASK_TRASH, 1);
        thrown = true;
    }
    // The finish flag belongs to the pack played above, before a throw switched to WORK.
    if (getVisualState() != i32(eVisualState::WORK) || (!thrown && isAnimationFinished()))
        setVisualState(eVisualState::IDLE);
}
