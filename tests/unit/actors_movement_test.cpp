// Actor movement and drawing: straight lines, hops, slime scripts and the animations.
#include <allegro.h>

#include <cmath>

#include "actor_helpers.h"
#include "actors.h"
#include "assets.h"
#include "fixture.h"
#include "hero.h"

namespace {

// Tests here advance actors frame by frame with step_actors followed by draw_actor_layer, then
// compare positions, timers and pixels with values worked out by hand. The hero is kept far away
// so that contacts cannot interfere. His pose still matters, because the Special pose makes the
// slime creatures retreat, so the fixture starts from Stand.
class MovementTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        clear_actor_table(world);
        hero.pose = HeroPose::Stand;
        hero.x = 5000;  // out of reach of every actor
        hero.y = 5000;
    }
    Actor &activate(int i, ActorKind kind, int x, int y, int dx, int dy, int is_heart = 0)
    {
        return activate_actor(i, kind, x, y, dx, dy, is_heart);
    }
};

// The first pixel of a bitmap that is not its transparent colour.
bool opaque_pixel(BITMAP *b, int *px, int *py)
{
    // Scans row by row from the top left. When no pixel qualifies the outputs are left unset, so
    // callers assert the result before using them.
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (getpixel(b, x, y) != bitmap_mask_color(b)) {
                *px = x;
                *py = y;
                return true;
            }
    return false;
}

}  // namespace

TEST_F(MovementTest, AWalkerFromTheTopLeftCrossesDiagonally)
{
    Actor &a = activate(0, ActorKind::Walker, -32, -16, 1, 1);
    // After 306 steps y is -16 + 306 = 290, the last row that is kept, while x is 274 and well
    // inside its limits. Step 307 reaches 291 and the removal in resolve_contacts frees the
    // walker.
    for (int n = 1; n <= 306; n++) {
        step_actors(world);
        draw_actor_layer(world, assets.back_buffer);
        resolve_contacts(world);  // the hero is far away: only the removal bounds act
        ASSERT_EQ(a.state, ActorState::Active) << "frame " << n;
        ASSERT_EQ(a.x, -32 + n);
        ASSERT_EQ(a.y, -16 + n);
    }
    step_actors(world);
    draw_actor_layer(world, assets.back_buffer);
    resolve_contacts(world);
    EXPECT_EQ(a.y, 291);
    EXPECT_EQ(a.state, ActorState::Free);
    EXPECT_EQ(actors.live_count, 0);
}

TEST_F(MovementTest, HoppersFollowTheirArcWithoutMovingDown)
{
    struct Case {
        int period;
        int step;
    };
    // The step is 128 divided by the period, rounded down: 128 / 10 gives 12, 128 / 15 gives 8 and
    // 128 / 24 gives 5. Periods 15 and 16 therefore hop alike.
    const Case cases[] = {{10, 12}, {15, 8}, {16, 8}, {24, 5}, {12, 10}};
    for (const Case &c : cases) {
        clear_actor_table(world);
        Actor &a = activate(0, ActorKind::Hopper, -32, -16, 1, 1);
        // For a Hopper dy is the current hop offset and not a speed, so it starts on the ground at
        // 0.
        a.dy = 0;
        a.hop_period = c.period;
        a.hop_height = 19;
        int phase = 0, ground_frames = 0;
        for (int n = 1; n <= 60; n++) {
            step_actors(world);
            draw_actor_layer(world, assets.back_buffer);
            phase += c.step;
            // The phase goes back to 0 only after passing 128. Period 10 goes from 120 to 132 and
            // so to 0; period 16 stops at 128 for one frame and wraps on the next.
            if (phase > 128)
                phase = 0;
            ASSERT_EQ(a.hop_phase, phase) << "period " << c.period << " frame " << n;
            ASSERT_EQ(a.y, -16) << "a Hopper never adds its hop to y";
            ASSERT_EQ(a.x, -32 + n);
            ASSERT_LE(a.dy, 0);
            if (phase == 0 || phase == 128) {
                EXPECT_EQ(a.dy, 0) << "period " << c.period << ": on the ground at phase " << phase;
                ground_frames++;
            }
            // The seven-digit pi keeps the sine just under 1 at the top of the arc.
            if (phase == 64) {
                EXPECT_EQ(a.dy, -18) << "the top of the arc";
            }
        }
        // Sixty frames are enough for the slowest arc, which passes 128 on frame 26 (26 * 5 =
        // 130), so each period has to touch the ground at least once.
        EXPECT_GT(ground_frames, 0) << "period " << c.period;
    }
    // The phase sequence of period 10 touches 0, of 15 and 16 reaches exactly 128.
    clear_actor_table(world);
    Actor &h = activate(0, ActorKind::Hopper, 0, 100, 1, 0);
    h.hop_period = 10;
    h.hop_height = 10;
    const int expected[] = {12, 24, 36, 48, 60, 72, 84, 96, 108, 120, 0, 12};
    for (int want : expected) {
        step_actors(world);
        draw_actor_layer(world, assets.back_buffer);
        EXPECT_EQ(h.hop_phase, want);
    }
    // Mid arc the offset truncates toward zero: sin(36 * pi / 128) * 10 = 7.7 gives -7.
    clear_actor_table(world);
    Actor &t = activate(0, ActorKind::Hopper, 0, 100, 1, 0);
    t.hop_period = 10;
    t.hop_height = 10;
    // One step of 12 takes the phase from 24 to the wanted 36.
    t.hop_phase = 24;
    step_actors(world);
    draw_actor_layer(world, assets.back_buffer);
    EXPECT_EQ(t.dy, -7);
}

TEST_F(MovementTest, AHopperIsDrawnAtItsHop)
{
    clear_to_color(assets.back_buffer, 0);
    Actor &a = activate(0, ActorKind::Hopper, 100, 150, 1, 0);
    a.hop_period = 24;  // step 5
    a.hop_height = 19;
    a.hop_phase = 59;  // 64 next: the top of the arc
    // Enough time is left that the walk picture does not change on this frame.
    a.anim_timer = 5;
    step_actors(world);
    draw_actor_layer(world, assets.back_buffer);
    ASSERT_EQ(a.dy, -18);
    int px, py;
    ASSERT_TRUE(opaque_pixel(a.sprite, &px, &py));
    // The hop is added when drawing: x has moved from 100 to 101, and the row is y plus dy, 150 -
    // 18.
    EXPECT_EQ(getpixel(assets.back_buffer, 101 + px, 150 - 18 + py), getpixel(a.sprite, px, py));
}

struct ScriptPoint {
    int timer;
    int creature_dx;  // the left creature's x against its start (the right one mirrors it)
    int alien_dx;     // the alien's x against its spawn point
};

TEST_F(MovementTest, SlimeScriptsFollowTheirTimetable)
{
    // The creature advances one pixel a frame to 49, waits, backs up by 2 a frame to 41, waits,
    // and advances to 60. The alien starts at timer 151 with 5 pixels a frame; from 152 the
    // creature retreats by 3, so at 160 it is at 60 - 9 * 3 = 33 and the alien at 10 * 5 = 50.
    const ScriptPoint points[] = {
        {1, 1, 0},    {49, 49, 0},  {50, 49, 0},  {100, 49, 0}, {101, 47, 0}, {104, 41, 0},  {105, 41, 0},
        {130, 41, 0}, {131, 42, 0}, {149, 60, 0}, {150, 60, 0}, {151, 60, 5}, {152, 57, 10}, {160, 33, 50},
    };
    struct Side {
        ActorKind kind;
        int start_x, alien_x, alien_y, alien_dx, direction, pan;
    };
    // The right side uses the same timetable with direction -1, which mirrors both offsets, and
    // its sound is panned to 192 instead of 64.
    const Side sides[] = {
        {ActorKind::SlimeLeft, -84, -16, 222, 5, 1, 64},
        {ActorKind::SlimeRight, 320, 320, 200, -5, -1, 192},
    };
    for (const Side &side : sides) {
        // The sound check below expects exactly one event for a side, so the first side's events
        // must not carry over.
        reset_program_state();
        clear_actor_table(world);
        hero.pose = HeroPose::Stand;
        Slime &s = side.kind == ActorKind::SlimeLeft ? actors.left_slime : actors.right_slime;
        s.present = 1;
        s.x = side.start_x;
        s.y = 190;
        s.timer = 0;
        s.sprite = gfx(side.kind == ActorKind::SlimeLeft ? GfxSlimeLeft : GfxSlimeRight);
        Actor &a = activate(4, side.kind, side.alien_x, side.alien_y, side.alien_dx, 0);
        int frame = 0;
        for (const ScriptPoint &p : points) {
            // The frame counter runs on from point to point, so the timetable has to be in rising
            // order of timer.
            while (frame < p.timer) {
                step_actors(world);
                draw_actor_layer(world, assets.back_buffer);
                frame++;
            }
            EXPECT_EQ(s.timer, p.timer);
            EXPECT_EQ(s.x, side.start_x + side.direction * p.creature_dx) << "timer " << p.timer;
            EXPECT_EQ(a.x, side.alien_x + side.direction * p.alien_dx) << "timer " << p.timer;
            EXPECT_EQ(a.y, side.alien_y);
        }
        std::vector<SoundEvent> ev = sound_events();
        // One spit is all that may be heard in the 160 frames.
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].sample, SndSlimeSpit);
        EXPECT_EQ(ev[0].pan, side.pan);

        // The script runs only while the alien is Active: queued or killed, creature and
        // alien stand still.
        for (ActorState still : {ActorState::Queued, ActorState::Dying}) {
            a.state = still;
            a.anim_timer = 0;
            a.death_frame = 0;
            int x = s.x, timer = s.timer, alien_x = a.x;
            step_actors(world);
            draw_actor_layer(world, assets.back_buffer);
            EXPECT_EQ(s.x, x) << static_cast<int>(still);
            EXPECT_EQ(s.timer, timer) << static_cast<int>(still);
            EXPECT_EQ(a.x, alien_x) << static_cast<int>(still);
        }
    }
}

// Four death pictures of 7 frames each: frames 1 to 6 show picture 0, frames 21 to 27 picture 3,
// and step 28 frees the slot.
TEST_F(MovementTest, TheDeathAnimationLasts28Frames)
{
    const ActorKind kinds[] = {ActorKind::Walker, ActorKind::SlimeLeft, ActorKind::SlimeRight};
    for (ActorKind kind : kinds) {
        clear_actor_table(world);
        actors.left_slime.present = 1;
        actors.right_slime.present = 1;
        actors.left_slime.sprite = gfx(GfxSlimeLeft);
        actors.right_slime.sprite = gfx(GfxSlimeRight);
        actors.left_slime.x = -200;
        actors.right_slime.x = 600;
        // The actor keeps a speed of 1, so an x that stays at 100 shows that dying stops the
        // movement.
        Actor &a = activate(2, kind, 100, 100, 1, 0);
        a.state = ActorState::Dying;
        a.anim_timer = 0;
        a.death_frame = 0;
        for (int n = 1; n <= 27; n++) {
            step_actors(world);
            draw_actor_layer(world, assets.back_buffer);
            ASSERT_EQ(a.state, ActorState::Dying) << "frame " << n;
            ASSERT_EQ(a.death_frame, n / 7) << "frame " << n;
            ASSERT_EQ(a.x, 100) << "the dying do not move";
        }
        step_actors(world);
        draw_actor_layer(world, assets.back_buffer);
        EXPECT_EQ(a.state, ActorState::Free);
        EXPECT_EQ(actors.live_count, 0);
        // The end of the animation releases the creature belonging to this kind; a Walker leaves
        // both in place.
        EXPECT_EQ(actors.left_slime.present, kind == ActorKind::SlimeLeft ? 0 : 1);
        EXPECT_EQ(actors.right_slime.present, kind == ActorKind::SlimeRight ? 0 : 1);
    }
}

TEST_F(MovementTest, TheDyingAreDrawnWithTheirDeathFrame)
{
    clear_to_color(assets.back_buffer, 0);
    Actor &a = activate(2, ActorKind::Hopper, 60, 100, 1, -9);
    a.state = ActorState::Dying;
    a.death_frame = 2;
    // The timer is far enough from the next change that picture 2 is still the one drawn.
    a.anim_timer = 3;
    step_actors(world);
    draw_actor_layer(world, assets.back_buffer);
    BITMAP *frame = gfx(GfxDeathFirst + 2);
    int px, py;
    ASSERT_TRUE(opaque_pixel(frame, &px, &py));
    // A Hopper killed in the air keeps its hop offset while dying: it is drawn at row 100 - 9 =
    // 91.
    EXPECT_EQ(getpixel(assets.back_buffer, 60 + px, 91 + py), getpixel(frame, px, py));
}

TEST_F(MovementTest, WalkAndPulseAnimations)
{
    Actor &alien = activate(0, ActorKind::Walker, 100, 100, 0, 0);
    Actor &heart = activate(1, ActorKind::Walker, 150, 100, 0, 0, 1);
    for (int n = 1; n <= 1000; n++) {
        step_actors(world);
        draw_actor_layer(world, assets.back_buffer);
        // The timer starts at 10 and the picture changes when it runs out on frame 10: frames 10
        // to 19 show the second picture, frames 20 to 29 the first again.
        bool second = (n / 10) % 2 == 1;  // the first picture is shown for 9 frames, then 10 each
        ASSERT_EQ(alien.sprite, gfx(second ? GfxAlienWalkB : GfxAlienWalkA)) << "frame " << n;
        ASSERT_EQ(heart.sprite, gfx(second ? GfxHeartB : GfxHeartA)) << "frame " << n;
        ASSERT_EQ(heart.state, ActorState::Active) << "a heart never dies";
    }
}

// In the Special pose each creature retreats 5 pixels a frame towards its own edge. It is released
// once it is past -83 on the left or 320 on the right.
TEST_F(MovementTest, SlimesBackOutDuringTheSpecialPose)
{
    struct Case {
        int left_x, right_x;
        int left_present, right_present;
    };
    const Case cases[] = {
        {-78, 315, 1, 1},  // -83 and 320: still there
        {-79, 316, 0, 0},  // -84 and 321: gone
        {20, 200, 1, 1},
    };
    for (const Case &c : cases) {
        clear_actor_table(world);
        hero.pose = HeroPose::Special;
        Slime &l = actors.left_slime;
        Slime &r = actors.right_slime;
        l = Slime{1, c.left_x, 190, 0, gfx(GfxSlimeLeft)};
        r = Slime{1, c.right_x, 190, 0, gfx(GfxSlimeRight)};
        // With its alien queued the left creature's script does not run, so the movement seen here
        // is the retreat alone.
        actors.slots[0].kind = ActorKind::SlimeLeft;  // their aliens still queued
        actors.slots[0].state = ActorState::Queued;
        step_actors(world);
        draw_actor_layer(world, assets.back_buffer);
        EXPECT_EQ(l.x, c.left_x - 5);
        EXPECT_EQ(r.x, c.right_x + 5);
        EXPECT_EQ(l.present, c.left_present) << c.left_x;
        EXPECT_EQ(r.present, c.right_present) << c.right_x;
    }
    // In any other pose they stay.
    hero.pose = HeroPose::PunchLeft;
    actors.left_slime = Slime{1, -60, 190, 0, gfx(GfxSlimeLeft)};
    step_actors(world);
    draw_actor_layer(world, assets.back_buffer);
    EXPECT_EQ(actors.left_slime.x, -60);
}

TEST_F(MovementTest, SlimesAreDrawnOverTheActors)
{
    BITMAP *slime = gfx(GfxSlimeLeft);
    int px, py;
    ASSERT_TRUE(opaque_pixel(slime, &px, &py));
    clear_to_color(assets.back_buffer, 0);
    actors.left_slime = Slime{1, 40, 150, 0, slime};
    // Aliens everywhere under that pixel.
    for (int i = 0; i < 16; i++)
        activate(i, ActorKind::Walker, 40 + px - 2 * i, 150 + py - 2 * i, 0, 0);
    step_actors(world);
    draw_actor_layer(world, assets.back_buffer);
    EXPECT_EQ(getpixel(assets.back_buffer, 40 + px, 150 + py), getpixel(slime, px, py));
    // A slime that is not present is not drawn.
    clear_to_color(assets.back_buffer, 0);
    clear_actor_table(world);
    actors.left_slime = Slime{0, 40, 150, 0, slime};
    step_actors(world);
    draw_actor_layer(world, assets.back_buffer);
    EXPECT_EQ(getpixel(assets.back_buffer, 40 + px, 150 + py), 0);
}
