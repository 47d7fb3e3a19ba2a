// The actor table: choosing what comes on stage, and the spawn queue that lets it in.
#include <allegro.h>

#include <cstdlib>

#include "actors.h"
#include "assets.h"
#include "catalogue.h"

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
constexpr int kRoamingPoints = 4;  // the first four spawn points
constexpr int kPairFirstPoint = 1;
constexpr int kPairPartnerPoint = 2;

const LevelRow &current_level(const World &w)
{
    int level = w.game.level_index;
    if (level < 0)
        level = 0;
    if (level >= kLevelCount)
        level = kLastLevel;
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

// A slime's alien waits at its spawn point; its creature stands just off screen.
void queue_slime_alien(World &w, Actor &a, const SlimeSide &side)
{
    Slime &s = w.actors.*side.slime;
    queue_alien(a);
    place_at(a, side.spawn_point, 1);
    s.present = 1;
    s.sprite = gfx(side.creature);
    s.x = side.wait_x;
    s.y = side.wait_y;
    s.timer = 0;
}

// Drops a queued entry that the release of a slime alien of kind `released` pushes out: it
// stays Queued as Cancelled until it reaches the head; the other slime and a Pair's partner
// are let go at once.
void cancel_entry(World &w, int slot, ActorKind released)
{
    Actor &a = w.actors.slots[slot];
    const SlimeSide *side = slime_side_of(a.kind);
    if (side && a.kind != released)
        (w.actors.*side->slime).present = 0;
    else if (info_of(a.kind).spawn == SpawnRule::Pair)
        w.actors.slots[kPartnerSlot].state = ActorState::Free;
    a.kind = ActorKind::Cancelled;
}

void release(World &w, int h)
{
    Actor &a = w.actors.slots[h];
    a.state = ActorState::Active;
    w.actors.live_count++;
    if (info_of(a.kind).spawn == SpawnRule::Pair) {
        w.actors.slots[kPartnerSlot].state = ActorState::Active;
        w.actors.live_count++;
    }
    const KindInfo &info = info_of(a.kind);
    if (!a.is_heart && info.release_sample >= 0)
        emit_sound(w, info.release_sample, info.pan);

    bool drops = info.drops_from_level >= 0 && w.game.level_index >= info.drops_from_level;
    if (!drops)
        return;
    for (int pos = 1; pos <= 2 && pos < w.actors.queued_count; pos++)
        cancel_entry(w, w.actors.spawn_queue[pos], a.kind);
}

}  // namespace

int allocate_actor(World &w)
{
    int i = 0;
    while (i < kAllocatableSlots && w.actors.slots[i].state != ActorState::Free)
        i++;
    if (i == kAllocatableSlots)
        return -1;
    Actor &a = w.actors.slots[i];
    a.anim_timer = 10;
    const int kinds = current_level(w).kind_count * 20;
    for (;;) {
        a.kind = static_cast<ActorKind>(next_random(w.random) % kinds / 20);
        const KindInfo &info = info_of(a.kind);
        switch (info.spawn) {
        case SpawnRule::Slime: {
            const SlimeSide &side = *slime_side_of(a.kind);
            if ((w.actors.*side.slime).present)
                continue;
            queue_slime_alien(w, a, side);
            return i;
        }
        case SpawnRule::Pair: {
            Actor &partner = w.actors.slots[kPartnerSlot];
            if (partner.state != ActorState::Free)
                continue;
            queue_alien(partner);
            place_at(partner, kPairPartnerPoint, 2);
            partner.kind = a.kind;
            partner.anim_timer = 10;
            queue_alien(a);
            place_at(a, kPairFirstPoint, 2);
            return i;
        }
        case SpawnRule::Never:
            continue;
        case SpawnRule::Roaming: {
            a.state = ActorState::Queued;
            // The heart roll is drawn for every roaming kind, and counts for the Walker only.
            int h = next_random(w.random) % 100;
            if (h < 20 - 2 * w.game.level_index && info.may_be_heart) {
                a.is_heart = 1;
                a.sprite = gfx(GfxHeartA);
            } else {
                a.is_heart = 0;
                a.sprite = gfx(GfxAlienWalkA);
            }
            place_at(a, next_random(w.random) % kRoamingPoints, 1);
            if (info.motion == Motion::Hop) {
                a.hop_period = next_random(w.random) % 15 + 10;
                a.hop_height = next_random(w.random) % 10 + 10;
                a.hop_phase = 0;
            }
            return i;
        }
        }
    }
}

bool spawning_runs(const World &w) { return w.game.phase == StreetPhase::Normal; }

int32_t release_frame(const World &w, int q)
{
    return w.actors.spawn_countdown + 1 + q * (current_level(w).spawn_interval + 1);
}

void update_spawns(World &w)
{
    if (!w.game.finale && w.actors.queued_count <= kQueueSize - 1) {
        int slot = allocate_actor(w);
        if (slot >= 0)
            w.actors.spawn_queue[w.actors.queued_count++] = slot;
    }
    if (w.actors.queued_count == 0)
        return;
    if (--w.actors.spawn_countdown >= 0)
        return;
    w.actors.spawn_countdown = current_level(w).spawn_interval;

    int h = w.actors.spawn_queue[0];
    if (w.actors.slots[h].kind == ActorKind::Cancelled)
        w.actors.slots[h].state = ActorState::Free;
    else
        release(w, h);

    for (int pos = 1; pos < kQueueSize; pos++)
        w.actors.spawn_queue[pos - 1] = w.actors.spawn_queue[pos];
    w.actors.queued_count--;
}

void empty_spawn_queue(World &w)
{
    w.actors.queued_count = 0;
    for (int32_t &entry : w.actors.spawn_queue)
        entry = 0;
}

void clear_actor_table(World &w)
{
    for (Actor &a : w.actors.slots)
        a.state = ActorState::Free;
    empty_spawn_queue(w);
    w.actors.left_slime.present = 0;
    w.actors.right_slime.present = 0;
    w.actors.live_count = 0;
}

void free_actor(World &w, Actor &a)
{
    if (const SlimeSide *side = slime_side_of(a.kind))
        (w.actors.*side->slime).present = 0;
    a.state = ActorState::Free;
}
