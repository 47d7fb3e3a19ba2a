// The special power: what it pays, what it clears, its flashes, and the slime bonus.
#include "fixture.h"

#include <allegro.h>

#include "actors.h"
#include "assets.h"
#include "hero.h"
#include "keys.h"
#include "street.h"

namespace {

// Checks what the special power does to score, actors, hero and phase, and how banner_frame then
// plays its flashes. Tests fill the shared actor slots by hand and set the power off directly,
// through the Space key or by ending a level. The path matters: Space can pay a slime bonus, while
// the end of the fifth level does not. Flash tests count banner_frame calls from the moment of
// firing, so an extra call would shift their numbers.
class Special : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        reset_game(world);
        // Above the 60 that Space needs, so press_space fires instead of being refused.
        hero.energy = 65;
        flash_style = FlashStyle::Full;
    }
    void TearDown() override
    {
        // The style is a global; left at Soft, it could change the flashes of later tests.
        flash_style = FlashStyle::Full;
        GameTest::TearDown();
    }
    static void put(int i, ActorKind kind, ActorState state, int is_heart)
    {
        Actor &a = actors.slots[i];
        a.kind = kind;
        a.state = state;
        a.is_heart = is_heart;
        // Neither value is 0, so a test can tell an actor whose death was started afresh from one
        // left alone.
        a.death_frame = 2;
        a.anim_timer = 5;
        a.x = 10 * i;
        a.y = 100;
    }
    static void press_space()
    {
        release_all_keys();
        set_key(KEY_SPACE, true);
        read_hero_keys(world, frame_keys());
    }
};

TEST_F(Special, ClearsTheStreetAndPaysForEveryCountedActor)
{
    put(0, ActorKind::Walker, ActorState::Active, 0);  // alien: starts dying
    put(1, ActorKind::Walker, ActorState::Active, 1);  // heart: survives
    put(2, ActorKind::Hopper, ActorState::Dying, 0);   // dying already: freed at once
    put(3, ActorKind::Walker, ActorState::Queued, 0);  // not on stage: freed
    put(4, ActorKind::Pair, ActorState::Active, 0);
    // Slots 0, 1, 2 and 4 are on stage and slot 3 only waits, so these counts must be kept in step
    // with the put calls by hand.
    actors.live_count = 4;
    actors.queued_count = 3;
    actors.spawn_queue[0] = 3;
    actors.spawn_queue[1] = 7;
    actors.spawn_queue[2] = 9;
    game.score = 50;

    fire_special(world);

    // 100 for each of the 4 live actors counted before the clearing: the heart and the hopper
    // already dying are paid for too, the queued walker is not.
    EXPECT_EQ(game.score, 50 + 400);
    EXPECT_EQ(actors.slots[0].state, ActorState::Dying);
    EXPECT_EQ(actors.slots[0].death_frame, 0);
    EXPECT_EQ(actors.slots[0].anim_timer, 0);
    EXPECT_EQ(actors.slots[1].state, ActorState::Active);
    EXPECT_EQ(actors.slots[1].anim_timer, 5);
    EXPECT_EQ(actors.slots[2].state, ActorState::Free);
    EXPECT_EQ(actors.slots[3].state, ActorState::Free);
    EXPECT_EQ(actors.slots[4].state, ActorState::Dying);
    EXPECT_EQ(actors.live_count, 3);  // the dying hopper is gone
    EXPECT_EQ(actors.queued_count, 0);
    for (int q = 0; q < kQueueSize; q++)
        EXPECT_EQ(actors.spawn_queue[q], 0);

    EXPECT_EQ(hero.pose, HeroPose::Special);
    EXPECT_EQ(hero.action_countdown, 60);
    EXPECT_EQ(hero.energy, 0);
    EXPECT_EQ(game.phase, StreetPhase::SpecialFlash);
    EXPECT_EQ(game.flash_countdown, 15);
    // Counts the flashes after the first, so four are shown in all.
    EXPECT_EQ(game.flashes_left, 3);
    auto s = sound_events();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].sample, SndSpecial);
    EXPECT_EQ(s[0].pan, 128);
}

TEST_F(Special, EmptyStreetStillCostsTheGaugeAndScoresNothing)
{
    fire_special(world);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(hero.energy, 0);
    EXPECT_EQ(game.phase, StreetPhase::SpecialFlash);
}

TEST_F(Special, FourFlashesThenNormalWithASpawnPause)
{
    fire_special(world);
    const int yellow = makecol(255, 255, 0);
    std::vector<int> flash_calls;
    int normal_from = 0;
    // Flashes are 11 calls apart, so 60 calls would also catch a fifth one at 49 + 11.
    for (int call = 1; call <= 60; call++) {
        // Without this a flash would still be on screen in the next call and be counted again.
        clear_to_color(assets.back_buffer, 0);
        banner_frame();
        bool full = getpixel(assets.back_buffer, 0, 0) == yellow && getpixel(assets.back_buffer, 319, 239) == yellow &&
                    getpixel(assets.back_buffer, 160, 120) == yellow;
        if (full)
            flash_calls.push_back(call);
        else
            EXPECT_EQ(getpixel(assets.back_buffer, 160, 120), 0) << "call " << call;
        // Keeps the first call that starts in Normal: the fourth flash at call 49 also ends the
        // phase, which gives 50.
        if (normal_from == 0 && game.phase == StreetPhase::Normal)
            normal_from = call + 1;
    }
    EXPECT_EQ(flash_calls, (std::vector<int>{16, 27, 38, 49}));
    EXPECT_EQ(normal_from, 50);
    EXPECT_EQ(actors.spawn_countdown, 100);
}

// Soft flashes: the same four frames, each washed in translucent yellow over what was
// drawn (here blue), never filled; the phase and the spawn pause end as with full ones.
TEST_F(Special, SoftFlashesWashTheSameFramesInTranslucentYellow)
{
    flash_style = FlashStyle::Soft;
    fire_special(world);
    const int blue = makecol(0, 0, 255), yellow = makecol(255, 255, 0);
    std::vector<int> washed;
    int normal_from = 0;
    for (int call = 1; call <= 60; call++) {
        // Blue has no red or green, so those can only come from the wash, and the blue that
        // remains from what lay beneath.
        clear_to_color(assets.back_buffer, blue);
        banner_frame();
        const int pixel = getpixel(assets.back_buffer, 160, 120);
        EXPECT_NE(pixel, yellow) << "call " << call << ": filled, not washed";
        if (pixel != blue) {
            washed.push_back(call);
            EXPECT_EQ(getpixel(assets.back_buffer, 0, 0), pixel) << "call " << call;
            EXPECT_EQ(getpixel(assets.back_buffer, 319, 239), pixel) << "call " << call;
            EXPECT_GT(getr16(pixel), 60) << "call " << call;
            EXPECT_GT(getg16(pixel), 60) << "call " << call;
            EXPECT_GT(getb16(pixel), 60) << "call " << call << ": the blue shows through";
        }
        if (normal_from == 0 && game.phase == StreetPhase::Normal)
            normal_from = call + 1;
    }
    EXPECT_EQ(washed, (std::vector<int>{16, 27, 38, 49}));
    EXPECT_EQ(normal_from, 50);
    EXPECT_EQ(actors.spawn_countdown, 100);
}

struct SlimeCase {
    const char *name;
    int left_present, left_dx;  // left x = -width + left_dx
    int right_present, right_x;
    int bonus;
    const char *text;
};

// A slime counts when it is present and at least one column is on screen: on the left x + width
// must be above 0, on the right x must be below 320. Two in view pay 3000, not twice 1000.
const SlimeCase slime_cases[] = {
    {"no slime", 0, 10, 0, 200, 0, nullptr},
    {"left just outside", 1, 0, 0, 200, 0, nullptr},
    {"left one pixel in", 1, 1, 0, 200, 1000, "Slime bonus 1000!"},
    {"right at 319", 0, 10, 1, 319, 1000, "Slime bonus 1000!"},
    {"right at 320", 0, 10, 1, 320, 0, nullptr},
    {"both in view", 1, 40, 1, 250, 3000, "2X SLIME BONUS 3000!"},
    {"left in, right outside", 1, 40, 1, 320, 1000, "Slime bonus 1000!"},
    {"in view but not present", 0, 40, 0, 250, 0, nullptr},
};

TEST_F(Special, SlimeBonusForSlimesInView)
{
    for (const SlimeCase &c : slime_cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Slime &l = actors.left_slime;
        l.sprite = gfx(GfxSlimeLeft);
        l.present = c.left_present;
        // With a sprite 60 wide and left_dx 1, x is -59 and only column 0 of the screen is
        // covered.
        l.x = -l.sprite->w + c.left_dx;
        Slime &r = actors.right_slime;
        r.sprite = gfx(GfxSlimeRight);
        r.present = c.right_present;
        r.x = c.right_x;

        // Goes through the key, since the bonus belongs to that path. SetUp above has refilled the
        // energy and cleared the latch.
        press_space();

        EXPECT_EQ(game.score, c.bonus);
        if (c.text) {
            // The message takes the phase the flash would have had.
            EXPECT_EQ(game.phase, StreetPhase::Message);
            EXPECT_STREQ(banner.text, c.text);
            EXPECT_EQ(banner.countdown, 200);
        } else {
            EXPECT_EQ(game.phase, StreetPhase::SpecialFlash);
        }
        EXPECT_EQ(hero.pose, HeroPose::Special);
    }
}

TEST_F(Special, SpecialAtTheEndOfTheFifthLevelPaysNoSlimeBonus)
{
    // Both are in view and would pay 3000 through Space, so a score of 0 shows that this path
    // leaves the bonus out.
    actors.left_slime = Slime{1, 20, 190, 0, gfx(GfxSlimeLeft)};
    actors.right_slime = Slime{1, 250, 190, 0, gfx(GfxSlimeRight)};
    game.level_index = 4;
    game.level_frame = level_table[4].length;
    advance_level(world);
    EXPECT_EQ(game.score, 0);
    EXPECT_EQ(game.phase, StreetPhase::SpecialFlash);
}

}  // namespace
