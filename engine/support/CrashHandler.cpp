/*
 * Writes one line to a log file when the process gets a fatal signal, then hands the signal to
 * whatever handled it before. installCrashHandler has to come first, since it fills the path, the
 * clock offset, the saved actions and the alternate stack that the handler relies on. Inside the
 * handler the line is built in a fixed buffer and written with plain system calls. A flag for each
 * thread keeps a fault during the report from starting another one.
 */
#include "engine/support/CrashHandler.h"

#include <array>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <ucontext.h>
#include <unistd.h>

namespace
{
constexpr std::array<int, 5> handledSignals { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
constexpr int maxStackFrames = 24;

// Everything the handler needs is prepared at install time: it may not allocate or lock.
char logPath[4096] {};
long utcOffsetSeconds = 0;
struct sigaction previousActions[std::size (handledSignals)] {};
// The initial-exec model reaches the flag at a fixed offset from the thread pointer, without the
// run-time lookup that may allocate on a thread's first access.
thread_local bool inCrashHandler __attribute__ ((tls_model ("initial-exec"))) = false;

// A fixed-size line built with plain character copies.
struct LineBuffer
{
    char text[8192];
    size_t length = 0;

    void add (const char* s)
    {
        // Text that does not fit is cut off. The bytes held back at the end leave room for the
        // "\r\n" that writeCrashLine appends without a check.
        while (s != nullptr && *s != 0 && length < sizeof (text) - 3)
            text[length++] = *s++;
    }

    void addUnsigned (unsigned long long value, unsigned base, int minDigits = 1)
    {
        // A 64-bit value takes at most 20 decimal or 16 hexadecimal digits, so 32 places are
        // enough for the bases used here.
        char digits[32];
        int count = 0;
        // Digits come out lowest first and are copied backwards below. The loop runs at least
        // once, so 0 gives "0"; 7 with minDigits 2 gives "07".
        do { digits[count++] = "0123456789abcdef"[value % base]; value /= base; } while (value != 0);
        while (count < minDigits) digits[count++] = '0';
        while (count > 0 && length < sizeof (text) - 3)
            text[length++] = digits[--count];
    }
};

// Local time from the clock without localtime(), which may lock.
void addTimestamp (LineBuffer& line)
{
    timespec now {};
    clock_gettime (CLOCK_REALTIME, &now);
    const long long local = (long long) now.tv_sec + utcOffsetSeconds;
    long long days = local / 86400;
    long long secondsOfDay = local % 86400;
    // Division truncates towards zero, so a time before 1970 leaves a negative remainder: -3600
    // becomes 82800 seconds into day -1.
    if (secondsOfDay < 0) { secondsOfDay += 86400; --days; }

    // Civil date from days since 1970-01-01.
    days += 719468;
    // An era is 400 years or 146097 days, counted in years that begin on 1 March so that the leap
    // day comes last. 1970-01-01 is day 719468: era 4, day 135080 of the era, year 369 and day 306
    // of that year.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, and each run of five takes 153 days. Day 306 gives mp 10,
    // which is day 1 of month 1.
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the year that began the March before, hence the added 1: 369
    // + 1600 + 1 = 1970.
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

    line.addUnsigned ((unsigned long long) year, 10, 4);  line.add ("-");
    line.addUnsigned ((unsigned long long) month, 10, 2); line.add ("-");
    line.addUnsigned ((unsigned long long) day, 10, 2);   line.add (" ");
    line.addUnsigned ((unsigned long long) (secondsOfDay / 3600), 10, 2);       line.add (":");
    line.addUnsigned ((unsigned long long) (secondsOfDay / 60 % 60), 10, 2);    line.add (":");
    line.addUnsigned ((unsigned long long) (secondsOfDay % 60), 10, 2);         line.add (".");
    line.addUnsigned ((unsigned long long) (now.tv_nsec / 1000000), 10, 3);
    line.add (" | ");
}

// "module+0x1f2 [symbol+0x10]", or "?" when no loaded module holds the address.
void addAddressInModule (LineBuffer& line, const void* address)
{
    Dl_info info {};
    if (address == nullptr || dladdr (address, &info) == 0 || info.dli_fname == nullptr)
    {
        line.add ("?");
        return;
    }

    const char* name = std::strrchr (info.dli_fname, '/');
    line.add (name != nullptr ? name + 1 : info.dli_fname);
    line.add ("+0x");
    // The offset from the module's load address does not depend on where the module was loaded in
    // this run, so it can be compared between runs of the same binary.
    line.addUnsigned ((unsigned long long) ((const char*) address - (const char*) info.dli_fbase), 16);

    // A module can be found without a symbol for the address; the offset then stands alone.
    if (info.dli_sname != nullptr)
    {
        line.add (" [");
        line.add (info.dli_sname);
        if (const auto displacement = (const char*) address - (const char*) info.dli_saddr; displacement != 0)
        {
            line.add ("+0x");
            line.addUnsigned ((unsigned long long) displacement, 16);
        }
        line.add ("]");
    }
}

// The interrupted instruction on x86-64. Elsewhere it is null, which addAddressInModule prints as
// "?".
const void* instructionAddress (void* context)
{
   #if defined (__x86_64__)
    if (context != nullptr)
        return (const void*) static_cast<ucontext_t*> (context)->uc_mcontext.gregs[REG_RIP];
   #endif
    juce::ignoreUnused (context);
    return nullptr;
}

// A fault just below the interrupted stack pointer means the stack ran out.
bool isStackOverflow (int signalNumber, siginfo_t* info, void* context)
{
   #if defined (__x86_64__)
    if (signalNumber != SIGSEGV || info == nullptr || context == nullptr)
        return false;
    const auto stackPointer = (unsigned long long) static_cast<ucontext_t*> (context)->uc_mcontext.gregs[REG_RSP];
    const auto faultAddress = (unsigned long long) info->si_addr;
    // Accepts addresses from 64 KiB below the stack pointer to 4 KiB above it: for a pointer of
    // 1000000, those from 934464 to 1004096.
    return faultAddress + 65536 >= stackPointer && faultAddress <= stackPointer + 4096;
   #else
    juce::ignoreUnused (signalNumber, info, context);
    return false;
   #endif
}

void writeCrashLine (int signalNumber, siginfo_t* info, void* context)
{
    LineBuffer line;
    addTimestamp (line);
    line.add ("!! CRASH: code 0x");
    line.addUnsigned (crashCodeForSignal (signalNumber), 16);
    line.add (" at ");
    addAddressInModule (line, instructionAddress (context));

    if (isStackOverflow (signalNumber, info, context))
    {
        line.add (" | stack overflow (backtrace skipped: no stack left to walk)");
    }
    else
    {
        void* frames[maxStackFrames];
        // The walk starts inside the handler, so its own frames come first and count towards
        // maxStackFrames.
        const int frameCount = backtrace (frames, maxStackFrames);
        if (frameCount > 0)
            line.add (" | stack: ");
        for (int i = 0; i < frameCount; ++i)
        {
            if (i > 0)
                line.add (" < ");
            addAddressInModule (line, frames[i]);
        }
    }

    line.text[line.length++] = '\r';
    line.text[line.length++] = '\n';

    // O_APPEND puts the line after what the log already holds. If the file cannot be opened the
    // line is lost, but the signal is still passed on.
    const int fd = open (logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
    {
        [[maybe_unused]] const auto written = write (fd, line.text, line.length);
        close (fd);
    }
}

void passToPreviousHandler (int signalNumber, siginfo_t* info, void* context)
{
    for (size_t i = 0; i < handledSignals.size(); ++i)
    {
        if (handledSignals[i] != signalNumber)
            continue;

        const auto& previous = previousActions[i];
        // Restored before the call, so that the same signal, if it comes again, goes to the
        // earlier handler and not back here.
        sigaction (signalNumber, &previous, nullptr);

        // The two handler pointers may share storage; SA_SIGINFO tells which one was set.
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr)
            previous.sa_sigaction (signalNumber, info, context);
        else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr)
            previous.sa_handler (signalNumber);
        else
            raise (signalNumber); // blocked until this handler returns, then the default action runs
        return;
    }
}

void crashHandler (int signalNumber, siginfo_t* info, void* context)
{
    // The signal being handled is blocked meanwhile, but another kind can still arrive, such as
    // SIGBUS during a SIGSEGV report. It then skips the report and goes straight on to the
    // previous handler.
    if (! inCrashHandler)
    {
        inCrashHandler = true;
        writeCrashLine (signalNumber, info, context);
        inCrashHandler = false;
    }
    passToPreviousHandler (signalNumber, info, context);
}

// Gives the calling thread a separate stack for signal handlers, since a handler cannot run on a
// stack that has just overflowed. Other threads are not affected by sigaltstack.
void installAlternateStack()
{
    // Never freed: the handler may run at any time until the process ends. Held here as well as
    // by the kernel, so that leak checkers see it is still in use.
    const size_t size = 65536 + (size_t) SIGSTKSZ;
    static void* const alternateStack = std::malloc (size);
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = size;
    if (stack.ss_sp != nullptr)
        sigaltstack (&stack, nullptr);
}
} // namespace

// SIGSEGV and SIGBUS share one code, so the log line does not tell them apart; a signal outside
// the handled ones gives 0.
juce::uint32 crashCodeForSignal (int signalNumber)
{
    switch (signalNumber)
    {
        case SIGSEGV:
        case SIGBUS:  return 0xc0000005u;
        case SIGILL:  return 0xc000001du;
        case SIGFPE:  return 0xc0000094u;
        case SIGABRT: return 0x40000015u;
        default:      return 0;
    }
}

// The handlers are registered last because a signal may arrive as soon as the first is in place.
// Call this once per process: a second call would save crashHandler as its own predecessor.
void installCrashHandler (const juce::File& logFile)
{
    logFile.getFullPathName().copyToUTF8 (logPath, sizeof (logPath));

    const time_t now = time (nullptr);
    tm localNow {};
    localtime_r (&now, &localNow);
    utcOffsetSeconds = localNow.tm_gmtoff;

    // The first backtrace loads the unwinder, which must not happen inside the handler.
    void* warmUp[1];
    backtrace (warmUp, 1);

    installAlternateStack();

    for (size_t i = 0; i < handledSignals.size(); ++i)
    {
        struct sigaction action {};
        action.sa_sigaction = crashHandler;
        // SA_SIGINFO selects the three-argument handler, which needs the fault address and
        // registers; SA_ONSTACK makes it run on the alternate stack where the thread has one.
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset (&action.sa_mask);
        sigaction (handledSignals[i], &action, &previousActions[i]);
    }
}
