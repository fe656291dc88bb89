#pragma once
// Plumbing shared by the tests: the message an action throws, a log hook that keeps the lines
// written while it is installed, and a temporary folder per test.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <functional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/Exception.h"
#include "core/LogHook.h"

namespace testsupport {

// A string as UTF-8, for comparing with literals.
inline std::string utf8(const LMH::String& text) { return text.toUtf8(); }

// The message of the Debug::Exception the action throws, or "(nothing thrown)".
inline std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Debug::Exception& exception) {
        return exception.getMessage().toUtf8();
    }
    return "(nothing thrown)";
}

struct LoggedLine {
    std::string channel;
    eLogLevel level;
    std::string text;
    bool operator==(const LoggedLine& o) const { return channel == o.channel && level == o.level && text == o.text; }
};

// "channel/level/text", the level as its number.
inline std::string toText(const LoggedLine& line) {
    return line.channel + "/" + std::to_string(line.level) + "/" + line.text;
}
inline std::ostream& operator<<(std::ostream& os, const LoggedLine& line) { return os << toText(line); }

// What captureLine has kept. The hook is a plain function, so the lines live here.
inline std::vector<LoggedLine>& loggedLines() {
    static std::vector<LoggedLine> lines;
    return lines;
}

inline void captureLine(const char* channel, eLogLevel level, const LMH::String& text) {
    loggedLines().push_back({channel, level, text.toUtf8()});
}

// Every exception logs its message; most tests do not want to see it.
inline void dropLine(const char*, eLogLevel, const LMH::String&) {}

// Starts keeping lines afresh. Whoever installed the previous hook puts it back.
inline void captureLog() {
    loggedLines().clear();
    Debug::setLogHook(&captureLine);
}

// The kept lines of one channel.
inline std::vector<LoggedLine> linesOf(const char* channel) {
    std::vector<LoggedLine> lines;
    for (const LoggedLine& line : loggedLines())
        if (line.channel == channel) lines.push_back(line);
    return lines;
}

// The texts of the kept lines of one channel and level.
inline std::vector<std::string> textsOf(const char* channel, eLogLevel level) {
    std::vector<std::string> texts;
    for (const LoggedLine& line : loggedLines())
        if (line.channel == channel && line.level == level) texts.push_back(line.text);
    return texts;
}

// Whether a line of that channel, level and text was kept.
inline bool wasLogged(const char* channel, eLogLevel level, const std::string& text) {
    for (const LoggedLine& line : loggedLines())
        if (line.channel == channel && line.level == level && line.text == text) return true;
    return false;
}

// Every kept line as toText writes it.
inline std::vector<std::string> loggedTexts() {
    std::vector<std::string> texts;
    for (const LoggedLine& line : loggedLines()) texts.push_back(toText(line));
    return texts;
}

// Installs a hook (null: none) with no lines kept yet; puts the previous hook back when it goes.
class ScopedLogHook {
public:
    explicit ScopedLogHook(Debug::LogLineHook hook) : m_saved(Debug::getLogHook()) {
        loggedLines().clear();
        Debug::setLogHook(hook);
    }
    ~ScopedLogHook() { Debug::setLogHook(m_saved); }
    ScopedLogHook(const ScopedLogHook&) = delete;
    ScopedLogHook& operator=(const ScopedLogHook&) = delete;

private:
    Debug::LogLineHook m_saved;
};

// A fresh temporary folder per test, removed afterwards; the lines exceptions log are dropped.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/pv_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    std::string path(const std::string& relative) const { return m_root + "/" + relative; }

    std::string m_root;

private:
    ScopedLogHook m_quiet{&dropLine};
};

// Keeps an environment variable's value and puts it back when it goes.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : m_name(name) {
        const char* value = std::getenv(name);
        m_had = value != nullptr;
        if (value) m_value = value;
    }
    ~SavedVariable() {
        if (m_had) setenv(m_name.c_str(), m_value.c_str(), 1);
        else unsetenv(m_name.c_str());
    }
    SavedVariable(const SavedVariable&) = delete;
    SavedVariable& operator=(const SavedVariable&) = delete;

private:
    std::string m_name;
    std::string m_value;
    bool m_had = false;
};

typedef std::vector<std::unique_ptr<SavedVariable>> SavedVariables;

// Saves the variables (into saved) before a test changes them.
inline void saveVariables(std::initializer_list<const char*> names, SavedVariables& saved) {
    for (const char* name : names) saved.emplace_back(new SavedVariable(name));
}

typedef std::vector<std::pair<std::string, std::string>> Variables;

// HOME and the XDG data, state and config folders inside root.
inline Variables userFolderVariables(const std::string& root) {
    return {{"HOME", root + "/home"},
            {"XDG_DATA_HOME", root + "/data"},
            {"XDG_STATE_HOME", root + "/state"},
            {"XDG_CONFIG_HOME", root + "/home/.config"}};
}

// HOME and the XDG data, state and config folders inside root, so nothing a test writes reaches
// the real user's folders; their old values go into saved.
inline void pointUserFoldersInto(const std::string& root, SavedVariables& saved) {
    for (const auto& variable : userFolderVariables(root)) {
        saved.emplace_back(new SavedVariable(variable.first.c_str()));
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
}

// Makes root/runtime, private to the user, for XDG_RUNTIME_DIR (where the instance lock's socket
// lives); its path.
inline std::string makeRuntimeFolder(const std::string& root) {
    std::filesystem::create_directories(root + "/runtime");
    std::filesystem::permissions(root + "/runtime", std::filesystem::perms::owner_all);
    return root + "/runtime";
}

// XDG_RUNTIME_DIR as root/runtime; its old value goes into saved.
inline void pointRuntimeFolderInto(const std::string& root, SavedVariables& saved) {
    saveVariables({"XDG_RUNTIME_DIR"}, saved);
    setenv("XDG_RUNTIME_DIR", makeRuntimeFolder(root).c_str(), 1);
}

// Writes bytes to a file, creating its folders.
inline void writeFileBytes(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target(path);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The whole file; empty when it can't be read.
inline std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
