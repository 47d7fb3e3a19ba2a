// The running game: reset, the street stage loop, level progression, the finale and the
// end of a game with its high-score check.
#include "game_state.h"
#include "random.h"

#include <allegro.h>

#include <cstdlib>

#include "actors.h"
#include "assets.h"
#include "boss.h"
#include "hero.h"
#include "highscores.h"
#include "hud.h"
#include "menu.h"
#include "platform.h"
#include "sound.h"

GameState game;

const LevelRow level_table[kLevelCount] = {
    {4000, 80, 1}, {5000, 120, 3}, {5000, 100, 4}, {3500, 50, 3}, {4500, 50, 5},
};

namespace {

constexpr int32_t kStreetBlinkThreshold = 60;
constexpr int32_t kBossLevel = 5;
constexpr int32_t kShakeFrames = 100;
constexpr int32_t kRiseStep = 5;
// The hero has left the street once his top edge is above this row.
constexpr int32_t kRiseTop = -196;

}  // namespace

void reset_game()
{
    clear_actor_table();  // every slot Free, queue empty, no slime, live count 0

    game.lives = kStartLives;
    hero.energy = kStartEnergy;
    place_hero_standing();

    hud.gauge_blink_threshold = kStreetBlinkThreshold;
    hud.shown_score = 0;
    for (int32_t &d : hud.score_digits)
        d = 0;
    game.score = 0;

    game.level_frame = 0;
    actors.spawn_countdown = level_table[game.level_index].spawn_interval;

    game.outcome = GameOutcome::Running;
    menu.blink_counter = 0;
}

void advance_level()
{
    game.level_frame += 1;
    if (game.level_frame <= level_table[game.level_index].length)
        return;

    game.level_frame = 0;
    game.level_index += 1;
    if (game.level_index != kBossLevel)
        play_sound(SndLevelFanfare, 255, 128, 1000, 0);

    // Whatever waits in the queue belongs to the old level; what is on stage carries on.
    empty_spawn_queue();
    for (Actor &a : actors.slots)
        if (a.state == ActorState::Queued)
            free_actor(a);

    set_banner(StreetPhase::LevelBanner, "LEVEL ");

    if (game.level_index == kBossLevel) {
        // The fifth level is over: clear the street and rise to the boss stage.
        fire_special();
        game.finale = 1;
        game.finale_frame = 0;
        game.level_index = kBossLevel - 1;
    }
}

void step_finale()
{
    if (game.finale_frame == 0)
        play_sound(SndFinale, 255, 128, 1000, 0);
    hero.pose = HeroPose::Special;
    game.finale_frame += 1;
    hero.x += next_random(game_random) % 6 - 3;
    if (game.finale_frame > kShakeFrames)
        hero.y -= kRiseStep;
    if (hero.y < kRiseTop) {
        game.level_index += 1;
        run_boss_stage();
        game.level_index -= 1;
    }
}

void run_street_frame()
{
    if (game.finale == 0)
        advance_level();
    if (game.finale == 1 && game.phase == StreetPhase::Normal)
        step_finale();
    if (game.outcome != GameOutcome::Running)
        return;  // the boss stage has ended the game: no further street frame

    BITMAP *bb = assets.back_buffer;
    blit(gfx(game.level_index), bb, 0, 0, 0, 0, 320, 240);
    if (game.finale_frame == 0)
        read_hero_keys();
    step_hero_action();
    if (game.phase == StreetPhase::Normal)
        update_spawns();
    step_actors();
    draw_hud();
    draw_masked(bb, assets.hero_frames[static_cast<int>(hero.pose)], hero.x, hero.y + hero.jump_offset);
    draw_banner();
    resolve_contacts();
    present_frame(Screen::Street);
}

void run_street_stage()
{
    game.phase = StreetPhase::Normal;
    game.finale = 0;
    game.finale_frame = 0;
    while (game.outcome == GameOutcome::Running)
        run_street_frame();
    end_game();
}

void end_game()
{
    if (game.outcome != GameOutcome::Lost)
        return;
    HighScoreEntry entry{};
    entry.score = game.score;
    if (score_qualifies(&high_scores, entry) != 1)
        return;
    enter_name(entry.name, entry.score);
    replace_lowest_score(&high_scores, entry);
    sort_high_scores(&high_scores);
    show_high_scores();
}
