#pragma once
// The game in a fresh process forked from a benchmark: scratch user folders (holding the players
// it is given), the platform run on the shipped assets with the game's hooks as the benchmark
// wraps them, and the figures the child reports read back through a pipe.
#include <string>
#include <vector>

#include "ForkedRun.h"
#include "GameProgram.h"
#include "platform/Platform.h"
#include "shell/GameEntry.h"

namespace forkedshell {

// In the child: its output silenced (the engine's log would fill the benchmark's), the scratch
// folders' environment, an alarm that ends a run that never gets through, then the platform run
// with the hooks. Exits 0 once done() says the figures were reported, 1 on an engine exception,
// 2 otherwise.
[[noreturn]] inline void runPlatform(const std::string& root, unsigned guardSeconds, const sGameHooks& hooks,
                                     const char* programName, bool (*done)()) {
    forkedrun::prepareChild(root, guardSeconds);
    const std::string assets = "-assets=" PV_SOURCE_DIR "/assets," PV_SOURCE_DIR "/assets-pc";
    forkedrun::runPlatformChild({programName, assets.c_str()}, hooks, done);
}

// Runs child(report, root) in a fresh process whose scratch folders hold the players; the child
// writes its figures, blank-separated, to report and never returns. The figures once it has
// exited cleanly, else none.
inline std::vector<double> run(const std::vector<std::string>& players,
                               void (*child)(int report, const std::string& root)) {
    gameprogram::sProgramSetup setup;
    gameprogram::cGameProgram scratch(setup);
    if (!players.empty() && !scratch.addPlayers(players, PV_SOURCE_DIR "/assets")) return {};
    const std::string root = scratch.getScratchFolder();
    return forkedrun::figuresOf([&](int report) { child(report, root); });
}

}  // namespace forkedshell
