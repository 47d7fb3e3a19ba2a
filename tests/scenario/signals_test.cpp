// A signal that asks the game to end ends it as closing the window does: the table saved,
// the exit record written, exit code 0. A crash signal ends it at once with that signal,
// said once, the table on disk left as it was.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "param_names.h"
#include "run_game.h"

namespace {

struct SignalCase {
    const char *what;
    int signal;
    const char *script;  // the game is left running on the screen this reaches
    long at_frame;       // the signal is sent once this frame is traced
};

const SignalCase signal_cases[] = {
    {"SIGTERM in the menu", SIGTERM, "", 300},
    {"SIGINT in the menu", SIGINT, "", 300},
    {"SIGHUP in the menu", SIGHUP, "", 300},
    {"SIGQUIT in the menu", SIGQUIT, "", 300},
    {"SIGQUIT in the street", SIGQUIT, "240 tap ENTER\n", 900},
    {"SIGTERM in the street", SIGTERM, "240 tap ENTER\n", 900},
};

class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, EndsTheGameAsAtQuit)
{
    const SignalCase &c = GetParam();
    RunOptions o;
    o.script = c.script;
    o.send_signal = c.signal;
    o.signal_at_frame = c.at_frame;
    o.timeout_seconds = 60;
    GameRun run = run_game(o);
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().kind, "exit");
    EXPECT_EQ(run.trace.back().sample, 0) << "the exit record's code";
    EXPECT_TRUE(file_has_content(run.score_file())) << "the table was not saved";
    EXPECT_NE(run.stderr_text.find("ended by signal " + std::to_string(c.signal)), std::string::npos)
        << run.stderr_text;
    if (c.script[0]) {
        ASSERT_NE(run.first_screen("street"), nullptr) << "the signal came before the street";
        const std::string last = run.frames().back()->screen;
        EXPECT_TRUE(last == "street" || last == "getready") << "the game had ended on the " << last << " screen";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EndingSignal, ::testing::ValuesIn(signal_cases),
                         [](const auto &c) { return readable_test_name(c.param.what, c.index); });

struct CrashCase {
    const char *what;
    int signal;
    const char *said;  // the one line on standard error
};

const CrashCase crash_cases[] = {
    {"SIGSEGV", SIGSEGV, "zixa: crashed (SIGSEGV"}, {"SIGILL", SIGILL, "zixa: crashed (SIGILL"},
    {"SIGFPE", SIGFPE, "zixa: crashed (SIGFPE"},    {"SIGBUS", SIGBUS, "zixa: crashed (SIGBUS"},
    {"SIGABRT", SIGABRT, "zixa: crashed (SIGABRT"},
};

size_t times_in(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

// The sanitizer options NAME holds now, with its own handling of the crash signals turned off.
std::string with_crash_signals_unhandled(const char *name)
{
    const char *now = std::getenv(name);
    std::string options = now && *now ? std::string(now) + ":" : std::string();
    return options + "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}

class CrashSignal : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashSignal, EndsTheGameOnceWithThatSignal)
{
    const CrashCase &c = GetParam();
    RunOptions o;
    o.send_signal = c.signal;
    o.signal_at_frame = 300;
    o.timeout_seconds = 60;
    // A sanitized build's runtime takes these signals before the game does and reports them
    // with its own exit code; here the game's handler is what is tested, so it is let go.
    o.env = {{"ASAN_OPTIONS", with_crash_signals_unhandled("ASAN_OPTIONS")},
             {"TSAN_OPTIONS", with_crash_signals_unhandled("TSAN_OPTIONS")}};
    GameRun run = run_game(o);
    EXPECT_EQ(run.exit_code, 128 + c.signal) << "the game did not end with its own signal\n" << run.stderr_text;
    EXPECT_EQ(times_in(run.stderr_text, c.said), 1u) << run.stderr_text;
    EXPECT_EQ(times_in(run.stderr_text, "zixa: crashed"), 1u) << "a second crash\n" << run.stderr_text;
    EXPECT_EQ(run.stderr_text.find("Shutting down Allegro"), std::string::npos) << run.stderr_text;
    EXPECT_FALSE(file_has_content(run.score_file())) << "a crashed game wrote the table";
    ASSERT_FALSE(run.trace.empty());
    EXPECT_NE(run.trace.back().kind, "exit") << "the crash went through the game's own ending";
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashSignal, ::testing::ValuesIn(crash_cases),
                         [](const auto &c) { return readable_test_name(c.param.what, c.index); });

}  // namespace
