// The boss stage's falling foes, the hero's energy shots and the hit tests.
#include <allegro.h>

#include <cstdlib>

#include "assets.h"
#include "boss.h"
#include "catalogue.h"
#include "drawing.h"
#include "masks.h"
#include "street.h"

namespace {

// The foe picture is 41 rows tall, so a new foe covers rows -65 to -25 and enters from wholly
// above the screen.
constexpr int32_t kFoeStartY = -65;

// Falls by its speed (gone once below the screen, though drawn this once more) and spins;
// a turn past 255 restarts at exactly 0.
void fall_and_spin(Foe &f)
{
    f.y += f.speed;
    // This also cuts short an explosion that sinks below the screen, freeing its slot before the
    // last blast picture.
    if (f.y > kFoeGoneBelow)
        f.state = FoeState::Empty;
    f.angle += f.spin;
    if (f.angle > 255)
        f.angle = 0;
}

// Places a foe (or its explosion) in the frame's picture.
void show_foe(World &w, BITMAP *sprite, const Foe &f)
{
    // No bound is checked here: step_foes empties the list first and adds at most one entry per
    // slot.
    w.boss.shown_foes[w.boss.shown_foe_count++] = PlacedFoe{sprite, f.x, f.y, f.angle};
}

}  // namespace

// The sprite is set only here, so this must run before the first foe falls. spawn_foe leaves the
// angle alone too, so a reused slot goes on from its last one.
void reset_foes(World &w)
{
    for (Foe &f : w.boss.foes) {
        f.state = FoeState::Empty;
        f.y = kFoeStartY;
        f.speed = 0;
        f.angle = 0;
        f.sprite = gfx(GfxFoe);
    }
}

void spawn_foe(World &w)
{
    // Restarted before a slot is sought: when all are taken, this foe is skipped and the next try
    // waits a full interval. An interval of 10 gives a try every 11 frames, as the count must pass
    // below 0.
    w.boss.spawn_countdown = w.boss.spawn_interval;
    for (int i = 0; i < w.boss.slot_limit; i++) {
        Foe &f = w.boss.foes[i];
        if (f.state != FoeState::Empty)
            continue;
        f.state = FoeState::Falling;
        f.y = kFoeStartY;
        f.x = lane_x[next_random(w.random) % kLanes];
        f.speed = 1 + next_random(w.random) % 2;
        f.spin = 1 + next_random(w.random) % 3;
        return;
    }
}

void step_foes(World &w)
{
    w.boss.shown_foe_count = 0;
    // The stand-off freezes the countdown, while foes already out keep falling.
    if (w.boss.stage_phase != BossPhase::Standoff) {
        w.boss.spawn_countdown -= 1;
        if (w.boss.spawn_countdown < 0)
            spawn_foe(w);
    }
    // Slots at or above the limit stay as they are until the limit rises again.
    for (int i = 0; i < w.boss.slot_limit; i++) {
        Foe &f = w.boss.foes[i];
        if (f.state == FoeState::Falling) {
            fall_and_spin(f);
            show_foe(w, f.sprite, f);
        }
        if (f.state == FoeState::Exploding) {
            f.blast_timer += 1;
            // The picture changes on every third step. Picture 0 shows for two frames and 1 to 9
            // for three each, so the slot is freed on the 30th step.
            if (f.blast_timer > 2) {
                f.blast_timer = 0;
                f.blast_frame += 1;
                if (f.blast_frame > 9) {
                    f.state = FoeState::Empty;
                    // Without this, blast_frame 10 would fetch the object after the explosions,
                    // GfxWipe.
                    continue;
                }
            }
            fall_and_spin(f);
            show_foe(w, gfx(GfxBlastFirst + f.blast_frame), f);
        }
    }
}

void fire_shot(World &w)
{
    for (HeroShot &s : w.boss.shots) {
        if (s.active)
            continue;
        s.active = 1;
        s.x = lane_x[w.boss.lane] + kShotDx;  // from the lane the hero is heading for
        s.y = w.hero.y;
        w.hero.energy -= kShotCost;
        if (w.hero.energy < 0)
            w.hero.energy = 0;
        return;
    }
}

void step_shots(World &w)
{
    // Refilling comes before the fire check, so energy going from 15 to 16 in this frame already
    // allows a shot. The 15 points a shot costs take 75 frames to regain.
    if (w.hero.energy <= kFullEnergy - 1) {
        w.boss.refill_countdown -= 1;
        if (w.boss.refill_countdown < 0) {
            w.boss.refill_countdown = kRefillFrames;
            w.hero.energy += 1;
        }
    }
    if (w.boss.fire_request == 1) {
        // Cleared even when energy is short, so a refused press is not kept for later.
        w.boss.fire_request = 0;
        if (w.hero.energy > kShotCost) {
            fire_shot(w);
            emit_sound(w, SndShot, 64 + 64 * w.boss.lane);
        }
    }
    w.boss.shown_shot_count = 0;
    for (HeroShot &s : w.boss.shots) {
        if (!s.active)
            continue;
        s.y -= kShotSpeed;
        // Copied before the shot can expire or strike, so a shot spent this frame is still drawn.
        w.boss.shown_shots[w.boss.shown_shot_count++] = s;
        if (s.y < kShotGoneAbove)
            s.active = 0;
    }
}

// The lowest touching slot is hit, not the nearest foe. An exploding foe no longer counts, so a
// second shot in the same frame passes through it.
void resolve_shot(World &w, int s)
{
    HeroShot &shot = w.boss.shots[s];
    for (int i = 0; i < w.boss.slot_limit; i++) {
        Foe &f = w.boss.foes[i];
        if (f.state != FoeState::Falling || !boxes_overlap(kShotW, kShotH, shot.x, shot.y, kFoeW, kFoeH, f.x, f.y))
            continue;
        emit_sound(w, SndFoeHit);
        f.state = FoeState::Exploding;
        f.blast_timer = 0;
        f.blast_frame = 0;
        shot.active = 0;
        w.game.score += kKillPoints;
        return;
    }
}

void strike_foes(World &w)
{
    for (int s = 0; s < kShotSlots; s++)
        if (w.boss.shots[s].active)
            resolve_shot(w, s);
}

// At most one life goes per frame, even if two foes touch the hero.
bool resolve_hero_contact(World &w)
{
    const int i = foe_touching_hero(w, w.boss.hero_draw_x, w.boss.hero_draw_y, 0);
    if (i < 0)
        return false;
    w.boss.foes[i].state = FoeState::Empty;
    w.game.lives -= 1;
    if (w.game.lives == 0) {
        w.game.outcome = GameOutcome::Lost;
        open_game_over(w, WaitCause::BossLife);
    } else {
        // tick_boss starts the music again when the stage resumes.
        emit_stop(w, w.boss.music);
        open_get_ready(w, WaitCause::BossLife);
    }
    return true;  // the frame ends after the waiting screen
}

void draw_shots(const World &w, BITMAP *bb)
{
    const int colour = makecol(200, 200, 0);
    for (int i = 0; i < w.boss.shown_shot_count; i++) {
        const HeroShot &s = w.boss.shown_shots[i];
        fill_translucent(bb, s.x, s.y, s.x + kShotW - 1, s.y + kShotH, colour);
    }
}

// Draws the list step_foes left, so a foe struck later in the frame still appears whole.
void draw_foes(const World &w, BITMAP *bb)
{
    for (int i = 0; i < w.boss.shown_foe_count; i++) {
        const PlacedFoe &f = w.boss.shown_foes[i];
        draw_rotated(bb, f.sprite, f.x, f.y, f.angle);
    }
}
