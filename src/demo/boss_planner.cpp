// The demo player's boss planner. Each way of moving (stay, one or two lanes left or right),
// firing freely or sparingly at foes in the hero's lane, is played out on a copy of the world
// by the stage's own field frames; the plan that is hit last, or never, wins, and among equals the one that moves
// least and keeps the most shot energy. After a while of the endless final wave the hero
// stops dodging, so the game ends.
#include <cstdint>

#include "boss.h"
#include "catalogue.h"
#include "demo_internal.h"
#include "keys.h"

namespace {

// Frames of the final wave before the hero gives up and lets the foes end the demo. Tuning,
// not a rule of the game: it only sets how long the demo shows the final wave.
constexpr int kGiveUpAfter = 500;
// Foes worth a shot: in the lane, not yet below the hero's head plus this, and for a sparing
// hero within this reach above his head.
constexpr int kFoeStillAbove = 6;
constexpr int kSparingReach = 80;

enum BossKey : int { BossNone, BossFire, BossLeft, BossRight, kBossKeyChoices };
// The first key of the stage's group for each choice.
constexpr int key_of[kBossKeyChoices] = {0, kSelectKeys.keys[0], kLaneLeftKeys.keys[0], kLaneRightKeys.keys[0]};

// The key states with only key k down (none for 0).
constexpr Keys only_key(int k)
{
    Keys keys{};
    if (k)
        keys.down[k] = 1;
    return keys;
}
constexpr Keys choice_keys[kBossKeyChoices] = {only_key(key_of[0]), only_key(key_of[1]), only_key(key_of[2]),
                                               only_key(key_of[3])};

// The world a plan is played out on: a copy of the live one, made afresh for each plan.
World foresight;

void record(const World &f, int key, BossForesightFrame *frame)
{
    frame->key = key_of[key];
    frame->lane = f.boss.lane;
    frame->x = f.hero.x;
    frame->energy = f.hero.energy;
    for (int i = 0; i < kShotSlots; i++)
        frame->shots[i] = f.boss.shots[i];
    for (int i = 0; i < kFoeSlots; i++) {
        const Foe &foe = f.boss.foes[i];
        frame->foes[i] = ForeseenFoe{foe.state == FoeState::Falling, foe.x, foe.y};
    }
}

// Fire at a foe in the hero's lane that no shot is on its way to yet. A sparing hero waits
// until the foe is within 80 pixels of his head: the shot still lands in time, and a foe
// that passes by another lane costs nothing.
bool wants_fire(const World &f, bool sparing)
{
    if (f.hero.energy <= kShotCost)
        return false;
    const int lx = lane_x[f.boss.lane];
    const int32_t y = f.hero.y;
    int foes = 0, shots = 0, free_slot = 0;
    for (int i = 0; i < f.boss.slot_limit; i++) {
        const Foe &foe = f.boss.foes[i];
        if (foe.state == FoeState::Falling && foe.x == lx && foe.y <= y + kFoeStillAbove &&
            (!sparing || foe.y + kFoeH >= y - kSparingReach))
            foes++;
    }
    for (const HeroShot &s : f.boss.shots) {
        if (!s.active)
            free_slot = 1;
        else if (s.x == lx + kShotDx)
            shots++;
    }
    return free_slot && foes > shots;
}

// Whether a falling foe touches the hero wherever his shaking drawing may be this frame.
bool foe_may_touch_hero(const World &f)
{
    return foe_touching_hero(f, f.hero.x + kHeroDrawDx, f.hero.y, kHeroShake - 1) >= 0;
}

// Plays a plan out on a copy of w with the stage's own field frames, no foe released (new
// foes cannot be foreseen) and no sound heard: `steps` lane changes toward `dir` (-1 or +1),
// firing meanwhile. Returns the frame of the first possible contact (kBossLook + 1: none),
// the key of the first frame in *first_key and the shot energy left in *energy; with a
// trail, each frame's key and field go into trail[t - 1].
int play_plan(const World &w, int dir, int steps, bool sparing, int *first_key, int *energy, BossForesightFrame *trail)
{
    foresight = w;
    World &f = foresight;
    f.boss.spawn_countdown = kBossLook + 1;
    *first_key = BossNone;
    for (int t = 1; t <= kBossLook; t++) {
        int key = BossNone;
        if (f.key_latch == 0) {
            const int target = f.boss.lane + dir;
            if (steps > 0 && target >= 0 && target < kLanes) {
                key = dir < 0 ? BossLeft : BossRight;
                steps--;
            } else if (wants_fire(f, sparing)) {
                key = BossFire;
            }
        }
        if (t == 1)
            *first_key = key;
        step_boss_field(f, choice_keys[key]);
        f.events.count = 0;  // foreseen, never heard
        if (trail)
            record(f, key, &trail[t - 1]);
        if (foe_may_touch_hero(f)) {
            *energy = f.hero.energy;
            return t;
        }
    }
    *energy = f.hero.energy;
    return kBossLook + 1;
}

}  // namespace

int foresee_boss_plan(const World &w, BossPlan plan, bool sparing, BossForesightFrame *trail)
{
    int first, energy;
    return play_plan(w, plan.dir, plan.steps, sparing, &first, &energy, trail);
}

void play_boss(const World &w)
{
    if (w.boss.frame >= kFinalWaveFrame + kGiveUpAfter) {
        hold_only(0);  // the stage cannot be won: let the final wave end the game
        return;
    }
    // Plans: stay, one lane or two lanes to either side, each firing freely or sparingly.
    // The one hit last (or never) wins; on a tie fewer lane changes, then more energy left.
    // Plans come in order of their lane changes, so once one is never hit, those that
    // change lanes more cannot win and are not played.
    int best_hit = -1, best_steps = 0, best_energy = -1, best_key = BossNone;
    for (const BossPlan &c : kBossPlans) {
        const int target = w.boss.lane + c.dir * c.steps;
        if (target < 0 || target >= kLanes)
            continue;
        if (best_hit == kBossLook + 1 && c.steps > best_steps)
            break;
        for (int sparing = 0; sparing < 2; sparing++) {
            int first, energy;
            const int hit = play_plan(w, c.dir, c.steps, sparing, &first, &energy, nullptr);
            const bool better = hit != best_hit         ? hit > best_hit
                                : c.steps != best_steps ? c.steps < best_steps
                                                        : energy > best_energy;
            if (better) {
                best_hit = hit;
                best_steps = c.steps;
                best_energy = energy;
                best_key = first;
            }
        }
    }
    hold_only(key_of[best_key]);
}
