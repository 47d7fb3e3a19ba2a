// Moving the actors and the two slime creatures, once per street frame, and where the
// frame shows them.
#include <allegro.h>

#include <climits>
#include <cmath>

#include "actors.h"
#include "assets.h"
#include "catalogue.h"

namespace {

// A slime's entrance, by its timer: the creature's step per frame over a span of frames,
// for the left slime; the right slime moves the other way. It creeps in, jerks back, edges
// forward after its call, lets its alien go at 151 and withdraws.
struct SlimeMove {
    int32_t first, last, dx;
    int32_t while_present;  // 1: only while the slime is present
};
const SlimeMove slime_script[] = {
    {1, 49, 1, 0},
    {101, 104, -2, 0},
    {131, 149, 1, 0},
    {152, INT_MAX, -3, 1},
};
constexpr int32_t kSlimeCallFrame = 130;

void run_slime_script(World &w, const SlimeSide &side)
{
    Slime &s = w.actors.*side.slime;
    s.timer++;
    for (const SlimeMove &m : slime_script) {
        if (s.timer >= m.first && s.timer <= m.last && (s.present || !m.while_present))
            s.x += m.dx * side.direction;
    }
    if (s.timer == kSlimeCallFrame)
        emit_sound(w, SndSlimeSpit, info_of(side.kind).pan);
}

// The hop arc: half a sine wave over phases 0..128.
void step_hopper(Actor &a)
{
    a.hop_phase += 128 / a.hop_period;
    if (a.hop_phase > 128)
        a.hop_phase = 0;
    a.dy = -static_cast<int32_t>(std::sin(a.hop_phase * 3.141592 / 128) * a.hop_height);
    a.x += a.dx;
}

void step_straight(World &, Actor &a)
{
    a.x += a.dx;
    a.y += a.dy;
}

void step_hop(World &, Actor &a) { step_hopper(a); }

void step_slime_alien(World &w, Actor &a)
{
    const SlimeSide &side = *slime_side_of(a.kind);
    run_slime_script(w, side);
    if ((w.actors.*side.slime).timer > kSlimeLetGo)
        a.x += a.dx;
}

void step_still(World &, Actor &) {}

// Where each motion has taken an actor after `steps` moves, worked out at once (the hop's
// arc is drawn above its y and leaves the place alone; a slime's alien moves from its
// slime's kSlimeLetGo on, slime_timer being that timer now).
void foresee_straight(const Actor &a, int steps, int, int32_t *x, int32_t *y)
{
    *x = a.x + a.dx * steps;
    *y = a.y + a.dy * steps;
}

void foresee_hop(const Actor &a, int steps, int, int32_t *x, int32_t *y)
{
    *x = a.x + a.dx * steps;
    *y = a.y;
}

void foresee_slime_alien(const Actor &a, int steps, int slime_timer, int32_t *x, int32_t *y)
{
    const int moving = slime_timer + steps - kSlimeLetGo;
    *x = a.x + a.dx * (moving > 0 ? (moving < steps ? moving : steps) : 0);
    *y = a.y;
}

void foresee_still(const Actor &a, int, int, int32_t *x, int32_t *y)
{
    *x = a.x;
    *y = a.y;
}

// The one movement table: each motion's step and the place it leads to, by Motion.
struct MotionRule {
    Motion motion;
    void (*step)(World &w, Actor &a);
    void (*foresee)(const Actor &a, int steps, int slime_timer, int32_t *x, int32_t *y);
};
constexpr MotionRule motion_rules[] = {
    {Motion::Straight, step_straight, foresee_straight},
    {Motion::Hop, step_hop, foresee_hop},
    {Motion::Slime, step_slime_alien, foresee_slime_alien},
    {Motion::Still, step_still, foresee_still},
};
constexpr bool motion_rules_in_order()
{
    int i = 0;
    for (const MotionRule &r : motion_rules)
        if (static_cast<int>(r.motion) != i++)
            return false;
    return true;
}
static_assert(motion_rules_in_order());

const MotionRule &rule_of(const Actor &a) { return motion_rules[static_cast<int>(info_of(a.kind).motion)]; }

void move_actor(World &w, Actor &a) { rule_of(a).step(w, a); }

// Two pictures shown 10 frames each: the heart pulses, the alien walks.
void animate_actor(Actor &a)
{
    if (--a.anim_timer != 0)
        return;
    a.anim_timer = 10;
    if (a.is_heart)
        a.sprite = a.sprite == gfx(GfxHeartA) ? gfx(GfxHeartB) : gfx(GfxHeartA);
    else
        a.sprite = a.sprite == gfx(GfxAlienWalkA) ? gfx(GfxAlienWalkB) : gfx(GfxAlienWalkA);
}

// Places a picture in the street frame's actor layer.
void show(World &w, BITMAP *sprite, int32_t x, int32_t y)
{
    w.street.actors[w.street.actor_count++] = Placed{sprite, x, y};
}

// Four death frames of 7 frames each; then the slot is free again.
void step_dying(World &w, Actor &a)
{
    show(w, gfx(GfxDeathFirst + a.death_frame), a.x, a.y + a.dy);
    if (++a.anim_timer <= 6)
        return;
    a.anim_timer = 0;
    if (++a.death_frame <= 3)
        return;
    free_actor(w, a);
    w.actors.live_count--;
}

// While the special power runs the creatures back out, and are gone once off screen.
void retreat_slimes(World &w)
{
    Slime &l = w.actors.left_slime;
    if (l.present) {
        l.x -= 5;
        if (l.x < -83)
            l.present = 0;
    }
    Slime &r = w.actors.right_slime;
    if (r.present) {
        r.x += 5;
        if (r.x > 320)
            r.present = 0;
    }
}

void show_slime(World &w, const Slime &s)
{
    if (s.present)
        show(w, s.sprite, s.x, s.y);
}

}  // namespace

void step_actors(World &w)
{
    w.street.actor_count = 0;
    for (Actor &a : w.actors.slots) {
        if (a.state == ActorState::Active) {
            move_actor(w, a);
            animate_actor(a);
            show(w, a.sprite, a.x, a.y + a.dy);
        } else if (a.state == ActorState::Dying) {
            step_dying(w, a);
        }
    }
    if (w.hero.pose == HeroPose::Special)
        retreat_slimes(w);
    show_slime(w, w.actors.left_slime);
    show_slime(w, w.actors.right_slime);
}

void draw_actor_layer(const World &w, BITMAP *bb)
{
    for (int i = 0; i < w.street.actor_count; i++)
        draw_masked(bb, w.street.actors[i].sprite, w.street.actors[i].x, w.street.actors[i].y);
}

void foresee_actor(const Actor &a, int steps, int slime_timer, int32_t *x, int32_t *y)
{
    rule_of(a).foresee(a, steps, slime_timer, x, y);
}
