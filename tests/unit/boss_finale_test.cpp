// The way into the boss stage: the end of the fifth street level, through the real finale.
#include <algorithm>
#include <string>

#include "boss_test_helpers.h"

namespace {

int boss_frames_seen;
int boss_level_min, boss_level_max;

void watch_boss_stage(long)
{
    if (boss.frame <= 0)
        return;
    if (boss_frames_seen == 0)
        boss_level_min = boss_level_max = stage_level(world);
    boss_frames_seen++;
    boss_level_min = std::min(boss_level_min, static_cast<int>(stage_level(world)));
    boss_level_max = std::max(boss_level_max, static_cast<int>(stage_level(world)));
}

TEST_F(GameTest, TheFifthLevelLeadsIntoTheBossStageAndEscEndsTheGame)
{
    game.level_index = 4;
    reset_game(world);
    game.level_frame = 4500;
    boss_frames_seen = 0;
    set_test_frame_observer(watch_boss_stage);

    // Esc tapped every other frame from frame 300 on: the street takes no keys from the end
    // of the level on, so the first tap the game sees is one in the boss stage.
    std::string script;
    for (int f = 300; f <= 1200; f += 2)
        script += std::to_string(f) + " tap ESC\n";
    use_test_script(script.c_str());

    open_street(world);

    play_stage(Screen::Street);

    EXPECT_GT(boss.frame, 0) << "the boss stage ran";
    EXPECT_EQ(boss_frames_seen, boss.frame) << "one presented frame per boss frame";
    EXPECT_EQ(boss_level_min, 5);
    EXPECT_EQ(boss_level_max, 5);
    EXPECT_EQ(game.outcome, GameOutcome::Quit);
    EXPECT_EQ(game.level_index, 4);
    EXPECT_EQ(hero.pose, HeroPose::BossStage);
    EXPECT_EQ(hud.gauge_blink_threshold, 15);
}

}  // namespace
