#pragma once
// Loads a queue of resources a few per frame, so the application keeps drawing and a loading
// screen shows progress while a new screen's resources arrive. The owner requests a load while
// the loader is idle and paces its own switch on the loader's state: idle, showing (the screen
// comes up), waiting (for the owner to start loading), loading, hiding (the screen goes away).
#include <deque>
#include <vector>

#include "core/String.h"
#include "core/Types.h"
#include "ui/Control.h"
#include "ui/GamePanel.h"

namespace UI {
class cProgressBar;
}

class iLoadVisualizer {
public:
    virtual ~iLoadVisualizer() {}
    virtual void setProgress(u32 loaded, u32 total) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() = 0;
    virtual bool isHidden() = 0;
};

// The loading screen of "config/common/loader.ini": a game panel from "COMMON" with a progress
// bar "PROGRESS_LOADING" whose two pictures stay loaded while the screen lives.
class cLoadVisualizer : public iLoadVisualizer, public cGamePanel {
public:
    explicit cLoadVisualizer(UI::cControl* parent);
    ~cLoadVisualizer() override;

    // Throws the lookup messages naming "config/common/loader.ini" without "PROGRESS_LOADING".
    void init() override;
    void release() override;

    // loaded / total, or 1 with a total of 0.
    void setProgress(u32 loaded, u32 total) override;
    // The panel's animated forms stay reachable beside the loading screen's own.
    using cGamePanel::hide;
    using cGamePanel::show;
    // The fade fully bright (when there is one), the panel opened without sound, progress 0.
    void show() override;
    // Closed without sound.
    void hide() override;
    bool isShown() override;
    bool isHidden() override;

    UI::cProgressBar* getProgressBar() const { return m_progressBar; }

private:
    UI::cProgressBar* m_progressBar = nullptr;
    LMH::String m_backgroundPicture;
    LMH::String m_progressPicture;
    bool m_picturesLoaded = false;
};

class cResourceLoader : public UI::cControl {
public:
    enum eState : u32 {
        STATE_IDLE = 0,
        STATE_SHOWING = 1,
        STATE_WAITING = 2,  // the owner moves it on to loading
        STATE_LOADING = 3,
        STATE_HIDING = 4,
    };
    enum ePacing : u32 {
        PACING_ALL = 0,    // everything in one step
        PACING_TIME = 1,   // budget in microseconds of the millisecond clock
        PACING_BYTES = 2,  // budget in file bytes
        PACING_COUNT = 3,  // budget in files
    };

    explicit cResourceLoader(UI::cControl* parent);
    ~cResourceLoader() override;

    // Makes its own loading screen.
    void init() override;
    // Advances one state when it may, otherwise runs a loading step; then the children.
    void update() override;

    // Only while idle: queues the names, a group standing for its files; with showScreen and no
    // screen chosen, the own screen shows the load. Ignored in any other state.
    void addGroups(const std::vector<LMH::String>& names, bool showScreen);
    // The owner's take-over in the waiting state: state := loading, requested cleared.
    void startLoading();

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }
    bool isRequested() const { return m_requested; }
    void setRequested(bool requested) { m_requested = requested; }
    // Mode, budget (left and per step) and frames per step (below 2: every frame).
    void setPacing(u32 mode, i64 budget, i32 framesPerStep = 0);
    u32 getPacingMode() const { return m_pacingMode; }
    i64 getBudgetPerStep() const { return m_budgetPerStep; }
    u32 getTotal() const { return m_total; }
    std::size_t getQueueLength() const { return m_queue.size(); }
    const std::deque<LMH::String>& getQueue() const { return m_queue; }
    iLoadVisualizer* getVisualizer() const { return m_visualizer; }
    void setVisualizer(iLoadVisualizer* visualizer) { m_visualizer = visualizer; }
    cLoadVisualizer* getOwnVisualizer() const { return m_ownVisualizer; }

private:
    bool mayAdvance();
    void advance();
    void loadStep();

    iLoadVisualizer* m_visualizer = nullptr;
    cLoadVisualizer* m_ownVisualizer = nullptr;
    u32 m_state = STATE_IDLE;
    std::deque<LMH::String> m_queue;
    u32 m_total = 0;
    bool m_requested = false;
    u32 m_pacingMode = PACING_TIME;
    i64 m_budgetLeft = 30;
    i64 m_budgetPerStep = 30;
    i32 m_framesPerStep = 0;
    i32 m_frameCountdown = 0;
};
