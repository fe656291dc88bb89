#pragma once
// A run in a forked process that reports numbers: the child writes them, separated by spaces, to
// the pipe it is handed and ends with _exit; the parent reads them all and waits for it.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

}  // namespace forkedrun
