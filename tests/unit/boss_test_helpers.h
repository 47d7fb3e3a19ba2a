// Helpers shared by the boss stage's unit tests.
#pragma once

#include <allegro.h>

#include <vector>

#include "assets.h"
#include "boss.h"
#include "fixture.h"
#include "hero.h"
#include "sound.h"
#include "street.h"

// A game that has just entered the boss stage with three lives.
class BossTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        start_stage();
    }

    // Resets everything and sets the stage up again (for tables of cases in one test).
    static void start_stage(int lives = 3)
    {
        reset_program_state();
        game.lives = lives;
        setup_boss_stage(world);
    }

    static void run_frames(int n)
    {
        for (int i = 0; i < n; i++)
            play_screen_frame(Screen::Boss);
    }

    // Frames with every foe taken off the field first, so that none can reach the hero.
    static void run_frames_without_foes(int n)
    {
        for (int i = 0; i < n; i++) {
            reset_foes(world);
            play_screen_frame(Screen::Boss);
        }
    }

    static Foe &place_foe(int slot, FoeState state, int x, int y, int speed = 1, int spin = 1)
    {
        Foe &f = boss.foes[slot];
        f.state = state;
        f.x = x;
        f.y = y;
        f.speed = speed;
        f.spin = spin;
        f.angle = 0;
        f.blast_timer = 0;
        f.blast_frame = 0;
        f.sprite = gfx(GfxFoe);
        return f;
    }

    static int count_plays(int sample)
    {
        int n = 0;
        for (const SoundEvent &e : sound_events())
            n += e.sample == sample && !e.stop;
        return n;
    }

    static int active_shots()
    {
        int n = 0;
        for (const HeroShot &s : boss.shots)
            n += s.active;
        return n;
    }
};
