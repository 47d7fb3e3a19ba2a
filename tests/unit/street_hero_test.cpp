// The street keys (priority, latch, Ctrl) and the jump arc.
#include "fixture.h"

#include <allegro.h>

#include <algorithm>
#include <vector>

#include "assets.h"
#include "hero.h"
#include "keys.h"
#include "street.h"

namespace {

// Turns held keys into hero moves and follows those moves frame by frame. Tests put simulated keys
// down, let read_hero_keys choose a move and, where time matters, let step_hero_action run it,
// then check the shared hero, game, key_latch and recorded sounds. A press that was acted on sets
// the latch, which blocks further presses until the keys are read with none held. A running
// action_countdown blocks the reading itself.
class HeroKeys : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        hero.pose = HeroPose::Stand;
        hero.energy = 20;
        game.outcome = GameOutcome::Running;
    }
    static void hold(const std::vector<int> &keys)
    {
        // The list is the whole keyboard state: keys left out go up, and an empty list lets go of
        // everything.
        release_all_keys();
        for (int k : keys)
            set_key(k, true);
    }
    // One street frame of the hero: keys, then the move.
    static void hero_frame()
    {
        // Keys come first, so the frame that starts a move is also its first: a countdown of 20
        // gives 20 frames in the pose.
        read_hero_keys(world, frame_keys());
        step_hero_action(world);
    }
};

struct KeyCase {
    const char *name;
    std::vector<int> keys;
    HeroPose pose;
    int sample;  // -1: no sound
    int pan;
    int countdown;
};

// Where two keys compete, the loser is set first, so the order of pressing cannot explain the
// result. The pairs chain Up, Down, Left, Right, A, S and Space from strongest to weakest. Kicks
// are panned 16 to their own side of the centre at 128.
const KeyCase key_cases[] = {
    {"Up jumps", {KEY_UP}, HeroPose::Jump, SndJump, 128, 1},
    {"Down double-hits", {KEY_DOWN}, HeroPose::DoubleHit, SndDoubleHit, 128, 20},
    {"Left punches", {KEY_LEFT}, HeroPose::PunchLeft, SndPunch, 128, 20},
    {"Right punches", {KEY_RIGHT}, HeroPose::PunchRight, SndPunch, 128, 20},
    {"Ctrl+Left kicks left", {KEY_CTRL, KEY_LEFT}, HeroPose::KickLeft, SndKick, 112, 20},
    {"Ctrl+Right kicks right", {KEY_CTRL, KEY_RIGHT}, HeroPose::KickRight, SndKick, 144, 20},
    {"other Ctrl is no modifier", {KEY_CTRL_OTHER, KEY_LEFT}, HeroPose::PunchLeft, SndPunch, 128, 20},
    {"A kicks left", {KEY_A}, HeroPose::KickLeft, SndKick, 112, 20},
    {"S kicks right", {KEY_S}, HeroPose::KickRight, SndKick, 144, 20},
    {"Ctrl+S still kicks right", {KEY_CTRL, KEY_S}, HeroPose::KickRight, SndKick, 144, 20},
    {"Up beats Down", {KEY_DOWN, KEY_UP}, HeroPose::Jump, SndJump, 128, 1},
    {"Down beats Left", {KEY_LEFT, KEY_DOWN}, HeroPose::DoubleHit, SndDoubleHit, 128, 20},
    {"Left beats Right", {KEY_RIGHT, KEY_LEFT}, HeroPose::PunchLeft, SndPunch, 128, 20},
    {"Right beats A", {KEY_A, KEY_RIGHT}, HeroPose::PunchRight, SndPunch, 128, 20},
    {"A beats S", {KEY_S, KEY_A}, HeroPose::KickLeft, SndKick, 112, 20},
    {"S beats Space", {KEY_SPACE, KEY_S}, HeroPose::KickRight, SndKick, 144, 20},
    {"Ctrl alone does nothing", {KEY_CTRL}, HeroPose::Stand, -1, 0, 0},
    {"a letter not in the list does nothing", {KEY_D}, HeroPose::Stand, -1, 0, 0},
};

TEST_F(HeroKeys, EachKeyStartsItsMoveAndThePriorityDecides)
{
    for (const KeyCase &c : key_cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once per test, not per row; without this call the latch and
        // countdown of one row would block the next.
        SetUp();
        hold(c.keys);
        read_hero_keys(world, frame_keys());
        EXPECT_EQ(hero.pose, c.pose);
        EXPECT_EQ(hero.action_countdown, c.countdown);
        auto s = sound_events();
        if (c.sample < 0) {
            EXPECT_TRUE(s.empty());
            EXPECT_EQ(key_latch, 0);
        } else {
            // Ends the test when there is no sound, as s[0] below would read from an empty list.
            ASSERT_EQ(s.size(), 1u);
            EXPECT_EQ(s[0].sample, c.sample);
            EXPECT_EQ(s[0].pan, c.pan);
            EXPECT_EQ(s[0].vol, 255);
            EXPECT_EQ(s[0].freq, 1000);
            EXPECT_EQ(s[0].loop, 0);
            EXPECT_EQ(key_latch, 1);
        }
        EXPECT_EQ(game.outcome, GameOutcome::Running);
    }
}

TEST_F(HeroKeys, EscQuitsAndHidesEveryOtherKey)
{
    hero.pose = HeroPose::PunchLeft;  // left from a move that has just ended
    hold({KEY_ESC, KEY_UP, KEY_LEFT, KEY_SPACE});
    read_hero_keys(world, frame_keys());
    EXPECT_EQ(game.outcome, GameOutcome::Quit);
    EXPECT_EQ(hero.pose, HeroPose::PunchLeft);  // the pose is not reset on this path
    EXPECT_TRUE(sound_events().empty());
    EXPECT_EQ(key_latch, 1);
}

TEST_F(HeroKeys, EscAddedToAHeldKeyDoesNotQuitUntilPressedAfresh)
{
    hold({KEY_LEFT});
    // 25 frames outlast the 20 of the punch, so when Esc joins in only the latch holds it back.
    for (int f = 0; f < 25; f++)
        hero_frame();
    hold({KEY_LEFT, KEY_ESC});
    hero_frame();
    EXPECT_EQ(game.outcome, GameOutcome::Running);
    hold({});
    // One frame read with nothing held clears the latch; without it the next Esc would be ignored
    // too.
    hero_frame();
    hold({KEY_ESC});
    hero_frame();
    EXPECT_EQ(game.outcome, GameOutcome::Quit);
}

TEST_F(HeroKeys, NoKeyIsReadWhileAMoveRuns)
{
    hero.pose = HeroPose::PunchRight;
    hero.action_countdown = 5;
    hold({KEY_UP, KEY_ESC});
    read_hero_keys(world, frame_keys());
    EXPECT_EQ(hero.pose, HeroPose::PunchRight);
    EXPECT_EQ(key_latch, 0);
    EXPECT_EQ(game.outcome, GameOutcome::Running);
    EXPECT_TRUE(sound_events().empty());
}

TEST_F(HeroKeys, AHeldKeyPunchesOnceThenStands)
{
    hold({KEY_LEFT});
    std::vector<HeroPose> poses;
    for (int f = 0; f < 40; f++) {
        hero_frame();
        poses.push_back(hero.pose);
    }
    for (int f = 0; f < 20; f++)
        EXPECT_EQ(poses[f], HeroPose::PunchLeft) << "frame " << f + 1;
    for (int f = 20; f < 40; f++)
        EXPECT_EQ(poses[f], HeroPose::Stand) << "frame " << f + 1;
    EXPECT_EQ(sound_events().size(), 1u);

    // Released and pressed again: a second punch.
    hold({});
    hero_frame();
    hold({KEY_LEFT});
    hero_frame();
    EXPECT_EQ(hero.pose, HeroPose::PunchLeft);
    EXPECT_EQ(sound_events().size(), 2u);
}

// Down starts the move in frame 1, and Right is held from frame 12, before the move runs out after
// frame 20. The release fell inside the move, when keys are not read, so the latch is still set
// when frame 21 finds Right down.
TEST_F(HeroKeys, AKeyPressedDuringAMoveAndStillHeldIsIgnored)
{
    hold({KEY_DOWN});
    hero_frame();
    hold({});
    for (int f = 0; f < 10; f++)
        hero_frame();
    hold({KEY_RIGHT});  // pressed during the double hit, held past its end
    for (int f = 0; f < 30; f++)
        hero_frame();
    EXPECT_EQ(hero.pose, HeroPose::Stand);
    EXPECT_EQ(sound_events().size(), 1u);
}

TEST_F(HeroKeys, SpaceNeedsMoreThanSixtyEnergy)
{
    // The limit is strict: 60 is refused and kept, 61 fires and drops to 0. A refusal sets the
    // latch as well.
    hero.energy = 60;
    hold({KEY_SPACE});
    read_hero_keys(world, frame_keys());
    auto s = sound_events();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].sample, SndRefusal);
    EXPECT_EQ(hero.energy, 60);
    EXPECT_EQ(hero.pose, HeroPose::Stand);
    EXPECT_EQ(game.phase, StreetPhase::Normal);
    EXPECT_EQ(key_latch, 1);

    SetUp();
    hero.energy = 61;
    hold({KEY_SPACE});
    read_hero_keys(world, frame_keys());
    s = sound_events();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].sample, SndSpecial);
    EXPECT_EQ(hero.energy, 0);
    EXPECT_EQ(hero.pose, HeroPose::Special);
    EXPECT_EQ(hero.action_countdown, 60);
}

TEST_F(HeroKeys, SpecialPoseLastsSixtyFrames)
{
    hero.energy = 65;
    hold({KEY_SPACE});
    int frames = 0;
    hero_frame();
    // The frame before the loop is the first in the pose, and pass n counts frame n. The limit of
    // 100 prevents a hang.
    while (hero.pose == HeroPose::Special && frames < 100) {
        frames++;
        hold({});
        hero_frame();
    }
    EXPECT_EQ(frames, 60);
}

// Offsets are negative upwards, so the peak is the minimum. Index i holds frame i + 1: the top
// lasts frames 20 to 23, and frame 43 is back at 0 while still in the jump pose.
TEST_F(HeroKeys, JumpArcLastsFortyThreeFramesAndPeaksAtSeventyNine)
{
    hold({KEY_UP});
    std::vector<int> offsets;
    int jump_frames = 0;
    for (int f = 0; f < 60; f++) {
        hero_frame();
        if (f == 0)
            hold({});
        if (hero.pose == HeroPose::Jump)
            jump_frames++;
        offsets.push_back(hero.jump_offset);
    }
    EXPECT_EQ(jump_frames, 43);
    EXPECT_EQ(sound_events().size(), 1u);
    const int first[] = {-5, -11, -17, -23, -28};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(offsets[i], first[i]) << "frame " << i + 1;
    int highest = 0;
    for (int o : offsets)
        highest = std::min(highest, o);
    EXPECT_EQ(highest, -79);
    for (int f = 19; f <= 22; f++)
        EXPECT_EQ(offsets[f], -79) << "frame " << f + 1;
    EXPECT_EQ(offsets[41], -3);
    EXPECT_EQ(offsets[42], 0);
    EXPECT_EQ(hero.action_countdown, 0);
    EXPECT_EQ(hero.jump_phase, 0);
}

TEST_F(HeroKeys, StandingPositionIsCentredOnTheGround)
{
    hero.jump_offset = -30;
    place_hero_standing(world);
    const BITMAP *stand = assets.hero_frames[static_cast<int>(HeroPose::Stand)];
    EXPECT_EQ(hero.pose, HeroPose::Stand);
    // x and y are the sprite's top left corner: a sprite 41 wide would start at 160 - 20 = 140.
    EXPECT_EQ(hero.x, 160 - stand->w / 2);
    EXPECT_EQ(hero.y, 240 - stand->h);
    EXPECT_EQ(hero.jump_offset, 0);
}

}  // namespace
