// The two measured scenes, shared by the benchmarks and the allocation test: a street with
// a full actor table and both slimes, and the boss stage's final wave.
#pragma once

#include "actors.h"
#include "assets.h"
#include "boss.h"
#include "street.h"
#include "hero.h"

// All 21 slots Active, in two columns on each side of the hero (x 96..223) so that no
// extent reaches him and nothing is resolved away; both slimes present.
inline ActorTable full_street_table()
{
    ActorTable t{};
    const int xs[4] = {0, 44, 236, 282};
    const int ys[6] = {2, 40, 80, 120, 160, 200};
    for (int i = 0; i < kActorSlots; i++) {
        Actor &a = t.slots[i];
        a.state = ActorState::Active;
        a.kind = i == kPartnerSlot ? ActorKind::Pair : (i % 3 == 1 ? ActorKind::Hopper : ActorKind::Walker);
        a.is_heart = (i % 5 == 4) ? 1 : 0;
        a.sprite = gfx(a.is_heart ? GfxHeartA : GfxAlienWalkA);
        a.x = xs[i % 4];
        a.y = ys[(i / 4) % 6];
        a.dx = a.x < 160 ? -1 : 1;  // drifting away from the hero
        a.dy = 0;
        a.anim_timer = 1 + i % 10;
        a.hop_period = 10 + i % 15;
        a.hop_height = 10 + i % 10;
    }
    t.live_count = kActorSlots;
    t.spawn_countdown = 50;
    t.left_slime = Slime{1, -40, 240 - gfx(GfxSlimeLeft)->h, 30, gfx(GfxSlimeLeft)};
    t.right_slime = Slime{1, 280, 190, 30, gfx(GfxSlimeRight)};
    return t;
}

// The boss image over the last picture, the final wave's foes falling and exploding, 4
// shots in flight.
inline void prepare_final_wave(World &w)
{
    w.game.lives = kStartLives;
    w.game.score = 0;
    setup_boss_stage(w);
    // The stage's own timeline up to the final wave sets its phase, foe slots and pace; its
    // banner has long gone by the frame measured.
    const BannerMessage no_banner = w.banner;
    const StreetPhase street_phase = w.game.phase;
    for (w.boss.frame = 1; w.boss.frame <= kFinalWaveFrame; w.boss.frame++)
        apply_boss_timeline(w);
    w.banner = no_banner;
    w.game.phase = street_phase;
    w.boss.frame = kFinalWaveFrame + 100;
    w.boss.spawn_countdown = 1000;
    w.boss.boss_scroll = 300;
    for (Star &s : w.boss.stars)
        s.y = 240 + s.y;  // the star field has emptied long before
    // Foes in the outer lanes only, so that none touches the hero in the middle lane and
    // no shot meets one: every frame costs the same.
    for (int i = 0; i < w.boss.slot_limit; i++) {
        Foe &f = w.boss.foes[i];
        f.state = i % 2 ? FoeState::Exploding : FoeState::Falling;
        f.x = lane_x[i % 4 < 2 ? 0 : 2];
        f.y = -40 + 30 * (i / 2);
        f.speed = 1 + i % 2;
        f.spin = 1 + i % 3;
        f.angle = 16 * i;
        f.blast_timer = 0;
        f.blast_frame = i % 10;
    }
    for (int s = 0; s < kShotSlots; s++)
        w.boss.shots[s] = HeroShot{1, lane_x[1] + kShotDx, 40 + 40 * s};
    w.boss.fire_request = 0;
    w.screen = Screen::Boss;
}
