#pragma once
// Process-wide settings the game makes once at start-up.

namespace Host {

// A write to a closed pipe or socket (the log's copy on standard error piped into a program
// that has ended, a peer that went away) fails with EPIPE instead of ending the process.
void ignoreBrokenPipes();

}  // namespace Host
