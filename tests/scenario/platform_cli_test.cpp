// The command line, exit codes, --frames, captures and record/replay through the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "param_names.h"
#include "run_game.h"

namespace {

// Runs the real game as a child process and judges it from outside, by its exit code, its two
// output streams, its trace and the files it leaves. run_game adds --headless and --trace to the
// arguments unless the options turn them off, and run_bare turns both off. The tests expect exit
// code 2 for bad arguments or a bad script, 1 when the display or a capture fails, and 0 for a run
// that finishes. Captures and recordings go into folders from make_temp_dir, so no test depends on
// what another one wrote.
TEST(CommandLine, BadOptionsExitWithCode2)
{
    // The rows cover a missing value, text that is not a number, numbers that must be refused, and
    // --capture or --capture-at given without the other. " 5" and "+5" are here because strtol
    // alone would accept both.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--frames"},
        {"--frames", "abc"},
        {"--frames", "0"},
        {"--scale", "5"},
        {"--capture-at", "10"},
        {"--capture", "shots"},
        {"--capture-at", "x", "--capture", "shots"},
        {"--frames", " 5"},
        {"--frames", "+5"},
        {"--capture", "", "--capture-at", "3"},
    };
    for (const auto &args : cases) {
        GameRun run = run_game("", args);
        EXPECT_EQ(run.exit_code, 2) << args[0];
        EXPECT_FALSE(run.stderr_text.empty()) << args[0];
    }
}

TEST(CommandLine, WithoutADisplayTheLiveGameSaysSoAndPointsToHeadless)
{
    RunOptions o;
    // Besides leaving out --headless, this makes run_game unset DISPLAY in the child, so the test
    // gives the same result on a desktop as on a build machine.
    o.headless = false;
    o.args = {"--frames", "5"};
    GameRun run = run_game(o);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.stderr_text.find("no display"), std::string::npos) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("--headless"), std::string::npos) << run.stderr_text;
    EXPECT_TRUE(run.frames().empty());
}

TEST(CommandLine, BadScriptExitsWithCode2AndNamesTheLine)
{
    // Only the third line is bad: it goes back from frame 10 to frame 5. The comment line before
    // it counts too, hence ":3:" in the message.
    GameRun run = run_game("10 tap ENTER\n# fine\n5 tap ENTER\n", {"--frames", "20"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.stderr_text.find(":3:"), std::string::npos) << run.stderr_text;
}

TEST(CommandLine, FramesEndsTheRunAfterThatFrameWithoutSaving)
{
    GameRun run = run_game("", {"--frames", "25"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    // An assertion, not an expectation, as back() on an empty list below would be undefined.
    ASSERT_EQ(run.frames().size(), 25u);
    EXPECT_EQ(run.frames().back()->frame, 25);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().kind, "exit");
    // The exit record carries the number after the last frame shown: 25 frames, then exit at 26.
    EXPECT_EQ(run.trace.back().frame, 26);
    EXPECT_FALSE(file_has_content(run.score_file()));
}

TEST(CommandLine, CaptureWritesTheNamedFramesAsPng)
{
    std::string dir = make_temp_dir();
    // Frame 12 is both captured and the last of the run, so its picture must be written before the
    // run ends.
    GameRun run = run_game("", {"--frames", "12", "--capture", dir, "--capture-at", "3,12"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_TRUE(file_has_content(dir + "/frame-000003.png"));
    EXPECT_TRUE(file_has_content(dir + "/frame-000012.png"));
    EXPECT_FALSE(file_has_content(dir + "/frame-000004.png"));
    std::ifstream png(dir + "/frame-000012.png", std::ios::binary);
    char magic[8];
    png.read(magic, 8);
    // A PNG file starts with a non-text byte followed by the letters "PNG", so the comparison
    // skips the first byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(CommandLine, CaptureMakesAMissingFolder)
{
    // Two levels are missing here, so making just the last folder would not be enough.
    std::string dir = make_temp_dir() + "/shots/today";
    GameRun run = run_game("", {"--frames", "5", "--capture", dir, "--capture-at", "4"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_TRUE(file_has_content(dir + "/frame-000004.png"));
}

struct CaptureFailure {
    const char *what;
    const char *in_the_way;  // made as a folder (ends in '/') or a file under the run's folder
    const char *capture_dir;
    const char *names;  // the path the message names, under the run's folder
    const char *reason;
    // 0 means the run fails before its first frame; 4 means frame 4 is shown and traced, and then
    // its picture cannot be written.
    long last_frame;  // the last frame shown before the run ended
};

// In the first row "shots" is a plain file, so no folder can be made below it. In the second the
// capture folder is fine, but a folder already has the name of frame 4's picture.
const CaptureFailure capture_failures[] = {
    {"a file where the folder should be", "shots", "shots/today", "shots/today", "Not a directory", 0},
    {"a folder where the frame should be", "shots/frame-000004.png/", "shots", "shots/frame-000004.png",
     "Is a directory", 4},
};

class CaptureCannotBeWritten : public ::testing::TestWithParam<CaptureFailure> {};

TEST_P(CaptureCannotBeWritten, EndsTheRunWithOneAndTheReason)
{
    const CaptureFailure &c = GetParam();
    const std::string root = make_temp_dir() + "/";
    const std::string way = root + c.in_the_way;
    if (way.back() == '/')
        std::filesystem::create_directories(way);
    else
        std::ofstream(way) << "not a folder";
    // Frames 4 and 6 are asked for in a run of 8, so a game that carried on after the failed
    // picture would show more than 4 frames.
    GameRun run = run_game("", {"--frames", "8", "--capture", root + c.capture_dir, "--capture-at", "4,6"});
    EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(root + c.names), std::string::npos) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(c.reason), std::string::npos) << run.stderr_text;
    EXPECT_EQ(static_cast<long>(run.frames().size()), c.last_frame);
    // The row that fails at the start is judged by exit code, message and frame count alone; an
    // exit record is required only once frames have been shown.
    if (c.last_frame > 0) {
        ASSERT_FALSE(run.trace.empty());
        EXPECT_EQ(run.trace.back().kind, "exit");
        // For an exit record the sample field holds the exit code.
        EXPECT_EQ(run.trace.back().sample, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureCannotBeWritten, ::testing::ValuesIn(capture_failures),
                         NameFrom<&CaptureFailure::what>());

// The game run with only these arguments: no --headless, no trace.
GameRun run_bare(const std::vector<std::string> &args)
{
    RunOptions o;
    o.args = args;
    o.bare = true;
    return run_game(o);
}

// The long options in the first part of every line of `text` that starts with `lead`; that
// part ends where `end` begins.
std::set<std::string> options_in(const std::string &text, const std::string &lead, const std::string &end)
{
    // A letter must follow the two dashes, so a table's rule of dashes does not match, and "-h,
    // --help" gives only "--help".
    static const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind(lead, 0) != 0)
            continue;
        // The search for the end starts after the lead. With lead "  -" and end "  ", a search
        // from 0 would find the lead's own two spaces and cut the line to nothing. A line without
        // the end is used whole.
        const std::string first = line.substr(0, line.find(end, lead.size()));
        for (std::sregex_iterator m(first.begin(), first.end(), option), last; m != last; ++m)
            names.insert(m->str());
    }
    return names;
}

TEST(CommandLine, HelpListsTheReadmesOptionsAndVersionPrintsTheVersion)
{
    const std::string readme = read_file(std::string(ZIXA_SOURCE_DIR) + "/README.md");
    // The first column of the README's command-line table.
    const std::set<std::string> documented = options_in(readme, "| `-", " |");
    // Guards the comparisons below: if the table's layout changed and nothing was found, the help
    // text would be compared with an empty set.
    ASSERT_TRUE(documented.count("--headless")) << "no command-line table in the README";
    for (const char *flag : {"--help", "-h"}) {
        GameRun run = run_bare({flag});
        EXPECT_EQ(run.exit_code, 0) << flag;
        EXPECT_EQ(run.stdout_text.rfind("usage: zixa", 0), 0u) << flag << ": " << run.stdout_text;
        // Sets are compared, so order and repeats do not matter, but an option missing on either
        // side fails.
        EXPECT_EQ(options_in(run.stdout_text, "  -", "  "), documented) << flag << ": " << run.stdout_text;
    }
    // --scale caps the full screen's scale too, and its line says so.
    const std::string help = run_bare({"--help"}).stdout_text;
    const size_t scale = help.find("  --scale N ");
    ASSERT_NE(scale, std::string::npos) << help;
    // Cuts out just the --scale line, up to its newline, so "full screen" elsewhere in the help
    // does not count.
    EXPECT_NE(help.substr(scale, help.find('\n', scale) - scale).find("full screen"), std::string::npos) << help;
    GameRun version = run_bare({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.stdout_text, std::string("zixa ") + ZIXA_VERSION + "\n");
}

// Keys through the menu into help and back, recorded, then replayed: the traces match.
TEST(RecordReplay, ARecordingReplaysToTheSameTrace)
{
    // DOWN is first held from 239 to 245 and later tapped, so the recording has to keep separate
    // presses and releases as well as taps.
    const std::string script = "239 down DOWN\n245 up DOWN\n250 tap DOWN\n260 tap ENTER\n300 tap RIGHT\n320 tap ESC\n"
                               "330 tap UP\n335 tap UP\n340 tap UP\n";
    std::string rec = make_temp_dir() + "/rec.script";
    GameRun first = run_game(script, {"--frames", "400", "--record", rec});
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    std::string recorded = read_file(rec);
    // run_game passes no --script for an empty text, so an empty recording would be replayed as a
    // run without any input.
    ASSERT_FALSE(recorded.empty());
    GameRun second = run_game(recorded, {"--frames", "400"});
    ASSERT_EQ(second.exit_code, 0) << second.stderr_text;
    // The whole text is compared, sounds and exit record included; both runs need the same
    // --frames for that.
    EXPECT_EQ(first.trace_text, second.trace_text);
}

}  // namespace

namespace {

// --timedemo prints its line at the end of a replayed script as of a demo, and with the
// demo player (--autoplay) also the player's share of the time.
struct TimedemoCase {
    // Names the row in failure messages.
    const char *what;
    std::vector<std::string> args;
    const char *script;
    bool player_share;
};

TEST(CommandLine, TimedemoMeasuresAScriptOrTheDemo)
{
    // Both rows run 300 frames, the number the printed line must report. The autoplay row's empty
    // script means that no --script is passed.
    const TimedemoCase cases[] = {
        {"script", {"--timedemo", "--frames", "300"}, "100 tap ENTER\n", false},
        {"autoplay", {"--timedemo", "--autoplay", "--frames", "300"}, "", true},
    };
    for (const TimedemoCase &c : cases) {
        GameRun run = run_game(c.script, c.args);
        EXPECT_EQ(run.exit_code, 0) << c.what << ": " << run.stderr_text;
        EXPECT_NE(run.stdout_text.find("timedemo frames=300 seconds="), std::string::npos)
            << c.what << ": " << run.stdout_text;
        bool share = run.stdout_text.find("timedemo demo_player seconds=") != std::string::npos &&
                     run.stdout_text.find("share=") != std::string::npos;
        // Compared for equality, so the scripted run fails if it prints a player's share, just as
        // the demo fails if it does not.
        EXPECT_EQ(share, c.player_share) << c.what << ": " << run.stdout_text;
    }
}

}  // namespace
