#pragma once
// Tells once when a panel shown on a window manager has left its stack: the manager fires its
// stack-changed event after a push and after a pop that leaves a window, and its emptied event
// when the last window goes (or the stack is cleared), so both are watched. A panel only covered
// by another window is hidden but still on the stack.
#include "core/Delegate.h"

class cGamePanel;
class cWindowManager;

namespace Marketing {

class cWindowStackWatch {
public:
    // Owns the handler; it runs at most once per start, after the watch has stopped.
    explicit cWindowStackWatch(iDelegate0<void>* onLeft) : m_onLeft(onLeft) {}
    ~cWindowStackWatch();
    cWindowStackWatch(const cWindowStackWatch&) = delete;
    cWindowStackWatch& operator=(const cWindowStackWatch&) = delete;

    // Watches the panel on the manager from now on (a watch under way stops first).
    void start(cWindowManager& windows, cGamePanel& panel);
    // Stops watching; nothing when not watching.
    void stop();
    // The manager watched, or null.
    cWindowManager* getWindows() const { return m_windows; }

private:
    void onStackChanged();

    iDelegate0<void>* m_onLeft;
    cWindowManager* m_windows = nullptr;
    cGamePanel* m_panel = nullptr;
};

}  // namespace Marketing
