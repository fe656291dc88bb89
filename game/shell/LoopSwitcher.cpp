// Replacing one top-level loop by the next: the request, the switcher paced by the resource
// loader, the groups each kind needs, and the flow from a finished loop to the next request.
#include <algorithm>
#include <iterator>

#include "core/Format.h"
#include "core/LogHook.h"
#include "core/Prefs.h"
#include "core/Time.h"
#include "media/ResourceManager.h"
#include "platform/Input.h"
#include "platform/Platform.h"
#include "progress/UserData.h"
#include "restaurant/play/GameLoop.h"
#include "shell/GeneralLoop.h"
#include "shell/LogoLoop.h"
#include "shell/MenuLoop.h"
#include "shell/SceneLoop.h"
#include "ui/Fade.h"
#include "ui/Loop.h"
#include "ui/ResourceLoader.h"
#include "ui/UIPasses.h"

namespace {

// A strict ordering of group names. The sorts and both set differences must use the same one, or
// the differences miss names the two lists share.
bool before(const LMH::String& a, const LMH::String& b) { return a.compare(b) < 0; }

void resumeInput() {
    if (iInput* input = iInput::getInstance()) input->resumeDevices();
}

void useFixedStep() {
    if (iTime* time = iTime::getInstance()) time->setFixedDeltaFrames(1);
}

// Both pointers name the same object. It is seen as a control (shown, hidden, released) and as a
// loop (asked whether it is finished and for its result).
template <class T>
cGeneralLoop::sMadeLoop made(T* loop) {
    cGeneralLoop::sMadeLoop result;
    result.control = loop;
    result.loop = loop;
    return result;
}

}  // namespace

// Maps a finished loop and its result to what comes next. Example: the menu ends with 0 in career
// mode on restaurant 1, level 0, which gives cut-scene 2 before the game. Cases that set nothing
// leave the decision as constructed; the caller requests a loop only when next is not LOOP_NONE.
sFlowDecision decideFlow(const sFlowState& state) {
    sFlowDecision decision;
    switch (state.kind) {
        case LOOP_LOGO:
            decision.next = LOOP_MENU;
            break;
        case LOOP_CUTSCENE:
            // A test cut-scene setting replays the cut-scene loop. Otherwise cut-scene 4 returns
            // to the menu and any other number goes on to the game.
            if (state.testCutscene) {
                decision.next = LOOP_CUTSCENE;
            } else {
                decision.next = state.cutsceneNumber == 4 ? LOOP_MENU : LOOP_GAME;
            }
            break;
        case LOOP_MENU:
            if (state.result == 0) {
                // The first level of a restaurant's career opens with its cut-scene.
                if (state.mode == eGameMode::CAREER && state.level == 0) {
                    decision.next = LOOP_CUTSCENE;
                    decision.cutsceneNumber = state.restaurant + 1;
                } else {
                    decision.next = LOOP_GAME;
                }
            } else if (state.result == 1) {
                decision.quit = true;
            } else if (state.result == 2) {
                decision.next = LOOP_MENU;
            }
            break;
        case LOOP_GAME:
            // Results 1 to 3 go back to the menu; any result not named here plays the game loop
            // again.
            if (state.result >= 1 && state.result <= 3) {
                decision.next = LOOP_MENU;
            } else if (state.result == gameloop::kResultNewWorld) {
                decision.next = LOOP_CUTSCENE;
                decision.cutsceneNumber = state.restaurant + 1;
            } else if (state.result == gameloop::kResultGameComplete) {
                decision.next = LOOP_CUTSCENE;
                decision.cutsceneNumber = 4;
            } else {
                decision.next = LOOP_GAME;
            }
            break;
        default:
            break;
    }
    return decision;
}

cGeneralLoop::sLoopKindEntry cGeneralLoop::defaultEntry(eLoopKind kind) {
    sLoopKindEntry entry;
    switch (kind) {
        case LOOP_LOGO:
            entry.create = [](cGeneralLoop& owner) {
                cLogoLoop* loop = new cLogoLoop(&owner);
                loop->init();
                return made(loop);
            };
            entry.groups = [] { return cLogoLoop::getResourceGroups(); };
            break;
        case LOOP_MENU:
            entry.create = [](cGeneralLoop& owner) {
                cMenuLoop* loop = new cMenuLoop(&owner, owner);
                loop->init();
                return made(loop);
            };
            entry.groups = [] { return cMenuLoop::getResourceGroups(); };
            break;
        case LOOP_GAME:
            entry.create = [](cGeneralLoop& owner) {
                cGameLoop* loop = new cGameLoop(&owner, owner);
                loop->init();
                return made(loop);
            };
            entry.groups = [] {
                // A level's single files load as the loader takes any name: group or file.
                std::vector<LMH::String> names;
                const cUserData* user = cUserData::getInstance();
                // Without user data, the groups of world "1" are asked for.
                const LMH::String world = user ? user->getWorldNumberText() : LMH::String("1");
                for (const sResourceGroup& group : cGameLoop::getResourceGroups(world)) names.push_back(group.name);
                return names;
            };
            break;
        case LOOP_CUTSCENE:
            entry.create = [](cGeneralLoop& owner) {
                cSceneLoop* loop = new cSceneLoop(&owner);
                loop->init();
                return made(loop);
            };
            entry.groups = [] { return cSceneLoop::getResourceGroups(); };
            break;
        default:
            break;
    }
    return entry;
}

// The old loop is released at once, before its successor's resources load. The switcher takes the
// request in state 0 or 5.
void cGeneralLoop::requestLoop(eLoopKind kind) {
    releaseLoops();
    m_requestedKind = kind;
    m_requestPending = true;
}

void cGeneralLoop::switchLoop() {
    // The loader state is read once per call, so a change the call itself causes, such as
    // startLoading, is seen only by the next call. Without a loader the state reads as idle.
    const u32 loaderState = m_loader ? m_loader->getState() : cResourceLoader::STATE_IDLE;
    switch (m_switchState) {
        case 0:
            if (m_requestPending) {
                m_requestPending = false;
                m_switchState = 1;
            }
            break;
        case 1:
            if (loaderState == cResourceLoader::STATE_IDLE) {
                queueLoopResources();
                m_switchState = 2;
            }
            break;
        case 2:
            if (loaderState == cResourceLoader::STATE_WAITING) {
                m_loader->startLoading();
                if (iPlatform* platform = iPlatform::getInstance()) platform->disableBackgroundThrottle();
                m_switchState = 3;
            }
            break;
        case 3:
            // The new loop is built while the loader screen hides. It is kept disabled and hidden
            // until the loader is idle.
            if (loaderState == cResourceLoader::STATE_HIDING) {
                m_currentKind = m_requestedKind;
                createLoop();
                m_switchState = 4;
            }
            break;
        case 4:
            if (loaderState == cResourceLoader::STATE_IDLE) {
                activateLoop();
                if (m_loader) {
                    m_loader->deactivate();
                    m_loader->hide();
                }
                resumeInput();
                m_switchState = 5;
            }
            break;
        case 5:
            // State 5 is the running state. Each step asks whether the current loop is done and
            // may post a new request, which restarts the round at state 1.
            decideNextLoop();
            if (m_requestPending) {
                m_requestPending = false;
                m_switchState = 1;
            }
            break;
        default:
            break;
    }
}

void cGeneralLoop::stepSwitcher() {
    // A state that only hands on (a request taken, the groups queued, a decision made) costs no
    // frame of its own. A whole round waits for the loader at least once, so this never spins.
    const int kMostSteps = 6;
    // Example: in state 5 a finished menu posts a request (5 to 1). With the loader idle the
    // groups are queued (1 to 2). If the loader is then waiting, loading starts (2 to 3). State 3
    // waits for hiding, so the loop stops there.
    for (int step = 0; step < kMostSteps; ++step) {
        const i32 before = m_switchState;
        switchLoop();
        if (m_switchState == before) return;
    }
}

void cGeneralLoop::hurrySwitch() {
    // Between the request and the new loop's showing, with no loading screen up and no fade
    // running, nothing on screen moves: those frames needn't wait out the frame period.
    const bool switching = m_switchState >= 1 && m_switchState <= 4;
    if (!switching || !m_loader || m_loader->getVisualizer() || (m_fade && m_fade->isFading())) return;
    if (iPlatform* platform = iPlatform::getInstance()) platform->hurryNextFrame();
}

void cGeneralLoop::queueLoopResources() {
    const bool idle = m_loader && m_loader->getState() == cResourceLoader::STATE_IDLE;
    // Pacing is set, and groups are queued, only if the loader was idle at this point.
    if (idle) m_loader->setPacing(cResourceLoader::PACING_TIME, kLoadStepBudget);

    std::vector<LMH::String> wanted = getLoopResourceGroups(m_requestedKind);
    std::vector<LMH::String> toLoad;
    iResourceManager* manager = iResourceManager::getInstance();
    // A reload unloads every group recorded as loaded and queues every wanted one, including
    // groups that were loaded before.
    if (m_reload) {
        m_reload = false;
        if (manager)
            for (const LMH::String& group : m_loadedGroups) manager->unload(group);
        m_loadedGroups = wanted;
        toLoad = wanted;
    } else {
        // Example: loaded {a, b}, wanted {b, c}. Then a is unloaded, c is queued and b stays
        // loaded untouched. The recorded list becomes the sorted wanted list.
        std::vector<LMH::String> old = m_loadedGroups;
        std::sort(old.begin(), old.end(), before);
        std::sort(wanted.begin(), wanted.end(), before);
        m_loadedGroups = wanted;
        std::vector<LMH::String> gone;
        std::set_difference(old.begin(), old.end(), wanted.begin(), wanted.end(), std::back_inserter(gone), before);
        if (manager)
            for (const LMH::String& group : gone) manager->unload(group);
        std::set_difference(wanted.begin(), wanted.end(), old.begin(), old.end(), std::back_inserter(toLoad), before);
    }

    if (!m_loader) return;
    // The loader takes the queue only while idle; the menu and a level show the loading screen.
    if (idle) m_loader->addGroups(toLoad, m_requestedKind == LOOP_MENU || m_requestedKind == LOOP_GAME);
    m_loader->activate();
    m_loader->show();
}

void cGeneralLoop::createLoop() {
    useFixedStep();
    const sLoopKindEntry& entry = m_kinds[m_currentKind];
    if (!entry.create) {
        m_standIn = true;
        if (m_warnedKinds.insert(m_currentKind).second)
            Debug::logLine("game", LEVEL_WARNING,
                           LMH::format(LMH::String("No loop of kind %d yet: it counts as finished with result 0."),
                                       i32(m_currentKind)));
        return;
    }
    m_loop = entry.create(*this);
    // dynamic_cast yields null if the game creator made some other type. Any other kind clears the
    // pointer.
    m_gameLoop = m_currentKind == LOOP_GAME ? dynamic_cast<cGameLoop*>(m_loop.control) : nullptr;
    if (m_loop.control) {
        m_loop.control->disable();
        m_loop.control->deactivate();
        m_loop.control->hide();
    }
    resumeInput();
}

void cGeneralLoop::activateLoop() {
    useFixedStep();
    if (m_loop.control) {
        m_loop.control->enable();
        m_loop.control->activate();
        m_loop.control->show();
    }
    resumeInput();
}

void cGeneralLoop::releaseLoops() {
    if (m_loop.control) UI::releaseControl(m_loop.control);
    m_loop = sMadeLoop();
    m_gameLoop = nullptr;
    m_standIn = false;
}

std::vector<LMH::String> cGeneralLoop::getLoopResourceGroups(eLoopKind kind) const {
    // Kinds outside the table, and kinds with no groups function, ask for no groups.
    if (kind <= LOOP_NONE || kind >= LOOP_KIND_COUNT || !m_kinds[kind].groups) return {};
    return m_kinds[kind].groups();
}

void cGeneralLoop::decideNextLoop() {
    const bool hasLoop = m_loop.loop != nullptr;
    if (hasLoop || m_standIn) {
        // Finished is asked first; a loop still closing is left running.
        const bool ready = !hasLoop || (m_loop.loop->isFinished() && m_loop.loop->isIdle());
        if (ready) {
            sFlowState state;
            state.kind = m_currentKind;
            state.result = hasLoop ? m_loop.loop->getResult() : 0;
            iPrefs* prefs = iPrefs::getInstance();
            state.testCutscene = prefs && prefs->hasKey(LMH::String("test_cutscene"), -2);
            cUserData* user = cUserData::getInstance();
            if (user) {
                state.cutsceneNumber = user->cutsceneNumber;
                state.mode = user->mode;
                state.restaurant = user->restaurant;
                state.level = user->level;
            }
            const sFlowDecision decision = decideFlow(state);
            // A decided cut-scene number is written back to the user data; a zero leaves the
            // stored number as it was.
            if (decision.cutsceneNumber != 0 && user) user->cutsceneNumber = decision.cutsceneNumber;
            if (decision.quit)
                if (iPlatform* platform = iPlatform::getInstance()) platform->quit();
            // requestLoop releases the finished loop here and moves the switcher to state 1. This
            // function is not called again until the new loop runs.
            if (decision.next != LOOP_NONE) requestLoop(decision.next);
        }
    }
    // A changed HD setting rebuilds the loop with all its groups; a request just made reloads too.
    if (m_reload && !m_requestPending) requestLoop(m_currentKind);
}
