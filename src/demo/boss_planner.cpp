// The demo player's boss planner. Each way of moving (stay, one or two lanes left or right),
// firing freely or sparingly at foes in the hero's lane, is played out with the stage's own
// rules; the plan that is hit last, or never, wins, and among equals the one that moves
// least and keeps the most shot energy. After a while of the endless final wave the hero
// stops dodging, so the game ends.
#include <cstdint>

#include "boss.h"
#include "demo_internal.h"
#include "hero.h"
#include "keys.h"
#include "masks.h"

namespace {

constexpr int kBossLook = 170;          // frames a boss plan is played out
constexpr int kGiveUpAfter = 500;       // frames of the final wave before the hero gives up
// Foes worth a shot: in the lane, not yet below the hero's head plus this, and for a sparing
// hero within this reach above his head.
constexpr int kFoeStillAbove = 6;
constexpr int kSparingReach = 80;

struct SimFoe {
    int32_t live, x, y, speed;
};
struct BossSim {
    int32_t lane, x, y, latch, energy, refill, fire_request;
    HeroShot shots[kShotSlots];
    SimFoe foes[kFoeSlots];
    int32_t limit;
};
BossSim sim;

enum BossKey : int { BossNone, BossFire, BossLeft, BossRight };

bool foe_hits_hero(const BossSim &b, const SimFoe &f)
{
    // The hero's box, widened by the shake of its drawing.
    return boxes_overlap(kHeroW + kHeroShake - 1, kHeroH + kHeroShake - 1, b.x + kHeroDrawDx, b.y, kFoeW, kFoeH, f.x,
                         f.y) != 0;
}

// Fire at a foe in the hero's lane that no shot is on its way to yet. A sparing hero waits
// until the foe is within 80 pixels of his head: the shot still lands in time, and a foe
// that passes by another lane costs nothing.
bool wants_fire(const BossSim &b, bool sparing)
{
    if (b.energy <= kShotCost)
        return false;
    int lx = lane_x[b.lane];
    int foes = 0, shots = 0, free_slot = 0;
    for (int i = 0; i < b.limit; i++) {
        const SimFoe &f = b.foes[i];
        if (f.live && f.x == lx && f.y <= b.y + kFoeStillAbove && (!sparing || f.y + kFoeH >= b.y - kSparingReach))
            foes++;
    }
    for (const HeroShot &s : b.shots) {
        if (!s.active)
            free_slot = 1;
        else if (s.x == lx + kShotDx)
            shots++;
    }
    return free_slot && foes > shots;
}

// Plays out `steps` lane changes toward `dir` (-1 or +1), firing meanwhile; returns the
// frame of the first foe contact (kBossLook + 1: none), the key of the first frame in
// *first_key and the shot energy left at the end in *energy.
int play_out(int dir, int steps, bool sparing, int *first_key, int *energy)
{
    BossSim b = sim;
    *first_key = BossNone;
    for (int t = 1; t <= kBossLook; t++) {
        int key = BossNone;
        if (b.latch == 0) {
            int target = b.lane + dir;
            if (steps > 0 && target >= 0 && target < kLanes)
                key = dir < 0 ? BossLeft : BossRight;
            else if (wants_fire(b, sparing))
                key = BossFire;
        }
        if (t == 1)
            *first_key = key;
        if (key == BossNone) {
            b.latch = 0;
        } else {
            b.latch = 1;
            if (key == BossFire) {
                b.fire_request = 1;
            } else {
                b.lane += dir;
                steps--;
            }
        }
        // Shots: refill, fire, move.
        if (b.energy <= kFullEnergy - 1 && --b.refill < 0) {
            b.refill = kRefillFrames;
            b.energy++;
        }
        if (b.fire_request) {
            b.fire_request = 0;
            if (b.energy > kShotCost)
                for (HeroShot &s : b.shots)
                    if (!s.active) {
                        s.active = 1;
                        s.x = lane_x[b.lane] + kShotDx;
                        s.y = b.y;
                        b.energy = b.energy - kShotCost < 0 ? 0 : b.energy - kShotCost;
                        break;
                    }
        }
        for (HeroShot &s : b.shots)
            if (s.active) {
                s.y -= kShotSpeed;
                if (s.y < kShotGoneAbove)
                    s.active = 0;
            }
        // Foes fall; new ones cannot be foreseen.
        for (int i = 0; i < b.limit; i++)
            if (b.foes[i].live) {
                b.foes[i].y += b.foes[i].speed;
                if (b.foes[i].y > kFoeGoneBelow)
                    b.foes[i].live = 0;
            }
        // The hero slides toward its lane.
        int lx = lane_x[b.lane];
        if (b.x < lx) {
            b.x += kHeroStep;
            b.latch = 1;
        }
        if (b.x > lx) {
            b.x -= kHeroStep;
            b.latch = 1;
        }
        // Shots first, then the foes against the hero.
        for (HeroShot &s : b.shots) {
            if (!s.active)
                continue;
            for (int i = 0; i < b.limit; i++)
                if (b.foes[i].live && boxes_overlap(kShotW, kShotH, s.x, s.y, kFoeW, kFoeH, b.foes[i].x, b.foes[i].y)) {
                    b.foes[i].live = 0;
                    s.active = 0;
                    break;
                }
        }
        for (int i = 0; i < b.limit; i++)
            if (b.foes[i].live && foe_hits_hero(b, b.foes[i])) {
                *energy = b.energy;
                return t;
            }
    }
    *energy = b.energy;
    return kBossLook + 1;
}

}  // namespace

void play_boss(const World &w)
{
    if (w.boss.frame >= kFinalWaveFrame + kGiveUpAfter) {
        hold_only(0);  // the stage cannot be won: let the final wave end the game
        return;
    }
    sim.lane = w.boss.lane;
    sim.x = w.hero.x;
    sim.y = w.hero.y;
    sim.latch = w.key_latch;
    sim.energy = w.hero.energy;
    sim.refill = w.boss.refill_countdown;
    sim.fire_request = w.boss.fire_request;
    sim.limit = w.boss.slot_limit;
    for (int i = 0; i < kShotSlots; i++)
        sim.shots[i] = w.boss.shots[i];
    for (int i = 0; i < kFoeSlots; i++) {
        const Foe &f = w.boss.foes[i];
        sim.foes[i] = SimFoe{f.state == FoeState::Falling, f.x, f.y, f.speed};
    }
    // Plans: stay, one lane or two lanes to either side, each firing freely or sparingly.
    // The one hit last (or never) wins; on a tie fewer lane changes, then more energy left.
    struct Candidate {
        int dir, steps;
    };
    constexpr Candidate plans[] = {{0, 0}, {-1, 1}, {1, 1}, {-1, 2}, {1, 2}};
    int best_hit = -1, best_steps = 0, best_energy = -1, best_key = BossNone;
    for (const Candidate &c : plans) {
        int target = sim.lane + c.dir * c.steps;
        if (target < 0 || target >= kLanes)
            continue;
        for (int sparing = 0; sparing < 2; sparing++) {
            int first, energy;
            int hit = play_out(c.dir, c.steps, sparing, &first, &energy);
            bool better = hit != best_hit ? hit > best_hit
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
    // The first key of the stage's group for each choice.
    static const int key_of[] = {0, kSelectKeys.keys[0], kLaneLeftKeys.keys[0], kLaneRightKeys.keys[0]};
    hold_only(key_of[best_key]);
}

