#pragma once
// What the gameplay objects need of the running level beyond their own control tree. The
// location implements it and registers itself for its lifetime; tests put in a fake.
#include "core/Types.h"

class iLevelContext {
public:
    virtual ~iLevelContext() {}
    // The speed the timers of customer groups, the waiting line, the phone and the drive-through
    // run at: the running game speed times the tutorial's factor.
    virtual f32 getGameSpeed() const = 0;
};

// Null while no level runs.
iLevelContext* getLevelContext();
void setLevelContext(iLevelContext* context);

// The gameplay debug drawing switch (click areas, hover marks, path marks), process-wide and
// off at start; the debug cheats flip it.
bool isGameplayDebugDraw();
void setGameplayDebugDraw(bool on);
