// SIGTERM, SIGINT, SIGHUP and SIGQUIT noted for the frame loop: nothing else is safe in a
// handler. A crash (SIGSEGV, SIGILL, SIGFPE, SIGBUS, SIGABRT) says so in one line and ends the
// program with its own signal: nothing of the library runs inside the handler, the display is
// let go by the system as the process ends.
#include "signals.h"

#include <atomic>
#include <csignal>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define ZIXA_POSIX_SIGNALS 1
#endif

namespace {

std::atomic<int> caught;
static_assert(std::atomic<int>::is_always_lock_free, "written from a signal handler");

void on_ending_signal(int sig) { caught.store(sig, std::memory_order_relaxed); }

constexpr int kEndingSignals[] = {
    SIGTERM,
    SIGINT,
#ifdef SIGHUP
    SIGHUP,
#endif
#ifdef SIGQUIT
    SIGQUIT,
#endif
};

#ifdef ZIXA_POSIX_SIGNALS
struct CrashSignal {
    int signal;
    const char *line;  // said on standard error
};
const CrashSignal kCrashSignals[] = {
    {SIGSEGV, "zixa: crashed (SIGSEGV, a bad memory access)\n"},
    {SIGILL, "zixa: crashed (SIGILL, an illegal instruction)\n"},
    {SIGFPE, "zixa: crashed (SIGFPE, an arithmetic fault)\n"},
    {SIGBUS, "zixa: crashed (SIGBUS, a bad memory access)\n"},
    {SIGABRT, "zixa: crashed (SIGABRT, aborted)\n"},
};
constexpr int kCrashCount = sizeof kCrashSignals / sizeof kCrashSignals[0];

// What each crash signal did before the library started, and whether that was noted.
struct sigaction first_actions[kCrashCount];
bool first_actions_kept;

void on_crash_signal(int sig)
{
    for (int i = 0; i < kCrashCount; i++) {
        if (kCrashSignals[i].signal != sig)
            continue;
        const char *line = kCrashSignals[i].line;
        ssize_t ignored = write(STDERR_FILENO, line, std::strlen(line));
        (void)ignored;
        // Back to the first action, then the signal again: the program ends with it (or the
        // sanitizer reports it), once. The handler runs with the signal unblocked.
        sigaction(sig, &first_actions[i], nullptr);
        raise(sig);
        return;
    }
}
#endif

}  // namespace

void keep_first_signal_actions()
{
#ifdef ZIXA_POSIX_SIGNALS
    for (int i = 0; i < kCrashCount; i++)
        sigaction(kCrashSignals[i].signal, nullptr, &first_actions[i]);
    first_actions_kept = true;
#endif
}

void catch_ending_signals()
{
#ifdef ZIXA_POSIX_SIGNALS
    // A second signal while the game ends takes the default action: a game stuck in its
    // ending can still be stopped.
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int s : kEndingSignals)
        sigaction(s, &sa, nullptr);

    if (!first_actions_kept) {
        // Nothing was noted: a crash takes the system's default.
        for (struct sigaction &a : first_actions) {
            a = {};
            a.sa_handler = SIG_DFL;
        }
        first_actions_kept = true;
    }
    struct sigaction crash {};
    crash.sa_handler = on_crash_signal;
    sigemptyset(&crash.sa_mask);
    crash.sa_flags = SA_NODEFER;
    for (const CrashSignal &c : kCrashSignals)
        sigaction(c.signal, &crash, nullptr);
#else
    for (int s : kEndingSignals)
        std::signal(s, on_ending_signal);
#endif
}

int ending_signal() { return caught.load(std::memory_order_relaxed); }
