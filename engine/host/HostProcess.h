#pragma once
// Process-wide settings the game makes once at start-up.

namespace Host {

// A write to a closed pipe or socket (the log's copy on standard error piped into a program
// that has ended, a peer that went away) fails with EPIPE instead of ending the process. The
// signal is caught by an empty handler rather than ignored: an ignored signal would stay ignored
// in every program the game starts (the browser), a caught one is back to its default there.
void ignoreBrokenPipes();

}  // namespace Host
