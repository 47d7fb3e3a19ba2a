// The running game: reset, the street stage loop, level progression, the finale and the
// end of a game with its high-score check.
#include "game_state.h"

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


namespace {

constexpr int32_t kStreetBlinkThreshold = 60;
constexpr int32_t kBossLevel = 5;
constexpr int32_t kShakeFrames = 100;
constexpr int32_t kRiseStep = 5;
// The hero has left the street once his top edge is above this row.
constexpr int32_t kRiseTop = -196;

}  // namespace

void reset_game(World &w)
{
    clear_actor_table(w);  // every slot Free, queue empty, no slime, live count 0

    w.game.lives = kStartLives;
    w.hero.energy = kStartEnergy;
    place_hero_standing(w);

    w.hud.gauge_blink_threshold = kStreetBlinkThreshold;
    w.hud.shown_score = 0;
    for (int32_t &d : w.hud.score_digits)
        d = 0;
    w.game.score = 0;

    w.game.level_frame = 0;
    w.actors.spawn_countdown = level_table[w.game.level_index].spawn_interval;

    w.game.outcome = GameOutcome::Running;
    w.menu.blink_counter = 0;
}

void advance_level(World &w)
{
    w.game.level_frame += 1;
    if (w.game.level_frame <= level_table[w.game.level_index].length)
        return;

    w.game.level_frame = 0;
    w.game.level_index += 1;
    if (w.game.level_index != kBossLevel)
        play_sound(SndLevelFanfare, 255, 128, 1000, 0);

    // Whatever waits in the queue belongs to the old level; what is on stage carries on.
    empty_spawn_queue(w);
    for (Actor &a : w.actors.slots)
        if (a.state == ActorState::Queued)
            free_actor(w, a);

    set_banner(w, StreetPhase::LevelBanner, "LEVEL ");

    if (w.game.level_index == kBossLevel) {
        // The fifth level is over: clear the street and rise to the boss stage.
        fire_special(w);
        w.game.finale = 1;
        w.game.finale_frame = 0;
        w.game.level_index = kBossLevel - 1;
    }
}

void step_finale(World &w)
{
    if (w.game.finale_frame == 0)
        play_sound(SndFinale, 255, 128, 1000, 0);
    w.hero.pose = HeroPose::Special;
    w.game.finale_frame += 1;
    w.hero.x += next_random(w.random) % 6 - 3;
    if (w.game.finale_frame > kShakeFrames)
        w.hero.y -= kRiseStep;
    if (w.hero.y < kRiseTop) {
        w.game.level_index += 1;
        run_boss_stage(w);
        w.game.level_index -= 1;
    }
}

void run_street_frame(World &w)
{
    if (w.game.finale == 0)
        advance_level(w);
    if (w.game.finale == 1 && w.game.phase == StreetPhase::Normal)
        step_finale(w);
    if (w.game.outcome != GameOutcome::Running)
        return;  // the boss stage has ended the game: no further street frame

    BITMAP *bb = assets.back_buffer;
    blit(gfx(w.game.level_index), bb, 0, 0, 0, 0, 320, 240);
    if (w.game.finale_frame == 0)
        read_hero_keys(w);
    step_hero_action(w);
    if (w.game.phase == StreetPhase::Normal)
        update_spawns(w);
    step_actors(w);
    draw_hud(w);
    draw_masked(bb, assets.hero_frames[static_cast<int>(w.hero.pose)], w.hero.x, w.hero.y + w.hero.jump_offset);
    draw_banner(w);
    resolve_contacts(w);
    present_frame(Screen::Street);
}

void run_street_stage(World &w)
{
    w.game.phase = StreetPhase::Normal;
    w.game.finale = 0;
    w.game.finale_frame = 0;
    while (w.game.outcome == GameOutcome::Running)
        run_street_frame(w);
    end_game(w);
}

void end_game(World &w)
{
    if (w.game.outcome != GameOutcome::Lost)
        return;
    HighScoreEntry entry{};
    entry.score = w.game.score;
    if (score_qualifies(&w.high_scores, entry) != 1)
        return;
    enter_name(w, entry.name, entry.score);
    replace_lowest_score(&w.high_scores, entry);
    sort_high_scores(&w.high_scores);
    keep_new_score(w, entry);
    show_high_scores(w);
}
