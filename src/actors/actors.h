// The street's actors: aliens, hearts and the two slime creatures.
#pragma once

#include <cstdint>

#include "world.h"

struct BITMAP;

// How a kind comes into the spawn queue.
enum class SpawnRule : int32_t {
    Roaming,  // from one of the four ways in; a Walker may come as a heart
    Pair,     // two at once, from both sides, the second in the partner slot
    Slime,    // out of its slime, which must not be on stage already
    Never,    // only ever made by cancelling a queued entry
};
// How a kind moves each frame (the movement table in movement.cpp); the demo player
// foresees it by the same table.
enum class Motion : int32_t {
    Straight,  // its speed every frame
    Hop,       // its x speed, with a hop arc drawn above its y
    Slime,     // still until its slime lets it go (kSlimeLetGo), then its x speed
    Still,
};

// One row per kind: what a new kind needs is a row here (and its art).
struct KindInfo {
    ActorKind kind;
    const char *name;
    SpawnRule spawn;
    Motion motion;
    int32_t release_sample;    // Sample played when it is let in, -1: none
    int32_t pan;               // where its sounds are heard (the slime's call too)
    int32_t drops_from_level;  // from this level on its release drops the next two queued
                               // entries (-1: never)
    int32_t foreseen_queued;   // the demo player follows it from the queue (a slime's alien
                               // waits for its slime, and what follows it may be dropped)
    int32_t may_be_heart;      // a roaming kind that comes as a heart on a low roll
};
extern const KindInfo kind_info[kActorKinds];
const KindInfo &info_of(ActorKind k);

// The two slimes: each kind of slime alien, its slime, spawn point and picture, which way it
// walks in, and where its creature waits off screen.
struct SlimeSide {
    ActorKind kind;
    Slime ActorTable::*slime;
    int32_t spawn_point;
    int32_t creature;        // GraphicsObject
    int32_t direction;       // +1: in from the left; -1: from the right
    int32_t wait_x, wait_y;  // the creature's corner while its alien waits
};
constexpr int kSlimeSides = 2;
extern const SlimeSide slime_sides[kSlimeSides];
// The slime side of a slime kind, or nullptr for the others.
const SlimeSide *slime_side_of(ActorKind k);

struct SpawnPoint {
    int32_t x, y, dx, dy;
};
extern const SpawnPoint spawn_points[6];

int allocate_actor(World &w);
// Whether the queue runs this frame: only while no message, banner or flash runs.
bool spawning_runs(const World &w);
// The frame (1: the next) in which queue entry q (0: the head) is let in, while spawning
// runs: the countdown passes below 0, and then the level's interval is counted again.
int32_t release_frame(const World &w, int q);
void update_spawns(World &w);
// Empties the spawn queue (count 0, all five entries 0).
void empty_spawn_queue(World &w);
// Every slot Free, queue emptied, both slimes gone, live count 0.
void clear_actor_table(World &w);
// The slot becomes Free, and a slime's alien lets its slime go; live_count is the caller's.
void free_actor(World &w, Actor &a);

// Moves the actors and slimes one frame and places them in the frame's actor layer.
void step_actors(World &w);
void draw_actor_layer(const World &w, BITMAP *bb);
// Where an actor will be after `steps` moves by its kind's motion (slime_timer: its
// slime's timer now), as the demo player foresees it; the same table moves it.
void foresee_actor(const Actor &a, int steps, int slime_timer, int32_t *x, int32_t *y);

// Each attacking pose's hit boxes, corners relative to the hero's x and y (without the
// jump); each box reaches kHitBoxSize pixels right of and below its corner. By HeroPose.
// Not const: the tests move a box to see that every user of the table follows it.
struct HitBox {
    int32_t dx, dy;
};
struct PoseHits {
    int32_t count;
    HitBox boxes[2];
};
extern PoseHits pose_hits[kHeroPoses];
constexpr int32_t kHitBoxSize = 16;

// An actor whose corner is at (x, y) has left the play and is removed.
bool out_of_play(int32_t x, int32_t y);

constexpr int32_t kHeartChargeLimit = 61;  // a heart charges the gauge only up to this
constexpr int32_t kHurtCost = 25;          // energy an alien's touch takes

// A slime's alien waits while its slime's timer is at or below this, then moves on.
constexpr int32_t kSlimeLetGo = 150;

void resolve_contacts(World &w);
void kill_actor(World &w, int i);
// Returns true when the contact cost the hero a life (a waiting screen follows).
bool hurt_hero(World &w, int i);
