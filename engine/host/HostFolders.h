#pragma once
// The user's folders as the XDG base-directory and user-dirs conventions place them.
#include <string>

namespace Host {

// $HOME when it is an absolute path, else the home folder of the password database; empty when
// neither gives one.
std::string homeDirectory();

// 0 $XDG_STATE_HOME (default ~/.local/state), 1 $XDG_DATA_HOME (default ~/.local/share),
// 2 XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (default ~/Documents), 3 XDG_DESKTOP_DIR
// of that file (default ~/Desktop). Relative or empty values are ignored, as the conventions
// ask. Each result ends with one '/'; empty for another index or when no home folder is known
// and the variable gives no path. Nothing is created.
std::string userFolder(int index);

// The path of the running program's file; empty when it can't be read.
std::string executablePath();

// Where temporary files go: $TMPDIR when it is set and not empty, else "/tmp". Nothing is created.
std::string temporaryFolder();

}  // namespace Host
