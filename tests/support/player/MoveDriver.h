#pragma once
// Moves applied through a pointer over the frames the caller runs: each step sends its input,
// then waits on a state (the input service seeing the pointer or the button, the group grabbed,
// the table hovered) before the next. Nothing here waits on time: the caller runs frames and
// bounds them, and waitingFor says which state a stuck run was waiting for.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ScriptedPlayer.h"
#include "core/Types.h"
#include "core/Vector.h"

class cGMLocation;
class iInput;

namespace scriptedplayer {

class iPointer;

// How a person plays, in seconds of the level's clock. The defaults are the instant player.
struct sPace {
    // A move starts at least gap seconds after the last one started, and reaction seconds after
    // the player first saw what it answers.
    f64 gap = 0.0;
    f64 reaction = 0.0;
    // The pointer's way to each point takes travelFixed seconds plus the distance over
    // travelSpeed logical pixels a second; a speed of 0 jumps at once.
    f64 travelFixed = 0.0;
    f64 travelSpeed = 0.0;
    // No move on the floor while the waiter still has a target: one job at a time.
    bool oneJobAtATime = false;
    // The share of seatings made at the first table that fits instead of the best one.
    f64 worseSeating = 0.0;
};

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

    // The pointer's travel time: fixed seconds plus the distance over the speed (0: no travel).
    void setTravel(f64 fixedSeconds, f64 pixelsPerSecond) {
        m_travelFixed = fixedSeconds;
        m_travelSpeed = pixelsPerSecond;
    }
    f64 travelTime(const sVector2& from, const sVector2& to) const;

    // Once per frame before the frame's input step: sends the next input once the last took effect.
    // now is the caller's clock in seconds, which the pointer's travel waits on.
    void step() { step(m_now); }
    void step(f64 now);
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
        // Waits on the clock, not on frames: no frame limit.
        bool timed = false;
    };

    void start(const std::string& what);
    void add(std::function<bool()> send, std::function<eCheck()> check, const std::string& what);
    // travel: the pointer's way there first, when there is a travel time.
    void addMove(std::function<sVector2()> at, const std::string& what, bool travel = true);
    // With a travel time: the pointer's way to the point, before it is sent there; given up once
    // still says what it aims at has gone.
    void addTravel(std::function<bool(sVector2&)> to, std::function<bool()> still = nullptr);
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
    f64 m_travelFixed = 0.0;
    f64 m_travelSpeed = 0.0;
    f64 m_now = 0.0;
    f64 m_arrival = 0.0;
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
        m_pace.gap = gap;
        m_pace.reaction = reaction;
    }
    // The whole profile; seed drives its worse choices, so a run repeats with its seed.
    void setPace(const sPace& pace, u32 seed);
    const sPace& getPace() const { return m_pace; }
    // Whether the seating about to be made goes to the first table that fits: true with the
    // profile's share, drawn from the player's own generator (the game's stays untouched).
    bool drawWorseSeating();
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
    sPace m_pace;
    std::mt19937 m_dice;
    f64 m_lastMoveAt = -1e9;
    const void* m_seen = nullptr;
    i32 m_seenKind = -1;
    f64 m_seenAt = 0.0;
};

// The floor in one line: the waiter's hands and queue, the line, every table's task and mood.
std::string describeFloor(const cGMLocation& location);

}  // namespace scriptedplayer
