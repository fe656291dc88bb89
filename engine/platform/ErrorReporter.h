#pragma once
// Error reports: the report of a Debug::Exception (made when it is thrown, shown by the entry
// point) or of a crash (read back from the crash handler's dump by the report helper). A report
// writes its files only when shown, so exceptions caught in normal operation leave nothing.
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/String.h"
#include "core/Types.h"

class cThread;

namespace Host {
struct CrashDump;
}

namespace Debug {

// A fault as the report shows it: an exception code of the name table, the faulting
// instruction, its parameters and the raw frames (innermost first).
struct sCrashRecord {
    u32 code = 0;
    u64 address = 0;
    std::vector<u64> parameters;
    u32 flags = 0;
    std::vector<u64> frames;
    LMH::String dumpPath;  // the crash handler's dump; the report's other files sit beside it
    // A signal another process sent: no fault of ours, reported with the sender.
    bool sent = false;
    int signal = 0;
    int senderProcess = 0;
};

// One frame of the call stack as a report line (ending with "\r\n").
typedef std::function<LMH::String(u64 address)> FrameDescriber;

// The parts of a report file name: the folder (no trailing '/'), the window title (empty: none),
// the host name and the local time.
struct sCrashNameParts {
    LMH::String folder;
    LMH::String title;
    std::string host;
    std::tm time{};
};

// A dialog box: the answer is the index of the button pressed.
struct sReportBox {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    int defaultIndex = -1;
    int escapeIndex = -1;
    bool warning = false;
};
typedef std::function<int(const sReportBox& box)> ReportBoxFunction;
// What a box function answers when it could not show the box.
constexpr int kBoxNotShown = -1;

// "0x" and lower-case hexadecimal; pad: 8 or 16 digits, else no leading zeros (0 is "0x0").
LMH::String formatHex32(u32 value, bool pad);
LMH::String formatHex64(u64 value, bool pad);
// "Undefined Exception" for a code outside the table.
LMH::String exceptionName(u32 code);

// The code the report shows for a signal and its si_code (stackOverflow: the fault lay in the
// stack's guard area).
u32 exceptionCodeForSignal(int signal, int code, bool stackOverflow);
// The code of an exception that nobody caught (std::terminate).
constexpr u32 kUncaughtExceptionCode = 0xE06D7363u;
// The code of an abort: not in the name table either.
constexpr u32 kAbortCode = 0x40000015u;
sCrashRecord crashRecordFromDump(const Host::CrashDump& dump);

// A frame line from what is known of it (empty function/file: unknown; line used with file).
LMH::String formatFrameLine(u64 address, const std::string& function, const std::string& file, int line);
// Frames named through a maps text (Host::symbolize).
FrameDescriber symbolizingDescriber(const std::string& maps);
LMH::String describeFrames(const std::vector<u64>& frames, const FrameDescriber& describer);

// The report text of an engine exception.
LMH::String exceptionReportText(const LMH::String& message, const LMH::String& callStack);
// The report text of a crash record; message gets the short text (empty but for access
// violations and signals sent by another process).
LMH::String recordReportText(const sCrashRecord& record, const LMH::String& callStack, LMH::String& message);

// The title part of a file name: \ / : ? * > < ' " and blanks become "_"; "lh" when empty.
LMH::String crashTitlePart(const LMH::String& windowTitle);
// The computer's name, taken whole; empty when it can't be had.
std::string crashHostName();
// The window title of the string manager (empty without one), the host name, the local time
// and the report folder; false when the host name or time can't be had.
bool gatherCrashNameParts(sCrashNameParts& parts);
// folder + "/" + title part + "_crash_" + host + "_" + time "%Y%m%d_%H%M%S" + extension; empty
// when the time can't be formatted or the folder is empty.
LMH::String makeCrashFileName(const LMH::String& extension, const sCrashNameParts& parts);
LMH::String makeCrashFileName(const LMH::String& extension);

// The folder of in-process reports: the crash handler's private folder when it is installed,
// else one made once per process with mkdtemp under $TMPDIR (else /tmp), mode 0700. Empty when
// it can't be made.
LMH::String privateReportFolder();
// A new file for writing: an older file at the path is removed, then O_CREAT | O_EXCL |
// O_NOFOLLOW, mode 0600. -1 on failure.
int createPrivateFile(const LMH::String& path);

// Adds the file as folder + its name after the last '/' (UTF-8, flagged so) to the archive,
// made when missing (0600); deflate level 9. True only when the whole file was copied.
bool addFileToZip(const LMH::String& archive, const LMH::String& file, const LMH::String& folder);
// The diagnostics text: the cached OpenGL strings, the video text given (taken on the main
// thread), uname, /etc/os-release, the processor model and MemTotal.
std::string diagnosticsText(const std::string& videoText);

// "Please Wait" followed by (counter mod 4) full stops.
LMH::String waitText(u32 counter);

// Where saving puts things; empty fields take the defaults (the user folder recorded with
// ErrorReporter::setUserFolder, the desktop folder).
struct sSaveFolders {
    LMH::String userFolder;
    LMH::String desktopFolder;
};

// One report; at most one is current (the Debug::Exception factory gives none while one is).
class ErrorReporter {
public:
    // The report of an engine exception; frames are the thrower's, innermost first.
    ErrorReporter(const Exception& exception, std::vector<u64> frames);
    // The report of a crash record; its files go beside the record's dump.
    explicit ErrorReporter(const sCrashRecord& record);
    ~ErrorReporter();
    ErrorReporter(const ErrorReporter&) = delete;
    ErrorReporter& operator=(const ErrorReporter&) = delete;

    // The current report, or null.
    static ErrorReporter* getCurrent();

    // Names frames from now on (null: through Host::symbolize and /proc/self/maps); tests.
    static void setFrameDescriber(FrameDescriber describer);
    // The disk folder of the user's data files that a saved report takes along.
    static void setUserFolder(const LMH::String& folder);
    static LMH::String getUserFolder();
    // Where in-process reports put their files (empty: privateReportFolder); tests.
    static void setReportFolder(const LMH::String& folder);

    // Builds the report text and writes the dump and info files (once); then, unless
    // PV_NO_CRASH_DIALOG is "1", minimizes the game window (in-process reports) and runs the
    // dialogs (through box; empty: the desktop's message boxes). True when the report was shown
    // and closed and its files deleted; false when they are kept for someone to read.
    bool show(const ReportBoxFunction& box = ReportBoxFunction());
    // The text and the files, without showing anything; done by show.
    void prepare();
    // The dialogs through the box function; deletes the report's files at the end and returns
    // true. A box that can't be shown (kBoxNotShown) keeps them: their folder goes to standard
    // error, and the result is false.
    bool runDialogs(const ReportBoxFunction& box);
    // The save worker's job: diagnostics, archive, user files, desktop copy. True only when the
    // archive was written and copied to the desktop.
    bool saveReport(const std::string& videoText);
    // Deletes the dump, diagnostics, info and archive files.
    void deleteFiles();

    bool writeInfoFile(const LMH::String& path) const;

    void setSaveFolders(const sSaveFolders& folders) { m_saveFolders = folders; }
    void setFrameDescriberForReport(FrameDescriber describer) { m_describer = std::move(describer); }
    // Names for the files (tests); default: makeCrashFileName.
    void setNameParts(const sCrashNameParts& parts) { m_nameParts = parts; m_hasNameParts = true; }

    const LMH::String& getMessage() const { return m_message; }
    const LMH::String& getReportText() const { return m_reportText; }
    const LMH::String& getCallStack() const { return m_callStack; }
    const LMH::String& getArchivePath() const { return m_archivePath; }
    const LMH::String& getArchiveFileName() const { return m_archiveFileName; }
    const LMH::String& getDumpPath() const { return m_dumpPath; }
    const LMH::String& getDiagnosticsPath() const { return m_diagnosticsPath; }
    const LMH::String& getInfoPath() const { return m_infoPath; }
    const std::vector<u64>& getFrames() const { return m_frames; }

private:
    void registerCurrent();
    void buildRecordText(const sCrashRecord& record);
    void setPaths(const LMH::String& archivePath);
    bool writeStackDump(const LMH::String& path) const;
    void saveOnWorker(void* argument, bool* stopRequest);
    FrameDescriber describer() const;

    LMH::String m_message;
    LMH::String m_reportText;
    LMH::String m_callStack;
    LMH::String m_archivePath;
    LMH::String m_archiveFileName;
    LMH::String m_dumpPath;
    LMH::String m_diagnosticsPath;
    LMH::String m_infoPath;
    // The wait text's counter; no wait window is shown (a message box can't be closed by us).
    u32 m_waitCounter = 0;

    bool m_fromException = true;
    bool m_prepared = false;
    std::vector<u64> m_frames;
    sCrashRecord m_record;
    FrameDescriber m_describer;
    sSaveFolders m_saveFolders;
    sCrashNameParts m_nameParts;
    bool m_hasNameParts = false;
    std::string m_workerVideoText;
    std::atomic<bool> m_saveResult{false};
};

// The Debug::Exception factory: a report with the thrower's stack, none while one is current.
std::shared_ptr<ErrorReporter> makeExceptionReporter(const Exception& exception);

// Installs the report factory for Debug::Exception and records the user folder's disk path
// (empty: none) that saved reports take along. The crash handler itself is Host's.
void installCrashReports(const LMH::String& userFolder);
// True with PV_NO_CRASH_DIALOG=1: reports are written and kept, never shown.
bool areReportsHidden();
// Records the user folder's disk path once it is known; with the crash handler installed it is
// also left in its private folder ("user-folder"), where the report helper finds it.
void setReportUserFolder(const LMH::String& userFolder);
// Shows the exception's report (a fresh one from its message when it has none, and none is
// current) and lets it go. Never throws. True when the report was shown and closed and its files
// deleted.
bool reportException(const Exception& exception) noexcept;
// The report helper (-crash-report=<folder>): reads the newest dump of the folder, lets the
// crashed process end, writes its ".info" beside it and shows the report (through box; empty:
// the desktop's message boxes). Once it is closed the folder goes too. 0 when a dump was read,
// else 1.
int runCrashReportHelper(const std::string& folder, const ReportBoxFunction& box = ReportBoxFunction());

}  // namespace Debug
