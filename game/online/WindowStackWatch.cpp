/*
 * Watches a window manager's stack for one panel and calls m_onLeft once the panel is no longer on
 * it. The stack-changed and emptied events both lead to the same check. stop unsubscribes both,
 * and the watch stops itself before calling the handler.
 */
#include "online/WindowStackWatch.h"

#include "core/Event.h"
#include "ui/WindowManager.h"

namespace Marketing {

cWindowStackWatch::~cWindowStackWatch() {
    stop();
    // The handler delegate is owned by the watch and deleted here.
    delete m_onLeft;
}

void cWindowStackWatch::start(cWindowManager& windows, cGamePanel& panel) {
    // Stopping first keeps one pair of subscriptions when start is called again.
    stop();
    m_windows = &windows;
    m_panel = &panel;
    windows.stackChangedEvent.subscribe(makeDelegate(this, &cWindowStackWatch::onStackChanged));
    windows.emptiedEvent.subscribe(makeDelegate(this, &cWindowStackWatch::onStackChanged));
}

void cWindowStackWatch::stop() {
    if (!m_windows) return;
    m_windows->stackChangedEvent.remove(makeDelegate(this, &cWindowStackWatch::onStackChanged));
    m_windows->emptiedEvent.remove(makeDelegate(this, &cWindowStackWatch::onStackChanged));
    m_windows = nullptr;
    m_panel = nullptr;
}

void cWindowStackWatch::onStackChanged() {
    for (const cWindowManager::sEntry& entry : m_windows->getStack())
        if (entry.window == m_panel) return;
    stop();
    // The handler may release the panel, and with it this watch's owner: touch nothing after.
    if (m_onLeft) m_onLeft->invoke();
}

}  // namespace Marketing
