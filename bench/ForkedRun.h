#pragma once
// A run in a forked process that reports numbers: the child writes them, separated by spaces, to
// the pipe it is handed and ends with _exit; the parent reads them all and waits for it. The
// shell's benches run the platform in such a child, with scratch user folders.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "GameProgram.h"
#include "core/CommandLine.h"
#include "core/Exception.h"
#include "platform/Platform.h"
#include "services/DefaultServices.h"
#include "ui/UIPlatformServices.h"

namespace forkedrun {

// The numbers the child wrote; empty when it could not start or did not exit with 0. The child
// must never return.
inline std::vector<double> figuresOf(const std::function<void(int report)>& child) {
    int report[2];
    if (pipe(report) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        child(report[1]);
        _exit(4);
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

// The child's start: its output silenced unless kept (the engine's log would fill the bench's),
// the scratch user folders under root, and an alarm that ends a run that never reports.
inline void prepareChild(const std::string& root, unsigned guardSeconds, bool keepOutput = false) {
    if (!keepOutput) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    for (const auto& variable : gameprogram::scratchEnvironment(root))
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    alarm(guardSeconds);
}

// The whole platform run with the hooks; ends the child: 1 when it threw, else 0 when reported()
// says the figures went out, 2 when they never did.
[[noreturn]] inline void runPlatformChild(const std::vector<const char*>& arguments, const sGameHooks& hooks,
                                          bool (*reported)()) {
    try {
        sPlatformServices services = makeDefaultPlatformServices();
        UI::installPlatformServices(services);
        runPlatform(cCommandLine::fromArguments(int(arguments.size()), arguments.data()), 0, hooks, services);
    } catch (const Debug::Exception&) {
        _exit(1);
    }
    _exit(reported() ? 0 : 2);
}

}  // namespace forkedrun
