#pragma once
// Fatal signals and the crash dump. The handler runs on an alternate stack and makes only
// async-signal-safe calls: it writes the dump (this program's own text format: the signal, the
// registers, the raw frame addresses and a copy of /proc/self/maps) into a private folder made at
// install time, starts the report helper (this program again, with an argument vector prepared
// at install time) and waits for it, then lets the signal end the process. The helper reads the
// dump back, names the frames with the module files' debug information and shows the report.
#include <cstdint>
#include <string>
#include <vector>

namespace Host {

struct CrashSetup {
    // Where the private report folder is made (mkdtemp, mode 0700): $TMPDIR, else "/tmp".
    std::string temporaryParent;
    // The start of every report file's name, e.g. "My_Game_crash_PC1_"; the handler appends the
    // local time as "%Y%m%d_%H%M%S" and ".dmp".
    std::string baseNamePrefix;
    // The helper's argument vector without the folder; the handler appends
    // "-crash-report=<folder>". The first element is also the file executed (no search, no
    // shell), e.g. "/proc/self/exe". Empty: no helper is started (tests).
    std::vector<std::string> helperArguments;
};

// Installs the handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP and SIGABRT (SA_SIGINFO |
// SA_ONSTACK, on an alternate stack) and a terminate handler for exceptions nobody catches;
// makes the private folder. False, with the reason, when the folder or the stack can't be made.
// The helper's standard input is a socket that the crashed process reads: it ends once the
// helper has let go of it (releaseCrashedProcess, or the helper's end), so its window does not
// stay over the report.
bool installCrashHandler(const CrashSetup& setup, std::string& error);
// The private folder made by installCrashHandler; empty before.
const std::string& crashFolder();
// Removes the private folder and what is in it (a normal exit), and the handlers.
void uninstallCrashHandler();
// The report helper's side: its standard input becomes /dev/null, which lets the crashed process
// end. Called once the dump has been read.
void releaseCrashedProcess();
// "SIGSEGV" and the like; "signal N" for a number without a name.
std::string signalName(int signal);

// Return addresses of the calling thread, innermost first; cheap and without allocation once
// installCrashHandler (or one earlier call) has loaded the unwinder.
int captureStack(std::uintptr_t* addresses, int limit);

// A dump read back. kind: "signal", "terminate" (an exception nobody caught) or "exception"
// (an engine exception's report: frames and maps only).
struct CrashDump {
    std::string kind;
    int signal = 0;
    int code = 0;                  // si_code
    std::uint64_t faultAddress = 0;  // si_addr
    std::uint64_t instruction = 0;   // the faulting instruction (REG_RIP)
    std::uint64_t errorCode = 0;     // the page-fault error code (REG_ERR)
    bool stackOverflow = false;    // the fault address lies in the thread's stack guard area
    bool sent = false;             // another process sent the signal (kill): no fault address
    int sender = 0;                // that process's id
    std::vector<std::pair<std::string, std::uint64_t>> registers;
    std::vector<std::uint64_t> frames;  // innermost first, starting at the faulting instruction
    std::string exceptionType;          // terminate: the mangled type of the exception, if known
    std::string maps;                   // /proc/self/maps at the time of the crash
    std::string dumpPath;               // the file it was read from
};

// The newest ".dmp" file of the folder, parsed; false when there is none or it is malformed.
bool readCrashDump(const std::string& folder, CrashDump& out);
// Parses a dump's text (outside bytes: a damaged file gives false, never a crash).
bool parseCrashDump(const std::string& text, CrashDump& out);
// The text the handler writes for such a dump (for tests and tools; dumpPath is not part of it).
std::string formatCrashDump(const CrashDump& dump);

// A frame named from the debug information of the module it lies in.
struct FrameSymbol {
    std::string function;  // demangled; empty when unknown
    std::string file;      // source file; empty when unknown
    int line = 0;
    std::string module;    // the module's file
    std::uint64_t offset = 0;  // the address's offset in the module
};
// Names an address through a maps text (of a dead process, or /proc/self/maps for this one) and
// the module files' DWARF (libdw); false when the address lies in no mapped file. Module and
// offset are filled even when no name is found. returnAddress: the address follows a call (every
// frame but the faulting one), so the name and line are looked up one byte earlier.
bool symbolize(const std::string& maps, std::uint64_t address, FrameSymbol& out, bool returnAddress = false);
// /proc/self/maps now.
std::string readOwnMaps();

}  // namespace Host
