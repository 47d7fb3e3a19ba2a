// The actor table: what allocate_actor chooses, and how the spawn queue lets it in.
#include <cstdlib>

#include "actors.h"
#include "assets.h"
#include "fixture.h"
#include "level_cases.h"
#include "random.h"
#include "street.h"

namespace {

// These tests follow an actor from allocate_actor, which reserves a slot and draws its kind,
// through the spawn queue to its release by update_spawns. Some run the whole path; others fill
// the queue by hand and set finale, so that a release is not mixed with new reservations. The
// slots, the queue, live_count, the slime flags and the countdown are shared and have to agree
// after each step.
class SpawnTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        clear_actor_table(world);
    }
    // Puts slot i straight into the queue as a Queued actor of this kind.
    void queue(int i, ActorKind kind, int is_heart = 0)
    {
        Actor &a = actors.slots[i];
        a = Actor{};
        a.kind = kind;
        a.state = ActorState::Queued;
        a.is_heart = is_heart;
        a.sprite = gfx(is_heart ? GfxHeartA : GfxAlienWalkA);
        // The marks a real reservation leaves are set as well: a slime kind claims its creature
        // and a Pair claims the partner slot. The tests for dropped entries check that these
        // claims are given back.
        if (kind == ActorKind::SlimeLeft)
            actors.left_slime.present = 1;
        if (kind == ActorKind::SlimeRight)
            actors.right_slime.present = 1;
        if (kind == ActorKind::Pair) {
            actors.slots[kPartnerSlot].state = ActorState::Queued;
            actors.slots[kPartnerSlot].kind = ActorKind::Pair;
        }
        // The partner of a Pair gets no entry of its own. One queue entry stands for both actors.
        actors.spawn_queue[actors.queued_count++] = i;
    }
    // Recounts from the slots what live_count should hold. Queued actors are reserved but not on
    // stage, so they are left out.
    int counted_slots() const
    {
        int n = 0;
        for (const Actor &a : actors.slots)
            n += a.state == ActorState::Active || a.state == ActorState::Dying;
        return n;
    }
};

}  // namespace

TEST_F(SpawnTest, EachLevelChoosesFromItsKinds)
{
    for (const LevelCase &c : kLevelCases) {
        SCOPED_TRACE(c.level);
        game.level_index = c.level;
        int seen[kActorKinds] = {};
        int walkers = 0, hearts = 0;
        for (int n = 0; n < 6000; n++) {
            // With an empty table the first slot is always free and no kind is blocked, so every
            // draw is independent of the last one.
            clear_actor_table(world);
            int i = allocate_actor(world);
            ASSERT_EQ(i, 0);
            const Actor &a = actors.slots[0];
            ASSERT_EQ(a.state, ActorState::Queued);
            // A level uses the kinds numbered from 0 up to its kind_count, so comparing the number
            // is enough.
            ASSERT_LT(static_cast<int>(a.kind), c.kind_count);
            seen[static_cast<int>(a.kind)]++;
            EXPECT_EQ(a.anim_timer, 10);
            if (a.kind == ActorKind::Walker) {
                walkers++;
                hearts += a.is_heart;
                EXPECT_EQ(a.sprite, gfx(a.is_heart ? GfxHeartA : GfxAlienWalkA));
            } else {
                EXPECT_EQ(a.is_heart, 0) << "only Walkers are hearts";
                EXPECT_EQ(a.sprite, gfx(GfxAlienWalkA));
            }
        }
        for (int k = 0; k < c.kind_count; k++)
            EXPECT_GT(seen[k], 0) << "kind " << k;
        // The share is taken among Walkers, not among all actors, because the other kinds cannot
        // be hearts.
        double chance = 100.0 * hearts / walkers;
        EXPECT_NEAR(chance, c.heart_percent, 2.0);
    }
}

// The four ways onto the stage a Walker or Hopper draws from.
struct PointCase {
    int x, y, dx, dy;
};
// The order is part of the test: the drawn point number, 0 to 3, is used as the index.
constexpr PointCase kRoamingPoints[4] = {
    {-32, -16, 1, 1},   // top-left corner, right and downwards
    {-16, 116, 1, 0},   // left edge, mid height
    {320, 116, -1, 0},  // right edge, mid height
    {320, 224, -1, 0},  // right edge, near the ground
};

// Repeats the expected draws with the same seed and compares the resulting actor. Adding, dropping
// or swapping a draw in allocate_actor shifts all later numbers, and this test would notice it.
TEST_F(SpawnTest, RandomDrawsComeInTheirFixedOrder)
{
    // Level index 1: Walkers, Hoppers and Pairs, with the Hopper's period and height drawn last.
    game.level_index = 1;
    for (int n = 0; n < 300; n++) {
        seed_random(world.random, 1000 + n);
        // Remainders 0 to 19 give kind 0, 20 to 39 kind 1 and 40 to 59 kind 2; a remainder of 45
        // is a Pair.
        int kind = next_random(world.random) % 60 / 20;
        int heart = 0, point = 1, period = 0, height = 0;
        // A Pair has fixed entry points, so it takes no further numbers after its kind.
        if (kind != 2) {
            // The draw stands left of the && on purpose: a Hopper uses up the heart number too,
            // although it can never be a heart. With the operands swapped the number would be
            // skipped and the point would come out wrong.
            heart = next_random(world.random) % 100 < 18 && kind == 0;
            point = next_random(world.random) % 4;
        }
        if (kind == 1) {
            // The period lies between 10 and 24 and the height between 10 and 19.
            period = next_random(world.random) % 15 + 10;
            height = next_random(world.random) % 10 + 10;
        }
        // The number after the last expected draw serves as a marker: allocate_actor must leave
        // the generator exactly there.
        int next = next_random(world.random);

        seed_random(world.random, 1000 + n);
        clear_actor_table(world);
        ASSERT_EQ(allocate_actor(world), 0);
        const Actor &a = actors.slots[0];
        ASSERT_EQ(static_cast<int>(a.kind), kind);
        EXPECT_EQ(next_random(world.random), next) << "draw " << n << ": as many numbers drawn as the order says";
        if (kind == 2) {
            // The two halves of a Pair enter at the same height from opposite edges and move
            // towards each other at 2 pixels a frame.
            EXPECT_EQ(a.x, -16);
            EXPECT_EQ(a.y, 116);
            EXPECT_EQ(a.dx, 2);
            const Actor &p = actors.slots[kPartnerSlot];
            EXPECT_EQ(p.state, ActorState::Queued);
            EXPECT_EQ(p.kind, ActorKind::Pair);
            EXPECT_EQ(p.x, 320);
            EXPECT_EQ(p.y, 116);
            EXPECT_EQ(p.dx, -2);
            EXPECT_EQ(p.dy, 0);
            EXPECT_EQ(p.anim_timer, 10);
            continue;
        }
        EXPECT_EQ(a.is_heart, heart);
        EXPECT_EQ(a.x, kRoamingPoints[point].x) << "point " << point;
        EXPECT_EQ(a.y, kRoamingPoints[point].y) << "point " << point;
        EXPECT_EQ(a.dx, kRoamingPoints[point].dx) << "point " << point;
        EXPECT_EQ(a.dy, kRoamingPoints[point].dy) << "point " << point;
        if (kind == 1) {
            EXPECT_EQ(a.hop_period, period);
            EXPECT_EQ(a.hop_height, height);
            EXPECT_EQ(a.hop_phase, 0);
        }
    }
}

// A blocked kind must be replaced by another draw, not end in a failed allocation: slot 0 is
// handed out each time. A Pair is blocked by a busy partner slot, a slime kind by its creature
// being present.
TEST_F(SpawnTest, BlockedKindsAreRolledAgain)
{
    struct Case {
        int level;
        ActorKind blocked;
        ActorState partner;  // a partner slot in any state but Free blocks a Pair
    };
    const Case cases[] = {{1, ActorKind::Pair, ActorState::Active},    {1, ActorKind::Pair, ActorState::Queued},
                          {1, ActorKind::Pair, ActorState::Dying},     {3, ActorKind::Pair, ActorState::Active},
                          {2, ActorKind::SlimeLeft, ActorState::Free}, {4, ActorKind::SlimeLeft, ActorState::Free},
                          {4, ActorKind::SlimeRight, ActorState::Free}};
    for (const Case &c : cases) {
        game.level_index = c.level;
        for (int n = 0; n < 400; n++) {
            // The slots are freed by hand and the blocking state is set again each round, because
            // an allocation may itself claim the partner slot or a creature.
            for (int i = 0; i < 20; i++)
                actors.slots[i].state = ActorState::Free;
            actors.slots[kPartnerSlot].state = c.partner;
            actors.left_slime.present = c.blocked == ActorKind::SlimeLeft;
            actors.right_slime.present = c.blocked == ActorKind::SlimeRight;
            ASSERT_EQ(allocate_actor(world), 0);
            ASSERT_NE(actors.slots[0].kind, c.blocked) << "level " << c.level << ", draw " << n;
        }
    }
}

TEST_F(SpawnTest, SlimesAreSetUpOffScreen)
{
    game.level_index = 4;
    bool left = false, right = false;
    // The kind is random, so draws are repeated until both sides have been seen, with 200 as the
    // limit.
    for (int n = 0; n < 200 && !(left && right); n++) {
        clear_actor_table(world);
        ASSERT_EQ(allocate_actor(world), 0);
        const Actor &a = actors.slots[0];
        if (a.kind == ActorKind::SlimeLeft) {
            left = true;
            const Slime &s = actors.left_slime;
            EXPECT_EQ(s.present, 1);
            EXPECT_EQ(s.sprite, gfx(GfxSlimeLeft));
            // The left creature starts exactly one picture width outside the screen, and its
            // height places its lower edge on row 240.
            EXPECT_EQ(s.x, -gfx(GfxSlimeLeft)->w);
            EXPECT_EQ(s.y, 240 - gfx(GfxSlimeLeft)->h);
            EXPECT_EQ(s.timer, 0);
            EXPECT_EQ(a.x, -16);
            EXPECT_EQ(a.y, 222);
            EXPECT_EQ(a.dx, 5);
            EXPECT_EQ(a.sprite, gfx(GfxAlienWalkA));
        } else if (a.kind == ActorKind::SlimeRight) {
            right = true;
            const Slime &s = actors.right_slime;
            EXPECT_EQ(s.present, 1);
            EXPECT_EQ(s.sprite, gfx(GfxSlimeRight));
            EXPECT_EQ(s.x, 320);
            EXPECT_EQ(s.y, 190);
            EXPECT_EQ(s.timer, 0);
            EXPECT_EQ(a.x, 320);
            EXPECT_EQ(a.y, 200);
            EXPECT_EQ(a.dx, -5);
        }
    }
    // Without this check a run that never drew one of the kinds would pass with its values
    // unchecked.
    EXPECT_TRUE(left && right);
}

TEST_F(SpawnTest, NoFreeSlotGivesMinusOne)
{
    game.level_index = 0;
    for (int i = 0; i < kActorSlots; i++)
        actors.slots[i].state = ActorState::Queued;
    // The partner slot is reserved for the second half of a Pair. Even as the single free slot it
    // must not be returned.
    actors.slots[kPartnerSlot].state = ActorState::Free;  // the partner slot is not handed out
    EXPECT_EQ(allocate_actor(world), -1);
    actors.slots[13].state = ActorState::Free;
    EXPECT_EQ(allocate_actor(world), 13);
}

TEST_F(SpawnTest, TheFirstReleaseComesAfterTheInterval)
{
    for (const LevelCase &c : kLevelCases) {
        SCOPED_TRACE(c.level);
        clear_actor_table(world);
        game.level_index = c.level;
        actors.spawn_countdown = c.spawn_interval;
        int released_on = 0;
        // The first call already reserves an actor and counts down, so an interval of N is used up
        // after N calls and call N + 1 makes the release.
        for (int call = 1; call <= 400 && !released_on; call++) {
            update_spawns(world);
            EXPECT_LE(actors.queued_count, kQueueSize);
            if (actors.live_count > 0)
                released_on = call;
        }
        EXPECT_EQ(released_on, c.spawn_interval + 1);
        EXPECT_EQ(actors.spawn_countdown, c.spawn_interval) << "reloaded with the level's interval";
        EXPECT_EQ(actors.live_count, counted_slots());
    }
}

// Each call reserves at most one actor, and lower slots are taken first, so queue position and
// slot number agree here.
TEST_F(SpawnTest, TheQueueFillsOneEntryPerFrameUpToFive)
{
    game.level_index = 0;
    actors.spawn_countdown = 1000;
    for (int call = 1; call <= 8; call++) {
        update_spawns(world);
        EXPECT_EQ(actors.queued_count, call < 5 ? call : 5);
    }
    for (int pos = 0; pos < 5; pos++) {
        EXPECT_EQ(actors.spawn_queue[pos], pos);
        EXPECT_EQ(actors.slots[pos].state, ActorState::Queued);
    }
    EXPECT_EQ(actors.slots[5].state, ActorState::Free);
    // The countdown goes on while the queue is full: all eight calls took one off.
    EXPECT_EQ(actors.spawn_countdown, 1000 - 8);

    // The finale reserves nothing more, but the queue still drains.
    game.finale = 1;
    actors.spawn_countdown = 0;
    update_spawns(world);
    // The head leaves and the rest move up, so slot 1 is now first. Without the finale the freed
    // place could be filled again.
    EXPECT_EQ(actors.queued_count, 4);
    EXPECT_EQ(actors.spawn_queue[0], 1);
}

TEST_F(SpawnTest, TheCountdownStopsWhileNothingIsQueued)
{
    game.level_index = 0;
    // With all twenty ordinary slots busy nothing can be reserved, so the queue stays empty.
    for (int i = 0; i < 20; i++)
        actors.slots[i].state = ActorState::Active;
    actors.live_count = 20;
    actors.spawn_countdown = 37;
    for (int n = 0; n < 50; n++)
        update_spawns(world);
    EXPECT_EQ(actors.queued_count, 0);
    EXPECT_EQ(actors.spawn_countdown, 37);

    actors.slots[9].state = ActorState::Free;
    actors.live_count--;
    update_spawns(world);
    EXPECT_EQ(actors.queued_count, 1);
    EXPECT_EQ(actors.spawn_queue[0], 9);
    // The call that reserves slot 9 also counts, so the countdown moves from 37 to 36 at once.
    EXPECT_EQ(actors.spawn_countdown, 36);
}

// What one release should do: the sound with its pan, and how many actors are on stage afterwards.
struct ReleaseCase {
    const char *what;
    ActorKind kind;
    int is_heart;
    int sample, pan;  // -1: silent
    int live_after;
};

// A Pair puts two actors on stage with a single sound. A heart arrives silently but is counted,
// while a cancelled entry is silent and adds nobody.
TEST_F(SpawnTest, ReleasesActivateAndSound)
{
    const ReleaseCase cases[] = {
        {"walker", ActorKind::Walker, 0, SndAlienArrives, 128, 1},
        {"heart", ActorKind::Walker, 1, -1, 0, 1},
        {"hopper", ActorKind::Hopper, 0, SndAlienArrives, 128, 1},
        {"pair", ActorKind::Pair, 0, SndAlienArrives, 128, 2},
        {"left slime", ActorKind::SlimeLeft, 0, SndSlimeAlien, 64, 1},
        {"right slime", ActorKind::SlimeRight, 0, SndSlimeAlien, 192, 1},
        {"cancelled", ActorKind::Cancelled, 0, -1, 0, 0},
    };
    for (const ReleaseCase &c : cases) {
        reset_program_state();
        clear_actor_table(world);
        game.level_index = 4;
        game.finale = 1;  // only the release happens
        queue(3, c.kind, c.is_heart);
        // A countdown of 1 separates the two steps: the first call brings it to 0 without a
        // release, the second releases and reloads it.
        actors.spawn_countdown = 1;
        update_spawns(world);
        EXPECT_EQ(actors.spawn_countdown, 0) << c.what << ": not yet";
        update_spawns(world);
        // A cancelled entry reloads the countdown as well, so it delays the actors behind it like
        // a real release.
        EXPECT_EQ(actors.spawn_countdown, 50) << c.what << ": reloaded with the interval";
        EXPECT_EQ(actors.queued_count, 0) << c.what;
        EXPECT_EQ(actors.live_count, c.live_after) << c.what;
        EXPECT_EQ(actors.live_count, counted_slots()) << c.what;
        EXPECT_EQ(actors.slots[3].state, c.kind == ActorKind::Cancelled ? ActorState::Free : ActorState::Active)
            << c.what;
        if (c.kind == ActorKind::Pair) {
            EXPECT_EQ(actors.slots[kPartnerSlot].state, ActorState::Active);
        }
        std::vector<SoundEvent> ev = sound_events();
        if (c.sample < 0) {
            EXPECT_TRUE(ev.empty()) << c.what;
        } else {
            ASSERT_EQ(ev.size(), 1u) << c.what;
            EXPECT_EQ(ev[0].sample, c.sample) << c.what;
            EXPECT_EQ(ev[0].pan, c.pan) << c.what;
            EXPECT_EQ(ev[0].vol, 255);
            EXPECT_EQ(ev[0].freq, 1000);
            EXPECT_EQ(ev[0].loop, 0);
        }
    }
}

// One slime release with other entries waiting behind it.
struct CancelCase {
    const char *what;
    int level;
    ActorKind head;
    int behind;     // entries queued behind the head: Pair, SlimeLeft/Right (the other side), Walker
    int cancelled;  // how many of them are dropped
};

// When a slime is released, up to two entries behind it become Cancelled. In these cases a right
// slime does so on level indices 0, 2 and 4, a left slime on 3 and 4 but not on 2. With four
// behind, the third and fourth keep their kinds.
TEST_F(SpawnTest, SlimeReleasesDropTheTwoEntriesBehind)
{
    const CancelCase cases[] = {
        {"right slime, three behind", 2, ActorKind::SlimeRight, 3, 2},
        {"right slime, one behind", 0, ActorKind::SlimeRight, 1, 1},
        {"right slime, none behind", 4, ActorKind::SlimeRight, 0, 0},
        {"left slime on level index 2", 2, ActorKind::SlimeLeft, 3, 0},
        {"left slime on level index 3", 3, ActorKind::SlimeLeft, 3, 2},
        {"left slime on level index 4", 4, ActorKind::SlimeLeft, 4, 2},
    };
    for (const CancelCase &c : cases) {
        reset_program_state();
        clear_actor_table(world);
        game.level_index = c.level;
        game.finale = 1;
        ActorKind other = c.head == ActorKind::SlimeRight ? ActorKind::SlimeLeft : ActorKind::SlimeRight;
        // The order puts the kinds that hold extra claims first: with one entry dropped the Pair
        // must give up its partner, with two the other creature must go as well.
        const ActorKind behind[] = {ActorKind::Pair, other, ActorKind::Walker, ActorKind::Hopper};
        queue(0, c.head);
        for (int b = 0; b < c.behind; b++)
            queue(1 + b, behind[b]);
        actors.spawn_countdown = 0;
        update_spawns(world);
        ASSERT_EQ(actors.slots[0].state, ActorState::Active) << c.what;
        // Only the head has left. Dropped entries keep their places in the queue, so the count
        // does not shrink by them.
        EXPECT_EQ(actors.queued_count, c.behind) << c.what;
        for (int b = 0; b < c.behind; b++) {
            const Actor &a = actors.slots[1 + b];
            EXPECT_EQ(a.state, ActorState::Queued) << c.what << ": dropped entries wait for their turn";
            EXPECT_EQ(a.kind, b < c.cancelled ? ActorKind::Cancelled : behind[b]) << c.what << " entry " << b;
        }
        bool pair_dropped = c.cancelled >= 1;
        bool other_dropped = c.cancelled >= 2;
        if (c.behind >= 1) {
            EXPECT_EQ(actors.slots[kPartnerSlot].state, pair_dropped ? ActorState::Free : ActorState::Queued)
                << c.what << ": a dropped Pair frees its partner at once";
        }
        const Slime &other_slime = other == ActorKind::SlimeLeft ? actors.left_slime : actors.right_slime;
        const Slime &own_slime = c.head == ActorKind::SlimeLeft ? actors.left_slime : actors.right_slime;
        if (c.behind >= 2) {
            EXPECT_EQ(other_slime.present, other_dropped ? 0 : 1) << c.what;
        }
        EXPECT_EQ(own_slime.present, 1) << c.what;

        // A dropped entry takes its interval at the head and is then freed, silently.
        forget_sounds();
        if (c.cancelled > 0) {
            // The interval is cut short by hand, so the next call handles the dropped Pair in slot
            // 1.
            actors.spawn_countdown = 0;
            update_spawns(world);
            EXPECT_EQ(actors.slots[1].state, ActorState::Free) << c.what;
            EXPECT_TRUE(sound_events().empty()) << c.what;
            EXPECT_EQ(actors.live_count, 1) << c.what;
        }
    }
}

TEST_F(SpawnTest, ACancelledPairLetsANewPairIn)
{
    game.level_index = 1;
    game.finale = 1;
    queue(0, ActorKind::SlimeRight);
    queue(1, ActorKind::Pair);
    actors.spawn_countdown = 0;
    update_spawns(world);
    ASSERT_EQ(actors.slots[1].kind, ActorKind::Cancelled);
    ASSERT_EQ(actors.slots[kPartnerSlot].state, ActorState::Free);
    // With the partner free a Pair can be chosen again before the dropped entry's turn.
    bool pair = false;
    // Slot 0 is Active and slot 1 still holds the cancelled entry, so each try must return slot 2.
    // Freeing slot 2 and the partner again undoes the previous try, which is repeated because a
    // Pair is only one of the kinds drawn.
    for (int n = 0; n < 100 && !pair; n++) {
        actors.slots[2].state = ActorState::Free;
        actors.slots[kPartnerSlot].state = ActorState::Free;
        ASSERT_EQ(allocate_actor(world), 2);
        pair = actors.slots[2].kind == ActorKind::Pair;
    }
    EXPECT_TRUE(pair);
}

TEST_F(SpawnTest, ClearingTheTable)
{
    game.level_index = 4;
    // An interval of 50 on this level leaves time for several releases, so the table holds both
    // queued and released actors when it is cleared.
    for (int n = 0; n < 300; n++)
        update_spawns(world);
    ASSERT_GT(actors.live_count, 0);
    actors.spawn_countdown = 12;
    clear_actor_table(world);
    for (const Actor &a : actors.slots)
        EXPECT_EQ(a.state, ActorState::Free);
    EXPECT_EQ(actors.queued_count, 0);
    for (int e : actors.spawn_queue)
        EXPECT_EQ(e, 0);
    EXPECT_EQ(actors.live_count, 0);
    EXPECT_EQ(actors.left_slime.present, 0);
    EXPECT_EQ(actors.right_slime.present, 0);
    // The countdown survives the clearing. Code that starts a level has to load it separately.
    EXPECT_EQ(actors.spawn_countdown, 12);

    // A count of 3 with an entry at position 2 shows that emptying the queue also zeroes the
    // entries and does not merely reset the count.
    actors.queued_count = 3;
    actors.spawn_queue[2] = 7;
    empty_spawn_queue(world);
    EXPECT_EQ(actors.queued_count, 0);
    EXPECT_EQ(actors.spawn_queue[2], 0);
}
