#pragma once
// The start-up check of the user's stored data: when the version in "user:version.ini" no
// longer matches the shipped "config/version.ini" (section "UserData", key "version", compared
// in lower case), the stored data is removed and the version file copied anew. Runs once the
// file manager and the log channels exist, before the settings.
#include "core/String.h"

void checkLocalStorageVersion();
// Removes every file under the virtual folder ("user:", "common:"), except the files the log
// channels are writing: removing those would leave the rest of the run's log in a deleted file.
void cleanStorageFolder(const LMH::String& folder);
// Copies "config/version.ini" to "user:version.ini", retried up to 11 times 100 ms apart; gives
// up silently.
void copyVersionFile();
