// A game started from the menu, played through the real binary and read from its trace.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue.h"
#include "run_game.h"

namespace {

constexpr long kMenuFrame = 239;       // the menu reads keys from this frame on
constexpr long kGetReadyFrames = 540;  // a get-ready screen left alone
// START at frame 239 and a fresh Space on the get-ready screen's 47th frame: the street
// begins at frame 286.
const std::string kStart = "239 tap ENTER\n285 tap SPACE\n";
constexpr long kFirstStreet = 286;

// The frame records of a run, indexed by frame number.
struct Frames {
    std::vector<const TraceRecord *> by_number;
    explicit Frames(const GameRun &run)
    {
        for (const TraceRecord *r : run.frames()) {
            if (r->frame >= static_cast<long>(by_number.size()))
                by_number.resize(r->frame + 1, nullptr);
            by_number[r->frame] = r;
        }
    }
    const TraceRecord *operator[](long n) const
    {
        return n >= 0 && n < static_cast<long>(by_number.size()) ? by_number[n] : nullptr;
    }
    std::string screen(long n) const { return (*this)[n] ? (*this)[n]->screen : "(none)"; }
    // Consecutive frames of `screen` from frame n on.
    long run_of(const std::string &screen, long n) const
    {
        long k = 0;
        while ((*this)[n + k] && (*this)[n + k]->screen == screen)
            k++;
        return k;
    }
    // The first frame at or after n whose screen is `screen`, or 0.
    long first(const std::string &screen, long n = 1) const
    {
        for (long i = n; i < static_cast<long>(by_number.size()); i++)
            if (by_number[i] && by_number[i]->screen == screen)
                return i;
        return 0;
    }
    // The street frames in order.
    std::vector<const TraceRecord *> of(const std::string &screen) const
    {
        std::vector<const TraceRecord *> out;
        for (const TraceRecord *r : by_number)
            if (r && r->screen == screen)
                out.push_back(r);
        return out;
    }
};

// Frames from `from` on at which sample n was started.
std::vector<long> plays(const GameRun &run, int sample, long from = kMenuFrame)
{
    std::vector<long> out;
    for (const TraceRecord *r : run.sounds(sample))
        if (r->kind == "play" && r->frame >= from)
            out.push_back(r->frame);
    return out;
}

GameRun play(const std::string &script, long frames)
{
    RunOptions o;
    o.script = script;
    o.args = {"--frames", std::to_string(frames)};
    return run_game(o);
}

TEST(StreetGame, StartShowsGetReadyThenTheStreet)
{
    GameRun run = play("239 tap ENTER\n", kMenuFrame + kGetReadyFrames + 20);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Frames f(run);
    EXPECT_EQ(f.screen(kMenuFrame - 1), "title");
    EXPECT_EQ(f.run_of("getready", kMenuFrame), kGetReadyFrames);
    const long street = kMenuFrame + kGetReadyFrames;
    ASSERT_EQ(f.screen(street), "street");
    for (long k = 0; k < 20; k++) {
        ASSERT_EQ(f.screen(street + k), "street");
        EXPECT_EQ(f[street + k]->lf, k + 1);
        EXPECT_EQ(f[street + k]->level, 0);
        EXPECT_EQ(f[street + k]->lives, 3);
        EXPECT_EQ(f[street + k]->energy, 65);
        EXPECT_EQ(f[street + k]->pose, 4);
        EXPECT_EQ(f[street + k]->phase, 0);
        EXPECT_EQ(f[street + k]->outcome, 0);
    }
    EXPECT_EQ(plays(run, SndGetReady), std::vector<long>{kMenuFrame});
}

TEST(StreetGame, GetReadyEndsOnlyOnAFreshDismissKeyAfterTheWipe)
{
    struct Case {
        const char *name;
        std::string script;
        long first_street;
    };
    const Case cases[] = {
        {"fresh Space after the wipe", kStart, kFirstStreet},
        {"Esc on the second waiting frame", "239 tap ENTER\n280 tap ESC\n", 281},
        {"a press on the first waiting frame is taken as held", "239 tap ENTER\n279 tap ESC\n", 779},
        {"a press during the wipe is not seen", "239 tap ENTER\n260 tap SPACE\n", 779},
        {"the menu's Enter held on", "239 down ENTER\n400 up ENTER\n", 779},
        {"arrows do not dismiss", "239 tap ENTER\n285 tap LEFT\n290 tap UP\n295 tap A\n", 779},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run = play(c.script, 790);
        ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
        Frames f(run);
        EXPECT_EQ(f.run_of("getready", kMenuFrame), c.first_street - kMenuFrame);
        EXPECT_EQ(f.screen(c.first_street), "street");
    }
}

TEST(StreetGame, MovesShowTheirPoses)
{
    // A jump at 300, a held Left from 360 to 430.
    GameRun run = play(kStart + "300 tap UP\n360 down LEFT\n430 up LEFT\n", 440);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Frames f(run);
    EXPECT_EQ(f[299]->pose, 4);
    for (long n = 300; n <= 342; n++)
        EXPECT_EQ(f[n]->pose, 1) << n;
    EXPECT_EQ(f[343]->pose, 4);
    for (long n = 360; n <= 379; n++)
        EXPECT_EQ(f[n]->pose, 6) << n;
    for (long n = 380; n <= 430; n++)
        EXPECT_EQ(f[n]->pose, 4) << n;
    EXPECT_EQ(plays(run, SndJump), std::vector<long>{300});
    EXPECT_EQ(plays(run, SndPunch), std::vector<long>{360});
}

TEST(StreetGame, SpaceWithAChargedGaugeFiresTheSpecial)
{
    GameRun run = play(kStart + "300 tap SPACE\n", 370);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Frames f(run);
    EXPECT_EQ(f[299]->energy, 65);
    EXPECT_EQ(f[300]->energy, 0);
    EXPECT_EQ(plays(run, SndSpecial), std::vector<long>{300});
    for (long n = 300; n <= 347; n++)
        EXPECT_EQ(f[n]->phase, 1) << n;
    EXPECT_EQ(f[348]->phase, 0);
    for (long n = 300; n <= 359; n++)
        EXPECT_EQ(f[n]->pose, 7) << n;
    EXPECT_EQ(f[360]->pose, 4);
}

TEST(StreetGame, EscEndsTheGameAndTheMenuComesBackAtOnce)
{
    // Back in the menu: Down to LEVEL and Enter; with only level 1 reached it is refused.
    GameRun run = play(kStart + "300 tap ESC\n310 tap DOWN\n320 tap ENTER\n", 330);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Frames f(run);
    EXPECT_EQ(f.screen(300), "street");
    EXPECT_EQ(f[300]->outcome, 2);
    EXPECT_EQ(f.screen(301), "menu");
    EXPECT_EQ(f.first("name"), 0);
    EXPECT_EQ(f.first("scores"), 0);
    bool looped = false;
    for (const TraceRecord *r : run.sounds(SndMenuMusic))
        if (r->kind == "play" && r->frame == 301)
            looped = r->loop == 1;
    EXPECT_TRUE(looped);
    EXPECT_EQ(f[310]->cursor, 2);
    EXPECT_EQ(plays(run, SndRefusal), std::vector<long>{320});
    EXPECT_EQ(f[325]->level, 0);
}

// The game lost to the aliens without a key: three lives, two get-ready screens between
// them, the game-over screen, and with score 0 straight back to the menu.
TEST(StreetGame, AGameLeftAloneIsLostAndReturnsToTheMenu)
{
    GameRun run = play("239 tap ENTER\n", 8000);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Frames f(run);
    const long over = f.first("gameover");
    ASSERT_NE(over, 0) << "no game-over screen within 8000 frames";
    EXPECT_EQ(f.run_of("gameover", over), kGetReadyFrames);
    // The street frame that lost the last life is completed, then the menu is back.
    ASSERT_EQ(f.screen(over + kGetReadyFrames), "street");
    EXPECT_EQ(f[over + kGetReadyFrames]->outcome, 1);
    EXPECT_EQ(f.screen(over + kGetReadyFrames + 1), "menu");
    EXPECT_EQ(f.first("name"), 0);
    EXPECT_EQ(f[over]->lives, 0);
    EXPECT_EQ(f[over]->score, 0);
    EXPECT_EQ(f[over]->outcome, 0);  // the outcome is set after the screen
    EXPECT_EQ(f[over - 1]->screen, "street");
    EXPECT_EQ(f[over - 1]->lives, 1);

    // Get-ready screens: at START and after each of the first two lost lives.
    int screens = 0;
    for (long n = kMenuFrame; n < over; n++)
        if (f.screen(n) == "getready" && f.screen(n - 1) != "getready") {
            screens++;
            EXPECT_EQ(f.run_of("getready", n), kGetReadyFrames);
        }
    EXPECT_EQ(screens, 3);
    // The level's frame count goes on across lost lives; each get-ready screen runs
    // inside a street frame, which is shown when it returns. (The menu left alone after
    // the game plays the attract demo: its street is not this game's.)
    long expected_lf = 0;
    for (const TraceRecord *r : f.of("street")) {
        if (r->frame <= over + kGetReadyFrames) {
            EXPECT_EQ(r->lf, ++expected_lf) << r->frame;
        }
    }
    for (long n = kMenuFrame + kGetReadyFrames; n < over; n++) {
        if (f.screen(n) == "getready" && f.screen(n - 1) != "getready") {
            EXPECT_EQ(f.screen(n + kGetReadyFrames), "street") << n;
        }
    }
}

// A score above 0 (the special paid for an alien on stage) qualifies: name entry, then
// the table, then the menu.
TEST(StreetGame, AScoreAboveZeroAsksForANameAndShowsTheTable)
{
    // First the frame in which an alien is on stage.
    GameRun scout = play(kStart, 700);
    Frames fs(scout);
    long on_stage = 0;
    for (const TraceRecord *r : fs.of("street"))
        if (r->live > 0) {
            on_stage = r->frame;
            break;
        }
    ASSERT_NE(on_stage, 0);
    const std::string game = kStart + std::to_string(on_stage + 5) + " tap SPACE\n";

    // Then when the game left alone after it reaches the name entry.
    GameRun lost = play(game, 9000);
    Frames fl(lost);
    const long name = fl.first("name");
    ASSERT_NE(name, 0) << "no name entry";
    EXPECT_EQ(fl.screen(name - 1), "street");
    EXPECT_EQ(fl.screen(name - 2), "gameover");
    EXPECT_GT(fl[name]->score, 0);

    // Esc ends the name, a fresh Esc the table.
    GameRun run =
        play(game + std::to_string(name + 2) + " tap ESC\n" + std::to_string(name + 10) + " tap ESC\n", name + 20);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Frames f(run);
    EXPECT_EQ(f.run_of("name", name), 3);
    EXPECT_EQ(f.run_of("scores", name + 3), 8);
    EXPECT_EQ(f.screen(name + 11), "menu");
}

// Level 1 ends on its 4001st street frame. Lasting that long takes a player, and where the
// aliens meet the hero depends on his pictures; so the game's own demo player plays the start
// of a game and records its keys, and that recording, cut short by an Esc once level 2 has
// begun, is replayed as a script. Every frame the checks need is read from the traces.
struct RecordedGame {
    std::string keys;  // the recording up to (not including) the Esc frame
    long esc = 0;      // a frame of level 2 at which a fresh Esc is taken
};

RecordedGame record_into_level_two()
{
    RecordedGame g;
    const std::string file = make_temp_dir() + "/level-one.script";
    RunOptions o;
    o.args = {"--autoplay", "--record", file, "--frames", "5600"};
    o.timeout_seconds = 120;
    GameRun demo = run_game(o);
    EXPECT_EQ(demo.exit_code, 0) << demo.stderr_text;
    Frames f(demo);

    long change = 0;
    for (const TraceRecord *r : f.of("street"))
        if (r->level == 1) {
            change = r->frame;
            break;
        }
    EXPECT_NE(change, 0) << "the demo player did not reach level 2";
    if (change == 0)
        return g;

    // The recording's events, and which keys are still held after each frame.
    struct Event {
        long frame;
        std::string line, action, key;
    };
    std::vector<Event> events;
    {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream ls(line);
            Event e{0, line, "", ""};
            if (line.empty() || line[0] == '#' || !(ls >> e.frame >> e.action >> e.key))
                continue;
            events.push_back(e);
        }
    }
    auto held_after = [&](long frame) {
        std::map<std::string, bool> down;
        for (const Event &e : events)
            if (e.frame <= frame)
                down[e.key] = e.action == "down";
        for (const auto &[key, d] : down)
            if (d)
                return true;
        return false;
    };
    // Esc after the level banner, on a frame that follows two standing frames with no key
    // held: no move blocks the keys and the latch is open.
    for (long n = change + 210; f[n] && f.screen(n) == "street"; n++) {
        if (f.screen(n - 1) == "street" && f.screen(n - 2) == "street" && f[n - 1]->pose == 4 && f[n - 2]->pose == 4 &&
            !held_after(n - 1)) {
            g.esc = n;
            break;
        }
    }
    EXPECT_NE(g.esc, 0) << "no quiet frame to quit on";
    for (const Event &e : events)
        if (e.frame < g.esc)
            g.keys += e.line + "\n";
    return g;
}

TEST(StreetGame, LevelOneEndsOnItsFourThousandAndFirstFrameThenLevelOpensLevelTwo)
{
    const RecordedGame g = record_into_level_two();
    ASSERT_NE(g.esc, 0);
    // Esc once level 2 has begun; in the menu, LEVEL twice: (2), then (1) again.
    const long esc = g.esc;
    const std::string script = g.keys + std::to_string(esc) + " tap ESC\n" + std::to_string(esc + 10) + " tap DOWN\n" +
                               std::to_string(esc + 20) + " tap ENTER\n" + std::to_string(esc + 30) + " tap ENTER\n";
    GameRun run = play(script, esc + 40);
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    Frames f(run);
    std::vector<const TraceRecord *> street = f.of("street");
    ASSERT_GE(street.size(), 4201u) << "the replayed hero did not last 4201 street frames";
    for (size_t k = 0; k < 4000; k++) {
        ASSERT_EQ(street[k]->level, 0) << k;
        ASSERT_EQ(street[k]->lf, static_cast<int>(k + 1)) << k;
    }
    const TraceRecord *change = street[4000];
    EXPECT_EQ(change->level, 1);
    EXPECT_EQ(change->lf, 0);
    EXPECT_EQ(plays(run, SndLevelFanfare), std::vector<long>{change->frame});
    // The banner is drawn on 201 frames; the trace, taken after the banner's last call
    // has ended it, shows phase 3 on the first 200 of them.
    long banner = 0;
    for (size_t k = 4000; k < street.size() && street[k]->phase == 3; k++)
        banner++;
    EXPECT_EQ(banner, 200);

    ASSERT_EQ(f.screen(esc), "street");
    EXPECT_EQ(f[esc]->outcome, 2);
    EXPECT_EQ(f.screen(esc + 1), "menu");
    EXPECT_EQ(f[esc + 15]->level, 1);  // the game ended on level 2
    EXPECT_EQ(f[esc + 20]->cursor, 2);
    EXPECT_EQ(f[esc + 20]->level, 0);  // LEVEL cycles 2 -> 1 ...
    EXPECT_EQ(f[esc + 30]->level, 1);  // ... -> 2
    EXPECT_EQ(plays(run, SndRefusal, esc), std::vector<long>{});
}

}  // namespace
