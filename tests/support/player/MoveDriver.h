#pragma once
// Moves applied through a pointer over the frames the caller runs: each step sends its input,
// then waits on a state (the input service seeing the pointer or the button, the group grabbed,
// the table hovered) before the next. Nothing here waits on time: the caller runs frames and
// bounds them, and waitingFor says which state a stuck run was waiting for.
#include <functional>
#include <string>
#include <vector>

#include "ScriptedPlayer.h"
#include "core/Types.h"
#include "core/Vector.h"

class cGMLocation;
class iInput;

namespace scriptedplayer {

class iPointer;

class cMoveDriver {
public:
    // Frames a step may wait before its move is given up; many times what a working step takes.
    static constexpr i32 kStepFrames = 120;

    cMoveDriver(iPointer& pointer, const iInput& input) : m_pointer(pointer), m_input(input) {}

    // Each starts a move in place of one still running. A click presses and lets go at the point.
    void click(const sVector2& at, const std::string& what);
    // Grabs the group in line, carries it over the table and lets go once it hovers there.
    void seat(cGMLocation& location, cPeople& group, cTable& table);
    // The chosen move; false when it has no point to click.
    bool apply(cGMLocation& location, const sMove& move);

    // Once per frame before the frame's input step: sends the next input once the last took effect.
    void step();
    bool isBusy() const { return m_index < m_steps.size(); }
    std::string waitingFor() const;
    // Moves given up (the group left the line, a step waited too long), and why the last was.
    i32 getMissedMoves() const { return m_missed; }
    const std::string& getLastMiss() const { return m_lastMiss; }
    // An input the pointer could not send; the driver stops.
    const std::string& getError() const { return m_error; }

private:
    enum class eCheck { WAITING, DONE, FAILED };
    struct sStep {
        std::function<bool()> send;
        std::function<eCheck()> check;
        std::string what;
    };

    void start(const std::string& what);
    void add(std::function<bool()> send, std::function<eCheck()> check, const std::string& what);
    void addMove(std::function<sVector2()> at, const std::string& what);
    void addButton(bool down, const std::string& what);
    bool sendCurrent();
    void miss(const std::string& why);
    bool pointerAt(const sVector2& at) const;

    iPointer& m_pointer;
    const iInput& m_input;
    std::string m_move;
    std::vector<sStep> m_steps;
    std::size_t m_index = 0;
    // The current step's input has gone out; its check runs from the next frame.
    bool m_sent = false;
    i32 m_frames = 0;
    bool m_pressed = false;
    sVector2 m_target;
    i32 m_missed = 0;
    std::string m_lastMiss;
    std::string m_error;
};

// The player at the controls: once per frame it carries on with the move being applied, or picks
// the next one: the open panel's button, a tutorial hint's close button, else the floor's move.
class cAutoPlayer {
public:
    cAutoPlayer(iPointer& pointer, const iInput& input, eStyle style = eStyle::CAREFUL)
        : m_driver(pointer, input), m_style(style) {}

    // panel: the modal window open over the level (the window manager's top window), null for
    // none; its button is pressed once it takes a press, and the floor waits meanwhile. Tutorial
    // hints are found by the player itself: one with a close button is closed first, and nothing
    // is done while the tutorial still has a new step to show.
    void step(cGMLocation& location, UI::cControl* panel = nullptr) { step(location, panel, 0.0); }
    // The same at a person's pace, now being the caller's clock in seconds: a move starts at least
    // gap seconds after the last one started, and reaction seconds after the player first saw it.
    void step(cGMLocation& location, UI::cControl* panel, f64 now);
    void setPace(f64 gap, f64 reaction) {
        m_gap = gap;
        m_reaction = reaction;
    }
    // What the player waits for now, with the floor's state.
    std::string waitingFor(const cGMLocation& location) const;

    void setPanelChoice(ePanelChoice choice) { m_choice = choice; }
    i32 getMovesDone() const { return m_moves; }
    const cMoveDriver& getDriver() const { return m_driver; }

private:
    cMoveDriver m_driver;
    eStyle m_style;
    ePanelChoice m_choice = ePanelChoice::GO_ON;
    i32 m_moves = 0;
    std::string m_panelWait;
    bool paced(const void* what, i32 kind, f64 now);
    f64 m_gap = 0.0;
    f64 m_reaction = 0.0;
    f64 m_lastMoveAt = -1e9;
    const void* m_seen = nullptr;
    i32 m_seenKind = -1;
    f64 m_seenAt = 0.0;
};

// The floor in one line: the waiter's hands and queue, the line, every table's task and mood.
std::string describeFloor(const cGMLocation& location);

}  // namespace scriptedplayer
