// Attract mode through the real game: the menu left alone for 2,900 frames plays the demo,
// "DEMO" over its picture; any key brings the menu back at once, without acting on it; the
// demo's game never reaches the high-score table and leaves the player's next game as it
// would have been.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "captures.h"
#include "run_game.h"

namespace {

constexpr long kMenuFrame = 239;                // the title's last frame is 238
constexpr long kDemoStart = kMenuFrame + 2900;  // after 2,900 frames of the menu left alone

// QUIT chosen from the menu from frame `from` on, and --frames well after it, so that a run
// that does not quit ends soon (and saves nothing).
std::vector<std::string> frames_after_quit(long from) { return {"--frames", std::to_string(from + 400)}; }
std::string quit_from(long from)
{
    std::ostringstream s;
    for (int i = 0; i < 4; i++)
        s << from + 2 * i << " tap DOWN\n";
    s << from + 8 << " tap ENTER\n";
    return s.str();
}

// The frames of the trace's "demo start" / "demo end" records.
std::vector<long> demo_records(const GameRun &run, const std::string &what)
{
    std::vector<long> out;
    std::istringstream in(run.trace_text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream ls(line);
        long n = 0;
        std::string kind, event;
        if (ls >> n >> kind >> event && kind == "demo" && event == what)
            out.push_back(n);
    }
    return out;
}

// The table a run without the attract demo saves at QUIT.
std::string table_without_demo()
{
    GameRun plain = run_game(quit_from(kMenuFrame + 1), frames_after_quit(kMenuFrame + 1));
    EXPECT_EQ(plain.exit_code, 0) << plain.stderr_text;
    return read_file(plain.score_file());
}

TEST(AttractMode, StartsAfterTheIdleTimeAndAnyKeyBringsTheMenuBack)
{
    const long key_at = kDemoStart + 700;
    GameRun run =
        run_game(std::to_string(key_at) + " tap ENTER\n" + quit_from(key_at + 10), frames_after_quit(key_at + 10));
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(demo_records(run, "start"), std::vector<long>{kDemoStart});
    EXPECT_EQ(demo_records(run, "end"), std::vector<long>{key_at});
    for (long n = kMenuFrame; n < kDemoStart; n++)
        ASSERT_EQ(run.frame(n)->screen, "menu") << n;
    // The demo starts a game of its own and plays it.
    ASSERT_NE(run.frame(kDemoStart), nullptr);
    EXPECT_EQ(run.frame(kDemoStart)->screen, "getready");
    const TraceRecord *street = run.first_screen("street", kDemoStart);
    ASSERT_NE(street, nullptr);
    EXPECT_LT(street->frame, key_at);
    EXPECT_EQ(street->lives, 3);
    EXPECT_EQ(run.frame(key_at - 1)->screen, "street");
    // Enter brings the menu back in its own frame and starts nothing: the menu stays up
    // (its cursor on START) until the keys that choose QUIT.
    for (long n = key_at; n < key_at + 10; n++) {
        EXPECT_EQ(run.frame(n)->screen, "menu") << n;
        EXPECT_EQ(run.frame(n)->cursor, 1) << n;
        EXPECT_EQ(run.frame(n)->score, 0) << n;
    }
    EXPECT_EQ(run.frames().back()->cursor, 5);
    EXPECT_EQ(read_file(run.score_file()), table_without_demo());
}

// The demo's whole game, its name entry and its table included, then QUIT: the table saved
// is the one a run without the demo saves.
TEST(AttractMode, TheDemosWholeGameStaysOutOfTheTable)
{
    GameRun probe = run_game("", {"--frames", "40000"});
    ASSERT_EQ(probe.exit_code, 0) << probe.stderr_text;
    const std::vector<long> ends = demo_records(probe, "end");
    ASSERT_FALSE(ends.empty()) << "the demo's game did not end within 40000 frames";
    const long end = ends.front();
    const TraceRecord *name = probe.first_screen("name", kDemoStart);
    ASSERT_NE(name, nullptr) << "the demo's game entered no name";
    EXPECT_LT(name->frame, end);
    ASSERT_NE(probe.first_screen("scores", name->frame), nullptr);
    EXPECT_EQ(probe.frame(end)->screen, "menu");
    // Attract mode comes again after the menu has been left alone as long once more.
    EXPECT_EQ(demo_records(probe, "start"), (std::vector<long>{kDemoStart, end + 2900}));

    GameRun run = run_game(quit_from(end + 10), frames_after_quit(end + 10));
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(read_file(run.score_file()), table_without_demo());
}

// What --record writes of a run with the demo holds the person's keys only: played back, it
// gives the same run, the demo included.
TEST(AttractMode, ARecordingOfItReplaysTheSameRun)
{
    const std::string record = make_temp_dir() + "/attract.script";
    const std::vector<std::string> frames = {"--frames", std::to_string(kDemoStart + 1000)};
    std::vector<std::string> args = frames;
    args.insert(args.end(), {"--record", record});
    GameRun recorded = run_game(std::to_string(kDemoStart + 600) + " tap SPACE\n", args);
    ASSERT_EQ(recorded.exit_code, 0) << recorded.stderr_text;
    ASSERT_EQ(demo_records(recorded, "end"), std::vector<long>{kDemoStart + 600});
    GameRun replay = run_game(read_file(record), frames);
    ASSERT_EQ(replay.exit_code, 0) << replay.stderr_text;
    EXPECT_TRUE(replay.trace_text == recorded.trace_text) << "the replay differs from the recorded run";
}

// The trace from frame `from` on, without the frame numbers, for `count` lines.
std::vector<std::string> trace_from(const GameRun &run, long from, size_t count)
{
    std::vector<std::string> out;
    std::istringstream in(run.trace_text);
    for (std::string line; std::getline(in, line) && out.size() < count;) {
        std::istringstream ls(line);
        long n = 0;
        ls >> n;
        if (n >= from)
            out.push_back(line.substr(line.find(' ')));
    }
    return out;
}

TEST(AttractMode, ThePlayersNextGameIsTheSameAsWithoutIt)
{
    constexpr long kGameFrames = 4000;
    const long key_at = kDemoStart + 1500, start_at = key_at + 30;
    GameRun after_demo = run_game(std::to_string(key_at) + " tap LEFT\n" + std::to_string(start_at) + " tap ENTER\n",
                                  {"--frames", std::to_string(start_at + kGameFrames)});
    GameRun plain = run_game(std::to_string(kMenuFrame + 30) + " tap ENTER\n",
                             {"--frames", std::to_string(kMenuFrame + 30 + kGameFrames)});
    ASSERT_EQ(after_demo.exit_code, 0) << after_demo.stderr_text;
    ASSERT_EQ(plain.exit_code, 0) << plain.stderr_text;
    ASSERT_EQ(demo_records(after_demo, "end"), std::vector<long>{key_at});
    const std::vector<std::string> game = trace_from(after_demo, start_at, kGameFrames);
    const std::vector<std::string> expected = trace_from(plain, kMenuFrame + 30, kGameFrames);
    ASSERT_EQ(game.size(), expected.size());
    ASSERT_NE(plain.first_screen("street", kMenuFrame), nullptr);
    for (size_t i = 0; i < game.size(); i++)
        ASSERT_EQ(game[i], expected[i]) << "line " << i << " of the game after the demo";
}

// A frame of the attract demo on `screen`, `after` frames into it, and the same frame of the
// autoplayed game, which is the same game without the sign.
struct DemoFrames {
    Capture demo, game;
};
DemoFrames demo_and_autoplayed(const std::string &screen, long after)
{
    DemoFrames out;
    GameRun autoplay = run_game("", {"--autoplay"});
    EXPECT_EQ(autoplay.exit_code, 0) << autoplay.stderr_text;
    const TraceRecord *first = autoplay.first_screen(screen), *getready = autoplay.first_screen("getready");
    if (!first || !getready) {
        ADD_FAILURE() << "the autoplayed game shows no " << screen << " screen";
        return out;
    }
    const long shown = first->frame + after, in_demo = shown + kDemoStart - getready->frame;
    const std::string demo_dir = make_temp_dir(), autoplay_dir = make_temp_dir();
    GameRun attract = run_game(
        "", {"--frames", std::to_string(in_demo), "--capture", demo_dir, "--capture-at", std::to_string(in_demo)});
    GameRun again = run_game("", {"--autoplay", "--frames", std::to_string(shown), "--capture", autoplay_dir,
                                  "--capture-at", std::to_string(shown)});
    EXPECT_EQ(attract.exit_code, 0) << attract.stderr_text;
    EXPECT_EQ(again.exit_code, 0) << again.stderr_text;
    const TraceRecord *f = attract.frame(in_demo);
    EXPECT_TRUE(f && f->screen == screen) << "the demo's frame " << in_demo << " is not on the " << screen << " screen";
    out.demo = read_capture(demo_dir, in_demo);
    out.game = read_capture(autoplay_dir, shown);
    return out;
}

// The pixels where the two frames differ: how many lie in the area `in`, and how many outside.
struct Differences {
    int in, out;
};
Differences differences(const DemoFrames &f, bool (*in)(int x, int y))
{
    Differences d{0, 0};
    for (int y = 0; y < f.demo.h; y++)
        for (int x = 0; x < f.demo.w; x++)
            if (f.demo.at(x, y) != f.game.at(x, y))
                (in(x, y) ? d.in : d.out)++;
    return d;
}

// The demo shows the same game as --autoplay's, with "DEMO" over its picture: a frame of it
// differs from the same frame of the autoplayed game only in the sign's box near the bottom.
TEST(AttractMode, ShowsDemoOverTheDemosPicture)
{
    const DemoFrames f = demo_and_autoplayed("street", 400);
    ASSERT_TRUE(f.demo.read && f.game.read);
    // The sign: centred, in the bottom rows (the large font's "DEMO" is about 60 x 20).
    const Differences d = differences(f, [](int x, int y) { return x >= 110 && x < 210 && y >= 205; });
    EXPECT_EQ(d.out, 0) << "the demo's picture is not the autoplayed game's";
    EXPECT_GT(d.in, 200) << "no DEMO over the demo's picture";
}

// On the name entry the sign stays off the letter wheel, whose letters are centred on x 190
// down to the bottom edge: the demo's frame differs from the autoplayed game's only away
// from the wheel's column.
TEST(AttractMode, TheSignLeavesTheNameWheelAlone)
{
    const DemoFrames f = demo_and_autoplayed("name", 100);
    ASSERT_TRUE(f.demo.read && f.game.read);
    const Differences d = differences(f, [](int x, int) { return x >= 176 && x < 205; });
    EXPECT_EQ(d.in, 0) << "DEMO covers the name wheel";
    EXPECT_GT(d.out, 200) << "no DEMO over the name entry";
}

}  // namespace
