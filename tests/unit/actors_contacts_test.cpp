// Contacts between the hero and the actors: removal, hearts, hits, damage and lost lives.
#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "actor_helpers.h"
#include "actors.h"
#include "assets.h"
#include "fixture.h"
#include "hero.h"
#include "masks.h"
#include "random.h"
#include "street.h"

namespace {

// With a pose of 128 x 200 the hero at (96, 40) stands centred on the 320-pixel-wide screen with
// his feet on its last row: 96 + 64 = 160 and 40 + 200 = 240.
constexpr int kHeroX = 96;
constexpr int kHeroY = 40;

// Makes m a filled w x h rectangle. A row is a run of 32-bit words whose highest bit is the
// leftmost pixel, so column 33 is bit 0x40000000 of word 1.
void solid_mask(CollisionMask &m, int w, int h)
{
    // Bits of an earlier, larger shape would survive the OR below, so the whole mask is zeroed
    // first.
    std::memset(&m, 0, sizeof m);
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++)
            m.rows[r][c / 32] |= 0x80000000u >> (c % 32);
    // The three limits are inclusive indices, not sizes: a width of 128 gives last column 127 and
    // last word 3, a width of 24 gives 23 and 0.
    m.last_row = h - 1;
    m.last_column = w - 1;
    m.last_word = (w - 1) / 32;
}

// Tests here place the hero and some actors by hand, run resolve_contacts, and read the outcome
// from the shared state: slot states, live_count, energy, score, lives and the recorded sounds.
// With rectangle masks an expected contact can be worked out from coordinates. Tests with several
// cases in a loop must put back what the previous case changed, since the fixture is set up once
// per test and not once per case.
class ContactTest : public GameTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the values written by hero_alone are the ones a test
        // starts from.
        GameTest::SetUp();
        hero_alone();
    }
    // An empty table and the hero standing at his place with 40 energy and 3 lives.
    void hero_alone()
    {
        clear_actor_table(world);
        hero.pose = HeroPose::Stand;
        hero.x = kHeroX;
        hero.y = kHeroY;
        hero.energy = 40;
        game.lives = 3;
    }
    // Plain rectangles in place of the art: every hero pose 128 x 200, alien 32 x 32,
    // heart 24 x 22, so that positions follow from the numbers alone.
    void use_rectangle_masks()
    {
        // The first eight mask slots are indexed by the HeroPose value, the same number the tests
        // pass to masks_overlap.
        for (int pose = 0; pose < 8; pose++)
            solid_mask(masks.slots[pose], 128, 200);
        solid_mask(masks.slots[kAlienMask], 32, 32);
        solid_mask(masks.slots[kHeartMask], 24, 22);
    }
    // Places a motionless actor. The heart flag comes before the kind here, unlike in
    // activate_actor, so a call that names a kind must also give the flag.
    Actor &activate(int i, int x, int y, int is_heart = 0, ActorKind kind = ActorKind::Walker)
    {
        return activate_actor(i, kind, x, y, 0, 0, is_heart);
    }
    // Counts how often sample n was started; stop events for the same sample are left out. The
    // count runs over the whole recorded log, so a loop that expects exactly one start needs a
    // fresh log for each case.
    int count_sample(int n)
    {
        int k = 0;
        for (const SoundEvent &e : sound_events())
            k += e.sample == n && !e.stop;
        return k;
    }
};

// One alien position tried against one pose. When killed is false the alien is still in contact,
// and the hero is expected to be hurt instead.
struct BoxCase {
    const char *what;
    HeroPose pose;
    int ax, ay;  // the alien, relative to the hero
    bool killed;
};

}  // namespace

// For a 32-pixel alien the hits run from 31 pixels before a box corner to 16 after it. For the
// right double hit box at 116, an alien at 85 covers columns 85 to 116 and is hit, while one at 84
// ends at column 115 and is missed.
TEST_F(ContactTest, EachAttackReachesOnlyItsBoxes)
{
    use_rectangle_masks();
    // Each box spans 16 pixels from its corner; an alien touching its bottom edge is hit, one
    // pixel lower it is not, and it touches the hero all the same.
    const BoxCase cases[] = {
        {"double hit, left box", HeroPose::DoubleHit, 0, 62 + 16, true},
        {"double hit, left box, below", HeroPose::DoubleHit, 0, 62 + 17, false},
        {"double hit, right box", HeroPose::DoubleHit, 116, 61 + 16, true},
        {"double hit, right box, below", HeroPose::DoubleHit, 116, 61 + 17, false},
        {"double hit, right box from the left", HeroPose::DoubleHit, 116 - 32, 61, false},
        {"double hit, right box touched on its left edge", HeroPose::DoubleHit, 116 - 31, 61, true},
        {"kick right", HeroPose::KickRight, 83, 180 + 16, true},
        {"kick right, below", HeroPose::KickRight, 83, 180 + 17, false},
        {"kick right, beside", HeroPose::KickRight, 83 + 17, 180, false},
        {"kick right, at his back", HeroPose::KickRight, 0, 180, false},
        {"kick left", HeroPose::KickLeft, 35, 180 + 16, true},
        {"kick left, below", HeroPose::KickLeft, 35, 180 + 17, false},
        {"kick left, beside", HeroPose::KickLeft, 35 - 32, 180, false},
        {"punch right", HeroPose::PunchRight, 118, 70 + 16, true},
        {"punch right, below", HeroPose::PunchRight, 118, 70 + 17, false},
        {"punch right, at his back", HeroPose::PunchRight, -16, 70, false},
        {"punch left", HeroPose::PunchLeft, 0, 70 + 16, true},
        {"punch left, edge above", HeroPose::PunchLeft, 0, 70 - 31, true},
        {"punch left, above", HeroPose::PunchLeft, 0, 70 - 32, false},
        {"punch left, at his back", HeroPose::PunchLeft, 96, 70, false},
        {"jump", HeroPose::Jump, 0, 70, false},
        {"stand", HeroPose::Stand, 0, 70, false},
        {"special", HeroPose::Special, 118, 70, false},
    };
    for (const BoxCase &c : cases) {
        // Score, energy and recorded sounds would add up from case to case, so everything is reset
        // and then the masks, the table and the hero are set again. The order matters: values
        // written before the reset could be lost.
        reset_program_state();
        use_rectangle_masks();
        clear_actor_table(world);
        hero.pose = c.pose;
        hero.x = kHeroX;
        hero.y = kHeroY;
        hero.energy = 40;
        game.lives = 3;
        Actor &a = activate(5, kHeroX + c.ax, kHeroY + c.ay);
        // The alien must touch the silhouette even where the box misses it. Without that contact
        // the hero would not be hurt, and a missed case would say nothing about the box.
        ASSERT_EQ(masks_overlap(static_cast<int>(c.pose), kHeroX, kHeroY, kAlienMask, a.x, a.y), 1) << c.what;
        resolve_contacts(world);
        if (c.killed) {
            EXPECT_EQ(a.state, ActorState::Dying) << c.what;
            // The actor was activated with a timer of 10, so the zero shows that the kill restarts
            // it. The death animation counts from timer 0 and frame 0.
            EXPECT_EQ(a.anim_timer, 0);
            EXPECT_EQ(a.death_frame, 0);
            EXPECT_EQ(game.score, 100) << c.what << ": one kill, however many boxes reach it";
            EXPECT_EQ(hero.energy, 40) << c.what;
            EXPECT_EQ(actors.live_count, 1) << c.what << ": the dying still count";
            EXPECT_EQ(count_sample(SndKill), 1) << c.what;
        } else {
            // A contact that no attack box answers costs 25 energy, 40 - 25 = 15, and frees the
            // alien at once. It skips the dying state, so live_count drops in the same call.
            EXPECT_EQ(a.state, ActorState::Free) << c.what;
            EXPECT_EQ(game.score, 0) << c.what;
            EXPECT_EQ(hero.energy, 15) << c.what;
            EXPECT_EQ(actors.live_count, 0) << c.what;
            EXPECT_EQ(count_sample(SndHurt), 1) << c.what;
        }
    }
}

TEST_F(ContactTest, BothDoubleHitBoxesOnOneAlienKillItOnce)
{
    use_rectangle_masks();
    // At the hero's x the alien covers columns 0 to 127 and rows 62 to 93 relative to him, which
    // takes in the corners of both boxes, (0, 62) and (116, 61). Counting each box separately
    // would give 200 points and two sounds.
    solid_mask(masks.slots[kAlienMask], 128, 32);  // a wide alien under both boxes
    hero.pose = HeroPose::DoubleHit;
    Actor &a = activate(0, kHeroX, kHeroY + 62);
    resolve_contacts(world);
    EXPECT_EQ(a.state, ActorState::Dying);
    EXPECT_EQ(game.score, 100);
    EXPECT_EQ(count_sample(SndKill), 1);
}

// The rectangle masks are deliberately not installed here: the search runs on the masks the
// fixture provides, because a box can only kill if the drawn shapes let an alien be in both places
// at once.
TEST_F(ContactTest, EveryAttackCanKillWithTheForgedArt)
{
    // Somewhere the box reaches an alien that the pose's silhouette touches.
    struct Attack {
        HeroPose pose;
        int bx, by;  // first box corner
    };
    const Attack attacks[] = {{HeroPose::DoubleHit, 0, 62},    {HeroPose::DoubleHit, 116, 61},
                              {HeroPose::KickRight, 83, 180},  {HeroPose::KickLeft, 35, 180},
                              {HeroPose::PunchRight, 118, 70}, {HeroPose::PunchLeft, 0, 70}};
    for (const Attack &at : attacks) {
        int p = static_cast<int>(at.pose);
        bool found = false;
        // Alien corners are tried from 40 pixels before the box corner to 16 after it, the last
        // offset at which a 16-pixel box is still touched. Both loops test found, so the search
        // ends at the first position that fits.
        for (int dy = -40; dy <= 16 && !found; dy++)
            for (int dx = -40; dx <= 16 && !found; dx++) {
                int ax = kHeroX + at.bx + dx, ay = kHeroY + at.by + dy;
                // Both conditions are needed: the attack box must reach the alien, and the alien
                // must touch the silhouette of this pose.
                if (!box_overlaps_mask(16, 16, kHeroX + at.bx, kHeroY + at.by, kAlienMask, ax, ay) ||
                    !masks_overlap(p, kHeroX, kHeroY, kAlienMask, ax, ay))
                    continue;
                found = true;
                // Each attack starts with an empty table and a score of zero, so that 100 stands
                // for exactly one kill and not for a running total.
                clear_actor_table(world);
                game.score = 0;
                hero.pose = at.pose;
                Actor &a = activate(0, ax, ay);
                resolve_contacts(world);
                EXPECT_EQ(a.state, ActorState::Dying) << "pose " << p;
                EXPECT_EQ(game.score, 100);
            }
        // If no position fits, the checks inside the loops never run. This line keeps such an
        // attack from passing unnoticed.
        EXPECT_TRUE(found) << "pose " << p << ": the box at " << at.bx << "," << at.by
                           << " never meets an alien it touches";
    }
}

// The hero's silhouette is tested at y plus jump_offset, while a Hopper is tested at its plain y,
// ignoring dy. With an offset of -80 the hero covers rows -80 to 119 relative to his place: an
// alien at 190 is cleared and one at -70 is met.
TEST_F(ContactTest, TheHeroIsTestedWithHisJumpAndTheHopperWithoutItsHop)
{
    use_rectangle_masks();
    struct Case {
        const char *what;
        int jump_offset;
        int ay, ady;
        bool contact;
    };
    // The two Hopper cases tell the drawn place from the tested one. At 100 with dy -150 it is
    // drawn at -50, above him, yet touches. At 200 with dy -60 it is drawn at 140, over him, yet
    // starts one row below his last row, 199.
    const Case cases[] = {
        {"feet on the ground", 0, 190, 0, true},
        {"jumped over it", -80, 190, 0, false},
        {"met in the air", -80, -70, 0, true},
        {"hopper drawn above him, placed on him", 0, 100, -150, true},
        {"hopper drawn over him, placed below him", 0, 200, -60, false},
    };
    for (const Case &c : cases) {
        clear_actor_table(world);
        hero.energy = 40;
        hero.jump_offset = c.jump_offset;
        // The jump has no attack box, so a contact can only show up as lost energy.
        hero.pose = HeroPose::Jump;
        Actor &a = activate(0, kHeroX + 40, kHeroY + c.ay);
        a.kind = ActorKind::Hopper;
        a.dy = c.ady;
        resolve_contacts(world);
        EXPECT_EQ(hero.energy, c.contact ? 15 : 40) << c.what;
    }
}

TEST_F(ContactTest, TwoAliensInOneFrameCostFifty)
{
    use_rectangle_masks();
    // The energy must stay above zero after both contacts: 60 - 25 - 25 = 10. Starting from the
    // usual 40, the second contact would cost a life and clear the stage.
    hero.energy = 60;
    activate(3, kHeroX + 10, kHeroY + 100);
    activate(11, kHeroX + 60, kHeroY + 100);
    resolve_contacts(world);
    EXPECT_EQ(hero.energy, 10);
    EXPECT_EQ(actors.live_count, 0);
    EXPECT_EQ(count_sample(SndHurt), 2);
}

// Positions from -50 to 370 across and from -50 to 290 down are kept, both ends included; one
// pixel further the actor is freed.
TEST_F(ContactTest, TheRemovalBounds)
{
    struct Case {
        int x, y;
        bool removed;
    };
    const Case cases[] = {{-50, 100, false}, {-51, 100, true}, {370, 100, false}, {371, 100, true},
                          {100, -50, false}, {100, -51, true}, {100, 290, false}, {100, 291, true}};
    hero.x = 5000;  // no contact anywhere
    for (const Case &c : cases) {
        clear_actor_table(world);
        actors.left_slime.present = 1;
        actors.right_slime.present = 1;
        // A SlimeRight actor also shows that removal releases the creature on its own side and
        // leaves the other one present.
        Actor &a = activate(7, c.x, c.y, 0, ActorKind::SlimeRight);
        resolve_contacts(world);
        EXPECT_EQ(a.state, c.removed ? ActorState::Free : ActorState::Active) << c.x << "," << c.y;
        EXPECT_EQ(actors.live_count, c.removed ? 0 : 1);
        EXPECT_EQ(actors.right_slime.present, c.removed ? 0 : 1);
        EXPECT_EQ(actors.left_slime.present, 1);
    }
    // Only Active actors are removed or tested.
    clear_actor_table(world);
    // An x of 500 is well past the limit of 370, so the state alone keeps these two in the table.
    Actor &dying = activate(0, 500, 100);
    dying.state = ActorState::Dying;
    Actor &queued = activate(1, 500, 100);
    queued.state = ActorState::Queued;
    resolve_contacts(world);
    EXPECT_EQ(dying.state, ActorState::Dying);
    EXPECT_EQ(queued.state, ActorState::Queued);
}

TEST_F(ContactTest, ASlimeAlienThatHurtsLetsItsSlimeGo)
{
    use_rectangle_masks();
    actors.left_slime.present = 1;
    actors.right_slime.present = 1;
    // The hero stands without attacking, so this contact is a hurt. It must release the left
    // creature, because the alien that drives its script is gone.
    activate(2, kHeroX + 10, kHeroY + 150, 0, ActorKind::SlimeLeft);
    resolve_contacts(world);
    EXPECT_EQ(actors.left_slime.present, 0);
    EXPECT_EQ(actors.right_slime.present, 1);
}

// Energy before the contact, and the energy and lives expected after it.
struct EnergyCase {
    int energy;
    int energy_after;
    int lives_after;
};

TEST_F(ContactTest, ALifeIsLostWhenTheEnergyRunsOut)
{
    // A contact costs 25. From 26 one point is left and the life is kept; from 25 the result is
    // exactly 0 and the life is lost. From 10 or 0 the energy stops at 0 and does not go negative.
    const EnergyCase cases[] = {{26, 1, 3}, {25, 0, 2}, {10, 0, 2}, {0, 0, 2}};
    for (const EnergyCase &c : cases) {
        reset_program_state();
        use_rectangle_masks();
        clear_actor_table(world);
        // A jump pose with an offset differs from the standing state expected after a lost life,
        // so the checks below can see that both are put back.
        hero.pose = HeroPose::Jump;
        hero.x = kHeroX;
        hero.y = kHeroY;
        hero.jump_offset = -30;
        hero.energy = c.energy;
        game.lives = 3;
        game.level_index = 2;
        actors.spawn_countdown = 33;
        // Five queued actors are built by hand, in the slots and in the queue alike, because a
        // lost life has to empty both.
        for (int i = 0; i < 5; i++) {
            actors.slots[10 + i].state = ActorState::Queued;
            actors.spawn_queue[actors.queued_count++] = 10 + i;
        }
        actors.left_slime.present = 1;
        actors.right_slime.present = 1;
        activate(0, kHeroX + 10, kHeroY + 60);
        // In the case of 26 a second contact would take the last point and cost a life, so the
        // extra alien is added only where the life is lost anyway.
        if (c.lives_after < 3)
            activate(1, kHeroX + 20, kHeroY + 60);  // would cost more, but the stage is cleared first
        Actor &dying = activate(4, 20, 20);
        dying.state = ActorState::Dying;
        resolve_contacts(world);
        finish_waiting_screen();
        EXPECT_EQ(hero.energy, c.energy_after) << c.energy;
        EXPECT_EQ(game.lives, c.lives_after) << c.energy;
        EXPECT_EQ(game.outcome, GameOutcome::Running);
        if (c.lives_after == 3) {
            EXPECT_EQ(actors.slots[0].state, ActorState::Free);
            // Alien 0 is freed and the dying actor in slot 4 remains, so one is still counted.
            // Queued actors do not enter live_count.
            EXPECT_EQ(actors.live_count, 1) << "the dying one is left";
            EXPECT_EQ(actors.queued_count, 5);
            EXPECT_EQ(count_sample(SndHurt), 1);
            continue;
        }
        // After a lost life the dying actor and the queued ones are gone too, not just the alien
        // that touched him.
        for (const Actor &a : actors.slots)
            EXPECT_EQ(a.state, ActorState::Free);
        EXPECT_EQ(actors.live_count, 0);
        EXPECT_EQ(actors.queued_count, 0);
        for (int e : actors.spawn_queue)
            EXPECT_EQ(e, 0);
        EXPECT_EQ(actors.left_slime.present, 0);
        EXPECT_EQ(actors.right_slime.present, 0);
        EXPECT_EQ(actors.spawn_countdown, 33) << "a lost life leaves the countdown alone";
        // The restart position comes from the size of the standing picture, not from the 128 x 200
        // mask: centred on column 160 with the feet at 240.
        BITMAP *stand = assets.hero_frames[static_cast<int>(HeroPose::Stand)];
        EXPECT_EQ(hero.pose, HeroPose::Stand);
        EXPECT_EQ(hero.jump_offset, 0);
        EXPECT_EQ(hero.x, 160 - stand->w / 2);
        EXPECT_EQ(hero.y, 240 - stand->h);
        EXPECT_EQ(count_sample(SndHurt), 0) << "no hurt sound for a lost life";
        EXPECT_EQ(game.level_index, 2);
    }
}

TEST_F(ContactTest, TheLastLifeEndsTheGame)
{
    use_rectangle_masks();
    // A contact cost of 25 exceeds the 20 left, so the single remaining life goes. The stage is
    // cleared as for other lost lives, but the outcome becomes Lost and the score is kept.
    hero.energy = 20;
    game.lives = 1;
    game.score = 1234;
    activate(0, kHeroX + 10, kHeroY + 60);
    resolve_contacts(world);
    finish_waiting_screen();
    EXPECT_EQ(game.lives, 0);
    EXPECT_EQ(game.outcome, GameOutcome::Lost);
    EXPECT_EQ(actors.live_count, 0);
    EXPECT_EQ(game.score, 1234);
}

TEST_F(ContactTest, HeartsChargeTheGauge)
{
    use_rectangle_masks();
    // A seed whose first draw gives 12.
    unsigned seed = 1;
    // The loop has no upper limit and ends at the first seed whose draw leaves remainder 2 modulo
    // 5, which makes the heart worth 10 + 2 = 12.
    for (;; seed++) {
        seed_random(world.random, seed);
        if (next_random(world.random) % 5 == 2)
            break;
    }
    struct Case {
        const char *what;
        HeroPose pose;
        int energy;
        int min_after, max_after;
        bool charges, banner;
    };
    // The banner needs a result above 62, and a heart adds energy only while the gauge is below
    // 62. So 50 + 12 = 62 gives energy without a banner, 61 still charges, and from 62 on the
    // heart disappears silently.
    const Case cases[] = {
        {"50 + 12 is 62: no banner", HeroPose::Stand, 50, 62, 62, true, false},
        {"55 charges it", HeroPose::Stand, 55, 65, 69, true, true},
        {"61 is the last that charges", HeroPose::KickLeft, 61, 71, 75, true, true},
        {"62 or more: the heart just goes", HeroPose::DoubleHit, 62, 62, 62, false, false},
        {"a full gauge", HeroPose::Special, 75, 75, 75, false, false},
        {"low energy", HeroPose::PunchRight, 0, 10, 14, true, false},
    };
    for (const Case &c : cases) {
        reset_program_state();
        use_rectangle_masks();
        clear_actor_table(world);
        hero.pose = c.pose;
        hero.x = kHeroX;
        hero.y = kHeroY;
        hero.energy = c.energy;
        // The search above used up the first number of this seed. Seeding again makes the heart's
        // draw the 12 that was found.
        seed_random(world.random, seed);
        Actor &h = activate(6, kHeroX + 118, kHeroY + 70, 1);  // inside a punch box: picked up all the same
        // This alien is out of the hero's reach and must stay, so a live count of 1 shows that
        // just the heart was removed.
        activate(7, 300, 10);                                  // elsewhere
        // A plain blue frame makes the wash measurable: untouched pixels stay exactly blue, and
        // washed ones keep a little of it.
        clear_to_color(assets.back_buffer, makecol16(0, 0, 255));
        // Contacts come before the wash, because picking up the heart is what puts the street into
        // the Message phase.
        resolve_contacts(world);
        draw_charged_wash(world, assets.back_buffer);
        EXPECT_EQ(h.state, ActorState::Free) << c.what;
        EXPECT_EQ(actors.live_count, 1) << c.what;
        EXPECT_GE(hero.energy, c.min_after) << c.what;
        EXPECT_LE(hero.energy, c.max_after) << c.what;
        EXPECT_EQ(game.score, 0) << c.what;
        EXPECT_EQ(count_sample(SndHeart), c.charges ? 1 : 0) << c.what;
        EXPECT_EQ(count_sample(SndKill) + count_sample(SndHurt), 0) << c.what << ": hearts are never hit nor hurt";
        int pixel = getpixel(assets.back_buffer, 160, 120);
        if (c.banner) {
            EXPECT_EQ(game.phase, StreetPhase::Message) << c.what;
            ASSERT_NE(banner.text, nullptr) << c.what;
            EXPECT_STREQ(banner.text, "Special Charged!") << c.what;
            EXPECT_EQ(banner.countdown, 200) << c.what;
            // The whole frame is washed in a translucent strong yellow.
            const int corners[][2] = {{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}};
            for (const auto &p : corners)
                EXPECT_EQ(getpixel(assets.back_buffer, p[0], p[1]), pixel) << c.what;
            // Strong red and green with little blue make the yellow; the remaining blue comes from
            // the background.
            EXPECT_GT(getr16(pixel), 150) << c.what;
            EXPECT_GT(getg16(pixel), 150) << c.what;
            EXPECT_GT(getb16(pixel), 0) << c.what << ": translucent, the blue shows through";
            EXPECT_LT(getb16(pixel), 100) << c.what;
        } else {
            EXPECT_EQ(game.phase, StreetPhase::Normal) << c.what;
            EXPECT_EQ(pixel, makecol16(0, 0, 255)) << c.what << ": no wash";
        }
    }
}

// A heart gives 10 to 14, and the special is announced for any energy above 62: from 53,
// every result (63 to 67) gets the banner, 63 among them.
TEST_F(ContactTest, SpecialChargedIsAnnouncedForEveryEnergyAbove62)
{
    // Indexed by the resulting energy, so 67 is the highest valid index. The two ASSERT lines
    // below stop the test before a value outside 63 to 67 could be used as an index.
    bool met[68] = {};
    for (unsigned seed = 1; seed <= 40; seed++) {
        reset_program_state();
        use_rectangle_masks();
        hero_alone();
        hero.energy = 53;
        seed_random(world.random, seed);
        activate(6, kHeroX + 118, kHeroY + 70, 1);
        resolve_contacts(world);
        ASSERT_GE(hero.energy, 63) << "seed " << seed;
        ASSERT_LE(hero.energy, 67) << "seed " << seed;
        met[hero.energy] = true;
        EXPECT_EQ(game.phase, StreetPhase::Message) << "energy " << hero.energy;
        ASSERT_NE(banner.text, nullptr) << "energy " << hero.energy;
        EXPECT_STREQ(banner.text, "Special Charged!") << "energy " << hero.energy;
    }
    // 63 is the lowest result that earns the banner. If no seed produced it, the edge would go
    // untested although the checks in the loop passed.
    EXPECT_TRUE(met[63]) << "no seed gave 63";
}

TEST_F(ContactTest, TheLiveCountFollowsTheTableThroughALongStreetRun)
{
    // Spawning, movement and contacts together, with the hero punching now and then and hurt
    // without ever losing a life: the count always matches the Active and Dying slots.
    use_rectangle_masks();
    for (int level = 0; level < kLevelCount; level++) {
        reset_program_state();
        use_rectangle_masks();
        clear_actor_table(world);
        game.level_index = level;
        game.lives = 3;
        hero.x = kHeroX;
        hero.y = kHeroY;
        // Clearing the table leaves the countdown alone, so the level's interval is loaded here by
        // hand.
        actors.spawn_countdown = level_table[level].spawn_interval;
        for (int frame = 1; frame <= 3000; frame++) {
            // Refilled every frame: it would take 40 contacts of 25 in one frame to use it up.
            // Being above 62, it also keeps hearts from charging and raising the banner.
            hero.energy = 1000;
            static const HeroPose poses[] = {HeroPose::Stand,     HeroPose::PunchLeft, HeroPose::PunchRight,
                                             HeroPose::DoubleHit, HeroPose::KickLeft,  HeroPose::KickRight};
            // The pose changes every 20 frames, so the six poses repeat after 120 frames and
            // attacks alternate with plain standing.
            hero.pose = poses[(frame / 20) % 6];
            update_spawns(world);
            step_actors(world);
            draw_actor_layer(world, assets.back_buffer);
            resolve_contacts(world);
            int counted = 0;
            for (const Actor &a : actors.slots)
                counted += a.state == ActorState::Active || a.state == ActorState::Dying;
            // Checked after every frame and fatal, so a failure names the first frame in which the
            // count and the slots part.
            ASSERT_EQ(actors.live_count, counted) << "level " << level << " frame " << frame;
            ASSERT_LE(actors.queued_count, kQueueSize);
        }
        // At least one kill must happen on each level, otherwise the run would not have covered
        // the path from Active through Dying to Free.
        EXPECT_GT(game.score, 0) << "level " << level;
    }
}
