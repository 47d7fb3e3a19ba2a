// The one frame loop.
#pragma once

#include "keys.h"
#include "world.h"

struct BITMAP;

// The screen the trace names for the frame: the title until its menu phase, then the menu.
Screen presented_screen(const World &w);

// Whose frame is built: the player's game keeps the scores entered in it; attract mode's
// demo keeps none and draws its sign over its picture.
struct FrameRole {
    bool keeps_scores;
    void (*overlay)(BITMAP *bb);  // drawn over the finished picture, or null
};
constexpr FrameRole kPlayersGame{true, nullptr};

// Carries out what the tick that ran last asked for (sounds, the score to keep, the key
// buffer to empty), in order, and empties the world's frame events.
void carry_out_events(World &w, const FrameRole &role = kPlayersGame);

// The screen's tick, events and draw for one frame's keys: when a tick hands over to
// another screen, that screen's tick, events and draw follow in the same frame.
void tick_and_draw(World &w, const Keys &keys, BITMAP *bb, const FrameRole &role = kPlayersGame);

// The one place a frame is built: tick and draw of world w with these keys, the overlay,
// the frame presented, the next frame's input taken. Returns the screen it presented.
Screen build_frame(World &w, const Keys &keys, const FrameRole &role);

// One frame of world w with the frame's key states.
void run_frame(World &w);
