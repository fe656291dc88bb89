#pragma once
// Opening web addresses in the user's browser.
#include <string>

namespace Host {

// True only for an http or https address (scheme in any case) with a host part and no control
// characters or blanks: an address that came from a web reply must never open a local file or
// program.
bool isOpenableUrl(const std::string& urlUtf8);

// Hands an openable address to the desktop's URL opener (run directly, no shell). False when the
// address is refused or the opener can't be started.
bool openUrl(const std::string& urlUtf8);

}  // namespace Host
