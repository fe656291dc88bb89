#include "ui/WindowManager.h"

#include "core/Conversions.h"
#include "core/Ini.h"
#include "ui/GamePanel.h"

cWindowManager::cWindowManager(UI::cControl* parent) : UI::cControl(parent) {}

void cWindowManager::load(const iIni& ini, const LMH::String& section) {
    UI::cControl::load(ini, section);
    LMH::fromString(ini.getValue(section, LMH::String("start_deep")), m_startDeep);
    LMH::fromString(ini.getValue(section, LMH::String("deep_step")), m_deepStep);
}

void cWindowManager::init() { activate(); }

void cWindowManager::showWindow(cGamePanel* panel) {
    sEntry entry;
    entry.window = panel;
    if (panel) {
        entry.savedDeep = panel->getDeep();
        entry.savedParentDeep = panel->getParentDeep();
        entry.savedInheritDeep = panel->isInheritDeep();
        panel->show(true);
    }
    const bool wasEmpty = m_stack.empty();
    m_stack.push_back(entry);
    if (wasEmpty) firstWindowEvent.fire();
    stackChangedEvent.fire();
    assignDeeps();
}

cGamePanel* cWindowManager::getTopWindow() const { return m_stack.empty() ? nullptr : m_stack.back().window; }

void cWindowManager::assignDeeps() {
    const std::size_t top = m_stack.size() - 1;
    for (std::size_t i = 0; i < m_stack.size(); ++i) {
        const sEntry& entry = m_stack[i];
        cGamePanel* window = entry.window;
        if (!window) continue;
        if (entry.manageDeep) {
            window->setInheritDeep(false);
            window->setDeep(m_startDeep + f32(i) * m_deepStep);
        }
        // The base class's hide: a covered window is only put away, it has not been closed (a
        // message panel keeps its closed listeners for when it really closes).
        if (entry.hideWhileCovered && i != top) {
            // One still opening would refuse to hide and stay on screen under the new top.
            if (!window->isIdle()) window->stopCurve();
            window->cGamePanel::hide(entry.playSoundOnHide);
        }
        if (i == top && window->isIdle()) {
            window->enable();
        } else {
            window->disable();
        }
    }
}

void cWindowManager::restore(const sEntry& entry) {
    if (!entry.window) return;
    entry.window->setParentDeep(entry.savedParentDeep);
    entry.window->setDeep(entry.savedDeep);
    entry.window->setInheritDeep(entry.savedInheritDeep);
}

void cWindowManager::update() {
    UI::cControl::update();
    if (m_stack.empty()) return;
    const sEntry top = m_stack.back();
    cGamePanel* window = top.window;
    if (!window || !window->isFinished() || !window->isIdle()) return;

    if (top.manageDeep) restore(top);
    m_stack.pop_back();
    if (!m_stack.empty()) {
        const sEntry& below = m_stack.back();
        if (below.hideWhileCovered && below.window) {
            // Still closing from being covered: it would refuse to open and then be popped as a
            // finished window. Its put-away ends at once instead.
            if (!below.window->isIdle()) below.window->stopCurve();
            below.window->show(true);
        }
        stackChangedEvent.fire();
        assignDeeps();
    } else {
        emptiedEvent.fire();
    }
}

void cWindowManager::clear() {
    if (m_stack.empty()) return;
    // Taken out first: a hide may run code that looks at the stack.
    std::vector<sEntry> entries;
    entries.swap(m_stack);
    for (const sEntry& entry : entries) {
        if (!entry.window) continue;
        restore(entry);
        // A window still opening would refuse to close and stay on screen.
        if (!entry.window->isIdle()) entry.window->stopCurve();
        entry.window->hide(entry.playSoundOnHide);
    }
    emptiedEvent.fire();
}
