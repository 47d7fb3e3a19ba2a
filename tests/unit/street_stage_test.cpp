// The street stage: reset, level progression, the finale and the end of a game.
#include "fixture.h"
#include "random.h"

#include <allegro.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "actors.h"
#include "assets.h"
#include "hero.h"
#include "highscores.h"
#include "level_cases.h"
#include "platform.h"
#include "street.h"

namespace {

class Street : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        reset_game(world);
    }
    static std::vector<int> samples()
    {
        std::vector<int> out;
        for (const SoundEvent &e : sound_events())
            if (!e.stop)
                out.push_back(e.sample);
        return out;
    }
};

TEST_F(Street, ResetStartsAFreshGameAtTheChosenLevel)
{
    for (const LevelCase &c : kLevelCases) {
        SCOPED_TRACE(c.level);
        GameTest::SetUp();
        game.level_index = c.level;
        game.score = 777;
        game.lives = 1;
        game.level_frame = 99;
        game.outcome = GameOutcome::Lost;
        hud.shown_score = 770;
        hud.score_digits[3] = 7;
        actors.slots[3].state = ActorState::Active;
        actors.slots[20].state = ActorState::Queued;
        actors.live_count = 1;
        actors.left_slime.present = 1;
        actors.right_slime.present = 1;
        actors.queued_count = 3;
        actors.spawn_queue[2] = 7;
        hero.pose = HeroPose::BossStage;
        hero.y = -200;
        hero.jump_offset = -50;  // the fifth level ended in mid-jump

        reset_game(world);

        EXPECT_EQ(game.level_index, c.level);
        EXPECT_EQ(game.score, 0);
        EXPECT_EQ(game.lives, 3);
        EXPECT_EQ(game.level_frame, 0);
        EXPECT_EQ(game.outcome, GameOutcome::Running);
        EXPECT_EQ(hero.energy, 65);
        EXPECT_EQ(hero.pose, HeroPose::Stand);
        EXPECT_EQ(hero.x, 160 - assets.hero_frames[static_cast<int>(HeroPose::Stand)]->w / 2);
        EXPECT_EQ(hero.y, 240 - assets.hero_frames[4]->h);
        EXPECT_EQ(hero.jump_offset, 0);  // a new game starts on the ground
        EXPECT_EQ(actors.queued_count, 0);
        EXPECT_EQ(actors.spawn_queue[2], 0);
        EXPECT_EQ(hud.shown_score, 0);
        EXPECT_EQ(hud.score_digits[3], 0);
        EXPECT_EQ(hud.gauge_blink_threshold, 60);
        EXPECT_EQ(actors.spawn_countdown, c.spawn_interval);
        EXPECT_EQ(actors.live_count, 0);
        for (const Actor &a : actors.slots)
            EXPECT_EQ(a.state, ActorState::Free);
        EXPECT_EQ(actors.left_slime.present, 0);
        EXPECT_EQ(actors.right_slime.present, 0);
    }
}

TEST_F(Street, EachLevelEndsOnTheFrameAfterItsLength)
{
    for (const LevelCase &c : kLevelCases) {
        SCOPED_TRACE(c.level);
        SetUp();
        game.level_index = c.level;
        for (int f = 1; f <= c.length; f++)
            advance_level(world);
        EXPECT_EQ(game.level_index, c.level);
        EXPECT_EQ(game.level_frame, c.length);
        EXPECT_EQ(game.finale, 0);
        EXPECT_TRUE(samples().empty());

        advance_level(world);
        EXPECT_EQ(game.level_frame, 0);
        if (c.level == 4) {
            // The last level ends in the finale (the next test says how).
            EXPECT_EQ(game.level_index, 4);
            EXPECT_EQ(game.finale, 1);
            continue;
        }
        EXPECT_EQ(game.level_index, c.level + 1);
        EXPECT_EQ(samples(), std::vector<int>{SndLevelFanfare});
        EXPECT_EQ(game.phase, StreetPhase::LevelBanner);
        EXPECT_STREQ(banner.text, "LEVEL ");
        EXPECT_EQ(banner.countdown, 200);
        EXPECT_EQ(game.finale, 0);
    }
}

TEST_F(Street, ALevelChangeDropsWhatWaitsInTheQueue)
{
    auto put = [](int i, ActorKind kind, ActorState state) {
        actors.slots[i].kind = kind;
        actors.slots[i].state = state;
    };
    put(0, ActorKind::SlimeLeft, ActorState::Queued);
    put(1, ActorKind::SlimeRight, ActorState::Queued);
    put(2, ActorKind::Walker, ActorState::Queued);
    put(3, ActorKind::Walker, ActorState::Active);
    put(4, ActorKind::Hopper, ActorState::Dying);
    put(20, ActorKind::Pair, ActorState::Queued);
    actors.live_count = 2;
    actors.left_slime.present = 1;
    actors.right_slime.present = 1;
    actors.queued_count = 4;
    actors.spawn_queue[0] = 2;
    actors.spawn_queue[3] = 1;
    game.level_frame = 4000;

    advance_level(world);

    EXPECT_EQ(actors.slots[0].state, ActorState::Free);
    EXPECT_EQ(actors.slots[1].state, ActorState::Free);
    EXPECT_EQ(actors.slots[2].state, ActorState::Free);
    EXPECT_EQ(actors.slots[20].state, ActorState::Free);
    EXPECT_EQ(actors.slots[3].state, ActorState::Active);
    EXPECT_EQ(actors.slots[4].state, ActorState::Dying);
    EXPECT_EQ(actors.live_count, 2);
    EXPECT_EQ(actors.left_slime.present, 0);
    EXPECT_EQ(actors.right_slime.present, 0);
    EXPECT_EQ(actors.queued_count, 0);
    for (int q = 0; q < kQueueSize; q++)
        EXPECT_EQ(actors.spawn_queue[q], 0);
}

TEST_F(Street, TheFifthLevelEndsInTheSpecialAndTheFinale)
{
    game.level_index = 4;
    game.level_frame = 4500;
    actors.slots[0].state = ActorState::Active;
    actors.live_count = 1;
    advance_level(world);
    EXPECT_EQ(game.level_index, 4);
    EXPECT_EQ(game.finale, 1);
    EXPECT_EQ(game.finale_frame, 0);
    EXPECT_EQ(samples(), std::vector<int>{SndSpecial});  // no level sample
    EXPECT_EQ(game.phase, StreetPhase::SpecialFlash);    // no level banner
    EXPECT_EQ(game.score, 100);
    EXPECT_EQ(hero.pose, HeroPose::Special);
    EXPECT_EQ(actors.slots[0].state, ActorState::Dying);
}

TEST_F(Street, FinaleShakesForAHundredFramesThenRises)
{
    seed_random(world.random, 10);
    std::vector<int> shakes;
    for (int i = 0; i < 148; i++)
        shakes.push_back(next_random(world.random) % 6 - 3);
    seed_random(world.random, 10);

    game.level_index = 4;
    game.finale = 1;
    const int x0 = hero.x, y0 = hero.y;
    int x = x0;
    for (int step = 1; step <= 147; step++) {
        hero.pose = HeroPose::Stand;
        step_finale(world);
        x += shakes[step - 1];
        ASSERT_EQ(hero.pose, HeroPose::Special);
        ASSERT_EQ(game.finale_frame, step);
        ASSERT_EQ(hero.x, x) << "step " << step;
        ASSERT_EQ(hero.y, step <= 100 ? y0 : y0 - 5 * (step - 100)) << "step " << step;
        ASSERT_EQ(game.level_index, 4);
    }
    EXPECT_EQ(samples(), std::vector<int>{SndFinale});
    EXPECT_EQ(hero.y, -195);  // not yet above -196

    // The next step leaves the street: the boss stage runs at level index 5 and returns.
    use_test_script("2 tap ESC\n4 tap ESC\n6 tap ESC\n");
    ASSERT_TRUE(step_finale(world));
    play_stage(Screen::Boss);
    EXPECT_GT(frames_since_reset(), 0);  // boss frames were shown
    EXPECT_EQ(game.outcome, GameOutcome::Quit);
    EXPECT_EQ(game.level_index, 4);
    EXPECT_EQ(samples().front(), SndFinale);
}

// From the end of the fifth level to the boss stage Esc does nothing: the special's move
// blocks the keys until the finale has begun, and the finale reads none. The boss stage
// takes the next fresh Esc, and once it has ended the game no street frame follows.
TEST_F(Street, EscIsNotReadFromTheLastLevelsEndToTheBossStage)
{
    static std::vector<int> levels;
    static std::vector<GameOutcome> outcomes;
    levels.clear();
    outcomes.clear();
    set_test_frame_observer([](long) {
        levels.push_back(stage_level(world));
        outcomes.push_back(game.outcome);
    });
    // Street frames shown: 49 with the special's flashes, then the finale steps until the
    // hero's top edge is above -196 (the step that gets there runs the boss stage instead).
    int y = hero.y, steps = 0;
    do {
        steps++;
        if (steps > 100)
            y -= 5;
    } while (y >= -196);
    const size_t street_frames = 49 + steps - 1;

    game.level_index = 4;
    game.level_frame = level_table[4].length;
    std::string script;
    for (size_t f = 1; f < street_frames + 20; f += 2)
        script += std::to_string(f) + " tap ESC\n";
    use_test_script(script.c_str());
    open_street(world);
    play_stage(Screen::Street);

    EXPECT_EQ(game.outcome, GameOutcome::Quit);
    EXPECT_EQ(game.level_index, 4);
    ASSERT_GT(levels.size(), street_frames);
    for (size_t k = 0; k < levels.size(); k++) {
        if (k < street_frames) {
            ASSERT_EQ(levels[k], 4) << "frame " << k + 1;
            ASSERT_EQ(outcomes[k], GameOutcome::Running) << "frame " << k + 1;
        } else {
            ASSERT_EQ(levels[k], 5) << "frame " << k + 1;  // a boss frame
        }
    }
}

// A hero in mid-air when the fifth level ends lands with the automatic special: through the
// flashes and the finale he is drawn on the street, shaking, then rising 5 pixels a frame
// after 100 frames, as after the player's own special.
TEST_F(Street, AJumpCutShortByTheLastLevelsEndLeavesTheHeroOnTheStreet)
{
    struct Seen {
        int level, finale, finale_frame, y, jump_offset;
    };
    static std::vector<Seen> seen;
    seen.clear();
    set_test_frame_observer([](long) {
        seen.push_back({stage_level(world), game.finale, game.finale_frame, hero.y, hero.jump_offset});
    });
    const int standing_y = hero.y;
    game.level_index = 4;
    game.level_frame = level_table[4].length - 14;
    // Up starts the jump; the Esc taps are read only once the boss stage runs.
    std::string script = "1 tap UP\n";
    for (int f = 3; f < 600; f += 2)
        script += std::to_string(f) + " tap ESC\n";
    use_test_script(script.c_str());
    open_street(world);
    play_stage(Screen::Street);

    size_t end = 0;  // the first frame of the finale's special
    while (end < seen.size() && seen[end].finale == 0)
        end++;
    ASSERT_GT(end, 0u);
    ASSERT_LT(end, seen.size());
    EXPECT_LT(seen[end - 1].jump_offset, -40) << "the hero was not high in the air when the level ended";
    int finale_frames = 0;
    for (size_t k = end; k < seen.size() && seen[k].level == 4; k++) {
        const Seen &s = seen[k];
        ASSERT_EQ(s.jump_offset, 0) << "frame " << k + 1 << " of the finale";
        const int rise = s.finale_frame > 100 ? 5 * (s.finale_frame - 100) : 0;
        ASSERT_EQ(s.y, standing_y - rise) << "frame " << k + 1 << ", finale frame " << s.finale_frame;
        finale_frames++;
    }
    EXPECT_GT(finale_frames, 100);
}

TEST_F(Street, EscEndsTheGameAfterItsFrameIsShown)
{
    use_test_script("1 tap ESC\n");
    open_street(world);
    play_stage(Screen::Street);
    EXPECT_EQ(frames_since_reset(), 1);
    EXPECT_EQ(game.outcome, GameOutcome::Quit);
    EXPECT_EQ(game.level_frame, 1);
}

TEST_F(Street, AFrameDrawsTheLevelBackgroundAndTheHeroOnTop)
{
    const BITMAP *stand = assets.hero_frames[static_cast<int>(HeroPose::Stand)];
    // A solid pixel of the standing frame, below the HUD.
    int px = -1, py = -1;
    for (int y = stand->h - 1; y > 100 && px < 0; y--)
        for (int x = 0; x < stand->w; x++)
            if (getpixel(const_cast<BITMAP *>(stand), x, y) != bitmap_mask_color(const_cast<BITMAP *>(stand))) {
                px = x;
                py = y;
                break;
            }
    ASSERT_GE(px, 0);
    for (int level = 0; level < kLevelCount; level++) {
        SCOPED_TRACE(level);
        GameTest::SetUp();
        game.level_index = level;
        reset_game(world);
        use_test_script("1 tap ESC\n");
        open_street(world);
        play_stage(Screen::Street);
        BITMAP *bb = assets.back_buffer;
        EXPECT_EQ(getpixel(bb, 5, 235), getpixel(gfx(GfxStreetFirst + level), 5, 235));
        EXPECT_EQ(getpixel(bb, 314, 120), getpixel(gfx(GfxStreetFirst + level), 314, 120));
        EXPECT_EQ(getpixel(bb, hero.x + px, hero.y + py), getpixel(const_cast<BITMAP *>(stand), px, py));
    }
}

// Bottom to top: background, actors, HUD, hero, banner. High in his jump the hero reaches
// into the translucent panel and shows untinted over it; the banner's text lies on him.
TEST_F(Street, TheHeroLiesOverTheHudAndTheBannerOverTheHero)
{
    hero.pose = HeroPose::Jump;
    hero.action_countdown = 1;
    hero.jump_speed = 40;
    hero.jump_height = 80;
    hero.jump_phase = 60;  // 63 after this frame's step: the top of the arc
    set_banner(world, StreetPhase::Message, "Special Charged!");
    play_screen_frame(Screen::Street);
    ASSERT_EQ(hero.jump_offset, -79);

    BITMAP *bb = assets.back_buffer;
    BITMAP *frame = assets.hero_frames[static_cast<int>(HeroPose::Jump)];
    const int top = hero.y + hero.jump_offset;
    BITMAP *text = create_bitmap(320, 240);
    clear_to_color(text, bitmap_mask_color(text));
    textout_centre_ex(text, assets.large_font, "Special Charged!", 160, 67, -1, -1);

    int in_panel = 0, under_text = 0, wrong = 0;
    for (int py = 0; py < frame->h; py++)
        for (int px = 0; px < frame->w; px++) {
            const int c = getpixel(frame, px, py);
            const int sx = hero.x + px, sy = top + py;
            if (c == bitmap_mask_color(frame) || sx < 0 || sx > 319 || sy < 0 || sy > 239)
                continue;
            const int t = getpixel(text, sx, sy);
            if (t != bitmap_mask_color(text)) {
                under_text++;
                wrong += getpixel(bb, sx, sy) != t;
            } else if (sx >= 85 && sx <= 235 && sy >= 2 && sy <= 62) {
                in_panel++;
                wrong += getpixel(bb, sx, sy) != c;
            }
        }
    destroy_bitmap(text);
    ASSERT_GT(in_panel, 0) << "the hero does not reach the panel";
    ASSERT_GT(under_text, 0) << "the banner does not cross the hero";
    EXPECT_EQ(wrong, 0);
}

TEST_F(Street, LevelChangesInTheMiddleOfAGame)
{
    game.level_frame = 3990;
    const long base = frames_presented();
    use_test_script("20 tap ESC\n");
    open_street(world);
    play_stage(Screen::Street);
    EXPECT_EQ(frames_since_reset(), 20);
    EXPECT_EQ(game.level_index, 1);
    EXPECT_EQ(game.level_frame, 9);
    EXPECT_EQ(game.phase, StreetPhase::LevelBanner);
    int level_sounds = 0;
    for (const SoundEvent &e : sound_events())
        if (e.sample == SndLevelFanfare) {
            level_sounds++;
            EXPECT_EQ(e.frame - base, 11);
        }
    EXPECT_EQ(level_sounds, 1);
}

class GameEnd : public Street {
protected:
    void SetUp() override
    {
        Street::SetUp();
        fill_default_scores(&high_scores, "ZIXA", 0, 0);
    }
};

TEST_F(GameEnd, QuitReturnsAtOnceEvenWithARecordScore)
{
    game.outcome = GameOutcome::Quit;
    game.score = 100000;
    end_game(world);
    EXPECT_EQ(frames_since_reset(), 0);
    EXPECT_EQ(high_scores.rows[0].score, 0);
}

TEST_F(GameEnd, LostWithoutAQualifyingScoreReturnsAtOnce)
{
    game.outcome = GameOutcome::Lost;
    game.score = 0;
    end_game(world);
    EXPECT_EQ(frames_since_reset(), 0);
}

TEST_F(GameEnd, LostWithAQualifyingScoreAsksForANameAndShowsTheTable)
{
    game.outcome = GameOutcome::Lost;
    game.score = 5000;
    // Name entry: Enter takes the A under the highlight, Esc pads the name; then the
    // score screen is dismissed by a fresh Esc.
    use_test_script("3 tap ENTER\n30 tap ESC\n40 tap ESC\n");
    end_game(world);
    play_name_and_scores();
    EXPECT_EQ(frames_since_reset(), 40);
    EXPECT_STREQ(high_scores.rows[0].name, "A    ");
    EXPECT_EQ(high_scores.rows[0].score, 5000);
    for (int i = 1; i < 10; i++)
        EXPECT_EQ(high_scores.rows[i].score, 0);
}

}  // namespace
