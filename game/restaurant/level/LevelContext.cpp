/*
 * Keeps one current level context and the gameplay debug-draw flag as globals behind getters and
 * setters; a level time step is the control's delta scaled by the context's game speed, or left
 * unscaled when no context is set.
 */
#include "restaurant/level/LevelContext.h"

#include "ui/Control.h"

namespace {
iLevelContext* g_context = nullptr;
bool g_debugDraw = false;
}  // namespace

const std::vector<cTable*>& iLevelContext::getTables() const {
    // The base context has no tables; a reference to this static empty list stays valid for any
    // caller.
    static const std::vector<cTable*> none;
    return none;
}

iLevelContext* getLevelContext() { return g_context; }
void setLevelContext(iLevelContext* context) { g_context = context; }

f32 getLevelTimeStep(const UI::cControl& control) {
    return control.getGameTimeDelta() * (g_context ? g_context->getGameSpeed() : 1.0f);
}

bool isGameplayDebugDraw() { return g_debugDraw; }
void setGameplayDebugDraw(bool on) { g_debugDraw = on; }
