/*
 * Compares the shipped and stored version files at start-up and clears stored data when they
 * differ. checkLocalStorageVersion has three outcomes. With no shipped file it does nothing. With
 * no user file it cleans "common:" and writes the file. On a mismatch it cleans "user:" and writes
 * it. cleanStorageFolder spares the log channels' files, and copyVersionFile retries the copy
 * across exceptions.
 */
#include "core/VersionCheck.h"

#include <set>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/FileManager.h"
#include "core/Ini.h"
#include "core/Log.h"
#include "core/LogHook.h"
#include "core/OsHelpers.h"
#include "core/Thread.h"

namespace {

const char kVersionFile[] = "config/version.ini";
const char kUserVersionFile[] = "user:version.ini";

// Lower-cased so that the comparison ignores case: "V2" and "v2" count as one version.
LMH::String readVersion(const char* fileName) {
    cIni document(LMH::String(fileName), true);
    return document.getValue(LMH::String("UserData"), LMH::String("version")).toLower();
}

// A user's version file that can't be read counts as another version: the clean replaces it,
// where an exception would stop every start-up from here on.
LMH::String readUserVersion() {
    try {
        return readVersion(kUserVersionFile);
    } catch (const Debug::Exception&) {
        return LMH::String("?");
    }
}

}  // namespace

void checkLocalStorageVersion() {
    iFileManager* files = iFileManager::getInstance();
    // Without a shipped version file there is nothing to compare with, so nothing is removed.
    if (!files || !files->exists(LMH::String(kVersionFile))) return;
    if (!files->exists(LMH::String(kUserVersionFile))) {
        // This case cleans "common:" rather than "user:", then refreshes the file manager before
        // the copy.
        cleanStorageFolder(LMH::String("common:"));
        files->refresh();
        copyVersionFile();
        Debug::logLine("game", LEVEL_WARNING,
                       LMH::String("  cannot determine the version of local storage, perform cleanup.\r\n"));
        return;
    }
    // An exception from reading the shipped file reaches the caller; only the user's file is
    // caught and reads as "?".
    if (readVersion(kVersionFile) == readUserVersion()) {
        Debug::logLine("game", LEVEL_NOTICE, LMH::String("  local storage is up-to-date.\r\n"));
        return;
    }
    cleanStorageFolder(LMH::String("user:"));
    copyVersionFile();
    Debug::logLine("game", LEVEL_WARNING, LMH::String("  local storage is out of date, perform cleanup.\r\n"));
}

void cleanStorageFolder(const LMH::String& folder) {
    iFileManager* files = iFileManager::getInstance();
    if (!files) return;
    std::set<LMH::String> logFiles;
    if (iLogManager* logs = iLogManager::getInstance()) {
        std::vector<LMH::String> names;
        logs->getFileNames(names);
        // Log names are kept in normalised form, and each listed name is looked up against them.
        for (const LMH::String& name : names) logFiles.insert(normalizePath(name));
    }
    std::vector<LMH::String> list;
    files->getFileList(list, folder, true);
    for (const LMH::String& name : list) {
        if (!logFiles.count(name)) files->remove(name);
    }
}

void copyVersionFile() {
    iFileManager* files = iFileManager::getInstance();
    if (!files) return;
    // 11 attempts with 10 sleeps of 100 ms between them wait about one second in all before giving
    // up.
    const int attempts = 11;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        try {
            // Both files are opened inside the try, so a failure to open either retries the whole
            // copy; the unique_ptrs close them before the next attempt.
            std::unique_ptr<iFile> target = files->open(LMH::String(kUserVersionFile), 1);
            std::unique_ptr<iFile> source = files->open(LMH::String(kVersionFile), 0);
            std::string bytes(source->getSize(), '\0');
            // An empty source is not read, and nothing is written to the target.
            const u32 got = bytes.empty() ? 0 : source->read(&bytes[0], u32(bytes.size()));
            // Only the bytes actually read are written, so a short read copies a shorter file.
            if (got) target->write(bytes.data(), got);
            return;
        } catch (const Debug::Exception&) {
            // No sleep follows the last attempt.
            if (attempt < attempts) cThread::sleep(100);
        }
    }
}
