/*
 * Builds and shows error reports, both for thrown engine exceptions and for crashes read back from
 * a crash handler's dump folder. A report starts as an ErrorReporter, made either from an
 * Exception plus captured frames or from an sCrashRecord that crashRecordFromDump fills. prepare
 * turns it into report text, picks file paths from the handler's dump name or from a time-stamped
 * crash name, and writes the dump and info files. show and runDialogs then walk a summary, details
 * and save dialog loop; saving runs on a worker thread that zips the files and the user folder's
 * plain files and copies the archive to the desktop folder. Process-wide settings sit behind one
 * mutex, and at most one reporter is current at a time through an atomic pointer.
 */
#include "platform/ErrorReporter.h"

#include <fcntl.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/Delegate.h"
#include "core/OsHelpers.h"
#include "core/StringManager.h"
#include "core/Thread.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostCrash.h"
#include "host/HostFolders.h"
#include "host/HostReportBoxes.h"
#include "host/HostWindow.h"

namespace Debug {

namespace {

// recordReportText gives codes with these values their own operation and location lines; their
// names come from kExceptionNames.
constexpr u32 kAccessViolation = 0xC0000005u;
constexpr u32 kInPageError = 0xC0000006u;
// Signals outside the name table: shown as "Undefined Exception", the signal kept in the code.
u32 signalOnlyCode(int signal) { return 0xE0000000u | static_cast<u32>(signal & 0xFF); }
// Caps the frames kept for an exception report; reportException also captures only this many.
constexpr int kStackLimit = 25;
// Read size when copying a file into an archive; a shorter read ends the copy.
constexpr size_t kZipBlock = 16384;

// Set only by compare-exchange from null, so the first reporter built wins. Later ones stay
// non-current until it is destroyed.
std::atomic<ErrorReporter*> g_current{nullptr};

// Guards g_describer, g_userFolder and g_reportFolder, which setters may change from other threads
// while a report is prepared.
std::mutex g_settingsMutex;
// Empty unless set; an empty describer lets describer() fall back to symbolizing for exceptions.
FrameDescriber g_describer;
LMH::String g_userFolder;
LMH::String g_reportFolder;

// Code and name pair for exceptionName's linear lookup.
struct NamedCode {
    u32 code;
    const char* name;
};
// Looked up by exact code. Any code not listed, signalOnlyCode results included, reads as
// "Undefined Exception".
const NamedCode kExceptionNames[] = {
    {0x80000002u, "Datatype Misalignment"},
    {0x80000003u, "Debug Breakpoint"},
    {0x80000004u, "Debug Single Step"},
    {0xC0000005u, "Access Violation"},
    {0xC0000006u, "Page Error"},
    {0xC000001Du, "Illegal Instruction"},
    {0xC0000025u, "Noncontinuable Exception"},
    {0xC0000026u, "Invalid Disposition"},
    {0xC000008Cu, "Array Bounds Exceeded"},
    {0xC000008Du, "Float Denormal Operand"},
    {0xC000008Eu, "Float Divide By Zero"},
    {0xC000008Fu, "Float Inexact Result"},
    {0xC0000090u, "Float Invalid Operation"},
    {0xC0000091u, "Float Overflow"},
    {0xC0000092u, "Float Stack Overflow of Underflow"},
    {0xC0000093u, "Float Underflow"},
    {0xC0000094u, "Integer Divide By Zero"},
    {0xC0000095u, "Integer Overflow"},
    {0xC0000096u, "Private Instruction"},
    {0xC00000FDu, "Stack Overflow"},
};

// Lowercase hex with "0x". For example, 255 with 8 digits gives "0x000000ff", and with 0 digits
// gives "0xff". The 24 bytes hold "0x", 16 digits and the terminator.
LMH::String formatHex(u64 value, int digits) {
    char buffer[24];
    if (digits > 0) std::snprintf(buffer, sizeof buffer, "0x%0*llx", digits, static_cast<unsigned long long>(value));
    else std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(value));
    return LMH::String(buffer);
}

// Operation codes as crashRecordFromDump stores them: 0 read, 1 write, 8 execute. Any other value
// prints as undefined.
LMH::String operationLine(u64 operation) {
    switch (operation) {
        case 0: return LMH::String("Operation: reading\r\n");
        case 1: return LMH::String("Operation: writing\r\n");
        case 8: return LMH::String("Operation: execution\r\n");
        default: return LMH::String("Operation: undefined\r\n");
    }
}

// Same codes as operationLine, worded to come before the fault address in the summary message.
LMH::String operationPrefix(u64 operation) {
    switch (operation) {
        case 0: return LMH::String("Reading from ");
        case 1: return LMH::String("Writing to ");
        case 8: return LMH::String("Execution at ");
        default: return LMH::String("{undefined operation} ");
    }
}

// Resumes after partial writes and retries on EINTR. Any other error gives false, with part of the
// data possibly written already.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The file is made anew with owner-only rights through createPrivateFile. Success needs both the
// full write and a clean close; an empty path fails without touching the disk.
bool writePrivateFile(const LMH::String& path, const std::string& bytes) {
    if (path.length() == 0) return false;
    const int fd = createPrivateFile(path);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, bytes.data(), bytes.size());
    return ::close(fd) == 0 && ok;
}

// A file that can't be opened gives empty text rather than an error.
std::string readTextFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line of a /proc file that starts with key, without the key's part up to ':'.
std::string procValue(const char* path, const std::string& key) {
    // The key is matched as a line prefix. For example, key "MemTotal" on "MemTotal:   16384 kB"
    // gives "16384 kB" after the colon and leading blanks. A matching line without a colon is
    // returned whole, minus leading blanks.
    std::istringstream lines(readTextFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const size_t colon = line.find(':');
        std::string value = colon == std::string::npos ? line : line.substr(colon + 1);
        const size_t start = value.find_first_not_of(" \t");
        return start == std::string::npos ? std::string() : value.substr(start);
    }
    return std::string();
}

// The whole path when it has no slash; used for archive entry names and the saved file name shown
// to the user.
LMH::String afterLastSlash(const LMH::String& path) {
    const u32 slash = path.findLastOf("/");
    return slash == LMH::String::npos ? path : path.substr(slash + 1);
}

void removePrivateFolderIfEmpty();

// Made once by privateReportFolder when there is no handler folder; stays empty if mkdtemp failed.
LMH::String g_privateFolder;
std::once_flag g_privateFolderOnce;

void removePrivateFolderIfEmpty() {
    // Reports left for someone to read (no dialog) keep the folder.
    if (g_privateFolder.length() != 0) ::rmdir(g_privateFolder.toUtf8().c_str());
}

}  // namespace

// Padded widths are 8 digits for 32-bit values and 16 digits for 64-bit values.
LMH::String formatHex32(u32 value, bool pad) { return formatHex(value, pad ? 8 : 0); }
LMH::String formatHex64(u64 value, bool pad) { return formatHex(value, pad ? 16 : 0); }

LMH::String exceptionName(u32 code) {
    for (const NamedCode& entry : kExceptionNames)
        if (entry.code == code) return LMH::String(entry.name);
    return LMH::String("Undefined Exception");
}

// Maps a signal and its si_code to a code from kExceptionNames; for example, SIGFPE with
// FPE_INTDIV gives Integer Divide By Zero. SIGSEGV gives Stack Overflow only when the caller flags
// one, and SIGABRT gives kAbortCode. Unlisted FPE codes and other signals fall to signalOnlyCode.
u32 exceptionCodeForSignal(int signal, int code, bool stackOverflow) {
    switch (signal) {
        case SIGSEGV: return stackOverflow ? 0xC00000FDu : kAccessViolation;
        case SIGBUS: return code == BUS_ADRALN ? 0x80000002u : kInPageError;
        case SIGILL: return code == ILL_PRVOPC ? 0xC0000096u : 0xC000001Du;
        case SIGFPE:
            switch (code) {
                case FPE_INTDIV: return 0xC0000094u;
                case FPE_INTOVF: return 0xC0000095u;
                case FPE_FLTDIV: return 0xC000008Eu;
                case FPE_FLTOVF: return 0xC0000091u;
                case FPE_FLTUND: return 0xC0000093u;
                case FPE_FLTRES: return 0xC000008Fu;
                case FPE_FLTINV: return 0xC0000090u;
                case FPE_FLTSUB: return 0xC000008Cu;
                default: break;
            }
            break;
        case SIGTRAP: return code == TRAP_TRACE ? 0x80000004u : 0x80000003u;
        case SIGABRT: return kAbortCode;
        default: break;
    }
    return signalOnlyCode(signal);
}

// A "terminate" dump gets kUncaughtExceptionCode, and a signal sent by another process keeps only
// the signal. A fault is classified by exceptionCodeForSignal. Access violations carry the
// operation and fault address as parameters; every other code carries the signal and its si_code.
sCrashRecord crashRecordFromDump(const Host::CrashDump& dump) {
    sCrashRecord record;
    record.signal = dump.signal;
    record.sent = dump.sent;
    record.senderProcess = dump.sender;
    if (dump.kind == "terminate") record.code = kUncaughtExceptionCode;
    else if (dump.sent) record.code = signalOnlyCode(dump.signal);
    else record.code = exceptionCodeForSignal(dump.signal, dump.code, dump.stackOverflow);
    record.address = dump.instruction;
    if (record.code == kAccessViolation) {
        // The x86-64 page-fault error code: bit 4 an instruction fetch, bit 1 a write.
        const u64 operation = (dump.errorCode & 0x10) ? 8 : (dump.errorCode & 0x2) ? 1 : 0;
        // For example, error code 0x6 gives operation 1, a write. Code 0x14 gives 8, because the
        // fetch bit is tested first.
        record.parameters = {operation, dump.faultAddress};
    } else {
        record.parameters = {static_cast<u64>(static_cast<u32>(dump.signal)), static_cast<u64>(static_cast<u32>(dump.code))};
    }
    // Always zero for crash records; it prints as ExceptionFlags.
    record.flags = 0;
    record.frames = dump.frames;
    record.dumpPath = LMH::String::fromUtf8(dump.dumpPath);
    return record;
}

// With neither function nor file, only the address is printed. A function without a file gets
// "<unknown>" placeholders for file and line. Every line ends in CRLF, so lines can simply be
// joined.
LMH::String formatFrameLine(u64 address, const std::string& function, const std::string& file, int line) {
    if (function.empty() && file.empty()) return "Address: " + formatHex64(address, false) + "\r\n";
    LMH::String text = function.empty() ? LMH::String("<unknown>") : LMH::String::fromUtf8(function);
    if (!file.empty())
        text += " , File: " + LMH::String::fromUtf8(file) + ", Line: " + LMH::String::format("%d", line) + "\r\n";
    else
        text += ", File: <unknown>, Line: <unknown>\r\n";
    return text;
}

// The map text is captured by value, so the describer outlives the caller's string. Addresses that
// can't be resolved print as bare address lines.
FrameDescriber symbolizingDescriber(const std::string& maps) {
    return [maps](u64 address) {
        Host::FrameSymbol symbol;
        if (!Host::symbolize(maps, address, symbol)) return formatFrameLine(address, std::string(), std::string(), 0);
        return formatFrameLine(address, symbol.function, symbol.file, symbol.line);
    };
}

// One line per frame, in capture order; with an empty describer every frame becomes a bare address
// line.
LMH::String describeFrames(const std::vector<u64>& frames, const FrameDescriber& describer) {
    LMH::String text;
    for (u64 address : frames)
        text += describer ? describer(address) : formatFrameLine(address, std::string(), std::string(), 0);
    return text;
}

// Each frame line already ends in CRLF, so the call stack is appended as it is.
LMH::String exceptionReportText(const LMH::String& message, const LMH::String& callStack) {
    return "Generate Debug::Exception with message:\r\n" + message + "\r\n\r\n\r\n" + "Call stack: \r\n\r\n" + callStack;
}

// Also sets message to the summary line: the sending process for sent signals, replaced by the
// fault description for an access violation with two parameters. Other codes list their raw
// parameters. A record from crashRecordFromDump has two parameters, so an in-page error from it
// prints the raw list.
LMH::String recordReportText(const sCrashRecord& record, const LMH::String& callStack, LMH::String& message) {
    const LMH::String name = exceptionName(record.code);
    const LMH::String address = formatHex64(record.address, true);
    const std::vector<u64>& p = record.parameters;
    message = LMH::String();
    LMH::String text = "Exception: " + name + "\r\n" + "Address: " + address + "\r\n";
    if (record.sent) {
        message = LMH::String::fromUtf8(Host::signalName(record.signal)) +
                  LMH::String::format(" sent by process %d", record.senderProcess);
        text += "Signal: " + message + "\r\n";
    }
    if (record.code == kAccessViolation && p.size() >= 2) {
        // For example, operation 1 at fault address 0x10 reads "Access Violation at address 0x...
        // . Writing to 0x0000000000000010".
        message = name + " at address " + address + ". " + operationPrefix(p[0]) + formatHex64(p[1], true);
        text += operationLine(p[0]) + "Location: " + formatHex64(p[1], true) + "\r\n";
    } else if (record.code == kInPageError && p.size() >= 3) {
        text += operationLine(p[0]) + "Location: " + formatHex64(p[1], true) + "\r\n" + "NTSTATUS: " +
                formatHex32(static_cast<u32>(p[2]), true) + "\r\n";
    } else if (!p.empty()) {
        text += "ExceptionInformation parameters: ";
        for (u64 value : p) text += formatHex64(value, true) + " ";
        text += "\r\n";
    }
    text += "ExceptionFlags: " + formatHex32(record.flags, true) + "\r\n" + "\r\n\r\n\r\n" + "Call stack: \r\n\r\n" +
            callStack;
    return text;
}

// Makes the window title usable in a file name: each character of the replaced set, including
// space and quotes, becomes '_', and non-ASCII units stay. An empty title gives "lh".
LMH::String crashTitlePart(const LMH::String& windowTitle) {
    if (windowTitle.length() == 0) return LMH::String("lh");
    static const char kReplaced[] = "\\/:?*><'\" ";
    LMH::String part;
    for (u32 i = 0; i < windowTitle.length(); ++i) {
        const LMH::Unit unit = windowTitle[i];
        const bool replaced = unit < 0x80 && unit != 0 && std::char_traits<char>::find(kReplaced, sizeof kReplaced - 1,
                                                                                       static_cast<char>(unit));
        part += replaced ? LMH::Unit('_') : unit;
    }
    return part;
}

// Returns empty on failure. One byte is kept back so a truncated name stays terminated.
std::string crashHostName() {
    char host[256] = {0};
    if (::gethostname(host, sizeof host - 1) != 0) return std::string();
    return host;
}

// Takes the report folder from the setting, else the private folder, plus the window title if the
// string manager has one. A throwing string manager only leaves the title empty. It fails only
// when the host name or local time is unavailable.
bool gatherCrashNameParts(sCrashNameParts& parts) {
    {
        std::lock_guard<std::mutex> lock(g_settingsMutex);
        parts.folder = g_reportFolder;
    }
    if (parts.folder.length() == 0) parts.folder = privateReportFolder();
    parts.title = LMH::String();
    if (iStringManager* strings = iStringManager::getInstance()) {
        try {
            const LMH::String key("window_title");
            if (strings->hasString(key)) parts.title = strings->getString(key);
        } catch (...) {
            parts.title = LMH::String();
        }
    }
    parts.host = crashHostName();
    if (parts.host.empty()) return false;
    const std::time_t now = std::time(nullptr);
    return ::localtime_r(&now, &parts.time) != nullptr;
}

// Gives "<folder>/<title>_crash_<host>_<YYYYmmdd_HHMMSS><extension>". For example, folder
// "/tmp/r/", title "My Game", host "box" and ".zip" give "/tmp/r/My_Game_crash_box_<time>.zip"; a
// lone "/" folder is kept. An empty folder or a failed time format gives an empty name, which
// setPaths turns into no files.
LMH::String makeCrashFileName(const LMH::String& extension, const sCrashNameParts& parts) {
    if (parts.folder.length() == 0) return LMH::String();
    char time[64];
    if (std::strftime(time, sizeof time, "%Y%m%d_%H%M%S", &parts.time) == 0) return LMH::String();
    LMH::String folder = parts.folder;
    while (folder.length() > 1 && folder[folder.length() - 1] == '/') folder = folder.substr(0, folder.length() - 1);
    return folder + "/" + crashTitlePart(parts.title) + "_crash_" + LMH::String::fromUtf8(parts.host) + "_" +
           LMH::String(time) + extension;
}

// Gathers the parts now; any gathering failure gives an empty name.
LMH::String makeCrashFileName(const LMH::String& extension) {
    sCrashNameParts parts;
    if (!gatherCrashNameParts(parts)) return LMH::String();
    return makeCrashFileName(extension, parts);
}

// Uses the handler's crash folder when it is set. Otherwise it makes, once per process, a mkdtemp
// folder with 0700 rights under the temporary folder, removed at exit if empty. It is empty if
// mkdtemp failed.
LMH::String privateReportFolder() {
    const std::string& handlerFolder = Host::crashFolder();
    if (!handlerFolder.empty()) return LMH::String::fromUtf8(handlerFolder);
    std::call_once(g_privateFolderOnce, [] {
        std::string pattern = Host::temporaryFolder() + "/pv_report_XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data())) return;
        ::chmod(buffer.data(), 0700);
        g_privateFolder = LMH::String::fromUtf8(buffer.data());
        std::atexit(&removePrivateFolderIfEmpty);
    });
    return g_privateFolder;
}

// Whatever is at the path is removed first. The exclusive, no-follow create then makes the
// descriptor refer to a newly made owner-only file. Returns -1 on failure or for an empty path.
int createPrivateFile(const LMH::String& path) {
    if (path.length() == 0) return -1;
    const std::string name = path.toUtf8();
    ::unlink(name.c_str());
    return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

// Adds the file as an entry named folder plus the file's base name, deflated at level 9. A missing
// archive is first created empty with owner-only rights; one that can't be opened for adding is
// opened anew with APPEND_STATUS_CREATE. Returns false if the source is missing or any zip step
// fails.
bool addFileToZip(const LMH::String& archive, const LMH::String& file, const LMH::String& folder) {
    if (archive.length() == 0 || file.length() == 0) return false;
    const std::string archiveName = archive.toUtf8();
    const std::string entryName = (folder + afterLastSlash(file)).toUtf8();
    // A missing source leaves the archive as it was.
    std::FILE* source = std::fopen(file.toUtf8().c_str(), "rb");
    if (!source) return false;
    struct stat info;
    if (::lstat(archiveName.c_str(), &info) != 0) {
        const int fd = createPrivateFile(archive);
        if (fd >= 0) ::close(fd);
    }
    zipFile zip = zipOpen64(archiveName.c_str(), APPEND_STATUS_ADDINZIP);
    if (!zip) zip = zipOpen64(archiveName.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        std::fclose(source);
        return false;
    }
    zip_fileinfo entryInfo{};
    // flagBase 0x800: the entry name is UTF-8.
    if (zipOpenNewFileInZip4_64(zip, entryName.c_str(), &entryInfo, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 0x800, 0) != ZIP_OK) {
        std::fclose(source);
        zipClose(zip, nullptr);
        return false;
    }
    // A short read ends the loop and counts as failure only if the stream reports an error, not at
    // end of file.
    std::vector<char> block(kZipBlock);
    bool ok = true;
    for (;;) {
        const size_t got = std::fread(block.data(), 1, block.size(), source);
        if (got > 0 && zipWriteInFileInZip(zip, block.data(), static_cast<unsigned>(got)) != ZIP_OK) {
            ok = false;
            break;
        }
        if (got < block.size()) {
            ok = ok && !std::ferror(source);
            break;
        }
    }
    // Both zip closes run even after a failed write, so the handles are released.
    std::fclose(source);
    if (zipCloseFileInZip(zip) != ZIP_OK) ok = false;
    if (zipClose(zip, nullptr) != ZIP_OK) ok = false;
    return ok;
}

// The video text is gathered before the worker starts; graphics strings come from the device,
// kernel data from uname, and processor and memory from /proc. /etc/os-release is appended
// verbatim. Sources that are missing give empty values, not failures.
std::string diagnosticsText(const std::string& videoText) {
    std::string text = "Error report diagnostics\n\n[Graphics]\n";
    const Host::GraphicsInfo graphics = Host::getGraphicsInfo();
    text += "OpenGL vendor: " + graphics.vendor + "\n";
    text += "OpenGL renderer: " + graphics.renderer + "\n";
    text += "OpenGL version: " + graphics.version + "\n";
    text += "GLSL version: " + graphics.shadingLanguageVersion + "\n";
    text += "Video driver at device creation: " + graphics.videoDriver + "\n";
    text += "\n[Video]\n";
    text += videoText.empty() ? std::string("SDL video not started\n") : videoText;
    text += "\n[System]\n";
    struct utsname names;
    if (::uname(&names) == 0) {
        text += std::string("Kernel: ") + names.sysname + " " + names.release + " " + names.version + "\n";
        text += std::string("Machine: ") + names.machine + "\n";
    }
    text += "Processor: " + procValue("/proc/cpuinfo", "model name") + "\n";
    text += "Memory: " + procValue("/proc/meminfo", "MemTotal") + "\n";
    text += "\n[/etc/os-release]\n" + readTextFile("/etc/os-release");
    return text;
}

// Cycles through 0 to 3 dots; for example, counter 5 gives "Please Wait.".
LMH::String waitText(u32 counter) {
    LMH::String text("Please Wait");
    for (u32 i = 0; i < counter % 4; ++i) text += '.';
    return text;
}

// ---------------------------------------------------------------------------------------------

ErrorReporter::ErrorReporter(const Exception& exception, std::vector<u64> frames)
    : m_message(exception.getMessage()), m_fromException(true), m_frames(std::move(frames)) {
    // Becomes current only if no reporter is current yet.
    registerCurrent();
}

ErrorReporter::ErrorReporter(const sCrashRecord& record)
    : m_fromException(false), m_frames(record.frames), m_record(record) {
    // Same rule as the exception constructor: current only if none is.
    registerCurrent();
}

ErrorReporter::~ErrorReporter() {
    ErrorReporter* self = this;
    // Clears the pointer only if it holds this reporter, so destroying a non-current one leaves
    // the current in place.
    g_current.compare_exchange_strong(self, nullptr);
}

void ErrorReporter::registerCurrent() {
    // A second reporter (the helper's, a test's) works but isn't current; it never throws.
    ErrorReporter* none = nullptr;
    g_current.compare_exchange_strong(none, this);
}

ErrorReporter* ErrorReporter::getCurrent() { return g_current.load(); }

void ErrorReporter::setFrameDescriber(FrameDescriber describer) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_describer = std::move(describer);
}

void ErrorReporter::setUserFolder(const LMH::String& folder) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_userFolder = folder;
}

LMH::String ErrorReporter::getUserFolder() {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    return g_userFolder;
}

void ErrorReporter::setReportFolder(const LMH::String& folder) {
    std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_reportFolder = folder;
}

// Order of precedence: this reporter's own describer, then the process-wide one, then, for
// exceptions, a symbolizer over this process's module map. A crash record with neither gets bare
// addresses.
FrameDescriber ErrorReporter::describer() const {
    if (m_describer) return m_describer;
    {
        std::lock_guard<std::mutex> lock(g_settingsMutex);
        if (g_describer) return g_describer;
    }
    if (m_fromException) return symbolizingDescriber(Host::readOwnMaps());
    return FrameDescriber();
}

// Swaps ".zip" for each file's extension. For example, "/r/a.zip" gives "/r/a.dump" for exceptions
// or "/r/a.dmp" for crashes, plus "/r/a.dxdiag" and "/r/a.info". An empty archive path clears
// every path, so nothing is written or deleted.
void ErrorReporter::setPaths(const LMH::String& archivePath) {
    m_archivePath = archivePath;
    if (archivePath.length() == 0) {
        m_archiveFileName = m_dumpPath = m_diagnosticsPath = m_infoPath = LMH::String();
        return;
    }
    const LMH::String zip(".zip");
    m_dumpPath = archivePath.replaceAll(zip, LMH::String(m_fromException ? ".dump" : ".dmp"));
    m_diagnosticsPath = archivePath.replaceAll(zip, LMH::String(".dxdiag"));
    m_infoPath = archivePath.replaceAll(zip, LMH::String(".info"));
    m_archiveFileName = afterLastSlash(archivePath);
}

// Runs once; later calls from show and runDialogs return at once. It builds the call stack and
// report text, chooses the paths, and writes the dump and info files.
void ErrorReporter::prepare() {
    if (m_prepared) return;
    m_prepared = true;
    m_callStack = describeFrames(m_frames, describer());
    if (m_fromException) {
        m_reportText = exceptionReportText(m_message, m_callStack);
    } else {
        m_reportText = recordReportText(m_record, m_callStack, m_message);
    }

    const LMH::String dmp(".dmp");
    const LMH::String& dump = m_record.dumpPath;
    // For example, a handler dump "/c/x.dmp" gives archive "/c/x.zip" and info "/c/x.info" in the
    // same folder, and the dump keeps its own name.
    if (!m_fromException && dump.length() > dmp.length() && dump.substr(dump.length() - dmp.length()) == dmp) {
        // Beside the handler's dump, with its base name.
        setPaths(dump.substr(0, dump.length() - dmp.length()) + ".zip");
        m_dumpPath = dump;
    } else {
        // Uses name parts given in advance, else gathers them now. A crash record keeps the
        // handler's dump path; an exception writes its own stack dump and drops the path if that
        // fails.
        setPaths(m_hasNameParts ? makeCrashFileName(LMH::String(".zip"), m_nameParts)
                                : makeCrashFileName(LMH::String(".zip")));
        if (!m_fromException) m_dumpPath = dump;
        else if (!writeStackDump(m_dumpPath)) m_dumpPath = LMH::String();
    }
    // An info file that couldn't be written leaves an empty path, so saving and deleting skip it.
    if (!writeInfoFile(m_infoPath)) m_infoPath = LMH::String();
}

bool ErrorReporter::writeStackDump(const LMH::String& path) const {
    // No process dump exists here: the raw frames and the module map name them offline.
    Host::CrashDump dump;
    dump.kind = "exception";
    dump.frames.assign(m_frames.begin(), m_frames.end());
    dump.maps = Host::readOwnMaps();
    // Frames and module map go out in Host's crash-dump format, with owner-only rights.
    return writePrivateFile(path, Host::formatCrashDump(dump));
}

// Writes UTF-16LE text with a byte-order mark, treating each string unit as a code point.
// Surrogate values and values above 0x10FFFF become U+FFFD. From 0x10000 up, a value is split into
// a pair; for example, 0x1F600 gives D83D then DE00.
bool ErrorReporter::writeInfoFile(const LMH::String& path) const {
    std::string bytes("\xFF\xFE", 2);
    bytes.reserve(2 + m_reportText.length() * 2);
    auto put = [&bytes](u32 unit) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
    };
    for (u32 i = 0; i < m_reportText.length(); ++i) {
        u32 code = static_cast<u32>(m_reportText[i]);
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = 0xFFFD;
        if (code >= 0x10000) {
            code -= 0x10000;
            put(0xD800 | (code >> 10));
            put(0xDC00 | (code & 0x3FF));
        } else {
            put(code);
        }
    }
    return writePrivateFile(path, bytes);
}

// Hidden only when PV_NO_CRASH_DIALOG is exactly "1".
bool areReportsHidden() {
    const char* quiet = std::getenv("PV_NO_CRASH_DIALOG");
    return quiet && std::string(quiet) == "1";
}

// Hidden reports print the info path and keep their files. Otherwise the dialogs run through box
// or the host's buttons box. Returns true only when the dialogs ran to the end and the files were
// deleted.
bool ErrorReporter::show(const ReportBoxFunction& box) {
    prepare();
    if (areReportsHidden()) {
        std::fprintf(stderr, "Error report written: %s\n", m_infoPath.toUtf8().c_str());
        std::fflush(stderr);
        return false;
    }
    // The crash helper has no window of its own to minimize.
    if (m_fromException) Host::minimizeGameWindowForReport();
    if (box) return runDialogs(box);
    return runDialogs([](const sReportBox& shown) {
        return Host::showButtonsBox(shown.title, shown.text, shown.buttons, shown.defaultIndex, shown.escapeIndex,
                                    shown.warning);
    });
}

// The summary leads to details or ends. Details lead back to the summary, to saving, or to the
// end, and saving always returns to details. Any box answering kBoxNotShown stops the loop and
// keeps the files on disk.
bool ErrorReporter::runDialogs(const ReportBoxFunction& ask) {
    prepare();
    bool unseen = false;
    const auto box = [&unseen, &ask](const sReportBox& shown) {
        const int pressed = ask(shown);
        unseen = unseen || pressed == kBoxNotShown;
        return pressed;
    };
    enum State { SUMMARY, DETAILS, SAVE, DONE };
    State state = SUMMARY;
    // Message boxes break lines at "\n"; a "\r" would show as a stray glyph.
    const std::string details = m_reportText.replaceAll(LMH::String("\r\n"), LMH::String("\n")).toUtf8();
    while (state != DONE && !unseen) {
        if (state == SUMMARY) {
            sReportBox summary;
            summary.title = "Error Report";
            summary.text = "An error has occurred.\n\n" +
                           (m_message.length() ? m_message.toUtf8() : std::string("Information about error"));
            summary.buttons = {"Close", "Show Additional Info"};
            summary.defaultIndex = 1;
            summary.escapeIndex = 0;
            summary.warning = true;
            // Index 1 is "Show Additional Info"; Close or Escape (index 0) ends.
            state = box(summary) == 1 ? DETAILS : DONE;
        } else if (state == DETAILS) {
            sReportBox full;
            full.title = "Error Report";
            full.text = details;
            full.buttons = {"Hide Additional Info", "Save Report", "Close"};
            full.defaultIndex = 2;
            full.escapeIndex = 2;
            full.warning = true;
            const int pressed = box(full);
            // 0 hides the details, 1 saves, and 2 or Escape closes.
            state = pressed == 0 ? SUMMARY : pressed == 1 ? SAVE : DONE;
        } else {
            // SDL has no box the program can close, so nothing is shown while the worker runs.
            m_workerVideoText = Host::describeVideoForReport();
            // The video text is read on this thread and handed to the worker through a member. The
            // join below makes m_saveResult final before it is read.
            m_saveResult = false;
            {
                // The worker is joined inside this block, before its result is read.
                cThread worker(makeDelegate(this, &ErrorReporter::saveOnWorker), nullptr, LMH::String("ErrorReport"));
                worker.join();
            }
            sReportBox result;
            if (m_saveResult) {
                result.title = "Successfully";
                result.text = "Saved on Your Desktop in file:\n" + m_archiveFileName.toUtf8();
            } else {
                result.title = "Error Report";
                result.text = "The error report could not be saved.";
                // A save can fail after zipping, so the archive path is offered only if the
                // archive exists.
                if (m_archivePath.length() && fileExists(m_archivePath))
                    result.text += "\nThe report archive is in:\n" + m_archivePath.toUtf8();
                result.warning = true;
            }
            result.buttons = {"OK"};
            result.defaultIndex = 0;
            result.escapeIndex = 0;
            box(result);
            state = DETAILS;
        }
    }
    if (unseen) {
        // A report nobody could see is kept where it was written.
        const LMH::String& file = m_infoPath.length() ? m_infoPath : m_dumpPath;
        // Prints the folder of the info file, else of the dump; a path without a slash prints "no
        // folder".
        const u32 slash = file.findLast('/');
        const std::string folder =
            slash == LMH::String::npos ? std::string("no folder") : file.substr(0, slash).toUtf8();
        std::fprintf(stderr, "The error report could not be shown; its files are kept in %s\n", folder.c_str());
        std::fflush(stderr);
        return false;
    }
    // Seen to the end: the dump, diagnostics, info file and archive are all removed, whether or
    // not a save copied the archive elsewhere.
    deleteFiles();
    return true;
}

// Thread entry; both arguments are unused.
void ErrorReporter::saveOnWorker(void*, bool*) { m_saveResult = saveReport(m_workerVideoText); }

// Writes the diagnostics first, dropping the path on failure. It then adds the info, diagnostics
// and dump files, plus each plain file at the top of the user folder under "userdata/" in name
// order. Fails if no entry went in, if there is no desktop folder, or if the copy fails; a file of
// the same name is overwritten.
bool ErrorReporter::saveReport(const std::string& videoText) {
    if (m_diagnosticsPath.length() && !writePrivateFile(m_diagnosticsPath, diagnosticsText(videoText)))
        m_diagnosticsPath = LMH::String();
    if (m_archivePath.length() == 0) return false;

    bool written = false;
    const LMH::String none;
    for (const LMH::String* path : {&m_infoPath, &m_diagnosticsPath, &m_dumpPath})
        if (path->length()) written = addFileToZip(m_archivePath, *path, none) || written;

    // Per-reporter save folders override the process-wide user folder and getSpecialFolder's
    // result.
    LMH::String userFolder = m_saveFolders.userFolder.length() ? m_saveFolders.userFolder : getUserFolder();
    if (userFolder.length()) {
        std::vector<sDirectoryEntry> entries;
        if (listDirectory(userFolder, entries)) {
            std::sort(entries.begin(), entries.end(),
                      [](const sDirectoryEntry& a, const sDirectoryEntry& b) { return a.name < b.name; });
            if (userFolder[userFolder.length() - 1] != '/') userFolder += '/';
            for (const sDirectoryEntry& entry : entries) {
                const LMH::String path = userFolder + entry.name;
                struct stat info;
                // Only plain files: a link could point anywhere.
                if (entry.isDirectory || ::lstat(path.toUtf8().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
                written = addFileToZip(m_archivePath, path, LMH::String("userdata/")) || written;
            }
        }
    }
    if (!written) return false;

    LMH::String desktop = m_saveFolders.desktopFolder.length() ? m_saveFolders.desktopFolder : getSpecialFolder(3);
    if (desktop.length() == 0) return false;
    // The folder tree is made first, so a missing desktop folder doesn't fail the copy.
    createDirectoryTree(desktop);
    if (desktop[desktop.length() - 1] != '/') desktop += '/';
    std::error_code error;
    std::filesystem::copy_file(m_archivePath.toUtf8(), (desktop + m_archiveFileName).toUtf8(),
                               std::filesystem::copy_options::overwrite_existing, error);
    return !error;
}

void ErrorReporter::deleteFiles() {
    // Empty paths are skipped; unlink failures, for files already gone, are ignored.
    for (const LMH::String* path : {&m_dumpPath, &m_diagnosticsPath, &m_infoPath, &m_archivePath})
        if (path->length()) ::unlink(path->toUtf8().c_str());
}

// ---------------------------------------------------------------------------------------------

// Not inlined: its return address is the frame to cut the stack at.
__attribute__((noinline)) std::shared_ptr<ErrorReporter> makeExceptionReporter(const Exception& exception) {
    // While a reporter is current, the exception gets none, and reportException won't build one
    // either.
    if (ErrorReporter::getCurrent()) return nullptr;
    std::uintptr_t addresses[64];
    const int count = Host::captureStack(addresses, 64);
    // Leave out the capture, this function and the exception's constructor: the stack starts
    // at the thrower. Found by our return address, which lies in the exception's constructor.
    const std::uintptr_t back = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    // If our return address isn't among the frames, the first three are skipped. A frame equal to
    // it, or one byte below it, counts as a match.
    int start = std::min(count, 3);
    for (int i = 0; i < count; ++i) {
        if (addresses[i] == back || addresses[i] + 1 == back) {
            start = i + 1;
            break;
        }
    }
    std::vector<u64> frames;
    // At most kStackLimit frames from start onward.
    for (int i = start; i < count && static_cast<int>(frames.size()) < kStackLimit; ++i) frames.push_back(addresses[i]);
    return std::make_shared<ErrorReporter>(exception, std::move(frames));
}

void installCrashReports(const LMH::String& userFolder) {
    // Records the user folder, then makes makeExceptionReporter the factory for exceptions made
    // from now on.
    ErrorReporter::setUserFolder(userFolder);
    // Loads the unwinder now rather than at the first exception.
    std::uintptr_t warmUp[1];
    Host::captureStack(warmUp, 1);
    setErrorReporterFactory(&makeExceptionReporter);
}

namespace {
// Name of the note the crash helper reads to learn the user folder, inside the handler's crash
// folder.
const char kUserFolderFile[] = "/user-folder";
}

// With a handler folder, the user folder is also written to a note there, recreated on each call.
// That lets a crash helper in another process add the user files.
void setReportUserFolder(const LMH::String& userFolder) {
    ErrorReporter::setUserFolder(userFolder);
    if (Host::crashFolder().empty()) return;
    const int file = createPrivateFile(LMH::String::fromUtf8(Host::crashFolder() + kUserFolderFile));
    if (file < 0) return;
    const std::string bytes = userFolder.toUtf8();
    const bool whole = ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(file);
    (void)whole;  // a helper that can't read it saves no user files, nothing worse
}

// Uses the exception's own reporter. If it has none and no reporter is current, one is built from
// the stack captured here as it is, up to kStackLimit frames. Anything thrown while reporting is
// caught and printed; returns whether the dialogs ran to the end.
bool reportException(const Exception& exception) noexcept {
    try {
        std::shared_ptr<ErrorReporter> reporter = exception.getReporter();
        if (!reporter && !ErrorReporter::getCurrent()) {
            std::uintptr_t addresses[kStackLimit];
            const int count = Host::captureStack(addresses, kStackLimit);
            reporter = std::make_shared<ErrorReporter>(exception, std::vector<u64>(addresses, addresses + count));
        }
        return reporter && reporter->show();
    } catch (...) {
        std::fputs("The error report could not be shown.\n", stderr);
        return false;
    }
}

// Crash helper entry for a handler folder. It reads the dump (exit code 1 if none) and the
// user-folder note, releases the crashed process, and shows the report. The process-wide describer
// is used, else a symbolizer over the dump's module map. Returns 0 once shown, whatever the user
// chose.
int runCrashReportHelper(const std::string& folder, const ReportBoxFunction& box) {
    try {
        Host::CrashDump dump;
        if (!Host::readCrashDump(folder, dump)) {
            std::fprintf(stderr, "No crash dump could be read in %s\n", folder.c_str());
            return 1;
        }
        std::ifstream userFolder(folder + kUserFolderFile, std::ios::binary);
        if (userFolder) {
            std::ostringstream text;
            text << userFolder.rdbuf();
            ErrorReporter::setUserFolder(LMH::String::fromUtf8(text.str()));
        }
        Host::releaseCrashedProcess();
        // Becomes current only if none is, and is destroyed when the try block ends.
        ErrorReporter reporter(crashRecordFromDump(dump));
        FrameDescriber describer;
        {
            std::lock_guard<std::mutex> lock(g_settingsMutex);
            describer = g_describer;
        }
        reporter.setFrameDescriberForReport(describer ? describer : symbolizingDescriber(dump.maps));
        // Shown and closed: the report's files went, and the handler's folder goes with its
        // user-folder note (rmdir leaves a folder that still holds anything else).
        if (reporter.show(box)) {
            ::unlink((folder + kUserFolderFile).c_str());
            ::rmdir(folder.c_str());
        }
        return 0;
    } catch (...) {
        std::fputs("The crash report could not be shown.\n", stderr);
        return 1;
    }
}

}  // namespace Debug
