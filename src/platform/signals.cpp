// SIGTERM, SIGINT and SIGHUP noted for the frame loop: nothing else is safe in a handler.
#include "signals.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> caught;
static_assert(std::atomic<int>::is_always_lock_free, "written from a signal handler");

void on_ending_signal(int sig) { caught.store(sig, std::memory_order_relaxed); }

constexpr int kEndingSignals[] = {
    SIGTERM, SIGINT,
#ifdef SIGHUP
    SIGHUP,
#endif
};

}  // namespace

void catch_ending_signals()
{
#if defined(__unix__) || defined(__APPLE__)
    // A second signal while the game ends takes the default action: a game stuck in its
    // ending can still be stopped.
    struct sigaction sa {};
    sa.sa_handler = on_ending_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int s : kEndingSignals)
        sigaction(s, &sa, nullptr);
#else
    for (int s : kEndingSignals)
        std::signal(s, on_ending_signal);
#endif
}

int ending_signal() { return caught.load(std::memory_order_relaxed); }
