// The demo player's street play against the real art and masks: each kind of alien, from
// each way in, is struck down before it touches the hero, and hearts are let through. The
// player's hit boxes are the game's: when a box moves, the player's blows move with it.
#include <allegro.h>

#include "actors.h"
#include "assets.h"
#include "demo.h"
#include "demo_internal.h"
#include "fixture.h"
#include "hero.h"
#include "keys.h"
#include "street.h"

namespace {

// Each touch takes 25 energy and a life is lost at 0 or below.
TEST(StreetPlanner, CountsTheTouchesThatCostALife)
{
    const struct {
        int energy, touches;
    } cases[] = {{25, 1}, {26, 2}, {50, 2}, {51, 3}, {1, 1}, {0, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(touches_to_lose_a_life(c.energy), c.touches) << "energy " << c.energy;
}

struct Approach {
    ActorKind kind;
    int row;  // spawn point row
};

struct StreetCase {
    const char *what;
    Approach aliens[2];
    int count;
};

class AutoplayStreetTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        clear_actor_table(world);
        place_hero_standing(world);
        hero.energy = 65;
        game.lives = 3;
        game.score = 0;
    }

    void put(int slot, Approach a, int is_heart = 0)
    {
        Actor &act = actors.slots[slot];
        act = Actor{};
        act.kind = a.kind;
        act.state = ActorState::Active;
        act.is_heart = is_heart;
        const SpawnPoint &p = spawn_points[a.row];
        act.x = p.x;
        act.y = p.y;
        act.dx = a.kind == ActorKind::Pair ? 2 * p.dx : p.dx;
        act.dy = a.kind == ActorKind::Hopper ? 0 : p.dy;
        act.anim_timer = 10;
        act.hop_period = 12;
        act.hop_height = 15;
        act.sprite = gfx(is_heart ? GfxHeartA : GfxAlienWalkA);
        actors.live_count++;
        if (a.kind == ActorKind::SlimeLeft) {
            actors.left_slime = Slime{1, -gfx(GfxSlimeLeft)->w, 240 - gfx(GfxSlimeLeft)->h, 0, gfx(GfxSlimeLeft)};
        } else if (a.kind == ActorKind::SlimeRight) {
            actors.right_slime = Slime{1, 320, 190, 0, gfx(GfxSlimeRight)};
        }
    }

    bool stage_empty() const
    {
        for (const Actor &a : actors.slots)
            if (a.state != ActorState::Free)
                return false;
        return true;
    }

    // Street frames without spawning, the demo player choosing each frame's keys, until
    // every actor is gone. Returns the first frame in which the player pressed Right (-1: none).
    int play(int frame_limit)
    {
        int first_right = -1;
        for (int f = 0; f < frame_limit && !stage_empty(); f++) {
            autoplay_street_keys(world);
            if (first_right < 0 && key_down(KEY_RIGHT))
                first_right = f;
            read_hero_keys(world, frame_keys());
            step_hero_action(world);
            step_actors(world);
            draw_actor_layer(world, assets.back_buffer);
            resolve_contacts(world);
        }
        return first_right;
    }
};

}  // namespace

TEST_F(AutoplayStreetTest, StrikesDownEveryKindOfAlienBeforeItTouches)
{
    const StreetCase cases[] = {
        {"walker from the top left", {{ActorKind::Walker, 0}}, 1},
        {"walker from the left at mid height", {{ActorKind::Walker, 1}}, 1},
        {"walker from the right at mid height", {{ActorKind::Walker, 2}}, 1},
        {"walker from the right on the ground", {{ActorKind::Walker, 3}}, 1},
        {"hopper from the left", {{ActorKind::Hopper, 1}}, 1},
        {"hopper from the right", {{ActorKind::Hopper, 2}}, 1},
        {"hopper on the ground", {{ActorKind::Hopper, 3}}, 1},
        {"pair from both sides", {{ActorKind::Pair, 1}, {ActorKind::Pair, 2}}, 2},
        {"left slime's alien", {{ActorKind::SlimeLeft, 4}}, 1},
        {"right slime's alien", {{ActorKind::SlimeRight, 5}}, 1},
        {"ground from the right and mid height from the left", {{ActorKind::Walker, 3}, {ActorKind::Walker, 1}}, 2},
    };
    for (const StreetCase &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int i = 0; i < c.count; i++)
            put(c.aliens[i].kind == ActorKind::Pair && i == 1 ? kPartnerSlot : i, c.aliens[i]);
        play(600);
        EXPECT_TRUE(stage_empty());
        EXPECT_EQ(game.score, 100 * c.count) << "not every alien was struck down";
        EXPECT_EQ(hero.energy, 65) << "an alien touched the hero";
        EXPECT_EQ(game.lives, 3);
    }
}

TEST_F(AutoplayStreetTest, LetsAHeartReachTheHero)
{
    hero.energy = 40;
    put(0, Approach{ActorKind::Walker, 2}, 1);
    play(400);
    EXPECT_TRUE(stage_empty());
    EXPECT_GE(hero.energy, 50);
    EXPECT_EQ(game.score, 0);
}

TEST_F(AutoplayStreetTest, SpendsTheChargedSpecialOnASlimeInView)
{
    put(0, Approach{ActorKind::SlimeLeft, 4});
    actors.left_slime.x = -20;  // part of the creature is on screen
    actors.left_slime.timer = 60;
    play(300);
    EXPECT_TRUE(stage_empty());
    EXPECT_EQ(hero.energy, 0) << "the special was not released";
    EXPECT_EQ(game.score, 100 + 1000) << "the slime bonus was not paid";
}

TEST_F(AutoplayStreetTest, PunchesWithTheGamesOwnBox)
{
    // The right punch's box lowered from 70 to 40 pixels below the hero's top: a walker at
    // mid height from the right is met at another moment, and still struck down, because
    // the player plans with the table the game resolves with.
    HitBox &box = pose_hits[static_cast<int>(HeroPose::PunchRight)].boxes[0];
    const HitBox kept = box;
    int first_right[2];
    const int dys[2] = {kept.dy, 40};
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(dys[i]);
        SetUp();
        box.dy = dys[i];
        put(0, Approach{ActorKind::Walker, 2});
        first_right[i] = play(600);
        EXPECT_TRUE(stage_empty());
        EXPECT_EQ(game.score, 100) << "the punch missed";
        EXPECT_EQ(hero.energy, 65) << "the walker touched the hero";
    }
    box = kept;
    EXPECT_GE(first_right[0], 0);
    EXPECT_NE(first_right[0], first_right[1]) << "the player punched as if the box had not moved";
}

TEST_F(AutoplayStreetTest, ForeseesEveryKindWhereTheGameMovesIt)
{
    // Each kind from its way in, moved by the game frame after frame: the planner's
    // foresight from the first frame names the same place every time.
    const Approach approaches[] = {
        {ActorKind::Walker, 0},    {ActorKind::Hopper, 1},     {ActorKind::Pair, 2},
        {ActorKind::SlimeLeft, 4}, {ActorKind::SlimeRight, 5},
    };
    for (const Approach &ap : approaches) {
        SCOPED_TRACE(info_of(ap.kind).name);
        SetUp();
        put(0, ap);
        const Actor start = actors.slots[0];
        const SlimeSide *side = slime_side_of(ap.kind);
        const int32_t timer = side ? (actors.*side->slime).timer : 0;
        for (int steps = 1; steps <= 200; steps++) {
            step_actors(world);
            draw_actor_layer(world, assets.back_buffer);
            const Actor &now = actors.slots[0];
            if (now.state != ActorState::Active)
                break;
            int32_t x, y;
            foresee_actor(start, steps, timer, &x, &y);
            ASSERT_EQ(x, now.x) << "after " << steps << " moves";
            ASSERT_EQ(y, now.y) << "after " << steps << " moves";
        }
    }
}
