// The actor table: choosing what comes on stage, and the spawn queue that lets it in.
#include <allegro.h>

#include <cstdlib>

#include "actors.h"
#include "assets.h"
#include "game_state.h"
#include "sound.h"

ActorTable actors;

// Start position and speed of each way onto the stage.
const SpawnPoint spawn_points[6] = {
    {-32, -16, 1, 1},   // Walker, Hopper: top-left corner, right and downwards
    {-16, 116, 1, 0},   // Walker, Hopper: left edge, mid height; first alien of a Pair
    {320, 116, -1, 0},  // Walker, Hopper: right edge, mid height; partner of a Pair
    {320, 224, -1, 0},  // Walker, Hopper: right edge, near the ground
    {-16, 222, 5, 0},   // SlimeLeft
    {320, 200, -5, 0},  // SlimeRight
};

namespace {

constexpr int kAllocatableSlots = 20;
constexpr int kLeftSlimePoint = 4;
constexpr int kRightSlimePoint = 5;
constexpr int kPairFirstPoint = 1;
constexpr int kPairPartnerPoint = 2;

const LevelRow &current_level()
{
    int level = game.level_index;
    if (level < 0)
        level = 0;
    if (level >= kLevelCount)
        level = kLevelCount - 1;
    return level_table[level];
}

void place_at(Actor &a, int point, int speed_factor)
{
    const SpawnPoint &p = spawn_points[point];
    a.x = p.x;
    a.y = p.y;
    a.dx = p.dx * speed_factor;
    a.dy = p.dy;
}

void queue_alien(Actor &a)
{
    a.state = ActorState::Queued;
    a.is_heart = 0;
    a.sprite = gfx(GfxAlienWalkA);
}

// A slime's alien waits at its spawn point; its creature stands at (x, y), just off screen.
void queue_slime_alien(Actor &a, int point, Slime &s, BITMAP *creature, int x, int y)
{
    queue_alien(a);
    place_at(a, point, 1);
    s.present = 1;
    s.sprite = creature;
    s.x = x;
    s.y = y;
    s.timer = 0;
}

// The release sound of each kind: sample and pan (sample -1: silent).
struct ReleaseSound {
    int32_t sample, pan;
};
const ReleaseSound release_sounds[] = {
    {SndAlienArrives, 128},  // Walker
    {SndAlienArrives, 128},  // Hopper
    {SndAlienArrives, 128},  // Pair
    {SndSlimeAlien, 64},     // SlimeLeft
    {SndSlimeAlien, 192},    // SlimeRight
    {-1, 0},    // Cancelled (never released)
};

// Drops a queued entry that the release of a slime alien of kind `released` pushes out: it
// stays Queued as Cancelled until it reaches the head; the other slime and a Pair's partner
// are let go at once.
void cancel_entry(int slot, ActorKind released)
{
    Actor &a = actors.slots[slot];
    if (released == ActorKind::SlimeLeft && a.kind == ActorKind::SlimeRight)
        actors.right_slime.present = 0;
    else if (released == ActorKind::SlimeRight && a.kind == ActorKind::SlimeLeft)
        actors.left_slime.present = 0;
    else if (a.kind == ActorKind::Pair)
        actors.slots[kPartnerSlot].state = ActorState::Free;
    a.kind = ActorKind::Cancelled;
}

void release(int h)
{
    Actor &a = actors.slots[h];
    a.state = ActorState::Active;
    actors.live_count++;
    if (a.kind == ActorKind::Pair) {
        actors.slots[kPartnerSlot].state = ActorState::Active;
        actors.live_count++;
    }
    const ReleaseSound &s = release_sounds[static_cast<int>(a.kind)];
    if (!a.is_heart && s.sample >= 0)
        play_sound(s.sample, 255, s.pan, 1000, 0);

    bool drops = a.kind == ActorKind::SlimeRight || (a.kind == ActorKind::SlimeLeft && game.level_index > 2);
    if (!drops)
        return;
    for (int pos = 1; pos <= 2 && pos < actors.queued_count; pos++)
        cancel_entry(actors.spawn_queue[pos], a.kind);
}

}  // namespace

int allocate_actor()
{
    int i = 0;
    while (i < kAllocatableSlots && actors.slots[i].state != ActorState::Free)
        i++;
    if (i == kAllocatableSlots)
        return -1;
    Actor &a = actors.slots[i];
    a.anim_timer = 10;
    const int kinds = current_level().kind_count * 20;
    for (;;) {
        a.kind = static_cast<ActorKind>(std::rand() % kinds / 20);
        switch (a.kind) {
        case ActorKind::SlimeLeft: {
            if (actors.left_slime.present)
                continue;
            BITMAP *creature = gfx(GfxSlimeLeft);  // off the left edge, on the bottom edge
            queue_slime_alien(a, kLeftSlimePoint, actors.left_slime, creature, -creature->w, 240 - creature->h);
            return i;
        }
        case ActorKind::SlimeRight:
            if (actors.right_slime.present)
                continue;
            queue_slime_alien(a, kRightSlimePoint, actors.right_slime, gfx(GfxSlimeRight), 320, 190);
            return i;
        case ActorKind::Pair: {
            Actor &partner = actors.slots[kPartnerSlot];
            if (partner.state != ActorState::Free)
                continue;
            queue_alien(partner);
            place_at(partner, kPairPartnerPoint, 2);
            partner.kind = ActorKind::Pair;
            partner.anim_timer = 10;
            queue_alien(a);
            place_at(a, kPairFirstPoint, 2);
            return i;
        }
        default: {  // Walker or Hopper
            a.state = ActorState::Queued;
            // The heart roll is drawn for Hoppers too, and then ignored.
            int h = std::rand() % 100;
            if (h < 20 - 2 * game.level_index && a.kind == ActorKind::Walker) {
                a.is_heart = 1;
                a.sprite = gfx(GfxHeartA);
            } else {
                a.is_heart = 0;
                a.sprite = gfx(GfxAlienWalkA);
            }
            place_at(a, std::rand() % 4, 1);
            if (a.kind == ActorKind::Hopper) {
                a.hop_period = std::rand() % 15 + 10;
                a.hop_height = std::rand() % 10 + 10;
                a.hop_phase = 0;
            }
            return i;
        }
        }
    }
}

void update_spawns()
{
    if (!game.finale && actors.queued_count <= kQueueSize - 1) {
        int slot = allocate_actor();
        if (slot >= 0)
            actors.spawn_queue[actors.queued_count++] = slot;
    }
    if (actors.queued_count == 0)
        return;
    if (--actors.spawn_countdown >= 0)
        return;
    actors.spawn_countdown = current_level().spawn_interval;

    int h = actors.spawn_queue[0];
    if (actors.slots[h].kind == ActorKind::Cancelled)
        actors.slots[h].state = ActorState::Free;
    else
        release(h);

    for (int pos = 1; pos < kQueueSize; pos++)
        actors.spawn_queue[pos - 1] = actors.spawn_queue[pos];
    actors.queued_count--;
}

void empty_spawn_queue()
{
    actors.queued_count = 0;
    for (int32_t &entry : actors.spawn_queue)
        entry = 0;
}

void clear_actor_table()
{
    for (Actor &a : actors.slots)
        a.state = ActorState::Free;
    empty_spawn_queue();
    actors.left_slime.present = 0;
    actors.right_slime.present = 0;
    actors.live_count = 0;
}

void free_actor(Actor &a)
{
    if (a.kind == ActorKind::SlimeLeft)
        actors.left_slime.present = 0;
    else if (a.kind == ActorKind::SlimeRight)
        actors.right_slime.present = 0;
    a.state = ActorState::Free;
}
