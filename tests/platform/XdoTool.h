#pragma once
// Input sent through the X server with xdotool, as a user's would arrive.
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;
struct _XDisplay;

namespace graphicsfixture {

// Runs xdotool with the arguments; its exit status, or -1 when it can't be started.
inline int xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"xdotool"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The same for input to a window, then a round trip on the window's own X connection: xdotool
// ends only once the X server has taken its input, and once the server has answered on that
// connection it has handed it every event the input made. The window's next look at its events
// finds them, however busy the machine is: a test waits for what the input does, never for it to
// arrive. A null display: xdotool alone.
int xdotool(_XDisplay* windowDisplay, const std::vector<std::string>& arguments);

}  // namespace graphicsfixture
