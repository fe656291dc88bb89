// How soon a menu screen shows after the click that opens it: from the main screen's button click
// to the end of the first frame presented with the screen shown, against an idle menu frame of
// the same run; on the shipped assets, in a real window; run under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_MenuScreensBench
//
//   Open/<screen>  one iteration: kRuns fresh processes, one after the other, each forked with
//          scratch user folders holding one player and running the platform with the game's own
//          hooks wrapped. Once the main menu takes input and stands still, kIdleFrames idle frames
//          are timed (the baseline); then the screen is opened kOpens times: the button's click
//          is fired at the start of a frame's update, and the clock stops when the frame after
//          the first one drawn with the screen shown begins, that is once the platform has
//          presented it. Between opens the menu goes back to the main screen and settles. Every
//          timed frame starts without the platform's "max_fps" wait (hurryNextFrame), so a
//          frame's time is its work and its present.
//
// "open_ms" is the median open over every run, "max_open_ms" the slowest, "first_open_ms" the
// slowest of each run's first open (nothing of the screen drawn before), "idle_frame_ms" the
// median idle frame (the budget: open_ms and first_open_ms below 100 ms).
//
// Each screen is one row of kScreens: its name, the click that opens it and whether it shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ForkedShell.h"
#include "shell/LevelSelect.h"
#include "shell/MainScreen.h"
#include "shell/MenuLoop.h"
#include "ui/Button.h"
#include "ui/Fade.h"
#include "ui/WindowManager.h"

namespace {

typedef std::chrono::steady_clock Clock;

struct sScreen {
    const char* name;
    // Fires the main screen's button that opens the screen.
    void (*open)(cMenuLoop& menu);
    // The screen, once the menu has made it.
    cGamePanel* (*screen)(cMenuLoop& menu);
};

const sScreen kScreens[] = {
    {"LevelSelect", [](cMenuLoop& menu) { menu.getMainScreen()->getCareerButton()->fireClick(); },
     [](cMenuLoop& menu) -> cGamePanel* { return menu.getLevelSelect(); }},
    {"TrophyRoom", [](cMenuLoop& menu) { menu.getMainScreen()->getTrophiesButton()->fireClick(); },
     [](cMenuLoop& menu) -> cGamePanel* { return menu.getTrophyScreen(); }},
};

const int kRuns = 3;
const int kIdleFrames = 30;
const int kOpens = 5;
// Frames the menu stands still before a measurement: hover and appear effects have ended.
const int kSettleFrames = 20;
// A run that never gets through is ended by this alarm, in seconds.
const unsigned kGuardSeconds = 90;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- the child's run ----

sGameHooks g_game;
const sScreen* g_screen = nullptr;
int g_report = -1;
bool g_done = false;

enum class eStep { SETTLE, IDLE, OPEN, OPENED, SHOWN, BACK };
eStep g_step = eStep::SETTLE;
int g_count = 0;
int g_opens = 0;
Clock::time_point g_mark;
bool g_timing = false;
std::vector<double> g_idle;
std::vector<double> g_open;

void finish() {
    std::ostringstream text;
    std::sort(g_idle.begin(), g_idle.end());
    text << g_idle[g_idle.size() / 2];
    for (double open : g_open) text << " " << open;
    const std::string line = text.str();
    g_done = true;
    if (write(g_report, line.data(), line.size()) < 0) _exit(3);
    if (iPlatform* platform = iPlatform::getInstance()) platform->quit();
}

// The main menu on top, taking input, nothing moving.
bool menuStill(cMenuLoop& menu, cGamePanel* screen) {
    const Fade* fade = Fade::getInstance();
    cMainScreen* main = menu.getMainScreen();
    return menu.isIdle() && menu.isEnabled() && main && main->isVisible() && main->isIdle() &&
           menu.getWindowManager().getTopWindow() == main && !(fade && fade->isFading()) && screen &&
           !screen->isVisible();
}

// At the start of each frame, before the game's update: the previous frame has been presented.
void frameStart(cMenuLoop* menu) {
    cGamePanel* screen = menu ? g_screen->screen(*menu) : nullptr;
    switch (g_step) {
        case eStep::SETTLE:
            g_count = menu && menuStill(*menu, screen) ? g_count + 1 : 0;
            if (g_count < kSettleFrames) return;
            g_count = 0;
            g_step = g_idle.empty() ? eStep::IDLE : eStep::OPEN;
            break;
        case eStep::IDLE:
            if (g_timing) g_idle.push_back(msSince(g_mark));
            if (int(g_idle.size()) >= kIdleFrames) {
                g_timing = false;
                g_step = eStep::OPEN;
                break;
            }
            g_mark = Clock::now();
            g_timing = true;
            return;
        case eStep::SHOWN:
            g_open.push_back(msSince(g_mark));
            if (++g_opens >= kOpens) {
                finish();
                return;
            }
            g_step = eStep::BACK;
            return;
        case eStep::BACK:
            menu->showMainScreen();
            g_step = eStep::SETTLE;
            return;
        case eStep::OPEN:
            break;
        case eStep::OPENED:
            return;
    }
    if (g_step == eStep::OPEN) {
        g_step = eStep::OPENED;
        g_mark = Clock::now();
        g_screen->open(*menu);
    }
}

void timedUpdate() {
    if (!g_done) frameStart(cMenuLoop::getInstance());
    if (g_game.gameUpdate) g_game.gameUpdate();
}

void timedDraw() {
    if (g_game.gameDraw) g_game.gameDraw();
    if (g_done) return;
    cMenuLoop* menu = cMenuLoop::getInstance();
    const bool timed = g_step == eStep::IDLE || g_step == eStep::OPENED;
    if (g_step == eStep::OPENED && menu && g_screen->screen(*menu) && g_screen->screen(*menu)->isVisible())
        g_step = eStep::SHOWN;
    if (iPlatform* platform = iPlatform::getInstance()) {
        if (timed || g_step == eStep::SHOWN) platform->hurryNextFrame();
    }
}

// In the forked child: the whole platform run; never returns.
[[noreturn]] void runChild(int report, const std::string& root) {
    g_report = report;
    g_game = getGameHooks();
    sGameHooks hooks = g_game;
    hooks.gameUpdate = &timedUpdate;
    hooks.gameDraw = &timedDraw;
    forkedshell::runPlatform(root, kGuardSeconds, hooks, "bench_MenuScreensBench", [] { return g_done; });
}

// One fresh process's figures (milliseconds): the idle frame, then each open; empty when it
// failed.
std::vector<double> oneRun(const sScreen& screen) {
    g_screen = &screen;
    const std::vector<double> figures = forkedshell::run({"Bench"}, &runChild);
    return figures.size() == std::size_t(1 + kOpens) ? figures : std::vector<double>();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Open(benchmark::State& state, const sScreen* screen) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("needs an X display (xvfb-run)");
        return;
    }
    for (auto _ : state) {
        std::vector<double> idle, opens;
        double firstOpen = 0.0;
        for (int run = 0; run < kRuns; ++run) {
            const std::vector<double> figures = oneRun(*screen);
            if (figures.empty()) break;
            idle.push_back(figures[0]);
            opens.insert(opens.end(), figures.begin() + 1, figures.end());
            firstOpen = std::max(firstOpen, figures[1]);
        }
        if (idle.size() != std::size_t(kRuns)) {
            state.SkipWithError("a run failed");
            break;
        }
        state.counters["open_ms"] = median(opens);
        state.counters["max_open_ms"] = *std::max_element(opens.begin(), opens.end());
        state.counters["first_open_ms"] = firstOpen;
        state.counters["idle_frame_ms"] = median(idle);
    }
}

// One benchmark a screen.
const bool kRegistered = [] {
    for (const sScreen& screen : kScreens)
        benchmark::RegisterBenchmark((std::string("Open/") + screen.name).c_str(), &Open, &screen)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
