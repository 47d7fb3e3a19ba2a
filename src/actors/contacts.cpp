// Contacts between the hero and the actors: hearts, hits and damage.
#include <allegro.h>

#include <cstdlib>

#include "actors.h"
#include "catalogue.h"
#include "contact_rule.h"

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

constexpr int32_t kChargedAbove = 62;  // the special is announced above this
// A heart gives kHeartEnergy and a roll below kHeartEnergySpread more.
constexpr int32_t kHeartEnergy = 10, kHeartEnergySpread = 5;

// Frees an Active or Dying slot, with its slime let go.
void remove_actor(World &w, int i)
{
    free_actor(w, w.actors.slots[i]);
    w.actors.live_count--;
}

void pick_up_heart(World &w, int i)
{
    w.actors.live_count--;
    if (w.hero.energy <= kHeartChargeLimit) {
        w.hero.energy += kHeartEnergy + next_random(w.random) % kHeartEnergySpread;
        emit_sound(w, SndHeart);
        if (w.hero.energy > kChargedAbove) {
            set_banner(w, StreetPhase::Message, "Special Charged!");
            w.street.washed = 1;  // the frame, drawn before, is shown washed in yellow
        }
    }
    w.actors.slots[i].state = ActorState::Free;
}

}  // namespace

void resolve_contacts(World &w)
{
    for (int i = 0; i < kActorSlots; i++) {
        const Actor &a = w.actors.slots[i];
        if (a.state != ActorState::Active)
            continue;
        if (out_of_play(a.x, a.y)) {
            remove_actor(w, i);
            continue;
        }
        switch (contact_fate(w.hero.pose, w.hero.x, w.hero.y, w.hero.jump_offset, a.is_heart != 0, a.x, a.y)) {
        case ContactFate::None:
            break;
        case ContactFate::Heart:
            pick_up_heart(w, i);
            break;
        case ContactFate::Kill:
            w.game.score += kKillPoints;
            kill_actor(w, i);
            break;
        case ContactFate::Hurt:
            if (hurt_hero(w, i))
                return;  // the hero has lost a life: the street stops here
            break;
        }
    }
}

void kill_actor(World &w, int i)
{
    Actor &a = w.actors.slots[i];
    a.state = ActorState::Dying;
    a.anim_timer = 0;
    a.death_frame = 0;
    emit_sound(w, SndKill);
}

bool hurt_hero(World &w, int i)
{
    w.hero.energy -= kHurtCost;
    if (w.hero.energy > 0) {
        remove_actor(w, i);
        emit_sound(w, SndHurt);
        return false;
    }
    // The last of the energy: a life is lost. The waiting screen that follows clears the
    // street and stands the hero up; the game is lost once the game-over screen has ended.
    w.hero.energy = 0;
    w.game.lives--;
    if (w.game.lives == 0)
        open_game_over(w, WaitCause::StreetLife);
    else
        open_get_ready(w, WaitCause::StreetLife);
    return true;
}
