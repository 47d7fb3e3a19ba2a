// The unit tests' shared set-up: Allegro headless, the forged archives and masks loaded,
// and a reset of every program-wide record between tests.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "sound.h"
#include "world.h"

// The tests' game: a fresh World after every reset.
extern World world;
// Its records by the short names the tests use.
inline GameState &game = world.game;
inline HeroState &hero = world.hero;
inline ActorTable &actors = world.actors;
inline BossState &boss = world.boss;
inline HudState &hud = world.hud;
inline BannerMessage &banner = world.banner;
inline FlashStyle &flash_style = world.flash_style;
inline MenuState &menu = world.menu;
inline MenuBackdrop &backdrop = world.backdrop;
inline NameEntryState &name_entry = world.name_entry;
inline HighScoreTable &high_scores = world.high_scores;
inline int32_t &key_latch = world.key_latch;
inline int32_t &dismiss_flag = world.dismiss_flag;

// Puts every program-wide record back to its start-up state, releases every key, clears
// the sound log and the scripted keys, and clears the back buffer.
void reset_program_state();

// Scripted keys for the frames that follow: "F action KEY" lines as in a game script, with
// F counted from the next frame to be built (1 = the next frame). Events for frame 1 are
// applied at once.
void use_test_script(const char *text);

// The sound calls since the last reset, in order: those the frame loop made, then those
// that ticks run directly (outside the loop) asked the world for, carried out here.
std::vector<SoundEvent> sound_events();
// Forgets every sound call so far, and the world's sound requests not yet carried out.
void forget_sounds();

// Frames presented since the last reset.
long frames_since_reset();

// Called at the end of every presented frame, after the scripted keys of the next frame
// are set (next = the frame about to be built, counted as in the script). Cleared by every reset.
void set_test_frame_observer(void (*observer)(long next));

// One whole frame of the game as it stands (ticks, draws, present).
void play_frame();
// A screen opened just before (open_help, open_get_ready, ...) run to its last frame, as
// its own loop ran it: the frame that follows, in which it hands over, is not run.
void play_screen(Screen s);
// One frame of screen s, run as the screen's own loop ran it: the world's screen becomes s,
// and when s hands over to a waiting screen or the boss stage, frames run until the game
// is back on s or has left play.
void play_screen_frame(Screen s);
// A stage opened just before (open_street, open_boss) run as its own loop ran
// it: its frames, the waiting screens within it, and the tick that ends it (not presented);
// a street stage whose lost game asks for a name goes on through name entry and the table.
void play_stage(Screen s);
// Name entry opened by end_game run to its end, then the score table to its dismissal.
void play_name_and_scores();
// The waiting screen that the world's screen is (after a lost life) run to its end, and
// the frame in which it hands back, without presenting it.
void finish_waiting_screen();
// The HUD's and the banner's step and draw for one frame.
void hud_frame();
void banner_frame();

// A test fixture that resets the records before each test.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
};
