#pragma once
// The game in a fresh process forked from a benchmark: scratch user folders (holding the players
// it is given), the platform run on the shipped assets with the game's hooks as the benchmark
// wraps them, and the figures the child reports read back through a pipe.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "core/CommandLine.h"
#include "core/Exception.h"
#include "platform/Platform.h"
#include "services/DefaultServices.h"
#include "shell/GameEntry.h"
#include "ui/UIPlatformServices.h"

namespace forkedshell {

// In the child: its output silenced (the engine's log would fill the benchmark's), the scratch
// folders' environment, an alarm that ends a run that never gets through, then the platform run
// with the hooks. Exits 0 once done() says the figures were reported, 1 on an engine exception,
// 2 otherwise.
[[noreturn]] inline void runPlatform(const std::string& root, unsigned guardSeconds, const sGameHooks& hooks,
                                     const char* programName, bool (*done)()) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    for (const auto& variable : gameprogram::scratchEnvironment(root))
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    alarm(guardSeconds);
    const std::string assets = "-assets=" PV_SOURCE_DIR "/assets," PV_SOURCE_DIR "/assets-pc";
    const char* arguments[] = {programName, assets.c_str()};
    try {
        sPlatformServices services = makeDefaultPlatformServices();
        UI::installPlatformServices(services);
        runPlatform(cCommandLine::fromArguments(2, arguments), 0, hooks, services);
    } catch (const Debug::Exception&) {
        _exit(1);
    }
    _exit(done() ? 0 : 2);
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
    int report[2];
    if (pipe(report) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        child(report[1], root);
    }
    close(report[1]);
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(report[0], buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
    close(report[0]);
    int status = 0;
    const bool clean = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::vector<double> figures;
    std::istringstream numbers(text);
    for (double figure = 0.0; numbers >> figure;) figures.push_back(figure);
    return clean ? figures : std::vector<double>();
}

}  // namespace forkedshell
