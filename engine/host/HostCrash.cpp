/*
 * Installs handlers for fatal signals and for std::terminate that write a line-based crash dump
 * into a private temporary folder, using only async-signal-safe calls, and then start a helper
 * program and wait until it has taken the dump. installCrashHandler prepares everything the
 * handler touches: the folder path, the helper's arguments and environment, the time zone offset,
 * the main thread's stack bottom and an alternate signal stack. The handler formats through the
 * fixed-buffer Out writer into static scratch arrays. formatCrashDump uses the same writer, so a
 * dump built in memory and one written by the handler share one format, which parseCrashDump and
 * readCrashDump read back under strict limits. symbolize turns an address into a module, offset,
 * function and source line from a dump's copied maps using elfutils, caching one Dwfl session per
 * module and load address.
 */
#include "host/HostCrash.h"

#include <dirent.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <typeinfo>

#include "host/HostFolders.h"

extern char** environ;

namespace Host {

namespace {

// Fatal signals that get a report; State::previous and the handler's mask follow this order and
// set.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
// Most bytes of /proc/self/maps copied into a dump; the reader rejects larger maps, and a whole
// dump may exceed this by 64 KiB for the header lines.
constexpr std::size_t kMapsLimit = 4u << 20;
constexpr std::size_t kDumpFileLimit = kMapsLimit + (64u << 10);
// Room below the stack's limit (and below the stack pointer) where a fault means the stack ran out.
constexpr std::uint64_t kOverflowWindow = 64u << 10;

// ---------------------------------------------------------------------------------------------
// The dump writer. It formats into a fixed buffer and hands full buffers either to a file (the
// handler: write(2) only) or to a string (formatCrashDump), so both speak one format.

struct Out {
    // Holds up to 4096 formatted bytes; put flushes only when the buffer is full, so callers must
    // flush once at the end or the tail is lost.
    char buffer[4096];
    std::size_t used = 0;
    int fd = -1;
    // When set, flushed bytes are appended here and fd is ignored.
    std::string* text = nullptr;
    bool failed = false;
};

// Appends to the string, or loops on write(2) until every byte is out, retrying after EINTR and
// continuing after short writes; an error or a zero-byte write sets failed and drops the rest.
// used is reset in every case, so the buffer is reused even after a failure.
void flush(Out& out) {
    if (out.used == 0) return;
    if (out.text) {
        out.text->append(out.buffer, out.used);
    } else {
        std::size_t done = 0;
        while (done < out.used) {
            const ssize_t n = ::write(out.fd, out.buffer + done, out.used - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                out.failed = true;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    out.used = 0;
}

// Copies in chunks the size of the free room, flushing first whenever the buffer is full: 5000
// bytes into an empty Out go in as 4096 bytes, a flush, then 904 bytes.
void put(Out& out, const char* bytes, std::size_t size) {
    while (size > 0) {
        if (out.used == sizeof(out.buffer)) flush(out);
        std::size_t n = sizeof(out.buffer) - out.used;
        if (n > size) n = size;
        std::memcpy(out.buffer + out.used, bytes, n);
        out.used += n;
        bytes += n;
        size -= n;
    }
}

void putText(Out& out, const char* text) { put(out, text, std::strlen(text)); }

// Builds digits from the right into 24 bytes, enough for 20 digits and a sign; the magnitude is 0
// minus the value in unsigned arithmetic, so LLONG_MIN does not overflow. For -42 the array ends
// in '-', '4', '2'.
void putDecimal(Out& out, long long value) {
    char digits[24];
    int at = sizeof(digits);
    const bool negative = value < 0;
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits[--at] = '-';
    put(out, digits + at, sizeof(digits) - at);
}

// Always 18 characters, 0x plus 16 zero-padded lowercase digits, so 255 becomes
// 0x00000000000000ff; the reader accepts at most this length.
void putHex16(Out& out, std::uint64_t value) {
    char digits[18] = {'0', 'x'};
    for (int i = 17; i >= 2; --i) {
        digits[i] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    }
    put(out, digits, sizeof(digits));
}

// What precedes the maps; plain data so the handler can fill it without allocating.
struct Header {
    // parseCrashDump accepts only signal, terminate or exception here.
    const char* kind = "signal";
    int signal = 0;
    int code = 0;
    std::uint64_t fault = 0;
    std::uint64_t instruction = 0;
    std::uint64_t error = 0;
    bool stackOverflow = false;
    // Set only for signals sent by another process; sender is then written as an extra line.
    bool sent = false;
    int sender = 0;
    const char* exceptionType = nullptr;
    // Parallel arrays of registerCount entries; the reader accepts names of at most 16 printable,
    // non-space characters.
    const char* const* registerNames = nullptr;
    const std::uint64_t* registerValues = nullptr;
    int registerCount = 0;
    const std::uint64_t* frames = nullptr;
    int frameCount = 0;
};

// Writes the fixed keys in order, then the optional sender and exception lines, one line per
// register and per frame, and the maps keyword, where parseCrashDump stops reading keys.
void putHeader(Out& out, const Header& header) {
    putText(out, "crash-dump 1\nkind ");
    putText(out, header.kind);
    putText(out, "\nsignal ");
    putDecimal(out, header.signal);
    putText(out, "\ncode ");
    putDecimal(out, header.code);
    putText(out, "\nfault ");
    putHex16(out, header.fault);
    putText(out, "\ninstruction ");
    putHex16(out, header.instruction);
    putText(out, "\nerror ");
    putHex16(out, header.error);
    putText(out, header.stackOverflow ? "\nstack-overflow 1\n" : "\nstack-overflow 0\n");
    if (header.sent) {
        putText(out, "sender ");
        putDecimal(out, header.sender);
        putText(out, "\n");
    }
    if (header.exceptionType) {
        putText(out, "exception ");
        // One line of printable characters, whatever the type's name holds.
        for (const char* c = header.exceptionType; *c; ++c) {
            // Spaces, control bytes and bytes of 127 and above become '?', so the name stays one
            // token that isName accepts.
            const char ch = (*c > ' ' && *c < 127) ? *c : '?';
            put(out, &ch, 1);
        }
        putText(out, "\n");
    }
    for (int i = 0; i < header.registerCount; ++i) {
        putText(out, "register ");
        putText(out, header.registerNames[i]);
        putText(out, " ");
        putHex16(out, header.registerValues[i]);
        putText(out, "\n");
    }
    for (int i = 0; i < header.frameCount; ++i) {
        putText(out, "frame ");
        putHex16(out, header.frames[i]);
        putText(out, "\n");
    }
    putText(out, "maps\n");
}

// ---------------------------------------------------------------------------------------------
// Everything the handler needs, prepared at install time.

#ifdef __x86_64__
// In the order of ucontext_t's gregs (REG_R8 ... REG_CR2).
const char* const kRegisterNames[NGREG] = {"r8",  "r9",     "r10",    "r11", "r12",    "r13",
                                           "r14", "r15",    "rdi",    "rsi", "rbp",    "rbx",
                                           "rdx", "rax",    "rcx",    "rsp", "rip",    "eflags",
                                           "csgsfs", "err", "trapno", "oldmask", "cr2"};
#endif

// Filled by installCrashHandler and read by the handler; fixed char arrays and pre-built pointer
// vectors mean the handler needs no allocation.
struct State {
    bool installed = false;
    // Absolute path of the mkdtemp folder; an empty string means none, which removeFolder skips.
    char folder[512] = {};
    char prefix[256] = {};
    long zoneOffset = 0;  // seconds east of UTC
    // Lowest address of the main thread's stack, or 0 when install ran on another thread or the
    // attributes could not be read.
    std::uint64_t stackLow = 0;
    std::vector<std::string> argumentStore, environmentStore;
    // argv and envp for execve: pointers into the strings of the two stores, ending with nullptr,
    // so the stores must not change while these are in use.
    std::vector<char*> arguments, environment;
    // Handlers replaced at install, in kSignals order, restored by uninstallCrashHandler.
    struct sigaction previous[kSignalCount] = {};
    std::terminate_handler previousTerminate = nullptr;
    stack_t previousStack = {};
    // Mapped once and kept across uninstall and reinstall; altStackSize is its length.
    void* altStack = nullptr;
    std::size_t altStackSize = 0;
};

State& state() {
    static State* s = new State;  // never destroyed: a late crash still finds it
    return *s;
}

// Copy of the folder returned by crashFolder, kept apart from State::folder, which the handler
// reads; it is likewise never destroyed.
std::string& folderString() {
    static std::string* folder = new std::string;
    return *folder;
}

// Thread id of the thread writing a report, 0 while none has started; nothing resets it, so a
// process reports at most once.
std::atomic<long> g_reportingThread{0};

// Scratch of the one report that runs at a time.
constexpr int kMaxFrames = 256;
// Two extra slots for the handler and signal trampoline frames that writeReport skips.
void* g_rawFrames[kMaxFrames + 2];
std::uint64_t g_frames[kMaxFrames + 1];
std::uint64_t g_registers[64];
// Path of the dump being written; it is still read after the file is closed, for the note on
// standard error.
char g_path[1024];
// Global, so its 4 KiB buffer does not take room on the alternate signal stack.
Out g_out;

// The kernel thread id; it equals getpid only on the main thread, which installCrashHandler uses
// to decide whether to record stackLow.
long currentThread() { return static_cast<long>(::syscall(SYS_gettid)); }

// True for the first report of the process. A fault of the reporting thread itself goes to the
// default action; another thread that fails meanwhile waits for the first report to end the
// process.
bool enterReport() {
    // On failure compare_exchange writes the current owner into expected, so the next line can
    // tell a nested fault of this thread from a fault of another thread.
    long expected = 0;
    const long self = currentThread();
    if (g_reportingThread.compare_exchange_strong(expected, self)) return true;
    if (expected == self) return false;
    // pause returns only after a handled signal, so this thread stays here until the first report
    // raises the signal that ends the process.
    for (;;) ::pause();
}

// Copies until the text ends or at reaches end, silently truncating; callers keep the byte at end
// free for the terminator.
void appendChars(char*& at, char* end, const char* text) {
    while (*text && at < end) *at++ = *text++;
}

// Writes the decimal digits of value, left-padded with zeros to width: 7 with width 2 gives 07,
// and 123 with width 2 gives 123.
void appendNumber(char*& at, char* end, unsigned value, int width) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0 || n < width);
    while (n > 0 && at < end) *at++ = digits[--n];
}

// "%Y%m%d_%H%M%S" of the local time without localtime_r (not async-signal-safe).
void formatLocalTime(char* text, std::size_t size) {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Shifts the UTC seconds by the offset saved at install, so a daylight saving change after
    // install is not reflected.
    long long seconds = static_cast<long long>(now.tv_sec) + state().zoneOffset;
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    // Division truncates toward zero, so before the epoch the remainder is negative; -1 seconds
    // gives days -1 and rest 86399, which is 23:59:59 of the previous day.
    if (rest < 0) rest += 86400, --days;
    // Civil date from a day count (days since 1970-01-01).
    days += 719468;
    // An era is 400 years of 146097 days; the day count is shifted so that years start in March
    // and the leap day comes last, and negative counts round down.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // mp counts months from March (0 for March, 10 for January, 11 for February), so January and
    // February belong to the next civil year, which the year line adds.
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char* at = text;
    char* end = text + size - 1;
    appendNumber(at, end, static_cast<unsigned>(year), 4);
    appendNumber(at, end, month, 2);
    appendNumber(at, end, day, 2);
    appendChars(at, end, "_");
    appendNumber(at, end, static_cast<unsigned>(rest / 3600), 2);
    appendNumber(at, end, static_cast<unsigned>(rest / 60 % 60), 2);
    appendNumber(at, end, static_cast<unsigned>(rest % 60), 2);
    *at = '\0';
}

// "<folder>/<prefix><time>.dmp", or with "_2", "_3" ... before ".dmp" when taken.
int createDumpFile() {
    char time[32];
    formatLocalTime(time, sizeof(time));
    // Tries suffixes up to _99; only EEXIST moves on to the next name, any other open error
    // returns -1 at once, and 99 taken names also give -1.
    for (unsigned attempt = 1; attempt < 100; ++attempt) {
        char* at = g_path;
        char* end = g_path + sizeof(g_path) - 1;
        appendChars(at, end, state().folder);
        appendChars(at, end, "/");
        appendChars(at, end, state().prefix);
        appendChars(at, end, time);
        if (attempt > 1) {
            appendChars(at, end, "_");
            appendNumber(at, end, attempt, 1);
        }
        appendChars(at, end, ".dmp");
        *at = '\0';
        // O_EXCL refuses an existing name and O_NOFOLLOW a symbolic link as the last component, so
        // the dump always goes into a newly created file that only the owner can read and write.
        const int fd = ::open(g_path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Two tests. One is a fault near the bottom of the main thread's stack, from 64 KiB below stackLow
// to one page above it. The other holds on any thread: a fault from 64 KiB below the stack pointer
// up to 256 bytes above it. With a stack pointer of 0x7000, a fault at 0x6ff8 passes the second
// test.
bool isStackOverflow(std::uint64_t fault, std::uint64_t stackPointer) {
    const std::uint64_t low = state().stackLow;
    if (low != 0 && fault + kOverflowWindow >= low && fault < low + 4096) return true;
    // Any thread: a fault just below the stack pointer means the stack has no room left.
    return stackPointer != 0 && fault < stackPointer + 256 && fault + kOverflowWindow >= stackPointer;
}

// Streams /proc/self/maps through the writer in 1 KiB reads. When a read would pass kMapsLimit the
// copy stops before it, so the maps may end mid-line; a missing final newline is then added,
// because the reader requires the maps to end with one. If the file cannot be opened, no maps are
// written.
void copyMaps(Out& out) {
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char block[1024];
    std::size_t total = 0;
    char last = '\n';
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof(block));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (total + static_cast<std::size_t>(n) > kMapsLimit) break;
        put(out, block, static_cast<std::size_t>(n));
        total += static_cast<std::size_t>(n);
        last = block[n - 1];
    }
    ::close(fd);
    if (last != '\n') put(out, "\n", 1);
}

void startHelper() {
    State& s = state();
    if (s.arguments.size() < 2) return;  // no program: tests
    // Waiting for the helper to end would keep a fullscreen window over its report: the process
    // waits only until the helper has read the dump and let go of its standard input.
    int channel[2];
    // If socketpair fails, the process waits for the helper to exit instead.
    const bool paired = ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) == 0;
#if defined(__GLIBC__) && __GLIBC_PREREQ(2, 34)
    // Without the fork handlers (and sanitizer fork hooks), which take locks a crash may hold.
    const pid_t child = ::_Fork();
#else
    const pid_t child = ::fork();
#endif
    // The child makes only async-signal-safe calls before execve or _exit.
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);  // the handler's mask would outlive execve
        if (paired) {
            ::dup2(channel[1], STDIN_FILENO);
            ::fcntl(STDIN_FILENO, F_SETFD, 0);  // also when the socket already was descriptor 0
        }
        ::execve(s.arguments[0], s.arguments.data(), s.environment.data());
        ::_exit(127);
    }
    // The parent drops its copy of the helper's end; otherwise the read below would never see end
    // of file.
    if (paired) ::close(channel[1]);
    if (child < 0) {
        if (paired) ::close(channel[0]);
        return;
    }
    // Blocks until the helper writes a byte or no process holds the other end any more, for
    // instance once the helper has replaced its standard input, exited or failed execve.
    if (paired) {
        char byte;
        while (::read(channel[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::close(channel[0]);
        return;
    }
    // Without a channel the process waits for the helper to exit.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

// The dump and the helper; async-signal-safe throughout.
// Without a context the frames start at firstFrame (when found): the caller of this report.
void writeReport(const char* kind, int signal, const siginfo_t* info, const void* context,
                 const char* exceptionType, const void* firstFrame) {
    // The header and the static scratch arrays hold everything, so nothing is allocated on the way
    // to the file.
    Header header;
    header.kind = kind;
    header.signal = signal;
    header.exceptionType = exceptionType;
    if (info) {
        header.code = info->si_code;
        // A positive si_code marks a kernel-generated signal, whose si_addr holds the fault
        // address.
        if (info->si_code > 0) {
            header.fault = reinterpret_cast<std::uint64_t>(info->si_addr);
        } else if (info->si_pid != ::getpid()) {
            // kill, sigqueue: the fields hold the sender, not a fault address.
            header.sent = true;
            header.sender = info->si_pid;
        }
    }
    std::uint64_t stackPointer = 0;
#ifdef __x86_64__
    if (context) {
        const auto* uc = static_cast<const ucontext_t*>(context);
        for (int i = 0; i < NGREG; ++i) g_registers[i] = static_cast<std::uint64_t>(uc->uc_mcontext.gregs[i]);
        header.registerNames = kRegisterNames;
        header.registerValues = g_registers;
        header.registerCount = NGREG;
        header.instruction = g_registers[REG_RIP];
        header.error = g_registers[REG_ERR];
        stackPointer = g_registers[REG_RSP];
    }
#endif
    // Only SIGSEGV with siginfo gets the overflow test; without a context stackPointer stays 0, so
    // only the stackLow test can hold.
    if (signal == SIGSEGV && info) header.stackOverflow = isStackOverflow(header.fault, stackPointer);

    const int raw = ::backtrace(g_rawFrames, kMaxFrames + 2);
    int count = 0;
    if (context && header.instruction != 0) {
        // The handler and the signal trampoline come first: start at the faulting frame.
        int first = -1;
        for (int i = 0; i < raw && first < 0; ++i) {
            if (reinterpret_cast<std::uint64_t>(g_rawFrames[i]) == header.instruction) first = i;
        }
        // When the faulting instruction is not among the frames, it is recorded as the first frame
        // and the first two raw frames are skipped.
        if (first < 0) {
            g_frames[count++] = header.instruction;
            first = raw > 2 ? 2 : raw;
        }
        for (int i = first; i < raw && count < kMaxFrames; ++i) g_frames[count++] = reinterpret_cast<std::uint64_t>(g_rawFrames[i]);
    } else {
        // Without a context, firstFrame is searched for; when it is absent the frames start at
        // index 0, this function included.
        int first = 0;
        for (int i = 0; i < raw; ++i) {
            if (g_rawFrames[i] == firstFrame) {
                first = i;
                break;
            }
        }
        for (int i = first; i < raw && count < kMaxFrames; ++i) g_frames[count++] = reinterpret_cast<std::uint64_t>(g_rawFrames[i]);
    }
    header.frames = g_frames;
    header.frameCount = count;

    // A failed open skips the dump and the note but still starts the helper.
    const int fd = createDumpFile();
    if (fd >= 0) {
        g_out.fd = fd;
        g_out.used = 0;
        g_out.text = nullptr;
        putHeader(g_out, header);
        copyMaps(g_out);
        putText(g_out, "end\n");
        flush(g_out);
        ::close(fd);
        Out note;
        note.fd = STDERR_FILENO;
        putText(note, "Fatal error: crash dump written to ");
        putText(note, g_path);
        putText(note, "\n");
        flush(note);
    }
    startHelper();
}

// Sets SIG_DFL, so the next delivery ends the process instead of entering onSignal again.
void endWithDefaultAction(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
}

// Reports once, then resets the signal to its default action and raises it again; the default
// action ends the process once the handler returns. errno is restored for the interrupted code.
void onSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    if (enterReport()) writeReport("signal", signal, info, context, nullptr, nullptr);
    // Blocked until the handler returns; a fault would also recur on the faulting instruction.
    endWithDefaultAction(signal);
    ::raise(signal);
    errno = savedErrno;
}

// noinline keeps __builtin_return_address(0) a real return address in the caller, which
// writeReport uses as the first frame.
[[noreturn]] __attribute__((noinline)) void onTerminate() {
    if (enterReport()) {
        // The type of the exception in flight, or null when terminate was called without one; only
        // its mangled name goes into the dump.
        const std::type_info* type = abi::__cxa_current_exception_type();
        writeReport("terminate", 0, nullptr, nullptr, type ? type->name() : nullptr, __builtin_return_address(0));
    }
    // No second report from the SIGABRT handler.
    endWithDefaultAction(SIGABRT);
    std::abort();
}

// Unlinks every entry except . and .. without recursing, then removes the folder; errors are
// ignored, and an empty path does nothing.
void removeFolder(const char* folder) {
    if (!folder[0]) return;
    if (DIR* dir = ::opendir(folder)) {
        const int dirFd = ::dirfd(dir);
        while (dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
            ::unlinkat(dirFd, entry->d_name, 0);
        }
        ::closedir(dir);
    }
    ::rmdir(folder);
}

// Fails when the text and its terminator do not fit or the text holds a NUL byte, leaving target
// unchanged.
bool copyInto(char* target, std::size_t size, const std::string& text) {
    if (text.size() + 1 > size || text.find('\0') != std::string::npos) return false;
    std::memcpy(target, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

// The folder is made first and removed again on each later failure. The alternate stack is set
// before the SA_ONSTACK handlers, and every string the handler needs is built before the handlers
// are set.
bool installCrashHandler(const CrashSetup& setup, std::string& error) {
    State& s = state();
    if (s.installed) {
        error = "the crash handler is already installed";
        return false;
    }
    std::string parent = setup.temporaryParent;
    if (parent.empty()) parent = temporaryFolder();
    // A slash would put the report outside the folder; the prefix must also fit State::prefix with
    // its terminator.
    if (setup.baseNamePrefix.find('/') != std::string::npos || !copyInto(s.prefix, sizeof(s.prefix), setup.baseNamePrefix)) {
        error = "unusable report file name: " + setup.baseNamePrefix;
        return false;
    }
    // mkdtemp replaces the XXXXXX; the check below keeps 40 bytes in g_path for the slash, the
    // 15-character time, a suffix up to _99, .dmp and the terminator.
    std::string pattern = parent + "/crash-XXXXXX";
    // Room for the file name the handler adds.
    if (pattern.size() + setup.baseNamePrefix.size() + 40 > sizeof(g_path) || pattern.size() >= sizeof(s.folder)) {
        error = "the temporary folder's path is too long: " + parent;
        return false;
    }
    std::memcpy(s.folder, pattern.c_str(), pattern.size() + 1);
    if (!::mkdtemp(s.folder)) {
        error = "can't make a report folder in " + parent + ": " + std::strerror(errno);
        s.folder[0] = '\0';
        return false;
    }

    // Only the first install maps the stack; uninstall keeps it, so a reinstall reuses it.
    if (!s.altStack) {
        // Room for the unwinder and for the sanitizers' larger frames.
        s.altStackSize = (128u << 10) + static_cast<std::size_t>(::sysconf(_SC_SIGSTKSZ) > 0 ? ::sysconf(_SC_SIGSTKSZ) : 16384);
        void* memory = ::mmap(nullptr, s.altStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            error = std::string("can't make the signal stack: ") + std::strerror(errno);
            ::rmdir(s.folder);
            s.folder[0] = '\0';
            return false;
        }
        s.altStack = memory;
    }
    stack_t stack {};
    stack.ss_sp = s.altStack;
    stack.ss_size = s.altStackSize;
    // The previous stack is kept for uninstallCrashHandler.
    if (::sigaltstack(&stack, &s.previousStack) != 0) {
        error = std::string("can't use the signal stack: ") + std::strerror(errno);
        ::rmdir(s.folder);
        s.folder[0] = '\0';
        return false;
    }

    // The option -crash-report=<folder> is appended before any pointer is taken, so growing
    // argumentStore cannot move strings already pointed to. Without helper arguments only the
    // nullptr is stored, and startHelper does nothing.
    s.argumentStore = setup.helperArguments;
    s.arguments.clear();
    if (!s.argumentStore.empty()) {
        s.argumentStore.push_back("-crash-report=" + std::string(s.folder));
        for (std::string& argument : s.argumentStore) s.arguments.push_back(&argument[0]);
    }
    s.arguments.push_back(nullptr);
    s.environmentStore.clear();
    // A snapshot of the environment taken now, so the handler passes a fixed list to execve.
    for (char** entry = environ; entry && *entry; ++entry) s.environmentStore.emplace_back(*entry);
    s.environment.clear();
    for (std::string& entry : s.environmentStore) s.environment.push_back(&entry[0]);
    s.environment.push_back(nullptr);

    // The offset is read once here with localtime_r, which the handler does not call.
    const time_t now = ::time(nullptr);
    tm local {};
    s.zoneOffset = ::localtime_r(&now, &local) ? local.tm_gmtoff : 0;

    s.stackLow = 0;
    // Only the main thread's stack bottom is recorded; installing from another thread leaves
    // stackLow 0, and only the stack-pointer test applies.
    if (::getpid() == currentThread()) {
        pthread_attr_t attributes;
        if (::pthread_getattr_np(::pthread_self(), &attributes) == 0) {
            void* address = nullptr;
            std::size_t size = 0;
            if (::pthread_attr_getstack(&attributes, &address, &size) == 0) s.stackLow = reinterpret_cast<std::uint64_t>(address);
            ::pthread_attr_destroy(&attributes);
        }
    }

    // Loads the unwinder now rather than inside the handler.
    void* warmUp[4];
    ::backtrace(warmUp, 4);

    // Set before the handlers, so crashFolder already names the folder when they can run.
    folderString() = s.folder;
    struct sigaction action {};
    action.sa_sigaction = &onSignal;
    sigemptyset(&action.sa_mask);
    // A fault inside the handler finds its signal blocked, and the kernel then takes the default
    // action instead of entering the handler again.
    for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Previous handlers are saved in kSignals order for uninstall.
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &s.previous[i]);
    s.previousTerminate = std::set_terminate(&onTerminate);
    s.installed = true;
    return true;
}

// Empty before install and after uninstall.
const std::string& crashFolder() { return folderString(); }

// Points standard input at /dev/null, or closes it if /dev/null cannot be opened; when standard
// input is the channel from startHelper, either way drops that end and lets the crashed process's
// one-byte read return.
void releaseCrashedProcess() {
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing < 0) {
        ::close(STDIN_FILENO);
        return;
    }
    ::dup2(nothing, STDIN_FILENO);
    ::close(nothing);
}

// sigabbrev_np gives the name without the SIG prefix, SEGV for SIGSEGV, and null for an unknown
// number, which becomes "signal " plus the number.
std::string signalName(int signal) {
    const char* name = ::sigabbrev_np(signal);
    return name ? std::string("SIG") + name : "signal " + std::to_string(signal);
}

// Undoes the install: handlers, terminate handler, then the alternate stack, and last the report
// folder with any dumps in it.
void uninstallCrashHandler() {
    State& s = state();
    if (!s.installed) return;
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &s.previous[i], nullptr);
    std::set_terminate(s.previousTerminate);
    stack_t current {};
    // The stack is switched back only if ours is still installed and no handler is running on it.
    if (::sigaltstack(nullptr, &current) == 0 && current.ss_sp == s.altStack && !(current.ss_flags & SS_ONSTACK)) {
        // A previous stack is restored only when it existed and was enabled, otherwise alternate
        // stacks are disabled; ss_flags is cleared because sigaltstack takes only 0 or SS_DISABLE
        // there.
        if (s.previousStack.ss_sp && !(s.previousStack.ss_flags & SS_DISABLE)) {
            s.previousStack.ss_flags = 0;
            ::sigaltstack(&s.previousStack, nullptr);
        } else {
            stack_t off {};
            off.ss_flags = SS_DISABLE;
            ::sigaltstack(&off, nullptr);
        }
    }
    removeFolder(s.folder);
    s.folder[0] = '\0';
    folderString().clear();
    s.installed = false;
}

// Fills addresses with up to limit return addresses, starting at the caller, and returns how many;
// limit is capped at 256, and null or a non-positive limit gives 0.
__attribute__((noinline)) int captureStack(std::uintptr_t* addresses, int limit) {
    if (!addresses || limit <= 0) return 0;
    void* frames[kMaxFrames + 1];
    if (limit > kMaxFrames) limit = kMaxFrames;
    // One extra frame is requested because this function's own frame is skipped.
    const int count = ::backtrace(frames, limit + 1);
    // Start at the caller; this function (and, under ASan, its backtrace wrapper) comes first.
    const void* caller = __builtin_return_address(0);
    // If the caller's return address is not found, only the first frame is skipped.
    int first = count > 0 ? 1 : 0;
    for (int i = 0; i < count; ++i) {
        if (frames[i] == caller) {
            first = i;
            break;
        }
    }
    int copied = 0;
    for (int i = first; i < count && copied < limit; ++i) addresses[copied++] = reinterpret_cast<std::uintptr_t>(frames[i]);
    return copied;
}

// Builds the text the handler would write for a CrashDump, using the same writer appending to a
// string.
std::string formatCrashDump(const CrashDump& dump) {
    std::string text;
    // On the heap, as Out holds a 4 KiB buffer.
    auto out = std::make_unique<Out>();
    out->text = &text;
    // The header points into these vectors and into dump, so both must live until putHeader
    // returns.
    std::vector<const char*> names;
    std::vector<std::uint64_t> values;
    for (const auto& entry : dump.registers) {
        names.push_back(entry.first.c_str());
        values.push_back(entry.second);
    }
    Header header;
    header.kind = dump.kind.c_str();
    header.signal = dump.signal;
    header.code = dump.code;
    header.fault = dump.faultAddress;
    header.instruction = dump.instruction;
    header.error = dump.errorCode;
    header.stackOverflow = dump.stackOverflow;
    header.sent = dump.sent;
    header.sender = dump.sender;
    header.exceptionType = dump.exceptionType.empty() ? nullptr : dump.exceptionType.c_str();
    header.registerNames = names.data();
    header.registerValues = values.data();
    header.registerCount = static_cast<int>(names.size());
    header.frames = dump.frames.data();
    header.frameCount = static_cast<int>(dump.frames.size());
    putHeader(*out, header);
    put(*out, dump.maps.data(), dump.maps.size());
    // Adds a final newline as copyMaps does, so parseCrashDump accepts the result.
    if (!dump.maps.empty() && dump.maps.back() != '\n') putText(*out, "\n");
    putText(*out, "end\n");
    flush(*out);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Reading a dump back.

namespace {

// Accepts 0x followed by 1 to 16 hex digits of either case, so no value overflows 64 bits; 0x1F
// gives 31. value is already changed when a later digit fails.
bool parseHex(const std::string& text, std::uint64_t& value) {
    if (text.size() < 3 || text.size() > 18 || text[0] != '0' || text[1] != 'x') return false;
    value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return true;
}

// Allows at most 10 digits after an optional minus, so the long long cannot overflow; -2147483648
// passes and 2147483648 fails the range check. Empty text or a lone minus fails.
bool parseInt(const std::string& text, int& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    if (i == text.size() || text.size() - i > 10) return false;
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (negative) magnitude = -magnitude;
    if (magnitude < INT32_MIN || magnitude > INT32_MAX) return false;
    value = static_cast<int>(magnitude);
    return true;
}

// True for 1 to limit bytes that are printable and not spaces; bytes of 127 and above fail whether
// char is signed or not.
bool isName(const std::string& text, std::size_t limit) {
    if (text.empty() || text.size() > limit) return false;
    for (char c : text) {
        if (c <= ' ' || c >= 127) return false;
    }
    return true;
}

}  // namespace

// Reads key lines up to maps. Each required key must appear once and each optional one at most
// once, with at most 256 registers and 256 frames. The text must end with end after
// newline-terminated maps. out is written only when every check passes.
bool parseCrashDump(const std::string& text, CrashDump& out) {
    constexpr char kHeader[] = "crash-dump 1\n";
    constexpr char kEnd[] = "end\n";
    if (text.size() > kDumpFileLimit || text.compare(0, sizeof(kHeader) - 1, kHeader) != 0) return false;
    CrashDump dump;
    // Keys from kException on are optional.
    enum Key { kKind, kSignal, kCode, kFault, kInstruction, kError, kOverflow, kException, kSender, kKeyCount };
    const char* const keys[kKeyCount] = {"kind",  "signal",         "code",      "fault", "instruction",
                                         "error", "stack-overflow", "exception", "sender"};
    bool seen[kKeyCount] = {};
    std::size_t position = sizeof(kHeader) - 1;
    for (;;) {
        const std::size_t end = text.find('\n', position);
        // A line longer than 4096 bytes, or text without a newline, fails.
        if (end == std::string::npos || end - position > 4096) return false;
        const std::string line = text.substr(position, end - position);
        position = end + 1;
        if (line == "maps") break;
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos) return false;
        const std::string key = line.substr(0, blank);
        const std::string value = line.substr(blank + 1);
        if (key == "register") {
            // register <name> <hex>: the name ends at the second space, so any further space in
            // the value makes parseHex fail.
            const std::size_t second = value.find(' ');
            std::uint64_t number = 0;
            if (second == std::string::npos || dump.registers.size() >= kMaxFrames || !isName(value.substr(0, second), 16) ||
                !parseHex(value.substr(second + 1), number)) {
                return false;
            }
            dump.registers.emplace_back(value.substr(0, second), number);
            continue;
        }
        if (key == "frame") {
            std::uint64_t number = 0;
            if (dump.frames.size() >= kMaxFrames || !parseHex(value, number)) return false;
            dump.frames.push_back(number);
            continue;
        }
        // Looks the key up among the fixed names; an unknown key or a repeated one rejects the
        // dump.
        int index = 0;
        while (index < kKeyCount && key != keys[index]) ++index;
        if (index == kKeyCount || seen[index]) return false;
        seen[index] = true;
        bool good = false;
        switch (index) {
            case kKind:
                dump.kind = value;
                good = value == "signal" || value == "terminate" || value == "exception";
                break;
            // Accepts 0 through 64.
            case kSignal: good = parseInt(value, dump.signal) && dump.signal >= 0 && dump.signal < 65; break;
            case kCode: good = parseInt(value, dump.code); break;
            case kFault: good = parseHex(value, dump.faultAddress); break;
            case kInstruction: good = parseHex(value, dump.instruction); break;
            case kError: good = parseHex(value, dump.errorCode); break;
            case kOverflow:
                // stackOverflow is set before the value is checked; the check then rejects
                // anything but 0 or 1.
                dump.stackOverflow = value == "1";
                good = value == "0" || value == "1";
                break;
            case kException:
                dump.exceptionType = value;
                good = isName(value, 1024);
                break;
            case kSender:
                // Any sender line marks the dump as sent.
                dump.sent = true;
                good = parseInt(value, dump.sender);
                break;
        }
        if (!good) return false;
    }
    // The keys before kException in the enum are the required ones.
    for (int i = 0; i < kException; ++i) {
        if (!seen[i]) return false;
    }
    // The maps run to the closing "end" line; a dump cut short has none.
    const std::size_t endSize = sizeof(kEnd) - 1;
    // position sits just after the maps line; everything from there up to the final end\n is the
    // maps text, so text ending in maps\nend\n has empty maps.
    if (text.size() < position + endSize || text.compare(text.size() - endSize, endSize, kEnd) != 0) return false;
    const std::size_t mapsSize = text.size() - endSize - position;
    // Non-empty maps must end in a newline, so end stays a line of its own.
    if (mapsSize > kMapsLimit || (mapsSize > 0 && text[text.size() - endSize - 1] != '\n')) return false;
    dump.maps = text.substr(position, mapsSize);
    out = std::move(dump);
    return true;
}

// Picks the newest regular .dmp file in folder by modification time, breaking ties by the greater
// name, and parses it; symbolic links are skipped both when listing and when opening.
bool readCrashDump(const std::string& folder, CrashDump& out) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    std::string newest;
    timespec newestTime {};
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Needs at least one character before .dmp.
        if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".dmp") != 0) continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        const timespec& time = info.st_mtim;
        const bool later = newest.empty() || time.tv_sec > newestTime.tv_sec ||
                           (time.tv_sec == newestTime.tv_sec &&
                            (time.tv_nsec > newestTime.tv_nsec || (time.tv_nsec == newestTime.tv_nsec && name > newest)));
        if (later) {
            newest = name;
            newestTime = time;
        }
    }
    ::closedir(dir);
    if (newest.empty()) return false;
    const std::string path = folder + "/" + newest;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    std::string text;
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof(block));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(block, static_cast<std::size_t>(n));
        // Stops once the text passes the limit; parseCrashDump then rejects it for its size.
        if (text.size() > kDumpFileLimit) break;
    }
    ::close(fd);
    if (!parseCrashDump(text, out)) return false;
    // dumpPath is set only after a successful parse.
    out.dumpPath = path;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Naming addresses.

namespace {

// One maps line: the range [start, end), the file offset at start, and the path, which is empty
// for anonymous memory.
struct Mapping {
    std::uint64_t start = 0, end = 0, offset = 0;
    std::string path;
};

// Reads five space-separated fields, and the path takes the rest of the line, spaces included,
// with a trailing (deleted) removed. The hex fields get a 0x prefix for parseHex, so each must
// have 1 to 16 digits, and an empty or reversed range fails.
bool parseMapping(const std::string& line, Mapping& mapping) {
    // start-end perms offset dev inode path
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode;
    if (!(fields >> range >> perms >> offset >> device >> inode)) return false;
    const std::size_t dash = range.find('-');
    if (dash == std::string::npos) return false;
    std::uint64_t start = 0, end = 0, fileOffset = 0;
    if (!parseHex("0x" + range.substr(0, dash), start) || !parseHex("0x" + range.substr(dash + 1), end) ||
        !parseHex("0x" + offset, fileOffset) || end <= start) {
        return false;
    }
    std::string path;
    std::getline(fields >> std::ws, path);
    constexpr char kDeleted[] = " (deleted)";
    if (path.size() > sizeof(kDeleted) - 1 && path.compare(path.size() - (sizeof(kDeleted) - 1), std::string::npos, kDeleted) == 0) {
        path.resize(path.size() - (sizeof(kDeleted) - 1));
    }
    mapping.start = start;
    mapping.end = end;
    mapping.offset = fileOffset;
    mapping.path = path;
    return true;
}

// One Dwfl per module file and load address; reading DWARF is the slow part.
class DwflCache {
public:
    // Ends every cached session; the cache is a function-level static, so this runs at exit.
    ~DwflCache() {
        for (Entry& entry : entries_) dwfl_end(entry.dwfl);
    }

    // Returns the cached session for this path and base, or reports the file at base into a new
    // session. It returns null when elfutils cannot start the session or report the module;
    // nothing is cached then, so a later call tries again.
    Dwfl* get(const std::string& path, std::uint64_t base) {
        for (Entry& entry : entries_) {
            if (entry.path == path && entry.base == base) return entry.dwfl;
        }
        static const Dwfl_Callbacks callbacks = {
            dwfl_build_id_find_elf, dwfl_standard_find_debuginfo, dwfl_offline_section_address, nullptr};
        Dwfl* dwfl = dwfl_begin(&callbacks);
        if (!dwfl) return nullptr;
        dwfl_report_begin(dwfl);
        // Not adding p_vaddr: base is where the module's first segment lies, so PIE programs and
        // libraries get their load bias; fixed-address programs ignore it.
        Dwfl_Module* module = dwfl_report_elf(dwfl, path.c_str(), path.c_str(), -1, base, false);
        dwfl_report_end(dwfl, nullptr, nullptr);
        if (!module) {
            dwfl_end(dwfl);
            return nullptr;
        }
        // Keeps at most 32 sessions, ending the oldest added first; lookups do not reorder
        // entries.
        if (entries_.size() >= 32) {
            dwfl_end(entries_.front().dwfl);
            entries_.erase(entries_.begin());
        }
        entries_.push_back({path, base, dwfl});
        return dwfl;
    }

private:
    struct Entry {
        std::string path;
        std::uint64_t base;
        Dwfl* dwfl;
    };
    std::vector<Entry> entries_;
};

// Returns the name unchanged when it cannot be demangled; the demangled copy comes from malloc and
// is freed here.
std::string demangle(const char* name) {
    int status = 0;
    char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !plain) return name;
    std::string result = plain;
    std::free(plain);
    return result;
}

}  // namespace

// Parses the maps text on every call, finds the mapping that holds address and computes the file
// offset. It returns false only when no mapping with an absolute path holds the address. With a
// DWARF session the function and source line are added, and their absence still returns true.
bool symbolize(const std::string& maps, std::uint64_t address, FrameSymbol& out, bool returnAddress) {
    out = FrameSymbol();
    std::istringstream lines(maps);
    std::string line;
    std::vector<Mapping> mappings;
    const Mapping* hit = nullptr;
    while (std::getline(lines, line)) {
        Mapping mapping;
        if (!parseMapping(line, mapping)) continue;
        mappings.push_back(std::move(mapping));
    }
    for (const Mapping& mapping : mappings) {
        // No break: when ranges overlap, the last matching line wins.
        if (address >= mapping.start && address < mapping.end) hit = &mapping;
    }
    if (!hit || hit->path.empty() || hit->path[0] != '/') return false;
    out.module = hit->path;
    // For a mapping at 0x5000 with file offset 0x1000, address 0x5010 gives offset 0x1010.
    out.offset = address - hit->start + hit->offset;
    // The load base is the start of the same file's offset-0 mapping; without one it is the hit's
    // start minus its offset.
    std::uint64_t base = hit->start - hit->offset;
    for (const Mapping& mapping : mappings) {
        if (mapping.path == hit->path && mapping.offset == 0) {
            base = mapping.start;
            break;
        }
    }

    // One cache for all threads, guarded for the whole lookup because its sessions are shared.
    static std::mutex mutex;
    static DwflCache cache;
    std::lock_guard<std::mutex> lock(mutex);
    Dwfl* dwfl = cache.get(hit->path, base);
    if (!dwfl) return true;
    // A return address points past its call; the call's line is the one wanted.
    const Dwarf_Addr lookup = returnAddress && address > hit->start ? address - 1 : address;
    // Without a module at the lookup address, only module and offset are returned, still with
    // true.
    Dwfl_Module* module = dwfl_addrmodule(dwfl, lookup);
    if (!module) return true;
    if (const char* name = dwfl_module_addrname(module, lookup)) out.function = demangle(name);
    if (Dwfl_Line* source = dwfl_module_getsrc(module, lookup)) {
        int number = 0;
        if (const char* file = dwfl_lineinfo(source, nullptr, &number, nullptr, nullptr, nullptr)) {
            out.file = file;
            out.line = number;
        }
    }
    return true;
}

// Reads the whole file as bytes; a file that cannot be read gives an empty string.
std::string readOwnMaps() {
    std::ifstream file("/proc/self/maps", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace Host
