// The command line, exit codes, --frames, captures and record/replay through the real binary.
#include <gtest/gtest.h>


#include <fstream>

#include "run_game.h"

namespace {

TEST(CommandLine, BadOptionsExitWithCode2)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"}, {"--frames"}, {"--frames", "abc"}, {"--frames", "0"}, {"--scale", "5"},
        {"--capture-at", "10"}, {"--capture", "shots"}, {"--capture-at", "x", "--capture", "shots"},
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
    GameRun run = run_game("10 tap ENTER\n# fine\n5 tap ENTER\n", {"--frames", "20"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.stderr_text.find(":3:"), std::string::npos) << run.stderr_text;
}

TEST(CommandLine, FramesEndsTheRunAfterThatFrameWithoutSaving)
{
    GameRun run = run_game("", {"--frames", "25"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    ASSERT_EQ(run.frames().size(), 25u);
    EXPECT_EQ(run.frames().back()->frame, 25);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().kind, "exit");
    EXPECT_EQ(run.trace.back().frame, 26);
    EXPECT_FALSE(file_has_content(run.score_file()));
}

TEST(CommandLine, CaptureWritesTheNamedFramesAsPng)
{
    std::string dir = make_temp_dir();
    GameRun run = run_game("", {"--frames", "12", "--capture", dir, "--capture-at", "3,12"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_TRUE(file_has_content(dir + "/frame-000003.png"));
    EXPECT_TRUE(file_has_content(dir + "/frame-000012.png"));
    EXPECT_FALSE(file_has_content(dir + "/frame-000004.png"));
    std::ifstream png(dir + "/frame-000012.png", std::ios::binary);
    char magic[8];
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// Keys through the menu into help and back, recorded, then replayed: the traces match.
TEST(RecordReplay, ARecordingReplaysToTheSameTrace)
{
    const std::string script =
        "239 down DOWN\n245 up DOWN\n250 tap DOWN\n260 tap ENTER\n300 tap RIGHT\n320 tap ESC\n"
        "330 tap UP\n335 tap UP\n340 tap UP\n";
    std::string rec = make_temp_dir() + "/rec.script";
    GameRun first = run_game(script, {"--frames", "400", "--record", rec});
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    std::string recorded = read_file(rec);
    ASSERT_FALSE(recorded.empty());
    GameRun second = run_game(recorded, {"--frames", "400"});
    ASSERT_EQ(second.exit_code, 0) << second.stderr_text;
    EXPECT_EQ(first.trace_text, second.trace_text);
}

}  // namespace
