// The demo player's boss-stage foresight against the stage's own frame: every plan the
// planner weighs, played out from a boss-stage world, is played again by the game pressing
// the keys the plan pressed, and what the planner foresaw must be what then happened.
#include <memory>
#include <sstream>
#include <string>

#include "boss.h"
#include "boss_test_helpers.h"
#include "demo_internal.h"

namespace {

// A foe placed in a constructed world: lane, top, speed.
struct FoeAt {
    int lane, y, speed;
};

struct BuiltCase {
    const char *what;
    int lane;        // the lane the hero is in or heading for
    int32_t hero_x;  // where the hero is (mid-slide when not the lane's x)
    int32_t energy;
    int32_t fire_request;
    int shot_lane;  // a shot on its way up from the hero's y minus 40 in this lane (-1: none)
    FoeAt foes[3];
    int foe_count;
};

Keys only(int k)
{
    Keys keys{};
    if (k)
        keys.down[k] = 1;
    return keys;
}

// The first difference between the foreseen frame and the game's field, or "".
std::string difference(const BossForesightFrame &f, const World &w)
{
    std::ostringstream out;
    if (f.lane != w.boss.lane)
        out << "lane " << f.lane << " foreseen, " << w.boss.lane << " played";
    else if (f.x != w.hero.x)
        out << "hero x " << f.x << " foreseen, " << w.hero.x << " played";
    else if (f.energy != w.hero.energy)
        out << "energy " << f.energy << " foreseen, " << w.hero.energy << " played";
    for (int i = 0; i < kShotSlots && out.tellp() == 0; i++) {
        const HeroShot &a = f.shots[i], &b = w.boss.shots[i];
        if (a.active != b.active || a.x != b.x || a.y != b.y)
            out << "shot " << i << ": " << a.active << " at " << a.x << "," << a.y << " foreseen, " << b.active
                << " at " << b.x << "," << b.y << " played";
    }
    for (int i = 0; i < kFoeSlots && out.tellp() == 0; i++) {
        const ForeseenFoe &a = f.foes[i];
        const Foe &b = w.boss.foes[i];
        const int live = b.state == FoeState::Falling;
        if (a.live != live || (live && (a.x != b.x || a.y != b.y)))
            out << "foe " << i << ": " << a.live << " at " << a.x << "," << a.y << " foreseen, " << live << " at "
                << b.x << "," << b.y << " played";
    }
    return out.str();
}

class BossForesightTest : public BossTest {
protected:
    // Plays each plan the planner weighs from `start` (a boss-stage world between two
    // frames) and checks it against the game's own frames:
    //  - frame by frame, until the foreseen contact or the end of the look-ahead, the game
    //    is given the plan's key and its lane, hero x, shot energy, every shot (active, x, y)
    //    and every falling foe (x, y) equal the foresight's, except in a frame where the
    //    hero is really hit (that foe is taken off);
    //  - the hero is not really hit before the foreseen contact (the foreseen box holds
    //    every place the shaking hero is drawn at);
    //  - a contact foreseen at frame f <= kBossLook - kHeroShake with the hero standing in
    //    his lane is real by frame f + kHeroShake - 1, the game's keys released after f
    //    (the foe is in his lane and falls at least a pixel a frame into a box widened by
    //    kHeroShake - 1). Mid-slide the foreseen contact may lie in the margin he is
    //    leaving, and is not held to this.
    // No foe is released in the copy within the window: its spawn countdown is set past
    // it, as new foes cannot be foreseen.
    static void check_plans(const World &start)
    {
        static BossForesightFrame trail[kBossLook];
        for (const BossPlan &plan : kBossPlans) {
            const int target = start.boss.lane + plan.dir * plan.steps;
            if (target < 0 || target >= kLanes)
                continue;
            for (int sparing = 0; sparing < 2; sparing++) {
                SCOPED_TRACE(::testing::Message() << "plan " << plan.dir << " x " << plan.steps
                                                  << (sparing ? ", sparing" : ", firing freely"));
                const int foreseen = foresee_boss_plan(start, plan, sparing, trail);
                ASSERT_GE(foreseen, 1);
                ASSERT_LE(foreseen, kBossLook + 1);
                auto w = std::make_unique<World>(start);
                w->boss.spawn_countdown = kBossLook + kHeroShake + 1;
                const int32_t lives = w->game.lives;
                int real = 0;
                for (int t = 1; t <= kBossLook + kHeroShake && real == 0; t++) {
                    tick_boss(*w, only(t <= foreseen && t <= kBossLook ? trail[t - 1].key : 0));
                    if (w->game.lives != lives)
                        real = t;
                    ASSERT_EQ(w->boss.slot_limit, start.boss.slot_limit) << "the timeline changed the slots";
                    if (t <= foreseen && t <= kBossLook && real != t) {
                        const std::string d = difference(trail[t - 1], *w);
                        ASSERT_EQ(d, "") << "in frame " << t << " of " << kBossLook;
                    }
                }
                if (real != 0) {
                    EXPECT_GE(real, foreseen) << "the hero was hit before the foreseen contact";
                }
                const bool standing =
                    foreseen <= kBossLook && trail[foreseen - 1].x == lane_x[trail[foreseen - 1].lane];
                if (foreseen <= kBossLook - kHeroShake && standing) {
                    EXPECT_NE(real, 0) << "a contact foreseen in frame " << foreseen << " never came";
                    if (real != 0) {
                        EXPECT_LE(real, foreseen + kHeroShake - 1) << "foreseen in frame " << foreseen;
                    }
                }
            }
        }
    }

    static void build(const BuiltCase &c)
    {
        start_stage();
        boss.lane = c.lane;
        hero.x = c.hero_x;
        hero.energy = c.energy;
        boss.fire_request = c.fire_request;
        if (c.shot_lane >= 0)
            boss.shots[0] = HeroShot{1, lane_x[c.shot_lane] + kShotDx, hero.y - 40};
        for (int i = 0; i < c.foe_count; i++)
            place_foe(i, FoeState::Falling, lane_x[c.foes[i].lane], c.foes[i].y, c.foes[i].speed);
    }
};

}  // namespace

TEST_F(BossForesightTest, ConstructedFieldsArePlayedAsForeseen)
{
    const BuiltCase cases[] = {
        {"a slow foe in the hero's lane", 1, 130, 60, 0, -1, {{1, -41, 1}}, 1},
        {"a fast foe in the hero's lane, no energy to fire", 1, 130, 10, 0, -1, {{1, 0, 2}}, 1},
        {"foes beside the hero in both other lanes", 1, 130, 60, 0, -1, {{0, 20, 2}, {2, 10, 1}}, 2},
        {"foes in every lane, a shot on its way", 1, 130, 40, 0, 1, {{0, 30, 1}, {1, -20, 2}, {2, 0, 2}}, 3},
        {"sliding to the left lane under two foes", 0, 110, 60, 0, -1, {{0, 40, 1}, {1, 30, 2}}, 2},
        {"at the right edge, a foe close above", 2, 230, 60, 0, -1, {{2, 50, 1}, {1, -30, 1}}, 2},
        {"a shot requested, energy refilling", 1, 130, 30, 1, -1, {{1, -10, 1}, {0, -60, 2}}, 2},
        {"no energy, foes low over every lane", 1, 130, 10, 0, -1, {{0, 60, 1}, {1, 70, 2}, {2, 80, 1}}, 3},
        {"no energy, sliding right under a foe", 2, 150, 10, 0, -1, {{2, 80, 2}, {1, 70, 1}}, 2},
        {"no energy, a foe passing the hero's left", 1, 130, 15, 0, -1, {{0, 100, 1}, {1, -60, 1}}, 2},
        {"one shot left, two foes in the lane", 1, 130, 16, 0, -1, {{1, 40, 1}, {1, -50, 2}}, 2},
    };
    for (const BuiltCase &c : cases) {
        SCOPED_TRACE(c.what);
        build(c);
        check_plans(world);
    }
}

TEST_F(BossForesightTest, TheDemosOwnStageIsPlayedAsForeseen)
{
    // The demo player plays the stage; at these frames (none within reach of a change of
    // the slot limit) its world is taken as it stands.
    const int32_t frames[] = {60, 300, 700, 1400, 2500, 3600, 4500};
    start_stage(9);
    for (int32_t at : frames) {
        while (boss.frame < at || boss.resume || world.screen != Screen::Boss) {
            play_boss(world);
            play_screen_frame(Screen::Boss);
            ASSERT_EQ(world.screen, Screen::Boss) << "the demo lost the stage at frame " << boss.frame;
        }
        SCOPED_TRACE(::testing::Message() << "boss frame " << boss.frame);
        check_plans(world);
    }
}

TEST_F(BossForesightTest, ForeseeingIsNeverHeard)
{
    // A slow foe over the hero: the plans that stay fire at it, and strike it, in the copy.
    start_stage();
    place_foe(0, FoeState::Falling, lane_x[1], -41, 1);
    static BossForesightFrame trail[kBossLook];
    ASSERT_EQ(foresee_boss_plan(world, kBossPlans[0], false, trail), kBossLook + 1);
    ASSERT_EQ(trail[kBossLook - 1].foes[0].live, 0) << "the foreseen shot never struck the foe";
    forget_sounds();
    play_boss(world);
    EXPECT_EQ(sound_event_count(), 0);
}
