// The boss stage loop: set-up, timeline, boss image, keys and the ways the stage ends.
#include <allegro.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "boss_test_helpers.h"
#include "keys.h"
#include "platform.h"
#include "random.h"

namespace {

// Checks the boss stage through the state it leaves behind: the shared world objects, the back
// buffer and the log of sound events. The BossTest cases begin with a stage just set up, may force
// fields to jump to a moment of interest, and then advance with play_screen_frame, which presents
// one frame and raises boss.frame by one; the star test steps and draws the stars directly.
// Jumping to a frame does not replay the events before it, so phase, scroll and countdown must be
// forced along with the frame number where a test relies on them. The GameTest cases call the
// set-up themselves or let play_stage run until the stage has an outcome.
TEST_F(GameTest, BossSetupPutsTheHeroMidLaneWithFullEnergyAndKeepsScoreAndLives)
{
    // Leftovers of a street game and of an earlier stage that the set-up must overwrite.
    game.lives = 2;
    game.score = 1234;
    game.outcome = GameOutcome::Quit;
    hud.shown_score = 1200;
    hud.gauge_blink_threshold = 60;
    hero.pose = HeroPose::Special;
    hero.x = 5;
    hero.y = -300;
    hero.energy = 3;
    key_latch = 0;
    boss.boss_scroll = 300;
    boss.frame = 7000;
    boss.stage_phase = BossPhase::FinalWave;
    boss.slot_limit = 16;
    boss.spawn_interval = 10;
    boss.spawn_countdown = 2;
    boss.lane = 0;
    boss.refill_countdown = 0;
    boss.music = SndFinalMusic;
    for (Foe &f : boss.foes)
        f.state = FoeState::Falling;

    // The stars take four draws each in the order x, y, speed, sprite.
    seed_random(world.random, 10);
    std::vector<int> draws(4 * kStars);
    for (int &d : draws)
        d = next_random(world.random);
    // Seeding again with the same value makes the set-up repeat the sequence recorded above. The
    // prediction holds only while the stars are the first to draw from world.random during the
    // set-up.
    seed_random(world.random, 10);

    setup_boss_stage(world);

    EXPECT_EQ(boss.boss_scroll, 0);
    EXPECT_EQ(game.outcome, GameOutcome::Running);
    EXPECT_EQ(hero.pose, HeroPose::BossStage);
    EXPECT_EQ(key_latch, 1);
    EXPECT_EQ(boss.lane, 1);
    EXPECT_EQ(hero.x, 130);
    EXPECT_EQ(hero.y, 135);
    EXPECT_EQ(hero.energy, 60);
    EXPECT_EQ(hud.gauge_blink_threshold, 15);
    EXPECT_EQ(boss.refill_countdown, 4);
    EXPECT_EQ(boss.frame, 0);
    EXPECT_EQ(boss.stage_phase, BossPhase::Waves);
    EXPECT_EQ(boss.slot_limit, 4);
    EXPECT_EQ(boss.spawn_interval, 50);
    EXPECT_EQ(boss.spawn_countdown, 50);
    EXPECT_EQ(boss.music, 1);
    // Lives, score and shown score belong to the whole game, so the values planted above must come
    // through unchanged.
    EXPECT_EQ(game.lives, 2);
    EXPECT_EQ(game.score, 1234);
    EXPECT_EQ(hud.shown_score, 1200);
    for (const Foe &f : boss.foes) {
        EXPECT_EQ(f.state, FoeState::Empty);
        EXPECT_EQ(f.y, -65);
        EXPECT_EQ(f.sprite, gfx(GfxFoe));
    }
    // Star i starts at draw 4 * i. If a star took one draw more or fewer, the second star would
    // already be off, and the last one shows that the rhythm holds to the end of the array.
    for (int i : {0, 1, kStars - 1}) {
        SCOPED_TRACE(i);
        const Star &s = boss.stars[i];
        EXPECT_EQ(s.x, draws[4 * i] % 320);
        EXPECT_EQ(s.y, draws[4 * i + 1] % 240);
        EXPECT_EQ(s.speed, 1 + draws[4 * i + 2] % 3);
        EXPECT_EQ(s.sprite, gfx(GfxStarFirst + draws[4 * i + 3] % 3));
    }

    std::vector<SoundEvent> ev = sound_events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].sample, SndBossMusic);
    EXPECT_EQ(ev[0].stop, 0);
    EXPECT_EQ(ev[0].pan, 128);
    EXPECT_EQ(ev[0].loop, 1);
}

TEST_F(BossTest, OneFrameIsPresentedPerCallAndTheHeroShakesWithinFourPixels)
{
    // Forty frames stay short of frame 51, when the first foe appears, so nothing but the shake
    // moves the hero. With hero.x at 130 and hero.y at 135, the drawn position may lie 14 to 17
    // pixels right of x and 0 to 3 below y.
    for (int n = 1; n <= 40; n++) {
        play_screen_frame(Screen::Boss);
        EXPECT_EQ(frames_since_reset(), n);
        EXPECT_EQ(boss.frame, n);
        EXPECT_GE(boss.hero_draw_x, 144);
        EXPECT_LE(boss.hero_draw_x, 147);
        EXPECT_GE(boss.hero_draw_y, 135);
        EXPECT_LE(boss.hero_draw_y, 138);
    }
}

// One row per stretch of the timeline: the settings that hold from `from` on.
struct TimelineRow {
    int from;
    BossPhase phase;
    int slot_limit;
    int spawn_interval;
};
// Rows must stay in ascending order of their first frame, because the lookup keeps the last row
// that has begun. Frame 5650, for example, passes the rows for 5000 and 5500 and ends on Descent
// with limit 4 and interval 75.
constexpr TimelineRow kTimeline[] = {
    {1, BossPhase::Waves, 4, 50},      {1000, BossPhase::Waves, 8, 75},    {2000, BossPhase::Waves, 6, 30},
    {3000, BossPhase::Waves, 10, 100}, {4000, BossPhase::Waves, 4, 75},    {5000, BossPhase::Approach, 4, 75},
    {5500, BossPhase::Descent, 4, 75}, {5800, BossPhase::Standoff, 4, 75}, {6100, BossPhase::FinalWave, 16, 10},
};

// The image moves one pixel per frame from frame 5500 on: 1 at 5500, 151 at 5650 and 300 at 5799,
// where it stays.
int expected_scroll(int frame)
{
    if (frame < 5500)
        return 0;
    return frame < 5800 ? frame - 5499 : 300;
}

// Image rows that lie on screen rows 0 and 239 must show through wherever they are not
// transparent; returns how many pixels were compared.
int expect_boss_image_at(int top)
{
    BITMAP *img = gfx(GfxBoss);
    int compared = 0, wrong = 0;
    for (int row : {0, 239}) {
        // Turns a screen row into an image row. With a scroll of 151 the top is 151 - kBossImageH,
        // so screen row 0 shows image row kBossImageH - 151, while screen row 239 lies past the
        // image's end and is skipped.
        int src = row - top;
        if (src < 0 || src >= kBossImageH)
            continue;
        for (int x = 0; x < 320; x++) {
            int p = getpixel(img, x, src);
            if (p == bitmap_mask_color(img))
                continue;
            compared++;
            wrong += getpixel(assets.back_buffer, x, row) != p;
        }
    }
    EXPECT_EQ(wrong, 0) << "image top " << top;
    return compared;
}

int screen_row_non_black(int row)
{
    int n = 0;
    for (int x = 0; x < 320; x++)
        n += getpixel(assets.back_buffer, x, row) != 0;
    return n;
}

TEST_F(BossTest, TimelineEventsFireInTheirOwnFrameOnly)
{
    // Sound events carry a running frame number, so the count at the start is subtracted later.
    // The music begun by the set-up, before any frame is presented, then counts as frame 1.
    const long base = frames_presented();
    bool stars_gone_checked = false;
    int banner_first = 0;
    int compared = 0;
    for (int f = 1; f <= 6600; f++) {
        reset_foes(world);  // keeps the hero safe for the whole run
        play_screen_frame(Screen::Boss);
        ASSERT_EQ(boss.frame, f);

        const TimelineRow *row = &kTimeline[0];
        for (const TimelineRow &r : kTimeline)
            if (r.from <= f)
                row = &r;
        ASSERT_EQ(boss.stage_phase, row->phase) << "frame " << f;
        ASSERT_EQ(boss.slot_limit, row->slot_limit) << "frame " << f;
        ASSERT_EQ(boss.spawn_interval, row->spawn_interval) << "frame " << f;
        ASSERT_EQ(boss.boss_scroll, expected_scroll(f)) << "frame " << f;

        // Zero stands for "not seen yet", which works because frames count from 1. Only the first
        // sighting is recorded, so a banner that stays up for many frames does not move the
        // result.
        if (!banner_first && banner.text && std::strcmp(banner.text, "BOSS NEARBY!") == 0) {
            banner_first = f;
            EXPECT_EQ(game.phase, StreetPhase::Message);
        }
        // A star at exactly 240 is allowed here, since it returns to the top only once it has
        // passed 240.
        if (f == 4999) {
            for (const Star &s : boss.stars)
                ASSERT_LE(s.y, 240) << "stars re-enter while the waves run";
        }
        // Frames 5000 to 5239 make 240 steps. Even a star that stood at 0 after frame 4999 and
        // moves 1 pixel per frame has reached 240 by now, so a smaller y means that it came back
        // in after the waves ended.
        if (f == 5239) {
            for (const Star &s : boss.stars)
                ASSERT_GE(s.y, 240) << "no star re-enters after frame 5000";
            stars_gone_checked = true;
        }
        // The stars have been below the screen since frame 5239 at the latest, so they cannot put
        // a pixel on this row.
        if (f == 5499) {
            EXPECT_EQ(screen_row_non_black(239), 0) << "no boss image before the descent";
        }
        // Samples the first pixel of the descent, its middle, its last frame and the rest position
        // during the standoff.
        if (f == 5500 || f == 5650 || f == 5799 || f == 6000)
            compared += expect_boss_image_at(expected_scroll(f) - kBossImageH);
    }
    EXPECT_EQ(banner_first, 5250);
    EXPECT_TRUE(stars_gone_checked);
    // Transparent and off-image pixels are skipped, so without this check the image comparison
    // could pass without having compared anything.
    EXPECT_GT(compared, 0) << "the boss image has opaque pixels on the rows compared";

    struct Sound {
        long frame;
        int sample, stop, loop;
    };
    // Matched by position, so the order within a frame counts as well: in frame 5000 the old music
    // stops before the new one starts.
    const Sound expected[] = {
        {1, SndBossMusic, 0, 1}, {5000, SndBossMusic, 1, 0}, {5000, SndFinalMusic, 0, 1}, {5800, SndAlarm, 0, 1}};
    std::vector<SoundEvent> ev = sound_events();
    ASSERT_EQ(ev.size(), std::size(expected));
    for (size_t i = 0; i < ev.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ev[i].frame - base, expected[i].frame);
        EXPECT_EQ(ev[i].sample, expected[i].sample);
        EXPECT_EQ(ev[i].stop, expected[i].stop);
        // Loop and pan are compared for starts only; the loop value in a stop row is just a
        // filler.
        if (!ev[i].stop) {
            EXPECT_EQ(ev[i].loop, expected[i].loop);
            EXPECT_EQ(ev[i].pan, 128);
        }
    }
    EXPECT_EQ(boss.music, 0);
}

// Every star out of sight and still, so that a test sees only the stars it sets.
void park_stars()
{
    for (Star &s : boss.stars) {
        s.y = -1000;
        s.speed = 0;
    }
}

// Whether every opaque pixel of sprite, drawn with its top-left at (x, y), shows in the back buffer.
bool sprite_shows_at(BITMAP *sprite, int x, int y)
{
    int opaque = 0;
    for (int sy = 0; sy < sprite->h; sy++)
        for (int sx = 0; sx < sprite->w; sx++) {
            const int p = getpixel(sprite, sx, sy);
            // Rows from 240 on are left out because getpixel gives -1 outside the bitmap, which
            // would count as a mismatch. The other three edges have no such guard, so the sprite
            // must not stick out there.
            if (p == bitmap_mask_color(sprite) || y + sy >= 240)
                continue;
            opaque++;
            if (getpixel(assets.back_buffer, x + sx, y + sy) != p)
                return false;
        }
    // A sprite with no opaque pixel on screen counts as not shown, so a wholly hidden one cannot
    // pass.
    return opaque > 0;
}

struct StarCase {
    const char *name;
    BossPhase phase;
    int y, speed;
    int y_after;
};

TEST_F(BossTest, AStarBelowTheScreenReEntersAtTheTopOnlyWhileTheWavesRun)
{
    // The cases sit on both sides of the limit: 237 + 3 gives 240 and stays, 238 + 3 gives 241 and
    // wraps to 0. The same 241 is kept once the phase is Approach.
    const StarCase cases[] = {
        {"still on screen", BossPhase::Waves, 236, 3, 239},
        {"at 240 it is below the screen but not yet back", BossPhase::Waves, 237, 3, 240},
        {"past 240 it comes back at 0 and is drawn there", BossPhase::Waves, 238, 3, 0},
        {"from the approach on it stays below", BossPhase::Approach, 238, 3, 241},
        {"the final wave moves it too", BossPhase::FinalWave, 100, 2, 102},
    };
    for (const StarCase &c : cases) {
        SCOPED_TRACE(c.name);
        start_stage();
        boss.stage_phase = c.phase;
        park_stars();
        // Using the last star also shows that the stepping and drawing loops reach the end of the
        // array.
        Star &s = boss.stars[kStars - 1];
        s = Star{50, c.y, c.speed, gfx(GfxStarFirst + 2)};
        clear_to_color(assets.back_buffer, 0);
        step_stars(world);
        draw_stars(world, assets.back_buffer);
        EXPECT_EQ(s.y, c.y_after);
        EXPECT_EQ(s.x, 50);
        if (c.y_after < 240) {
            EXPECT_TRUE(sprite_shows_at(s.sprite, s.x, s.y));
        }
    }
}

TEST_F(BossTest, LayersFromTheBottomAreStarsShotsFoesAndTheHero)
{
    // A shot across a star; another shot in an exploding foe (which can neither be shot
    // nor touch the hero), and the hero over the foe's right part.
    boss.spawn_countdown = 1000;
    park_stars();
    Star &star = boss.stars[0];
    star = Star{59, 100, 1, gfx(GfxStarFirst + 2)};
    boss.shots[0] = HeroShot{1, 61, 104};
    boss.shots[1] = HeroShot{1, 130, 164};
    const Foe &foe = place_foe(0, FoeState::Exploding, 100, 140, 1, 5);
    play_screen_frame(Screen::Boss);
    // Preconditions for the picture below: had a shot struck or the hero been touched, there would
    // be fewer layers to compare. The foe and the star are held by reference, so the expected
    // picture uses their positions after the frame.
    ASSERT_EQ(game.lives, 3);
    ASSERT_EQ(foe.state, FoeState::Exploding);
    ASSERT_EQ(active_shots(), 2);

    // The same things drawn in that order, where they ended up.
    BITMAP *want = create_bitmap(320, 240);
    clear_to_color(want, 0);
    draw_sprite(want, star.sprite, star.x, star.y);
    for (const HeroShot &shot : boss.shots)
        if (shot.active)
            rectfill(want, shot.x, shot.y, shot.x + 1, shot.y + 10, makecol(200, 200, 0));
    rotate_sprite(want, gfx(GfxBlastFirst + foe.blast_frame), foe.x, foe.y, itofix(foe.angle));
    draw_sprite(want, assets.hero_frames[static_cast<int>(HeroPose::BossStage)], boss.hero_draw_x, boss.hero_draw_y);
    int wrong = 0;
    for (int y = 63; y < 240; y++)  // below the HUD panel
        for (int x = 0; x < 320; x++)
            wrong += getpixel(assets.back_buffer, x, y) != getpixel(want, x, y);
    destroy_bitmap(want);
    EXPECT_EQ(wrong, 0);
}

struct ClearCase {
    BossPhase phase;
    int frame;
    bool kept;
};

TEST_F(BossTest, FromTheFinalWaveOnTheImageIsDrawnOverTheLastPicture)
{
    // A spot below the HUD and left of the hero where the resting image is transparent.
    BITMAP *img = gfx(GfxBoss);
    int spot_x = -1, spot_y = -1;
    // At the full scroll of 300 the image's top lies 46 rows above the screen, so screen row y
    // shows image row y + 46. Both loop conditions test spot_x, which ends the search at the first
    // hit.
    for (int y = 63; y < 240 && spot_x < 0; y++)
        for (int x = 0; x < 130 && spot_x < 0; x++)
            if (getpixel(img, x, y + 46) == bitmap_mask_color(img)) {
                spot_x = x;
                spot_y = y;
            }
    ASSERT_GE(spot_x, 0) << "the boss image has no transparent pixel to look through";

    const int marker = makecol(0, 255, 0);
    // Both frame numbers lie well inside their phase, so the frame played next fires no timeline
    // event that could change what is drawn.
    const ClearCase cases[] = {{BossPhase::Standoff, 5900, false}, {BossPhase::FinalWave, 6200, true}};
    for (const ClearCase &c : cases) {
        SCOPED_TRACE(c.frame);
        start_stage();
        boss.frame = c.frame;
        boss.stage_phase = c.phase;
        boss.boss_scroll = 300;
        boss.spawn_countdown = 1000;
        park_stars();
        // The marker plays the part of the last picture. Where the image is transparent, the
        // standoff shows black because the buffer was cleared first, while in the final wave the
        // marker is still there.
        clear_to_color(assets.back_buffer, marker);
        play_screen_frame(Screen::Boss);
        EXPECT_EQ(getpixel(assets.back_buffer, spot_x, spot_y), c.kept ? marker : 0);
    }
}

TEST_F(BossTest, FinalWaveEmptiesTheFieldOnceThenSpawnsEveryElevenFrames)
{
    boss.frame = 6099;
    boss.stage_phase = BossPhase::Standoff;
    boss.spawn_countdown = 20;
    // One foe is exploding, to show that the emptying takes foes in either state.
    for (int i = 0; i < 4; i++)
        place_foe(i, i == 2 ? FoeState::Exploding : FoeState::Falling, lane_x[0], 10 * i);
    play_screen_frame(Screen::Boss);

    EXPECT_EQ(boss.stage_phase, BossPhase::FinalWave);
    for (const Foe &f : boss.foes)
        EXPECT_EQ(f.state, FoeState::Empty);
    EXPECT_EQ(count_plays(SndFoeHit), 0) << "the foes vanish without an explosion";
    EXPECT_EQ(boss.spawn_countdown, 19) << "the countdown left from before goes on";

    // First spawn when that countdown runs out (frame 6120), then every 11 frames, slot by slot.
    std::vector<int> spawned_at;
    // The countdown is 19 after frame 6100 and reaches 0 in frame 6119, so the spawn comes in
    // 6120. It restarts at 10, is 0 again in 6130 and spawns in 6131, which makes the period one
    // more than the interval. A spawn is seen as a rise in the number of occupied slots, so a foe
    // leaving in the same frame would hide it.
    for (int f = 6101; f <= 6160; f++) {
        int before = 0;
        for (const Foe &foe : boss.foes)
            before += foe.state != FoeState::Empty;
        play_screen_frame(Screen::Boss);
        int after = 0;
        for (const Foe &foe : boss.foes)
            after += foe.state != FoeState::Empty;
        if (after > before)
            spawned_at.push_back(f);
    }
    EXPECT_EQ(spawned_at, (std::vector<int>{6120, 6131, 6142, 6153}));
}

TEST_F(BossTest, StandoffHoldsTheSpawnCountdown)
{
    boss.frame = 5798;
    boss.stage_phase = BossPhase::Descent;
    boss.spawn_countdown = 3;
    // If the standoff did not hold it, the countdown would reach 0 in frame 5801 and a foe would
    // appear in 5802, well within this run.
    run_frames(61);  // frame 5799 counts down once, then the standoff to frame 5859
    EXPECT_EQ(boss.spawn_countdown, 2);
    for (const Foe &f : boss.foes)
        EXPECT_EQ(f.state, FoeState::Empty);
}

TEST_F(BossTest, FirstFoeFallsInFrameFiftyOneAndTheNextFiftyOneFramesLater)
{
    // The countdown goes from 50 to 0 in these frames, and the spawn waits for the frame after
    // that.
    run_frames(50);
    for (const Foe &f : boss.foes)
        EXPECT_EQ(f.state, FoeState::Empty);
    play_screen_frame(Screen::Boss);
    const Foe &first = boss.foes[0];
    EXPECT_EQ(first.state, FoeState::Falling);
    // A new foe already moves in the frame that creates it, so it is one step below its starting
    // height of -65.
    EXPECT_EQ(first.y, -65 + first.speed);
    EXPECT_EQ(boss.spawn_countdown, 50);
    run_frames(50);
    EXPECT_EQ(boss.foes[1].state, FoeState::Empty);
    play_screen_frame(Screen::Boss);
    EXPECT_EQ(boss.foes[1].state, FoeState::Falling);
}

// One scripted run from a fresh stage and the state expected after it. Script frame numbers agree
// with boss.frame, and the run stops early if the stage gets an outcome.
struct KeyCase {
    const char *name;
    int start_lane;  // -1: the middle lane of the set-up
    const char *script;
    int frames;
    int lane;
    int hero_x;
    int hero_y;
    int shots;
    GameOutcome outcome;
};

constexpr GameOutcome kRun = GameOutcome::Running;
constexpr GameOutcome kQuit = GameOutcome::Quit;

// Vertical movement is 4 pixels per frame and needs no fresh press: 135 becomes 131 after one
// frame with Up. Fire, lane changes and Esc wait until every key has been released since the last
// such press, and set-up leaves them waiting too. A slide of 100 pixels begun in frame 2 lasts
// through frame 26, so a press in 26 is lost and one in 28 counts.
const KeyCase kKeyCases[] = {
    {"Left moves one lane", -1, "2 tap LEFT\n", 30, 0, 30, 135, 0, kRun},
    {"A moves left like Left", -1, "2 tap A\n", 30, 0, 30, 135, 0, kRun},
    {"S moves right like Right", -1, "2 tap S\n", 30, 2, 230, 135, 0, kRun},
    {"no lane left of the first", 0, "2 tap LEFT\n", 30, 0, 30, 135, 0, kRun},
    {"no lane right of the last", 2, "2 tap RIGHT\n", 30, 2, 230, 135, 0, kRun},
    {"a second press within the slide is lost", 0, "2 tap RIGHT\n6 tap RIGHT\n26 tap RIGHT\n", 60, 1, 130, 135, 0,
     kRun},
    {"a press right after the slide counts", 0, "2 tap RIGHT\n28 tap RIGHT\n", 60, 2, 230, 135, 0, kRun},
    {"fire within the slide is lost", 0, "2 tap RIGHT\n10 tap SPACE\n", 30, 1, 130, 135, 0, kRun},
    {"Esc within the slide is lost", -1, "2 tap LEFT\n10 tap ESC\n", 30, 0, 30, 135, 0, kRun},
    {"Esc held from the street does nothing", -1, "1 down ESC\n", 20, 1, 130, 135, 0, kRun},
    {"Esc on a fresh press quits", -1, "1 down ESC\n5 up ESC\n7 tap ESC\n", 7, 1, 130, 135, 0, kQuit},
    {"Esc comes before fire", -1, "2 tap ESC\n2 tap SPACE\n", 2, 1, 130, 135, 0, kQuit},
    {"every fire key fires once per press", -1, "2 tap SPACE\n4 tap ENTER\n6 tap LCTRL\n8 tap RCTRL\n", 10, 1, 130, 135,
     4, kRun},
    {"fire held from the street does nothing", -1, "1 down SPACE\n6 up SPACE\n", 8, 1, 130, 135, 0, kRun},
    {"Up held from the street moves at once", -1, "1 down UP\n", 1, 1, 130, 131, 0, kRun},
    {"Up stops at 40", -1, "1 down UP\n", 40, 1, 130, 40, 0, kRun},
    {"Down stops at 142", -1, "1 down DOWN\n", 5, 1, 130, 142, 0, kRun},
    // Up moves in frames 2, 3, 5, 7 and 8; the fire presses hide it in frames 4 and 6.
    {"with Up held only the first fire counts", -1, "2 down UP\n4 tap SPACE\n6 tap SPACE\n", 8, 1, 130, 115, 1, kRun},
    {"releasing every key frees the next fire", -1, "2 down UP\n4 tap SPACE\n6 up UP\n8 tap SPACE\n", 9, 1, 130, 123, 2,
     kRun},
    {"with Down held only the first lane change counts", -1, "2 down DOWN\n3 tap LEFT\n30 tap LEFT\n", 40, 0, 30, 142,
     0, kRun},
};

TEST_F(BossTest, KeysActOncePerFreshPressAndNotDuringASlide)
{
    for (const KeyCase &c : kKeyCases) {
        SCOPED_TRACE(c.name);
        start_stage();
        if (c.start_lane >= 0) {
            // Lane and x must be set together, because a slide is measured from hero.x towards the
            // neighbouring lane's position.
            boss.lane = c.start_lane;
            hero.x = lane_x[c.start_lane];
        }
        use_test_script(c.script);
        for (int i = 0; i < c.frames && game.outcome == GameOutcome::Running; i++)
            play_screen_frame(Screen::Boss);
        EXPECT_EQ(boss.lane, c.lane);
        EXPECT_EQ(hero.x, c.hero_x);
        EXPECT_EQ(hero.y, c.hero_y);
        EXPECT_EQ(count_plays(SndShot), c.shots);
        EXPECT_EQ(game.outcome, c.outcome);
        if (c.outcome == GameOutcome::Quit) {
            // The loop ends at the quit, so a smaller frame number would mean that the stage
            // reacted before the scripted press.
            EXPECT_EQ(boss.frame, c.frames) << "quits in the frame of the press";
        }
    }
}

TEST_F(BossTest, TheSlideNeverStopsBetweenLanes)
{
    // The second tap falls into the slide and must neither turn the hero back nor be remembered
    // for later.
    use_test_script("2 tap LEFT\n4 tap RIGHT\n");
    std::vector<int> xs;
    for (int i = 0; i < 30; i++) {
        play_screen_frame(Screen::Boss);
        xs.push_back(hero.x);
    }
    EXPECT_EQ(xs[0], 130);
    // xs[i] belongs to frame i + 1. The tap in frame 2 gives 126 at once, and 25 steps of 4 pixels
    // end at 30 in frame 26.
    for (int i = 1; i <= 25; i++)
        EXPECT_EQ(xs[i], 130 - 4 * i);
    EXPECT_EQ(xs[29], 30);
}

TEST_F(GameTest, BossStageEndsOnEscWithItsLoopsStopped)
{
    use_test_script("2 tap ESC\n");
    open_boss(world);
    play_stage(Screen::Boss);
    EXPECT_EQ(game.outcome, GameOutcome::Quit);
    EXPECT_EQ(boss.frame, 2);
    EXPECT_EQ(frames_since_reset(), 2);
    EXPECT_EQ(key_latch, 1);
    std::vector<SoundEvent> ev = sound_events();
    // One start from the set-up and two stops at the end. The alarm is stopped even though it
    // would not have started before frame 5800.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].sample, SndAlarm);
    EXPECT_EQ(ev[1].stop, 1);
    EXPECT_EQ(ev[2].sample, SndBossMusic);
    EXPECT_EQ(ev[2].stop, 1);
}

TEST_F(GameTest, BossStageEndsWhenTheLastLifeIsLost)
{
    // No keys are scripted, so the hero stays in the middle lane until falling foes have used up
    // the only life.
    game.lives = 1;
    open_boss(world);
    play_stage(Screen::Boss);
    EXPECT_EQ(game.outcome, GameOutcome::Lost);
    EXPECT_EQ(game.lives, 0);
    // The first foe appears in frame 51 above the screen, so the loss must come later. The exact
    // frame is left open because it depends on the random falls.
    EXPECT_GT(boss.frame, 51);
    EXPECT_EQ(frames_since_reset(), boss.frame + 540) << "the stage's frames and the game-over screen";
    EXPECT_EQ(key_latch, 1);
    std::vector<SoundEvent> ev = sound_events();
    ASSERT_GE(ev.size(), 2u);
    // Counted from the end, because the number of sounds played before the loss is not fixed.
    EXPECT_EQ(ev[ev.size() - 2].sample, SndAlarm);
    EXPECT_EQ(ev[ev.size() - 2].stop, 1);
    EXPECT_EQ(ev.back().sample, SndBossMusic);
    EXPECT_EQ(ev.back().stop, 1);
}

}  // namespace
