// The autoplayer: a deterministic player for the arcade demo. Before each frame it reads
// the game's records (never the picture) and sets the keys a person would hold, so every
// handler, latch and sound of the game works exactly as in a person's game. It draws no
// random numbers and keeps all its state in fixed storage.
//
// Street: every Active alien (and the next one or two to be released) is followed a few
// dozen frames ahead; for each pose the hero can take, the frame of first contact with the
// pose's mask and whether one of its hit boxes then reaches the alien are worked out once,
// and short plans of two moves are scored from that. A move is made only when waiting a
// frame more would do worse, so every blow falls as late as it still lands.
//
// Boss stage: each way of moving (stay, one or two lanes left or right), firing freely or
// sparingly at foes in the hero's lane, is played out with the stage's own rules; the plan
// that is hit last, or never, wins, and among equals the one that moves least and keeps the
// most shot energy. After a while of the endless final wave the hero stops dodging, so the
// game ends.
#include "autoplay.h"

#include <cmath>
#include <cstdint>

#include "actors.h"
#include "boss.h"
#include "game_state.h"
#include "hero.h"
#include "highscores.h"
#include "hud.h"
#include "keys.h"
#include "masks.h"
#include "menu.h"
#include "platform.h"

namespace {

// ---------------------------------------------------------------------------------------
// Keys

// The keys the autoplayer holds; no others are touched, so a person's Esc still works.
constexpr int kPlayerKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_A, KEY_S, KEY_SPACE, KEY_ENTER};

// Holds key k (0: none) and releases every other key of the player.
void hold_only(int k)
{
    for (int m : kPlayerKeys)
        set_key(m, m == k);
}

// Waiting screens: a fresh Enter as soon as the latch allows it. During the wipe frames
// the keys are not read, so the press falls on the first frame that polls them.
void dismiss() { hold_only(key_latch == 0 ? KEY_ENTER : 0); }

// ---------------------------------------------------------------------------------------
// Street

constexpr int kSpan = 64;        // frames ahead a plan is judged over
constexpr int kMaxTracks = 24;   // the 21 slots and the next releases
constexpr int kNoContact = kSpan + 1;

enum Fate : uint8_t { FateNone = 0, FateKill = 1, FateHurt = 2, FateHeart = 3 };

// A pose held for the length of a move; the pose tables below are indexed by these.
enum PoseTable : int { TableStand, TablePunchLeft, TablePunchRight, TableKickLeft, TableKickRight,
                       TableDoubleHit, kPoseTables };

struct Move {
    int key;
    HeroPose pose;
    int table;    // pose table, or -1 for the jump and the special
    int length;   // frames the pose is held, counted from the press
};
enum MoveIndex : int { MovePunchLeft, MovePunchRight, MoveKickLeft, MoveKickRight, MoveDoubleHit,
                       MoveJump, MoveSpecial, kMoves };
const Move moves[kMoves] = {
    {KEY_LEFT, HeroPose::PunchLeft, TablePunchLeft, 20},
    {KEY_RIGHT, HeroPose::PunchRight, TablePunchRight, 20},
    {KEY_A, HeroPose::KickLeft, TableKickLeft, 20},
    {KEY_S, HeroPose::KickRight, TableKickRight, 20},
    {KEY_DOWN, HeroPose::DoubleHit, TableDoubleHit, 20},
    {KEY_UP, HeroPose::Jump, -1, 43},
    {KEY_SPACE, HeroPose::Special, -1, 60},
};
const HeroPose table_pose[kPoseTables] = {HeroPose::Stand, HeroPose::PunchLeft, HeroPose::PunchRight,
                                          HeroPose::KickLeft, HeroPose::KickRight, HeroPose::DoubleHit};

// The attack boxes of the poses (as contact resolution places them): corners relative to
// the hero's x and y, each box 16 pixels right and down from its corner.
struct PoseBoxes {
    int count;
    int dx[2], dy[2];
};
const PoseBoxes pose_boxes[9] = {
    {2, {0, 116}, {62, 61}},  // DoubleHit
    {0, {}, {}},              // Jump
    {1, {83}, {180}},         // KickRight
    {1, {35}, {180}},         // KickLeft
    {0, {}, {}},              // Stand
    {1, {118}, {70}},         // PunchRight
    {1, {0}, {70}},           // PunchLeft
    {0, {}, {}},              // Special
    {0, {}, {}},              // BossStage
};

// Gaps of standing frames tried between the two moves of a plan.
constexpr int kGaps[] = {0, 1, 2, 3, 4, 6, 8, 10, 13, 16, 20, 25, 30, 36};
constexpr int kJumpCache = kSpan + 2;

// Scores of a plan.
constexpr int kKillScore = 10;
constexpr int kHeartScore = 3;
constexpr int kHurtScore = -100;
constexpr int kLifeScore = -1000;
// What releasing the special costs: the whole gauge, which is also the hero's health.
constexpr int kSpecialCost = 150;
constexpr int kSlimeBonusScore = 200;
// A move is made when waiting this many frames more would score worse.
constexpr int kWaitMargin = 1;

struct Track {
    int32_t heart;
    int32_t first;   // first frame on stage (1 = the next frame)
    int32_t gone;    // first frame out of play (kNoContact: not within the span)
    int32_t seen;    // first frame whose keys find it on stage (what the special reaches)
    int32_t x[kSpan + 2], y[kSpan + 2];
};

struct StreetPlanner {
    Track tracks[kMaxTracks];
    int count;
    int hx, hy;
    // Contact of track i with pose table p in frame k, and the first contact at or after k.
    uint8_t fate[kPoseTables][kMaxTracks][kSpan + 2];
    uint8_t next[kPoseTables][kMaxTracks][kSpan + 2];
    // The first contact of each track with a jump that starts in frame s (0: not yet known).
    uint8_t jump_known[kJumpCache];
    uint8_t jump_first[kJumpCache][kMaxTracks];
    int jump_offset[44];   // jump_offset[m]: offset in the m-th frame of a jump
    int energy;
    int slime_in_view;
    int ready;             // jump_offset filled in
};
StreetPlanner sp;

void init_jump_offsets()
{
    sp.ready = 1;
    // The jump arc of the hero's moves: phase 3, 6, ... 126, then 129 ends it at 0.
    for (int m = 1; m <= 43; m++) {
        int phase = 3 * m;
        if (phase > 128)
            phase = 0;
        double v = std::sin(phase * 3.141592 / 128) * 80;
        sp.jump_offset[m] = -static_cast<int>(v);
    }
}

// Where an actor will be after `steps` moves.
void predict(const Actor &a, int steps, int slime_timer, int32_t *x, int32_t *y)
{
    switch (a.kind) {
    case ActorKind::Walker:
    case ActorKind::Pair:
        *x = a.x + a.dx * steps;
        *y = a.y + a.dy * steps;
        break;
    case ActorKind::Hopper:
        *x = a.x + a.dx * steps;
        *y = a.y;
        break;
    case ActorKind::SlimeLeft:
    case ActorKind::SlimeRight: {
        int moving = slime_timer + steps - 150;
        *x = a.x + a.dx * (moving > 0 ? (moving < steps ? moving : steps) : 0);
        *y = a.y;
        break;
    }
    default:
        *x = a.x;
        *y = a.y;
        break;
    }
}

bool out_of_play(int x, int y) { return x < -50 || x > 370 || y < -50 || y > 290; }

// Follows actor slot s from frame `first` on, its first frame on stage being one move.
void add_track(int s, int first, int seen, int slime_timer)
{
    if (sp.count >= kMaxTracks || first > kSpan)
        return;
    const Actor &a = actors.slots[s];
    Track &t = sp.tracks[sp.count++];
    t.heart = a.is_heart;
    t.first = first;
    t.gone = kNoContact;
    t.seen = seen;
    for (int k = 0; k <= kSpan + 1; k++) {
        int steps = k - first + 1;
        if (steps < 0)
            steps = 0;
        predict(a, steps, slime_timer, &t.x[k], &t.y[k]);
        if (k >= first && t.gone == kNoContact && out_of_play(t.x[k], t.y[k]))
            t.gone = k;
    }
}

int slime_timer_of(const Actor &a)
{
    if (a.kind == ActorKind::SlimeLeft)
        return actors.left_slime.timer;
    if (a.kind == ActorKind::SlimeRight)
        return actors.right_slime.timer;
    return 0;
}

// The actors that can meet the hero within the span: the Active ones, and the queue's
// head and the entry behind it when spawning runs.
void gather_tracks()
{
    sp.count = 0;
    for (int s = 0; s < kActorSlots; s++) {
        const Actor &a = actors.slots[s];
        if (a.state == ActorState::Active)
            add_track(s, 1, 1, slime_timer_of(a));
    }
    if (game.phase != StreetPhase::Normal || game.finale || actors.queued_count == 0)
        return;
    int release = actors.spawn_countdown + 1;
    int interval = level_table[game.level_index].spawn_interval;
    for (int q = 0; q < actors.queued_count && q < 2; q++, release += interval + 1) {
        int s = actors.spawn_queue[q];
        const Actor &a = actors.slots[s];
        if (a.kind == ActorKind::Cancelled || a.kind == ActorKind::SlimeLeft || a.kind == ActorKind::SlimeRight)
            break;  // slime aliens wait 150 frames; what follows a slime may be dropped
        add_track(s, release, release + 1, 0);
        if (a.kind == ActorKind::Pair)
            add_track(kPartnerSlot, release, release + 1, 0);
    }
}

uint8_t contact(HeroPose pose, int dy, const Track &t, int k)
{
    if (k < t.first || k >= t.gone)
        return FateNone;
    int p = static_cast<int>(pose);
    if (!masks_overlap(p, sp.hx, sp.hy + dy, t.heart ? kHeartMask : kAlienMask, t.x[k], t.y[k]))
        return FateNone;
    if (t.heart)
        return FateHeart;
    const PoseBoxes &b = pose_boxes[p];
    for (int j = 0; j < b.count; j++)
        if (box_overlaps_mask(16, 16, sp.hx + b.dx[j], sp.hy + b.dy[j], kAlienMask, t.x[k], t.y[k]))
            return FateKill;
    return FateHurt;
}

void build_tables()
{
    for (int p = 0; p < kPoseTables; p++)
        for (int i = 0; i < sp.count; i++) {
            const Track &t = sp.tracks[i];
            uint8_t nxt = kNoContact;
            sp.fate[p][i][kSpan + 1] = FateNone;
            sp.next[p][i][kSpan + 1] = kNoContact;
            for (int k = kSpan; k >= 1; k--) {
                uint8_t f = contact(table_pose[p], 0, t, k);
                sp.fate[p][i][k] = f;
                if (f != FateNone)
                    nxt = static_cast<uint8_t>(k);
                sp.next[p][i][k] = nxt;
            }
        }
    for (int s = 0; s < kJumpCache; s++)
        sp.jump_known[s] = 0;
}

// First contact (frame and fate) of track i with a jump started in frame s.
void jump_contact(int s, int i, int *frame, uint8_t *fate)
{
    if (s < kJumpCache && !sp.jump_known[s]) {
        for (int j = 0; j < sp.count; j++) {
            sp.jump_first[s][j] = kNoContact;
            for (int m = 1; m <= 43 && s + m - 1 <= kSpan; m++)
                if (contact(HeroPose::Jump, sp.jump_offset[m], sp.tracks[j], s + m - 1) != FateNone) {
                    sp.jump_first[s][j] = static_cast<uint8_t>(s + m - 1);
                    break;
                }
        }
        sp.jump_known[s] = 1;
    }
    int k = s < kJumpCache ? sp.jump_first[s][i] : kNoContact;
    *frame = k;
    *fate = k <= kSpan ? (sp.tracks[i].heart ? FateHeart : FateHurt) : FateNone;
}

// A plan: stand until `start`, make move `first`, stand `gap` frames after its standing
// frame, make move `second` (-1: none), stand to the end of the span.
struct Plan {
    int start, first, gap, second;
};

// The fate of track i over a segment; returns true when decided.
bool segment_fate(int i, int table, int move, int a, int b, uint8_t *fate)
{
    if (a > kSpan || a > b)
        return false;
    if (b > kSpan)
        b = kSpan;
    int k;
    uint8_t f;
    if (table >= 0) {
        k = sp.next[table][i][a];
        f = k <= b ? sp.fate[table][i][k] : static_cast<uint8_t>(FateNone);
    } else if (move == MoveJump) {
        jump_contact(a, i, &k, &f);
        if (k > b)
            f = FateNone;
    } else {
        return false;
    }
    if (f == FateNone)
        return false;
    *fate = f;
    return true;
}

int score_plan(const Plan &p)
{
    int kills = 0, hurts = 0, hearts = 0;
    int special = p.first == MoveSpecial;
    const Move &m1 = moves[p.first];
    int e1 = p.start + m1.length - 1;
    int s2 = e1 + 2 + p.gap;
    int e2 = p.second >= 0 ? s2 + moves[p.second].length - 1 : e1;
    for (int i = 0; i < sp.count; i++) {
        const Track &t = sp.tracks[i];
        uint8_t f = FateNone;
        bool decided = segment_fate(i, TableStand, -1, 1, p.start - 1, &f);
        if (!decided && special) {
            // The special turns every Active alien Dying and empties the queue.
            if (!t.heart && t.seen <= p.start && t.gone >= p.start)
                kills++;
            continue;
        }
        if (!decided)
            decided = segment_fate(i, m1.table, p.first, p.start, e1, &f);
        if (!decided && p.second >= 0) {
            decided = segment_fate(i, TableStand, -1, e1 + 1, s2 - 1, &f);
            if (!decided)
                decided = segment_fate(i, moves[p.second].table, p.second, s2, e2, &f);
        }
        if (!decided)
            decided = segment_fate(i, TableStand, -1, e2 + 1, kSpan, &f);
        if (!decided)
            continue;
        if (f == FateKill)
            kills++;
        else if (f == FateHurt)
            hurts++;
        else if (f == FateHeart)
            hearts++;
    }
    int energy = special ? 0 : sp.energy;
    int needed = energy <= 0 ? 1 : (energy + 24) / 25;
    int score = kills * kKillScore + hurts * kHurtScore + (hearts && sp.energy <= 61 ? hearts * kHeartScore : 0);
    if (hurts >= needed)
        score += kLifeScore;
    if (special)
        score -= kSpecialCost - sp.slime_in_view * kSlimeBonusScore;
    return score;
}

// The best plan whose first move is made in frame `start`; the first move is returned.
int best_plan(int start, int *best_move)
{
    int best = -1000000;
    *best_move = -1;
    for (int m1 = 0; m1 < kMoves; m1++) {
        if (m1 == MoveSpecial && sp.energy <= 60)
            continue;
        Plan p{start, m1, 0, -1};
        int s = score_plan(p);
        if (s > best) {
            best = s;
            *best_move = m1;
        }
        if (m1 == MoveSpecial)
            continue;
        for (int g : kGaps) {
            p.gap = g;
            int s2 = start + moves[m1].length + 1 + g;
            if (s2 > kSpan)
                break;
            for (int m2 = 0; m2 < MoveSpecial; m2++) {
                p.second = m2;
                s = score_plan(p);
                if (s > best) {
                    best = s;
                    *best_move = m1;
                }
            }
        }
    }
    // Standing through the whole span is a plan too.
    int kills = 0, hurts = 0;
    for (int i = 0; i < sp.count; i++) {
        uint8_t f;
        if (segment_fate(i, TableStand, -1, 1, kSpan, &f)) {
            kills += f == FateKill;
            hurts += f == FateHurt;
        }
    }
    int needed = sp.energy <= 0 ? 1 : (sp.energy + 24) / 25;
    int stand = kills * kKillScore + hurts * kHurtScore + (hurts >= needed ? kLifeScore : 0);
    if (stand >= best) {
        best = stand;
        *best_move = -1;
    }
    return best;
}

bool slime_in_view(const Slime &s, bool left)
{
    if (!s.present)
        return false;
    if (left)
        return s.sprite && s.x > -s.sprite->w;
    return s.x <= 319;
}

void play_street()
{
    if (!sp.ready)
        init_jump_offsets();
    // Keys are read only when no move runs, and a press counts only on a released latch.
    if (game.finale_frame > 0 || hero.action_countdown > 0 || key_latch != 0) {
        hold_only(0);
        return;
    }
    sp.hx = hero.x;
    sp.hy = hero.y;
    sp.energy = hero.energy;
    // The slime bonus is worth the gauge except on the last level, whose crowd calls for
    // all the health the hero has.
    sp.slime_in_view = game.level_index < kLevelCount - 1
                           ? slime_in_view(actors.left_slime, true) + slime_in_view(actors.right_slime, false)
                           : 0;
    gather_tracks();
    if (sp.count == 0) {
        hold_only(0);
        return;
    }
    build_tables();
    int move_now;
    int now = best_plan(1, &move_now);
    if (move_now < 0) {
        hold_only(0);
        return;
    }
    for (int w = 1; w <= kWaitMargin; w++) {
        int later_move;
        if (best_plan(1 + w, &later_move) < now) {
            hold_only(moves[move_now].key);
            return;
        }
    }
    hold_only(0);
}

// ---------------------------------------------------------------------------------------
// Boss stage

constexpr int kBossLook = 170;          // frames a boss plan is played out
constexpr int kFinalWaveStart = 6100;   // the stage's last phase begins
constexpr int kGiveUpAfter = 500;       // frames of the final wave before the hero gives up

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
    // The hero's box, widened by the jitter of its drawing (0 to 3 pixels right and down).
    return boxes_overlap(31 + 3, 98 + 3, b.x + 14, b.y, 62, 41, f.x, f.y) != 0;
}

// Fire at a foe in the hero's lane that no shot is on its way to yet. A sparing hero waits
// until the foe is within 80 pixels of his head: the shot still lands in time, and a foe
// that passes by another lane costs nothing.
bool wants_fire(const BossSim &b, bool sparing)
{
    if (b.energy <= 15)
        return false;
    int lx = lane_x[b.lane];
    int foes = 0, shots = 0, free_slot = 0;
    for (int i = 0; i < b.limit; i++) {
        const SimFoe &f = b.foes[i];
        if (f.live && f.x == lx && f.y <= b.y + 6 && (!sparing || f.y + 41 >= b.y - 80))
            foes++;
    }
    for (const HeroShot &s : b.shots) {
        if (!s.active)
            free_slot = 1;
        else if (s.x == lx + 30)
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
            if (steps > 0 && target >= 0 && target <= 2)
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
        if (b.energy <= 59 && --b.refill < 0) {
            b.refill = 4;
            b.energy++;
        }
        if (b.fire_request) {
            b.fire_request = 0;
            if (b.energy > 15)
                for (HeroShot &s : b.shots)
                    if (!s.active) {
                        s.active = 1;
                        s.x = lane_x[b.lane] + 30;
                        s.y = b.y;
                        b.energy = b.energy - 15 < 0 ? 0 : b.energy - 15;
                        break;
                    }
        }
        for (HeroShot &s : b.shots)
            if (s.active) {
                s.y -= 4;
                if (s.y < -10)
                    s.active = 0;
            }
        // Foes fall; new ones cannot be foreseen.
        for (int i = 0; i < b.limit; i++)
            if (b.foes[i].live) {
                b.foes[i].y += b.foes[i].speed;
                if (b.foes[i].y > 240)
                    b.foes[i].live = 0;
            }
        // The hero slides toward its lane.
        int lx = lane_x[b.lane];
        if (b.x < lx) {
            b.x += 4;
            b.latch = 1;
        }
        if (b.x > lx) {
            b.x -= 4;
            b.latch = 1;
        }
        // Shots first, then the foes against the hero.
        for (HeroShot &s : b.shots) {
            if (!s.active)
                continue;
            for (int i = 0; i < b.limit; i++)
                if (b.foes[i].live && boxes_overlap(2, 10, s.x, s.y, 62, 41, b.foes[i].x, b.foes[i].y)) {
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

void play_boss()
{
    if (boss.frame >= kFinalWaveStart + kGiveUpAfter) {
        hold_only(0);  // the stage cannot be won: let the final wave end the game
        return;
    }
    sim.lane = boss.lane;
    sim.x = hero.x;
    sim.y = hero.y;
    sim.latch = key_latch;
    sim.energy = hero.energy;
    sim.refill = boss.refill_countdown;
    sim.fire_request = boss.fire_request;
    sim.limit = boss.slot_limit;
    for (int i = 0; i < kShotSlots; i++)
        sim.shots[i] = boss.shots[i];
    for (int i = 0; i < kFoeSlots; i++) {
        const Foe &f = boss.foes[i];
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
        if (target < 0 || target > 2)
            continue;
        for (int sparing = 0; sparing < 2; sparing++) {
            int key, energy;
            int hit = play_out(c.dir, c.steps, sparing, &key, &energy);
            bool better = hit != best_hit ? hit > best_hit
                          : c.steps != best_steps ? c.steps < best_steps
                                                  : energy > best_energy;
            if (better) {
                best_hit = hit;
                best_steps = c.steps;
                best_energy = energy;
                best_key = key;
            }
        }
    }
    static const int key_of[] = {0, KEY_SPACE, KEY_LEFT, KEY_RIGHT};
    hold_only(key_of[best_key]);
}

// ---------------------------------------------------------------------------------------
// Name entry and the menu

const char kWheel[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.< ";
constexpr int kWheelLetters = 29;
const char kDemoName[] = "AUTO.";   // four letters, then the end mark

int wheel_index(char c)
{
    for (int i = 0; i < kWheelLetters; i++)
        if (kWheel[i] == c)
            return i;
    return 0;
}

bool name_entry_open() { return name_entry.wheel_text[0] == 'A' && name_entry.name_length < 5; }

void play_name_entry()
{
    // Keys are read only while the wheel stands and the punch pose has run out.
    if (name_entry.scroll_dir != 0 || name_entry.pose_countdown != 0) {
        hold_only(0);
        return;
    }
    int n = name_entry.name_length;
    char want = kDemoName[n < 4 ? n : 4];
    char shown = name_entry.wheel_text[name_entry.wheel_pos + 1];
    if (shown == want) {
        hold_only(key_latch == 0 ? KEY_ENTER : 0);
        return;
    }
    // Down brings the next letter of the alphabet; go the shorter way round.
    int ahead = (wheel_index(want) - wheel_index(shown) + kWheelLetters) % kWheelLetters;
    hold_only(ahead <= kWheelLetters / 2 ? KEY_DOWN : KEY_UP);
}

void play_menu_quit()
{
    if (key_latch != 0)
        hold_only(0);
    else if (menu.cursor < RequestQuit)
        hold_only(KEY_DOWN);
    else
        hold_only(KEY_ENTER);
}

// ---------------------------------------------------------------------------------------
// Which screen runs: told apart by the counters each screen advances.

enum class Stage : int32_t { BeforeGame, InGame, AfterGame };

struct Watch {
    int32_t level_frame, finale_frame, flash_countdown, banner_countdown, boss_frame;
};

Watch take_watch()
{
    return Watch{game.level_frame, game.finale_frame, game.flash_countdown, banner.countdown, boss.frame};
}

struct Autoplayer {
    Stage stage;
    Watch last;
};
Autoplayer ap;

void on_frame(long next_frame)
{
    (void)next_frame;
    Watch now = take_watch();
    if (ap.stage == Stage::BeforeGame) {
        // START is the first item: Enter is held until the menu takes it.
        if (menu.title_phase == TitlePhase::Menu && game.outcome == GameOutcome::Running && game.lives == 3 &&
            hero.energy == 65) {
            ap.stage = Stage::InGame;
            ap.last = now;
        } else {
            hold_only(key_latch == 0 ? KEY_ENTER : 0);
            ap.last = now;
            return;
        }
    }
    if (ap.stage == Stage::InGame && game.outcome != GameOutcome::Running)
        ap.stage = Stage::AfterGame;

    if (ap.stage == Stage::InGame) {
        if (game.level_index >= kLevelCount) {
            if (now.boss_frame != ap.last.boss_frame)
                play_boss();
            else
                dismiss();
        } else {
            bool street = now.level_frame != ap.last.level_frame || now.finale_frame != ap.last.finale_frame ||
                          now.flash_countdown != ap.last.flash_countdown ||
                          now.banner_countdown != ap.last.banner_countdown;
            if (street)
                play_street();
            else
                dismiss();
        }
    } else if (name_entry_open()) {
        play_name_entry();
    } else if (now.level_frame != ap.last.level_frame) {
        play_menu_quit();   // the menu's title timer runs again
    } else {
        dismiss();          // game over, high scores
    }
    ap.last = now;
}

}  // namespace

void start_autoplay()
{
    ap = Autoplayer{};
    set_frame_hook(on_frame);
}

void autoplay_street_keys() { play_street(); }
