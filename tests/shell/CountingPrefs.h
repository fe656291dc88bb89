#pragma once
// A store of players and settings in memory that counts its saves instead of writing a file.
#include "core/Prefs.h"
#include "core/Types.h"

namespace shelltest {

class cCountingPrefs : public cPrefs {
public:
    cCountingPrefs() : cPrefs(false) {}
    void save() override { ++saves; }
    i32 saves = 0;
};

}  // namespace shelltest
