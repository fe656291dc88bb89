#pragma once
// The stack of modal windows open over a screen. The top window alone takes input; each window
// is drawn above the one below it by an assigned depth, and covered windows are hidden. When the
// top window has closed (its hide completed) it is taken off and the one below opens again.
#include <vector>

#include "core/Event.h"
#include "core/String.h"
#include "core/Types.h"
#include "ui/Control.h"

class cGamePanel;
class iIni;

class cWindowManager : public UI::cControl {
public:
    struct sEntry {
        cGamePanel* window = nullptr;
        f32 savedDeep = 0.0f;
        f32 savedParentDeep = 0.0f;
        bool savedInheritDeep = true;
        bool playSoundOnHide = true;
        bool manageDeep = true;
        bool hideWhileCovered = true;
    };

    explicit cWindowManager(UI::cControl* parent);

    // The control keys, then "start_deep" and "deep_step".
    void load(const iIni& ini, const LMH::String& section) override;
    // Activates the manager.
    void init() override;
    // The children, then at most one finished and idle top window is taken off.
    void update() override;

    // Opens the panel with its sound on top of the stack.
    void showWindow(cGamePanel* panel);
    // Null when the stack is empty.
    cGamePanel* getTopWindow() const;
    bool isEmpty() const { return m_stack.empty(); }
    const std::vector<sEntry>& getStack() const { return m_stack; }
    // Hides every window and empties the stack, restoring each window's depth settings.
    void clear();

    f32 getStartDeep() const { return m_startDeep; }
    f32 getDeepStep() const { return m_deepStep; }

    // A window was pushed onto an empty stack.
    cEvent firstWindowEvent;
    // The last window was taken off, or clear removed windows.
    cEvent emptiedEvent;
    // After every push, and after a pop that leaves a window.
    cEvent stackChangedEvent;

private:
    void assignDeeps();
    void restore(const sEntry& entry);

    std::vector<sEntry> m_stack;
    f32 m_startDeep = 8500.0f;
    f32 m_deepStep = 100.0f;
};
