// The demo player's street planner. Every Active alien (and the next one or two to be
// released) is followed a few dozen frames ahead; for each pose the hero can take, the frame
// of first contact with the pose's mask and whether one of its hit boxes then reaches the
// alien are worked out once, and short plans of two moves are scored from that. A move is
// made only when waiting a frame more would do worse, so every blow falls as late as it
// still lands. The boxes, masks, bounds, timings and the jump arc are the game's own.
#include <cstdint>
#include <cstring>

#include "actors.h"
#include "contact_rule.h"
#include "demo.h"
#include "demo_internal.h"
#include "hero.h"
#include "keys.h"
#include "masks.h"

namespace {

constexpr int kSpan = 64;       // frames ahead a plan is judged over
constexpr int kMaxTracks = 24;  // the 21 slots and the next releases
constexpr int kNoContact = kSpan + 1;

// The game's contact fates, as the planner's tables hold them.
constexpr uint8_t fate_of(ContactFate f) { return static_cast<uint8_t>(f); }
enum Fate : uint8_t {
    FateNone = fate_of(ContactFate::None),
    FateKill = fate_of(ContactFate::Kill),
    FateHurt = fate_of(ContactFate::Hurt),
    FateHeart = fate_of(ContactFate::Heart),
};

// A pose held for the length of a move; the pose tables below are indexed by these.
// clang-format off
enum PoseTable : int { TableStand, TablePunchLeft, TablePunchRight, TableKickLeft, TableKickRight,
                       TableDoubleHit, kPoseTables };
// clang-format on

struct Move {
    HeroPose pose;  // made by the game's key for it (key_of_move)
    int table;      // pose table, or -1 for the jump and the special
    int length;     // frames the pose is held, counted from the press
};
// clang-format off
enum MoveIndex : int { MovePunchLeft, MovePunchRight, MoveKickLeft, MoveKickRight, MoveDoubleHit,
                       MoveJump, MoveSpecial, kMoves };
// clang-format on
const Move moves[kMoves] = {
    {HeroPose::PunchLeft, TablePunchLeft, kMoveFrames},
    {HeroPose::PunchRight, TablePunchRight, kMoveFrames},
    {HeroPose::KickLeft, TableKickLeft, kMoveFrames},
    {HeroPose::KickRight, TableKickRight, kMoveFrames},
    {HeroPose::DoubleHit, TableDoubleHit, kMoveFrames},
    {HeroPose::Jump, -1, kJumpFrames},
    {HeroPose::Special, -1, kSpecialFrames},
};
const HeroPose table_pose[kPoseTables] = {HeroPose::Stand,    HeroPose::PunchLeft, HeroPose::PunchRight,
                                          HeroPose::KickLeft, HeroPose::KickRight, HeroPose::DoubleHit};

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
    int32_t first;  // first frame on stage (1 = the next frame)
    int32_t gone;   // first frame out of play (kNoContact: not within the span)
    int32_t seen;   // first frame whose keys find it on stage (what the special reaches)
    int32_t slot;   // the actor slot it follows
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
    int carried[kMaxTracks];           // the last frame's track each one continues, or -1
    int jump_offset[kJumpFrames + 1];  // jump_offset[m]: offset in the m-th frame of a jump
    int energy;
    int slime_in_view;
    int ready;  // jump_offset filled in
};
StreetPlanner sp;

void init_jump_offsets()
{
    sp.ready = 1;
    // The jump arc as the hero's moves run it: the phase steps up, and past its end the
    // jump ends at 0.
    for (int m = 1; m <= kJumpFrames; m++) {
        int phase = kJumpPhaseStep * m;
        if (phase > kJumpPhaseEnd)
            phase = 0;
        sp.jump_offset[m] = jump_offset_at(phase, kJumpHeight);
    }
}

// Follows actor slot s from frame `first` on, its first frame on stage being one move.
void add_track(const World &w, int s, int first, int seen, int slime_timer)
{
    if (sp.count >= kMaxTracks || first > kSpan)
        return;
    const Actor &a = w.actors.slots[s];
    Track &t = sp.tracks[sp.count++];
    t.slot = s;
    t.heart = a.is_heart;
    t.first = first;
    t.gone = kNoContact;
    t.seen = seen;
    for (int k = 0; k <= kSpan + 1; k++) {
        int steps = k - first + 1;
        if (steps < 0)
            steps = 0;
        foresee_actor(a, steps, slime_timer, &t.x[k], &t.y[k]);
        if (k >= first && t.gone == kNoContact && out_of_play(t.x[k], t.y[k]))
            t.gone = k;
    }
}

int slime_timer_of(const World &w, const Actor &a)
{
    const SlimeSide *side = slime_side_of(a.kind);
    return side ? (w.actors.*side->slime).timer : 0;
}

// The actors that can meet the hero within the span: the Active ones, and the queue's
// head and the entry behind it when spawning runs.
void gather_tracks(const World &w)
{
    sp.count = 0;
    for (int s = 0; s < kActorSlots; s++) {
        const Actor &a = w.actors.slots[s];
        if (a.state == ActorState::Active)
            add_track(w, s, 1, 1, slime_timer_of(w, a));
    }
    // From the finale on the hero makes no more moves: the queue is not followed.
    if (!spawning_runs(w) || w.game.finale || w.actors.queued_count == 0)
        return;
    for (int q = 0; q < w.actors.queued_count && q < 2; q++) {
        const int release = release_frame(w, q);
        int s = w.actors.spawn_queue[q];
        const Actor &a = w.actors.slots[s];
        if (!info_of(a.kind).foreseen_queued)
            break;
        add_track(w, s, release, release + 1, 0);
        if (info_of(a.kind).spawn == SpawnRule::Pair)
            add_track(w, kPartnerSlot, release, release + 1, 0);
    }
}

// Contacts already worked out, by pose and by the alien's (or heart's) place against the
// hero: a contact depends on nothing else (the masks and boxes are the game's fixed
// tables), so what one frame has worked out serves every later one. Masks are at most
// 128 x 256, so only places within that reach of the hero can touch him.
constexpr int kReachX = 128, kReachY = 256;
struct ContactMemo {
    uint8_t known[kHeroPoses][2][2 * kReachY][2 * kReachX];  // 0: not yet, else fate + 1
    // The tables the contacts were worked out with: when they change, all is forgotten.
    CollisionMask masks[kHeartMask + 1];
    PoseHits hits[kHeroPoses];
};
ContactMemo memo;

// The last planned frame's tracks and contact tables. An actor followed again one frame
// on, along the same path, against the hero in the same place, meets each pose in frame k
// as it did in frame k + 1 before: its row is carried over, and only the new last frame
// is worked out.
struct LastTables {
    int count;
    int hx, hy;
    Track tracks[kMaxTracks];
    uint8_t fate[kPoseTables][kMaxTracks][kSpan + 2];
    // Its first jump contacts: a jump started in frame s + 1 then is one started in s now.
    uint8_t jump_known[kJumpCache];
    uint8_t jump_first[kJumpCache][kMaxTracks];
};
LastTables last_tables;

bool in_play(const Track &t, int k) { return k >= t.first && k < t.gone; }

// The track of the last frame that track t continues one frame on, or -1.
int carried_track(const Track &t)
{
    if (last_tables.hx != sp.hx || last_tables.hy != sp.hy)
        return -1;
    for (int j = 0; j < last_tables.count; j++) {
        const Track &o = last_tables.tracks[j];
        if (o.slot != t.slot || o.heart != t.heart)
            continue;
        bool same = true;
        for (int k = 1; k < kSpan && same; k++) {
            bool now = in_play(t, k);
            same = now == in_play(o, k + 1) && (!now || (t.x[k] == o.x[k + 1] && t.y[k] == o.y[k + 1]));
        }
        if (same)
            return j;
    }
    return -1;
}

void forget_contacts_if_tables_changed()
{
    if (std::memcmp(memo.masks, masks.slots, sizeof memo.masks) == 0 &&
        std::memcmp(memo.hits, pose_hits, sizeof memo.hits) == 0)
        return;
    std::memset(memo.known, 0, sizeof memo.known);
    last_tables.count = 0;
    std::memcpy(memo.masks, masks.slots, sizeof memo.masks);
    std::memcpy(memo.hits, pose_hits, sizeof memo.hits);
}

uint8_t contact_now(HeroPose pose, int dy, const Track &t, int k)
{
    return fate_of(contact_fate(pose, sp.hx, sp.hy, dy, t.heart != 0, t.x[k], t.y[k]));
}

uint8_t contact(HeroPose pose, int dy, const Track &t, int k)
{
    if (k < t.first || k >= t.gone)
        return FateNone;
    const int rx = t.x[k] - sp.hx;
    const int ry = t.y[k] - (sp.hy + dy);
    // The hit boxes do not rise with a jump: a raised pose with boxes is not kept.
    const bool kept_shape = dy == 0 || pose_hits[static_cast<int>(pose)].count == 0;
    if (!kept_shape || rx < -kReachX || rx >= kReachX || ry < -kReachY || ry >= kReachY)
        return contact_now(pose, dy, t, k);
    uint8_t &m = memo.known[static_cast<int>(pose)][t.heart ? 1 : 0][ry + kReachY][rx + kReachX];
    if (!m)
        m = static_cast<uint8_t>(contact_now(pose, dy, t, k) + 1);
    return static_cast<uint8_t>(m - 1);
}

void build_tables()
{
    std::memcpy(last_tables.jump_known, sp.jump_known, sizeof sp.jump_known);
    std::memcpy(last_tables.jump_first, sp.jump_first, sizeof sp.jump_first);
    for (int i = 0; i < sp.count; i++) {
        const Track &t = sp.tracks[i];
        const int j = carried_track(t);
        sp.carried[i] = j;
        for (int p = 0; p < kPoseTables; p++) {
            uint8_t *fate = sp.fate[p][i];
            int fresh_from = 1;
            if (j >= 0) {
                std::memcpy(fate + 1, last_tables.fate[p][j] + 2, kSpan - 1);
                fresh_from = kSpan;
            }
            for (int k = fresh_from; k <= kSpan; k++)
                fate[k] = contact(table_pose[p], 0, t, k);
            fate[kSpan + 1] = FateNone;
            uint8_t nxt = kNoContact;
            sp.next[p][i][kSpan + 1] = kNoContact;
            for (int k = kSpan; k >= 1; k--) {
                if (fate[k] != FateNone)
                    nxt = static_cast<uint8_t>(k);
                sp.next[p][i][k] = nxt;
            }
        }
    }
    last_tables.count = sp.count;
    last_tables.hx = sp.hx;
    last_tables.hy = sp.hy;
    std::memcpy(last_tables.tracks, sp.tracks, sizeof(Track) * sp.count);
    std::memcpy(last_tables.fate, sp.fate, sizeof last_tables.fate);
    for (int s = 0; s < kJumpCache; s++)
        sp.jump_known[s] = 0;
}

// First contact (frame and fate) of track i with a jump started in frame s.
void jump_contact(int s, int i, int *frame, uint8_t *fate)
{
    if (s < kJumpCache && !sp.jump_known[s]) {
        for (int j = 0; j < sp.count; j++) {
            int from = s;  // the first frame not yet known to be without contact
            const int c = sp.carried[j];
            if (c >= 0 && s + 1 < kJumpCache && last_tables.jump_known[s + 1]) {
                const uint8_t old = last_tables.jump_first[s + 1][c];
                if (old != kNoContact) {
                    sp.jump_first[s][j] = static_cast<uint8_t>(old - 1);
                    continue;
                }
                from = kSpan;  // only the new last frame was not seen then
            }
            sp.jump_first[s][j] = kNoContact;
            for (int m = from - s + 1; m <= kJumpFrames && s + m - 1 <= kSpan; m++)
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

}  // namespace

int touches_to_lose_a_life(int energy) { return energy <= 0 ? 1 : (energy + kHurtCost - 1) / kHurtCost; }

namespace {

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

// How far a plan has settled each track: not yet, with a fate, or with none to come.
enum Settled : uint8_t { Open, WithFate, WithoutFate };
struct TrackFates {
    uint8_t settled[kMaxTracks];
    uint8_t fate[kMaxTracks];
};

// The tracks as they stand once the first move of a plan starting at `start` is over:
// standing until `start`, then the move (the special settles every alien it reaches).
void settle_first_move(int start, int first, TrackFates *out)
{
    const Move &m1 = moves[first];
    const int e1 = start + m1.length - 1;
    for (int i = 0; i < sp.count; i++) {
        const Track &t = sp.tracks[i];
        uint8_t f = FateNone;
        bool decided = segment_fate(i, TableStand, -1, 1, start - 1, &f);
        if (!decided && first == MoveSpecial) {
            // The special strikes what is on stage when it is released (the queue is emptied).
            const bool on_stage = t.seen <= start && t.gone >= start;
            const bool struck = special_strikes(on_stage ? ActorState::Active : ActorState::Free, t.heart);
            out->settled[i] = struck ? WithFate : WithoutFate;
            out->fate[i] = struck ? FateKill : FateNone;
            continue;
        }
        if (!decided)
            decided = segment_fate(i, m1.table, first, start, e1, &f);
        out->settled[i] = decided ? WithFate : Open;
        out->fate[i] = f;
    }
}

// The tracks still open after the first move, settled over the standing gap before the
// second move (frames a..b).
void settle_gap(const TrackFates &after_first, int a, int b, TrackFates *out)
{
    for (int i = 0; i < sp.count; i++) {
        out->settled[i] = after_first.settled[i];
        out->fate[i] = after_first.fate[i];
        if (after_first.settled[i] == Open && segment_fate(i, TableStand, -1, a, b, &out->fate[i]))
            out->settled[i] = WithFate;
    }
}

// The score of plan p from the tracks as they stand before its second move (after its
// first move, and with a second move after the standing gap too).
struct Tally {
    int kills, hurts, hearts;
};

void count_fate(Tally *t, uint8_t f)
{
    if (f == FateKill)
        t->kills++;
    else if (f == FateHurt)
        t->hurts++;
    else if (f == FateHeart)
        t->hearts++;
}

// A plan's score from what it does to the tracks.
int tally_score(const Tally &t, bool special)
{
    int needed = touches_to_lose_a_life(special ? 0 : sp.energy);
    int score = t.kills * kKillScore + t.hurts * kHurtScore +
                (t.hearts && sp.energy <= kHeartChargeLimit ? t.hearts * kHeartScore : 0);
    if (t.hurts >= needed)
        score += kLifeScore;
    if (special)
        score -= kSpecialCost - sp.slime_in_view * kSlimeBonusScore;
    return score;
}

int score_plan(const Plan &p, const TrackFates &before_second)
{
    Tally tally{};
    const bool special = p.first == MoveSpecial;
    int e1 = p.start + moves[p.first].length - 1;
    int s2 = e1 + 2 + p.gap;
    int e2 = p.second >= 0 ? s2 + moves[p.second].length - 1 : e1;
    for (int i = 0; i < sp.count; i++) {
        uint8_t f = before_second.fate[i];
        bool decided = before_second.settled[i] == WithFate;
        if (before_second.settled[i] == WithoutFate)
            continue;
        if (!decided && p.second >= 0)
            decided = segment_fate(i, moves[p.second].table, p.second, s2, e2, &f);
        if (!decided)
            decided = segment_fate(i, TableStand, -1, e2 + 1, kSpan, &f);
        if (decided)
            count_fate(&tally, f);
    }
    return tally_score(tally, special);
}

// Every second move after the standing gap of plan p (whose first move is not the
// special), scored as score_plan scores it, in move order: the tracks the gap has
// settled count alike for all of them, so only the open ones are followed further.
void score_second_moves(Plan p, const TrackFates &after_gap, int scores[MoveSpecial])
{
    Tally settled{};
    int open[kMaxTracks];
    int open_count = 0;
    for (int i = 0; i < sp.count; i++) {
        if (after_gap.settled[i] == WithFate)
            count_fate(&settled, after_gap.fate[i]);
        else if (after_gap.settled[i] == Open)
            open[open_count++] = i;
    }
    // What standing after the second move does to each open track depends only on when
    // the move ends, which most moves share: worked out once per end, when first needed.
    enum : uint8_t { StandUnknown, StandFate, StandNone };
    uint8_t stand[kMaxTracks];
    uint8_t stand_fate[kMaxTracks];
    int stand_from = -1;
    const int s2 = p.start + moves[p.first].length + 1 + p.gap;
    for (int m2 = 0; m2 < MoveSpecial; m2++) {
        const int e2 = s2 + moves[m2].length - 1;
        if (e2 + 1 != stand_from) {
            stand_from = e2 + 1;
            for (int o = 0; o < open_count; o++)
                stand[o] = StandUnknown;
        }
        Tally tally = settled;
        for (int o = 0; o < open_count; o++) {
            const int i = open[o];
            uint8_t f = FateNone;
            if (segment_fate(i, moves[m2].table, m2, s2, e2, &f)) {
                count_fate(&tally, f);
                continue;
            }
            if (stand[o] == StandUnknown)
                stand[o] = segment_fate(i, TableStand, -1, stand_from, kSpan, &stand_fate[o]) ? StandFate : StandNone;
            if (stand[o] == StandFate)
                count_fate(&tally, stand_fate[o]);
        }
        scores[m2] = tally_score(tally, false);
    }
}

// The best plan whose first move is made in frame `start`; the first move is returned.
// What every plan of one first move shares is worked out once for all of them.
int best_plan(int start, int *best_move)
{
    int best = -1000000;
    *best_move = -1;
    TrackFates after_first, after_gap;
    for (int m1 = 0; m1 < kMoves; m1++) {
        if (m1 == MoveSpecial && sp.energy <= kSpecialCharge)
            continue;
        settle_first_move(start, m1, &after_first);
        Plan p{start, m1, 0, -1};
        int s = score_plan(p, after_first);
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
            const int e1 = start + moves[m1].length - 1;
            settle_gap(after_first, e1 + 1, s2 - 1, &after_gap);
            int scores[MoveSpecial];
            score_second_moves(p, after_gap, scores);
            for (int m2 = 0; m2 < MoveSpecial; m2++) {
                if (scores[m2] > best) {
                    best = scores[m2];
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
    int needed = touches_to_lose_a_life(sp.energy);
    int stand = kills * kKillScore + hurts * kHurtScore + (hurts >= needed ? kLifeScore : 0);
    if (stand >= best) {
        best = stand;
        *best_move = -1;
    }
    return best;
}

}  // namespace

void play_street(const World &w)
{
    if (!sp.ready)
        init_jump_offsets();
    // Keys are read only when no move runs, and a press counts only on a released latch.
    if (w.game.finale_frame > 0 || w.hero.action_countdown > 0 || w.key_latch != 0) {
        hold_only(0);
        return;
    }
    sp.hx = w.hero.x;
    sp.hy = w.hero.y;
    sp.energy = w.hero.energy;
    // The slime bonus is worth the gauge except on the last level, whose crowd calls for
    // all the health the hero has.
    sp.slime_in_view = w.game.level_index < kLastLevel ? slimes_in_view(w) : 0;
    gather_tracks(w);
    if (sp.count == 0) {
        hold_only(0);
        return;
    }
    forget_contacts_if_tables_changed();
    build_tables();
    int move_now;
    int now = best_plan(1, &move_now);
    if (move_now < 0) {
        hold_only(0);
        return;
    }
    for (int wait = 1; wait <= kWaitMargin; wait++) {
        int later_move;
        if (best_plan(1 + wait, &later_move) < now) {
            hold_only(key_of_move(moves[move_now].pose));
            return;
        }
    }
    hold_only(0);
}

void autoplay_street_keys(const World &w) { play_street(w); }

void forget_contacts()
{
    std::memset(memo.known, 0, sizeof memo.known);
    last_tables.count = 0;
}
