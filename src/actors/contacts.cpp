// Contacts between the hero and the actors: hearts, hits and damage.
#include <allegro.h>

#include <cstdlib>

#include "actors.h"
#include "assets.h"
#include "drawing.h"
#include "game_state.h"
#include "hero.h"
#include "hud.h"
#include "masks.h"
#include "random.h"
#include "sound.h"

PoseHits pose_hits[kHeroPoses] = {
    {2, {{0, 62}, {116, 61}}},  // DoubleHit
    {0, {}},                    // Jump
    {1, {{83, 180}}},           // KickRight
    {1, {{35, 180}}},           // KickLeft
    {0, {}},                    // Stand
    {1, {{118, 70}}},           // PunchRight
    {1, {{0, 70}}},             // PunchLeft
    {0, {}},                    // Special
    {0, {}},                    // BossStage
};

bool out_of_play(int32_t x, int32_t y) { return x < -50 || x > 370 || y < -50 || y > 290; }

namespace {

constexpr int32_t kChargedAbove = 62;      // the special is announced above this
constexpr int kChargedWashColour = 0xFF00; // strong yellow in 5-6-5

// Frees an Active or Dying slot, with its slime let go.
void remove_actor(int i)
{
    free_actor(actors.slots[i]);
    actors.live_count--;
}


void pick_up_heart(int i)
{
    actors.live_count--;
    if (hero.energy <= kHeartChargeLimit) {
        hero.energy += 10 + next_random(game_random) % 5;
        play_sound(SndHeart, 255, 128, 1000, 0);
        if (hero.energy > kChargedAbove) {
            set_banner(StreetPhase::Message, "Special Charged!");
            // The frame is already drawn: it is shown washed in yellow.
            drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
            fill_rect(assets.back_buffer, 0, 0, 320, 240, kChargedWashColour);
        }
    }
    actors.slots[i].state = ActorState::Free;
}


}  // namespace

void resolve_contacts()
{
    for (int i = 0; i < kActorSlots; i++) {
        const Actor &a = actors.slots[i];
        if (a.state != ActorState::Active)
            continue;
        if (out_of_play(a.x, a.y)) {
            remove_actor(i);
            continue;
        }
        int mask = a.is_heart ? kHeartMask : kAlienMask;
        if (masks_overlap(hero_mask(hero.pose), hero.x, hero.y + hero.jump_offset, mask, a.x, a.y))
            resolve_hit(i);
    }
}

void resolve_hit(int i)
{
    const Actor &a = actors.slots[i];
    if (a.is_heart) {
        pick_up_heart(i);
        return;
    }
    const PoseHits &hits = pose_hits[static_cast<int>(hero.pose)];
    for (int b = 0; b < hits.count; b++) {
        const HitBox &box = hits.boxes[b];
        if (box_overlaps_mask(kHitBoxSize, kHitBoxSize, hero.x + box.dx, hero.y + box.dy, kAlienMask, a.x, a.y)) {
            game.score += 100;
            kill_actor(i);
            return;
        }
    }
    hurt_hero(i);
}

void kill_actor(int i)
{
    Actor &a = actors.slots[i];
    a.state = ActorState::Dying;
    a.anim_timer = 0;
    a.death_frame = 0;
    play_sound(SndKill, 255, 128, 1000, 0);
}

void hurt_hero(int i)
{
    hero.energy -= kHurtCost;
    if (hero.energy > 0) {
        remove_actor(i);
        play_sound(SndHurt, 255, 128, 1000, 0);
        return;
    }
    hero.energy = 0;
    clear_actor_table();
    place_hero_standing();
    game.lives--;
    if (game.lives == 0) {
        show_game_over();
        game.outcome = GameOutcome::Lost;
    } else {
        show_get_ready();
    }
}
