// Name entry: the wheel, the special characters and the timing of the keys.
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "hero.h"
#include "highscores.h"
#include "name_entry.h"
#include "param_names.h"

namespace {

// Each move on the wheel: its letter, the key it taps and the frames until the next press
// (the screen's timing: a scroll takes 14 frames, a taken character 20 frames of punch and
// then one frame with no key down, so that the latch is free for the next press).
struct WheelMove {
    char letter;
    const char *key;
    long frames;
};
const WheelMove wheel_moves[] = {{'u', "UP", 14}, {'d', "DOWN", 14}, {'s', "ENTER", 21}, {'e', "ESC", 1}};

// Moves on the wheel, turned into a script.
std::string wheel_script(const char *moves)
{
    std::string s;
    long f = 2;  // frame 1 frees the latch the screen starts with
    for (const char *m = moves; *m; m++) {
        for (const WheelMove &move : wheel_moves) {
            if (move.letter != *m)
                continue;
            s += std::to_string(f) + " tap " + move.key + "\n";
            f += move.frames;
        }
    }
    return s;
}

struct WheelCase {
    const char *what;
    const char *moves;  // u up, d down, s select, e Esc
    const char *name;   // the name returned
    char highlighted;   // the wheel's character at the end
};

const WheelCase wheel_cases[] = {
    {"A is first", "se", "A    ", 'A'},
    {"Down once gives B", "dse", "B    ", 'B'},
    {"Up from A gives the space", "ue", "     ", ' '},
    {"then <", "uue", "     ", '<'},
    {"then .", "uuue", "     ", '.'},
    {"then Z", "uuuue", "     ", 'Z'},
    {"the space is taken like a letter", "usdse", " A   ", 'A'},
    {"Esc at once gives five spaces", "e", "     ", 'A'},
    {"Esc after A and B pads with spaces", "sdse", "AB   ", 'B'},
    {"< after A, B, C leaves A, B", "sdsdsuuuuse", "AB   ", '<'},
    {"< on an empty name leaves it empty", "uusddse", "A    ", 'A'},
    {". first gives an empty name", "uuus", "", '.'},
    {". after two letters ends with them", "sdsuuuus", "AB", '.'},
    {"five letters end at once; a sixth press is never read", "sssssse", "AAAAA", 'A'},
    {"Down wraps from the space back to A", "uudddse", "B    ", 'B'},
};

// Name entry for a score, run to its end as the game runs it; the name entered is copied
// into name.
void enter_name(World &w, char *name, int32_t score)
{
    w.name_entry.entry = HighScoreEntry{};
    w.name_entry.entry.score = score;
    w.name_entry.entering = 1;
    w.screen = Screen::Name;
    while (w.name_entry.entering || w.name_entry.name_length < kNameLength)
        play_frame();
    // The frame after the fifth letter ends the entry (before that frame is presented).
    tick_name_entry(w, frame_keys());
    std::memcpy(name, w.name_entry.entry.name, sizeof w.name_entry.entry.name);
}

// The letter box blinks on a count of 1 to 31 from the entry's start: hidden at 1 to 15,
// shown at 16 to 31, then the count starts again.
TEST_F(GameTest, TheLetterBoxIsShownAtCounts16To31)
{
    name_entry.entry = HighScoreEntry{};
    name_entry.entering = 1;
    world.screen = Screen::Name;
    for (int step = 1; step <= 62; step++) {
        tick_name_entry(world, frame_keys());
        const int count = (step - 1) % 31 + 1;
        EXPECT_EQ(name_entry.marker_shown != 0, count >= 16) << "count " << count << " (step " << step << ")";
    }
}

class NameWheel : public GameTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(NameWheel, EntersTheName)
{
    const WheelCase &c = GetParam();
    use_test_script(wheel_script(c.moves).c_str());
    char name[64];
    std::memset(name, '?', sizeof name);
    enter_name(world, name, 1234);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(name_entry.wheel_text[name_entry.wheel_pos + 1], c.highlighted);
    EXPECT_GE(name_entry.wheel_pos, 10);
    EXPECT_LE(name_entry.wheel_pos, 40);
}

INSTANTIATE_TEST_SUITE_P(Cases, NameWheel, ::testing::ValuesIn(wheel_cases), NameFrom<&WheelCase::what>());

TEST_F(GameTest, FiveLettersEndInTheFrameOfTheFifth)
{
    use_test_script(wheel_script("ssssss").c_str());
    char name[64];
    enter_name(world, name, 0);
    EXPECT_STREQ(name, "AAAAA");
    EXPECT_EQ(frames_since_reset(), 2 + 4 * 21);

    // Music looped from the start and stopped at the end; one select sound per letter.
    std::vector<SoundEvent> ev = sound_events();
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.front().sample, SndNameMusic);
    EXPECT_EQ(ev.front().loop, 1);
    EXPECT_EQ(ev.back().sample, SndNameMusic);
    EXPECT_EQ(ev.back().stop, 1);
    int selects = 0;
    for (const SoundEvent &e : ev)
        selects += e.sample == SndDoubleHit && !e.stop;
    EXPECT_EQ(selects, 5);
}

TEST_F(GameTest, AScrollTakesFourteenFrames)
{
    // Down at frame 1 scrolls through frame 14; a select in its last frame is not read.
    use_test_script("1 tap DOWN\n14 tap ENTER\n16 tap ESC\n");
    char name[64];
    enter_name(world, name, 0);
    EXPECT_STREQ(name, "     ");

    reset_program_state();
    use_test_script("1 tap DOWN\n15 tap ENTER\n36 tap ESC\n");
    enter_name(world, name, 0);
    EXPECT_STREQ(name, "B    ");
}

TEST_F(GameTest, NoKeyIsReadWhileThePunchRuns)
{
    // Taken at frame 2, the punch runs through frame 21: a press in its last frame is lost
    // (a handler read during the punch would have freed the latch and taken it).
    use_test_script("2 tap ENTER\n21 tap ENTER\n23 tap ESC\n");
    char name[64];
    enter_name(world, name, 0);
    EXPECT_STREQ(name, "A    ");
    EXPECT_EQ(name_entry.pose, HeroPose::Stand);
}

TEST_F(GameTest, ASelectKeyHeldAtTheStartDoesNothing)
{
    use_test_script("1 down ENTER\n30 up ENTER\n31 tap ESC\n");
    char name[64];
    enter_name(world, name, 0);
    EXPECT_STREQ(name, "     ");
    EXPECT_EQ(frames_since_reset(), 31);
    for (const SoundEvent &e : sound_events())
        EXPECT_NE(e.sample, SndDoubleHit);
}

TEST_F(GameTest, UpHeldWithEnterTakesThenScrolls)
{
    // Both at frame 2: A is taken, then the wheel moves to the space.
    use_test_script("2 tap UP\n2 tap ENTER\n40 tap ESC\n");
    char name[64];
    enter_name(world, name, 0);
    EXPECT_STREQ(name, "A    ");
    EXPECT_EQ(name_entry.wheel_text[name_entry.wheel_pos + 1], ' ');
}

}  // namespace
