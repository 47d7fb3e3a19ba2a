// The hero, the street keys, the key latch and the special power.
#pragma once

#include <cstdint>

#include "keys.h"
#include "world.h"

// A move's pose is held this many frames (the jump and the special apart).
constexpr int32_t kMoveFrames = 20;
// The jump: its phase advances by kJumpPhaseStep a frame up to kJumpPhaseEnd, over an arc
// kJumpHeight pixels high; the frame after the last phase ends it (kJumpFrames in all).
constexpr int32_t kJumpSpeed = 40;
constexpr int32_t kJumpHeight = 80;
constexpr int32_t kJumpPhaseEnd = 128;
constexpr int32_t kJumpPhaseStep = kJumpPhaseEnd / kJumpSpeed;
constexpr int32_t kJumpFrames = kJumpPhaseEnd / kJumpPhaseStep + 1;
// The height of the jump arc at a phase, as the hero's y offset (negative: up).
int32_t jump_offset_at(int32_t phase, int32_t height);

// The special needs more energy than kSpecialCharge and holds its pose kSpecialFrames.
constexpr int32_t kSpecialCharge = 60;
constexpr int32_t kSpecialFrames = 60;

// The key that starts the move into pose p without Ctrl (0: none).
int key_of_move(HeroPose p);

void read_hero_keys(World &w, const Keys &keys);
void step_hero_action(World &w);
// Pose Stand, centred, feet on the bottom row, on the ground.
void place_hero_standing(World &w);

// What the special strikes: every alien on stage (Active), never a heart; it scores
// kKillPoints for every actor counted live, and empties the spawn queue.
inline bool special_strikes(ActorState state, int32_t is_heart) { return state == ActorState::Active && !is_heart; }
void fire_special(World &w);
// The slimes in view (0, 1 or 2), as the slime bonus counts them.
int slimes_in_view(const World &w);
// The bonus for slimes in view, after a release by Space: one slime, two slimes.
constexpr int32_t kSlimeBonus = 1000, kDoubleSlimeBonus = 3000;
void apply_slime_bonus(World &w);
