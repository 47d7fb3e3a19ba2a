// The running game: reset, the street stage, level progression, the finale and the end
// of a game with its high-score check.
#include "street.h"

#include <allegro.h>

#include "actors.h"
#include "assets.h"
#include "catalogue.h"
#include "drawing.h"
#include "hero.h"
#include "highscores.h"
#include "hud.h"

namespace {

constexpr int32_t kStreetBlinkThreshold = 60;
constexpr int32_t kShakeFrames = 100;
constexpr int32_t kRiseStep = 5;
// The hero has left the street once his top edge is above this row.
constexpr int32_t kRiseTop = -196;
constexpr int kChargedWashColour = 0xFF00;  // strong yellow in 5-6-5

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
    w.game.named = 0;
}

void advance_level(World &w)
{
    w.game.level_frame += 1;
    if (w.game.level_frame <= level_table[w.game.level_index].length)
        return;

    w.game.level_frame = 0;
    // Past the last level comes the boss stage; the level stays the last one.
    const bool last = w.game.level_index == kLastLevel;
    if (!last) {
        w.game.level_index += 1;
        emit_sound(w, SndLevelFanfare);
    }

    // Whatever waits in the queue belongs to the old level; what is on stage carries on.
    empty_spawn_queue(w);
    for (Actor &a : w.actors.slots)
        if (a.state == ActorState::Queued)
            free_actor(w, a);

    set_banner(w, StreetPhase::LevelBanner, "LEVEL ");

    if (last) {
        // The last level is over: clear the street and rise to the boss stage.
        fire_special(w);
        w.game.finale = 1;
        w.game.finale_frame = 0;
    }
}

bool step_finale(World &w)
{
    if (w.game.finale_frame == 0)
        emit_sound(w, SndFinale);
    w.hero.pose = HeroPose::Special;
    w.game.finale_frame += 1;
    w.hero.x += next_random(w.random) % 6 - 3;
    if (w.game.finale_frame > kShakeFrames)
        w.hero.y -= kRiseStep;
    if (w.hero.y < kRiseTop) {
        // The boss stage begins in this frame; the street comes back only to end the game.
        open_boss(w);
        return true;
    }
    return false;
}

void tick_street(World &w, const Keys &keys)
{
    StreetPicture &pic = w.street;
    pic.shown = 0;
    pic.washed = 0;
    if (pic.starting) {
        pic.starting = 0;
        w.game.phase = StreetPhase::Normal;
        w.game.finale = 0;
        w.game.finale_frame = 0;
    }
    if (pic.resume) {
        // Back from a waiting screen: the frame the hero was hurt in ends here.
        pic.resume = 0;
        if (w.game.lives == 0)
            w.game.outcome = GameOutcome::Lost;
        return;
    }
    if (w.game.outcome != GameOutcome::Running) {
        end_game(w);
        return;
    }

    if (w.game.finale == 0)
        advance_level(w);
    if (w.game.finale == 1 && w.game.phase == StreetPhase::Normal) {
        if (step_finale(w))
            return;
    }

    pic.shown = 1;
    if (w.game.finale_frame == 0)
        read_hero_keys(w, keys);
    step_hero_action(w);
    if (spawning_runs(w))
        update_spawns(w);
    step_actors(w);
    step_hud(w);
    step_banner(w);
    resolve_contacts(w);
}

void draw_street(const World &w, BITMAP *bb)
{
    const StreetPicture &pic = w.street;
    if (!pic.shown)
        return;
    blit(gfx(w.game.level_index), bb, 0, 0, 0, 0, 320, 240);
    draw_actor_layer(w, bb);
    draw_hud(w, bb);
    draw_masked(bb, assets.hero_frames[static_cast<int>(w.hero.pose)], w.hero.x, w.hero.y + w.hero.jump_offset);
    draw_banner(w, bb);
    draw_charged_wash(w, bb);
}

void draw_charged_wash(const World &w, BITMAP *bb)
{
    if (!w.street.washed)
        return;
    // A heart charged the special after the frame was drawn: it is shown washed in yellow.
    fill_translucent(bb, 0, 0, 320, 240, kChargedWashColour);
}

void end_game(World &w)
{
    if (w.game.outcome == GameOutcome::Lost) {
        HighScoreEntry entry{};
        entry.score = w.game.score;
        if (score_qualifies(&w.high_scores, entry) == 1) {
            w.game.named = 1;
            open_name_entry(w, entry);
            return;
        }
    }
    open_title_after_game(w, 0);
}
