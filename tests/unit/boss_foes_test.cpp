// Boss-stage foes, shots, shot energy and the hit tests.
#include <allegro.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "boss_test_helpers.h"
#include "keys.h"
#include "random.h"

namespace {

// One row of the energy table: energy and refill_countdown are the state before frame 1, script
// holds the key taps by frame number, and the last two fields are what must hold after that many
// frames. shots is compared with both the shot sounds played and the slots in use, so a sound
// without a shot fails too.
struct EnergyCase {
    const char *name;
    int energy;
    int refill_countdown;
    const char *script;
    int frames;
    int energy_after;
    int shots;
};

// A refill countdown of 4 gives the first point on frame 5. Going from 1 to 16 therefore needs 15
// points of 5 frames, 75 in all, and after 74 frames only 14 points have come, leaving 15. In the
// first row 60 - 3 * 15 = 15, so no point comes back within those six frames. A shot needs 16 or
// more: at exactly 15 the press is refused, although 15 is the price.
const EnergyCase kEnergyCases[] = {
    {"three shots from 60 leave 15", 60, 4, "2 tap SPACE\n4 tap SPACE\n6 tap SPACE\n", 6, 15, 3},
    {"at 15 a press gives no shot, no sound, and is not kept", 15, 100, "2 tap SPACE\n", 6, 15, 0},
    {"the refill makes 15 into 16 within five frames", 15, 4, "", 5, 16, 0},
    {"but not within four", 15, 4, "", 4, 15, 0},
    {"a shot at 16 leaves 1", 16, 4, "2 tap SPACE\n", 2, 1, 1},
    {"from 1 to 16 takes 75 frames", 1, 4, "", 75, 16, 0},
    {"74 frames are one point short", 1, 4, "", 74, 15, 0},
    {"no refill at 60", 60, 0, "", 10, 60, 0},
    {"a shot at 10 takes nothing", 10, 100, "2 tap SPACE\n", 2, 10, 0},
};

TEST_F(BossTest, ShotEnergyCostsFifteenAndRefillsOnePointEveryFiveFrames)
{
    for (const EnergyCase &c : kEnergyCases) {
        SCOPED_TRACE(c.name);
        start_stage();
        hero.energy = c.energy;
        boss.refill_countdown = c.refill_countdown;
        use_test_script(c.script);
        run_frames(c.frames);
        EXPECT_EQ(hero.energy, c.energy_after);
        EXPECT_EQ(count_plays(SndShot), c.shots);
        EXPECT_EQ(active_shots(), c.shots);
        // A refused press must be dropped as well, or it would fire by itself once the energy had
        // refilled.
        EXPECT_EQ(boss.fire_request, 0);
    }
}

TEST_F(BossTest, AFifthShotFindsNoSlotButStillSounds)
{
    // Fills each slot, so that the request below finds none free. The energy must stay at 60,
    // because it is paid for a shot that leaves and not for the press, while the sound comes all
    // the same.
    for (HeroShot &s : boss.shots)
        s = HeroShot{1, 10, 200};
    boss.fire_request = 1;
    step_shots(world);
    draw_shots(world, assets.back_buffer);
    EXPECT_EQ(hero.energy, 60);
    EXPECT_EQ(count_plays(SndShot), 1);
}

// x is where the shot must appear and pan where it must sound; both follow from the lane, the pan
// going 64, 128, 192 from left to right.
struct LaneShotCase {
    int lane;
    int x;
    int pan;
};

TEST_F(BossTest, AShotStartsAtTheLaneItHeadsForAndFliesUntilAboveMinusTen)
{
    for (const LaneShotCase &c : {LaneShotCase{0, 60, 64}, LaneShotCase{1, 160, 128}, LaneShotCase{2, 260, 192}}) {
        SCOPED_TRACE(c.lane);
        start_stage();
        // The hero is still on its way: the shot leaves from the lane, not from the hero.
        boss.lane = c.lane;
        // Puts the hero 40 pixels off the lane, towards the inside of the field, so a shot that
        // took its x from the hero would miss the expected value.
        hero.x = lane_x[c.lane] + (c.lane == 2 ? -40 : 40);
        hero.y = 100;
        // Set apart from hero.y on purpose of the check below: starting from 100 and moving 4
        // gives 96, while starting from the drawn 103 would give 99.
        boss.hero_draw_y = 103;
        boss.fire_request = 1;
        step_shots(world);
        draw_shots(world, assets.back_buffer);
        ASSERT_EQ(active_shots(), 1);
        const HeroShot &s = boss.shots[0];
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, 96) << "from the hero's undrawn y, moved once";
        std::vector<SoundEvent> ev = sound_events();
        ASSERT_FALSE(ev.empty());
        EXPECT_EQ(ev.back().sample, SndShot);
        EXPECT_EQ(ev.back().pan, c.pan);
        EXPECT_EQ(ev.back().loop, 0);
    }

    // From y 135 the shot is at 135 - 4n after n moves; gone at the first y below -10.
    start_stage();
    // The tap falls in frame 2 and one frame is run before the loop, so n = 1 is the frame that
    // fires. The shot already moves in it: 135 - 4 = 131. At n = 36 it is at -9 and still active;
    // at n = 37 it reaches -13 and its slot is freed, with the last y left in it.
    use_test_script("2 tap SPACE\n");
    run_frames(1);
    for (int n = 1; n <= 40; n++) {
        play_screen_frame(Screen::Boss);
        const HeroShot &s = boss.shots[0];
        if (n <= 36) {
            ASSERT_EQ(s.active, 1) << n;
            ASSERT_EQ(s.y, 135 - 4 * n) << n;
        } else {
            ASSERT_EQ(s.active, 0) << n;
            if (n == 37) {
                EXPECT_EQ(s.y, -13);
            }
        }
    }
}

TEST_F(BossTest, ShotsAreTranslucentRectanglesTwoByEleven)
{
    // The expected colour is found by blending the same yellow over black in a one-pixel bitmap,
    // so it holds for whatever colour depth and blender are set.
    BITMAP *probe = create_bitmap(1, 1);
    clear_to_color(probe, 0);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    putpixel(probe, 0, 0, makecol(200, 200, 0));
    const int blended = getpixel(probe, 0, 0);
    destroy_bitmap(probe);
    // If blending changed nothing, a solid rectangle would pass the pixel checks too, and the test
    // would say nothing about translucency.
    ASSERT_NE(blended, makecol(200, 200, 0));

    clear_to_color(assets.back_buffer, 0);
    // One step takes the shot from 154 to 150, so the rectangle covers rows 150 to 160 and columns
    // 100 and 101.
    boss.shots[0] = HeroShot{1, 100, 154};
    step_shots(world);
    draw_shots(world, assets.back_buffer);
    for (int y = 150; y <= 160; y++)
        for (int x = 100; x <= 101; x++)
            EXPECT_EQ(getpixel(assets.back_buffer, x, y), blended) << x << "," << y;
    // One pixel beyond each of the four sides must still be the black ground, which fixes the size
    // from outside.
    for (auto [x, y] : std::initializer_list<std::pair<int, int>>{{99, 155}, {102, 155}, {100, 149}, {100, 161}})
        EXPECT_EQ(getpixel(assets.back_buffer, x, y), 0) << x << "," << y;
}

// last_frame is the step that takes the foe past 240. From -65, speed 1 stands at 240 after 305
// steps and at 241 after 306; speed 2 goes from 239 to 241 on step 153.
struct FallCase {
    int speed;
    int last_frame;
};

TEST_F(BossTest, AFoeFallsBelowTheScreenAndIsGoneInItsLastFrame)
{
    for (const FallCase &c : {FallCase{1, 306}, FallCase{2, 153}}) {
        SCOPED_TRACE(c.speed);
        start_stage();
        boss.stage_phase = BossPhase::Standoff;  // no spawns
        place_foe(0, FoeState::Falling, lane_x[0], -65, c.speed, 3);
        for (int n = 1; n < c.last_frame; n++)
            step_foes(world);
        EXPECT_EQ(boss.foes[0].state, FoeState::Falling);
        EXPECT_EQ(boss.foes[0].y, -65 + (c.last_frame - 1) * c.speed);
        step_foes(world);
        draw_foes(world, assets.back_buffer);
        EXPECT_EQ(boss.foes[0].state, FoeState::Empty);
    }
}

// With a spin of 3 the angle is 255 after 85 steps. The next sum, 258, is set to 0 and not wrapped
// to 2 as arithmetic modulo 256 would do, so the following step gives 3.
TEST_F(BossTest, TheTurnRestartsAtExactlyZero)
{
    boss.stage_phase = BossPhase::Standoff;
    Foe &f = place_foe(0, FoeState::Falling, lane_x[0], -65, 1, 3);
    for (int n = 1; n <= 85; n++)
        step_foes(world);
    EXPECT_EQ(f.angle, 255);
    step_foes(world);
    draw_foes(world, assets.back_buffer);
    EXPECT_EQ(f.angle, 0);
    step_foes(world);
    draw_foes(world, assets.back_buffer);
    EXPECT_EQ(f.angle, 3);
}

// The picture number goes up on each third update, so updates 3, 6 and 29 show pictures 1, 2 and
// 9. At update 30 it becomes 10, one past the last picture, and the slot is emptied.
TEST_F(BossTest, AnExplosionShowsTenPicturesAndEndsAtTheThirtiethUpdate)
{
    struct Step {
        int updates;
        FoeState state;
        int blast_frame;
    };
    const Step steps[] = {{1, FoeState::Exploding, 0}, {2, FoeState::Exploding, 0}, {3, FoeState::Exploding, 1},
                          {5, FoeState::Exploding, 1}, {6, FoeState::Exploding, 2}, {29, FoeState::Exploding, 9},
                          {30, FoeState::Empty, 10}};
    boss.stage_phase = BossPhase::Standoff;
    Foe &f = place_foe(0, FoeState::Exploding, lane_x[0], 0, 2, 1);
    // Counts updates across the whole table: the rows give running totals in rising order, and
    // each one continues the same explosion.
    int done = 0;
    for (const Step &s : steps) {
        for (; done < s.updates; done++)
            step_foes(world);
        SCOPED_TRACE(s.updates);
        EXPECT_EQ(f.state, s.state);
        EXPECT_EQ(f.blast_frame, s.blast_frame);
    }
    // 29 updates at speed 2 make 58; a fall in the thirtieth as well would make 60.
    EXPECT_EQ(f.y, 58) << "it falls while it explodes, but not in its last update";
}

TEST_F(BossTest, SpawnTakesTheFirstFreeSlotBelowTheLimitWithThreeDraws)
{
    // Makes the three draws ahead of the spawn, in the order lane, speed, spin. The order matters,
    // since the same seed is set again below and spawn_foe must use up the numbers in the same
    // sequence.
    seed_random(world.random, 77);
    const int lane = next_random(world.random) % 3, speed = 1 + next_random(world.random) % 2,
              spin = 1 + next_random(world.random) % 3;
    seed_random(world.random, 77);
    boss.spawn_interval = 33;
    place_foe(0, FoeState::Falling, 0, 0);
    place_foe(1, FoeState::Exploding, 0, 0);
    boss.foes[2].angle = 17;
    spawn_foe(world);
    const Foe &f = boss.foes[2];
    EXPECT_EQ(f.state, FoeState::Falling);
    EXPECT_EQ(f.x, lane_x[lane]);
    EXPECT_EQ(f.y, -65);
    EXPECT_EQ(f.speed, speed);
    EXPECT_EQ(f.spin, spin);
    EXPECT_EQ(f.angle, 17) << "the angle is kept";
    EXPECT_EQ(boss.spawn_countdown, 33);

    // All slots below the limit taken: the spawn is lost and draws nothing.
    place_foe(3, FoeState::Falling, 0, 0);
    // A lost spawn must still restart the countdown, so it is set to 0 to tell a restart from the
    // 33 left by the first spawn.
    boss.spawn_countdown = 0;
    seed_random(world.random, 5);
    const int next = next_random(world.random);
    seed_random(world.random, 5);
    spawn_foe(world);
    EXPECT_EQ(boss.foes[4].state, FoeState::Empty);
    EXPECT_EQ(boss.spawn_countdown, 33);
    // The generator was seeded with 5 again before the call, so getting its first number here
    // proves that the lost spawn drew none.
    EXPECT_EQ(next_random(world.random), next);
}

// One field for a shot and the hero to meet. Both placed foes share foe_x and foe_y, so where two
// are given, their slots alone decide which is hit. A kNone entry places nothing, and a shot_x of
// -50 or less means no shot.
struct ShotHitCase {
    const char *name;
    int slot_limit;
    struct Placed {
        int slot;
        FoeState state;
    } foes[2];
    int foe_x, foe_y;
    int shot_x, shot_y;
    int hero_x, hero_y;  // hero_draw_x / hero_draw_y
    int exploding_slot;  // -1: none
    int shot_active_after;
    int lives_after;
};

constexpr FoeState kFall = FoeState::Falling;
constexpr FoeState kBlast = FoeState::Exploding;
constexpr FoeState kNone = FoeState::Empty;

// Edges count as touching: with the foe at 100,50 a shot at 162,91 hits, and at 163,91 it misses.
const ShotHitCase kShotHits[] = {
    {"a falling foe is hit", 4, {{0, kFall}, {1, kNone}}, 100, 50, 120, 60, 0, 200, 0, 0, 3},
    {"boxes touching at a corner count", 4, {{0, kFall}, {1, kNone}}, 100, 50, 162, 91, 0, 200, 0, 0, 3},
    {"one pixel further misses", 4, {{0, kFall}, {1, kNone}}, 100, 50, 163, 91, 0, 200, -1, 1, 3},
    // A shot is 2 wide and 10 long: its lower end reaches the top edge, its side does not.
    {"a shot whose lower end reaches the top edge hits",
     4,
     {{0, kFall}, {1, kNone}},
     100,
     50,
     120,
     40,
     0,
     200,
     0,
     0,
     3},
    {"a shot ten pixels left of the foe misses", 4, {{0, kFall}, {1, kNone}}, 100, 50, 90, 60, 0, 200, -1, 1, 3},
    {"a shot passes through an exploding foe", 4, {{0, kBlast}, {1, kNone}}, 100, 50, 120, 60, 0, 200, -1, 1, 3},
    {"only the lowest slot is hit", 4, {{1, kFall}, {3, kFall}}, 100, 50, 120, 60, 0, 200, 1, 0, 3},
    {"slots above the limit are not tested", 4, {{5, kFall}, {1, kNone}}, 100, 50, 120, 60, 0, 200, -1, 1, 3},
    {"a foe shot this frame cannot touch the hero", 4, {{0, kFall}, {1, kNone}}, 100, 50, 120, 60, 110, 60, 0, 0, 3},
    {"an exploding foe never costs a life", 4, {{0, kBlast}, {1, kNone}}, 100, 50, -50, -50, 110, 60, -1, 0, 3},
};

TEST_F(BossTest, ShotsExplodeOneFallingFoeEach)
{
    for (const ShotHitCase &c : kShotHits) {
        SCOPED_TRACE(c.name);
        start_stage();
        boss.slot_limit = c.slot_limit;
        for (const auto &p : c.foes)
            if (p.state != kNone)
                place_foe(p.slot, p.state, c.foe_x, c.foe_y);
        const bool shot = c.shot_x > -50;
        if (shot)
            boss.shots[0] = HeroShot{1, c.shot_x, c.shot_y};
        boss.hero_draw_x = c.hero_x;
        boss.hero_draw_y = c.hero_y;
        // Shots go first. A foe they hit is already exploding when the hero's contact is looked
        // at, and exploding foes cost no life, which is why the row with the hero at 110,60 inside
        // the foe keeps 3 lives.
        strike_foes(world);
        resolve_hero_contact(world);

        const bool hit = c.exploding_slot >= 0;
        EXPECT_EQ(boss.shots[0].active, c.shot_active_after);
        EXPECT_EQ(game.score, hit ? 100 : 0);
        EXPECT_EQ(count_plays(SndFoeHit), hit ? 1 : 0);
        EXPECT_EQ(game.lives, c.lives_after);
        // The foes that were not hit are checked as well, so a shot that blew up two overlapping
        // foes would be caught.
        for (const auto &p : c.foes) {
            if (p.state == kNone)
                continue;
            const Foe &f = boss.foes[p.slot];
            EXPECT_EQ(f.state, p.slot == c.exploding_slot ? kBlast : p.state) << "slot " << p.slot;
            if (p.slot == c.exploding_slot) {
                EXPECT_EQ(f.blast_timer, 0);
                EXPECT_EQ(f.blast_frame, 0);
            }
        }
    }
}

// music is the sample set as playing before the touch; with lives left, that same one must be
// stopped and started again.
struct TouchCase {
    const char *name;
    int lives;
    int music;
    GameOutcome outcome;
};

TEST_F(BossTest, AFoeTouchingTheHeroCostsALife)
{
    const TouchCase cases[] = {
        {"the last life ends the game", 1, SndBossMusic, GameOutcome::Lost},
        {"with lives left the field is emptied", 2, SndBossMusic, GameOutcome::Running},
        {"the music restarted is the one playing", 3, SndFinalMusic, GameOutcome::Running},
    };
    for (const TouchCase &c : cases) {
        SCOPED_TRACE(c.name);
        start_stage(c.lives);
        boss.music = c.music;
        // Keeps new foes out of the frame, as the slots are expected to be empty afterwards.
        boss.spawn_countdown = 1000;
        // The hero is sliding to the right lane when a foe and a second one behind it meet it.
        boss.lane = 2;
        hero.x = 170;
        hero.y = 100;
        place_foe(0, FoeState::Falling, 190, 100);
        place_foe(3, FoeState::Falling, 190, 110);
        place_foe(2, FoeState::Falling, lane_x[0], 0);
        boss.shots[1] = HeroShot{1, 260, 200};
        forget_sounds();

        play_screen_frame(Screen::Boss);

        EXPECT_EQ(game.lives, c.lives - 1);
        EXPECT_EQ(game.outcome, c.outcome);
        // The screen shown for the lost life runs its 540 frames inside this one call, yet
        // boss.frame below goes up by just 1.
        EXPECT_EQ(frames_since_reset(), 1 + 540) << "one screen of 540 frames inside the frame";
        EXPECT_EQ(boss.foes[0].state, FoeState::Empty);
        EXPECT_EQ(boss.shots[1].active, 1) << "shots fly on";
        EXPECT_EQ(boss.frame, 1);
        std::vector<SoundEvent> ev = sound_events();
        if (c.outcome == GameOutcome::Lost) {
            // Returned at once: the foe behind is not tested, and the music is left to the stage's end.
            EXPECT_EQ(boss.foes[3].state, FoeState::Falling);
            EXPECT_EQ(boss.foes[2].state, FoeState::Falling);
            for (const SoundEvent &e : ev)
                EXPECT_FALSE(e.stop && e.sample == c.music);
            continue;
        }
        // Emptying the field also takes the second foe over the hero, so one frame costs one life
        // even when two foes overlap him. The far foe in slot 2 goes too.
        for (const Foe &f : boss.foes)
            EXPECT_EQ(f.state, FoeState::Empty);
        // The slide is not resumed from 170: the hero is put straight at the x of the lane he was
        // heading for, at the resting height of 135.
        EXPECT_EQ(hero.x, 230);
        EXPECT_EQ(hero.y, 135);
        ASSERT_GE(ev.size(), 2u);
        // The order of the sounds matters: the music is stopped first and its looped restart comes
        // last.
        EXPECT_EQ(ev.front().sample, c.music);
        EXPECT_EQ(ev.front().stop, 1);
        EXPECT_EQ(ev.back().sample, c.music);
        EXPECT_EQ(ev.back().stop, 0);
        EXPECT_EQ(ev.back().loop, 1);
        EXPECT_EQ(ev.back().pan, 128);
    }
}

// Slots at or above the limit are skipped and not cleared, so their foes keep place and angle
// until the limit covers them again.
TEST_F(BossTest, FoesAboveAFallingLimitStandStillUntilItRisesAgain)
{
    boss.slot_limit = 8;
    boss.spawn_countdown = 5000;
    for (int i = 0; i < 6; i++)
        place_foe(i, FoeState::Falling, lane_x[2], 0);
    place_foe(6, FoeState::Falling, lane_x[0], 0);
    place_foe(7, FoeState::Falling, lane_x[0], 0);
    boss.frame = 1999;
    play_screen_frame(Screen::Boss);  // frame 2000: the limit falls to 6
    ASSERT_EQ(boss.slot_limit, 6);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(boss.foes[i].y, 1) << i;
    EXPECT_EQ(boss.foes[6].y, 0);
    EXPECT_EQ(boss.foes[7].angle, 0);

    // A frozen foe is not tested: a shot flies through it.
    boss.shots[0] = HeroShot{1, 50, 34};
    // The shot moves from 34 to 30, a height foe 6 covers while it stands at y 0, so a hit would
    // follow if its slot were tested.
    play_screen_frame(Screen::Boss);
    EXPECT_EQ(boss.shots[0].active, 1);
    EXPECT_EQ(boss.foes[6].state, FoeState::Falling);
    EXPECT_EQ(game.score, 0);

    boss.frame = 2999;
    play_screen_frame(Screen::Boss);  // frame 3000: the limit rises to 10
    ASSERT_EQ(boss.slot_limit, 10);
    // The foes go on from where they stopped, one step from 0 to 1, and do not make up for the
    // frames they stood still.
    EXPECT_EQ(boss.foes[6].y, 1);
    EXPECT_EQ(boss.foes[7].y, 1);
    EXPECT_EQ(boss.foes[7].angle, 1);
}

}  // namespace
