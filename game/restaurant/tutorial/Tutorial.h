#pragma once
// The tutorial of a level: a script per tutorial level shows hints and arrows step by step,
// locks the objects the player must not touch yet and holds the level's time. The game loop
// owns the manager and runs it every playing frame.
#include <set>

#include "core/Singleton.h"
#include "core/Types.h"

class iTutorialWorld;

// Where a manager given no world finds the running level's, bound for this frame (null while no
// level runs). The location, which stands above the tutorial, sets it when it is made.
typedef iTutorialWorld* (*tLevelTutorialWorld)();
void setLevelTutorialWorld(tLevelTutorialWorld source);

// What the tutorial reaches of the game loop.
class iTutorialHost {
public:
    virtual ~iTutorialHost() {}
    // The loop's freeze: the level clock, the customers' patience and the line's arrivals stand.
    virtual bool isTimeFrozen() const = 0;
    virtual void setTimeFrozen(bool on) = 0;
};

class cTutorialManager : public Singleton<cTutorialManager> {
public:
    // A second manager throws "Object already exists.". The host outlives the manager.
    explicit cTutorialManager(iTutorialHost& host);
    ~cTutorialManager();

    // A level begins or restarts: the step goes back to -1 and the script runs when the level
    // has one.
    void start();
    // Once per playing frame, before the clock moves: the closed hints go, then the script.
    void update();
    void nextStep();
    void setStep(i32 step);
    // Shows the current step's hint and arrows once no hint is alive. Throws when the tutorial's
    // file has no section for the step.
    void showStep();
    // The player skipped the tutorial: everything the scripts lock or hold is let go.
    void stop();

    bool hasTutorial() const;
    bool isSkippable() const;
    bool isActive() const { return m_active; }
    bool isFinished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    i32 getStep() const { return m_step; }
    bool isStepChanged() const { return m_stepChanged; }
    // The step needs no showing (a step that waits without a hint).
    void clearStepChanged() { m_stepChanged = false; }
    // The endless tutorial is done for the current player, for good.
    void storeEndlessComplete();

    iTutorialHost& getHost() const { return m_host; }
    // The level the scripts run on; null goes back to the location of the running level.
    void setWorld(iTutorialWorld* world) { m_world = world; }

    static const char* const kEndlessCompleteKey;

private:
    // The level of this frame; null while no location runs.
    iTutorialWorld* world();

    iTutorialHost& m_host;
    iTutorialWorld* m_world = nullptr;
    bool m_active = false;
    i32 m_step = -1;
    bool m_stepChanged = false;
    bool m_finished = false;
};

// The hint panels alive now; the level can't end while one is.
class cGMTutorialHint;
const std::set<cGMTutorialHint*>& getLiveTutorialHints();
