#include "host/HostProcess.h"

#include <csignal>

namespace Host {

void ignoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace Host
