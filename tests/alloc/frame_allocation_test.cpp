// No heap allocation inside a frame: stretches of street and boss frames, played on from
// the measured scenes, with every allocation of the process counted.
#include <allegro.h>

#include "actors.h"
#include "assets.h"
#include "boss.h"
#include "counting_allocator.h"
#include "fixture.h"
#include "frame_scenes.h"
#include "hero.h"
#include "platform.h"
#include "street.h"

namespace {

class FrameAllocations : public GameTest {};

TEST_F(FrameAllocations, NoneInStreetFrames)
{
    // A level played on from its start, its banner shown, the hero walking and jumping
    // while aliens arrive; then the full actor table frame after frame.
    game.level_index = 2;
    reset_game(world);
    set_banner(world, StreetPhase::LevelBanner, "LEVEL ");
    use_test_script("1 down RIGHT\n60 up RIGHT\n61 down LEFT\n90 tap UP\n150 up LEFT\n");
    const long before = heap_allocations();
    for (int i = 0; i < 300 && game.outcome == GameOutcome::Running; i++)
        play_screen_frame(Screen::Street);
    const ActorTable full = full_street_table();
    for (int i = 0; i < 100; i++) {
        actors = full;
        hero.energy = 65;
        play_screen_frame(Screen::Street);
    }
    EXPECT_EQ(heap_allocations() - before, 0);
    EXPECT_GT(frames_since_reset(), 300);
}

TEST_F(FrameAllocations, NoneInBossFrames)
{
    // The final wave drawn on: foes falling, spinning and exploding, shots in flight,
    // the rotated pictures made as they are first needed.
    prepare_final_wave(world);
    const long before = heap_allocations();
    for (int i = 0; i < 300 && game.outcome == GameOutcome::Running; i++)
        play_screen_frame(Screen::Boss);
    EXPECT_EQ(heap_allocations() - before, 0);
    EXPECT_GT(frames_since_reset(), 100);
}

}  // namespace
