/*
 * Installs an empty SIGPIPE handler for the whole process.
 */
#include "host/HostProcess.h"

#include <signal.h>

namespace Host {

namespace {

void onBrokenPipe(int) {}

}  // namespace

void ignoreBrokenPipes() {
    struct sigaction action {};
    action.sa_handler = &onBrokenPipe;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace Host
