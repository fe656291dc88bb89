#pragma once
// Log channels: one text file per channel in the user folder ("user:" + channel + ".log") and,
// by the log mask, a copy of every line on the debugger output (standard error).
#include <map>
#include <memory>
#include <vector>

#include "core/File.h"
#include "core/LogHook.h"
#include "core/Mutex.h"
#include "core/Singleton.h"
#include "core/String.h"

class iLog {
public:
    virtual void write(eLogLevel level, const LMH::String& message) = 0;
    virtual ~iLog() {}
};

class cLog : public iLog {
public:
    // Reads the log mask of the start-up record. When the mask asks for a file, opens it through
    // the file manager (fresh: overwrite, else append) and writes the header. A file that can't
    // be opened leaves the channel working without one; that is reported once on standard error.
    // lock, when given, is held around each line.
    cLog(const LMH::String& name, bool freshFile, cMutex* lock = nullptr);
    ~cLog() override;
    cLog(const cLog&) = delete;
    cLog& operator=(const cLog&) = delete;

    // "<H:MM:SS>\tLEVEL\tmessage\r\n", written with one call; levels up to NOTICE are flushed.
    void write(eLogLevel level, const LMH::String& message) override;

    bool hasFile() const { return m_file != nullptr; }
    // "user:" + channel + ".log".
    const LMH::String& getFileName() const { return m_fileName; }

private:
    LMH::String m_fileName;
    std::unique_ptr<iFile> m_file;
    bool m_disabled;
    bool m_toFile;
    bool m_toDebugger;
    const char* m_levelNames[4];
    cMutex* m_lock;
};

class iLogManager : public Singleton<iLogManager> {
public:
    virtual ~iLogManager() {}
    // The channel of that name, created on the first request; only that request decides between
    // a fresh file and appending. Never null.
    virtual iLog* getLog(const LMH::String& name, bool freshFile = false) = 0;
    // Appends the virtual names of the files the channels write to.
    virtual void getFileNames(std::vector<LMH::String>& names) = 0;
};

class cLogManager : public iLogManager {
public:
    // Installs itself as the lowest layer's log hook (Debug::setLogHook).
    cLogManager();
    // Removes the hook, then closes every channel in name order.
    ~cLogManager() override;

    iLog* getLog(const LMH::String& name, bool freshFile = false) override;
    void getFileNames(std::vector<LMH::String>& names) override;

private:
    static void hookLine(const char* channel, eLogLevel level, const LMH::String& text);

    // Held in getLog and around each line of every channel: sound, network and main thread log.
    cMutex m_lock;
    std::map<LMH::String, std::unique_ptr<cLog>> m_logs;
    // Set while a channel is being built; a line that the build itself causes (an exception
    // thrown by the file manager) must not build a second channel of that name.
    bool m_creating = false;
};

// The text on the debugger output.
void writeDebuggerLine(const LMH::String& line);
