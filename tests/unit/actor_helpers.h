// Puts an actor on stage for a test: slot i Active at (x, y), counted in live_count.
#pragma once

#include "actors.h"
#include "assets.h"
#include "fixture.h"

inline Actor &activate_actor(int i, ActorKind kind, int x, int y, int dx = 0, int dy = 0, int is_heart = 0)
{
    Actor &a = actors.slots[i];
    a = Actor{};
    a.kind = kind;
    a.state = ActorState::Active;
    a.is_heart = is_heart;
    a.x = x;
    a.y = y;
    a.dx = dx;
    a.dy = dy;
    a.anim_timer = 10;
    a.sprite = gfx(is_heart ? GfxHeartA : GfxAlienWalkA);
    actors.live_count++;
    return a;
}
