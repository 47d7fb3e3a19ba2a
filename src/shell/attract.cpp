// Attract mode: the menu left alone plays the demo, as arcade games do. The demo's game
// runs on a world of its own (its own table, records and generator), ticked and drawn by
// the game's own screens with the demo player's keys; the program's world waits in its
// menu, untouched, until any key or the demo's game ending brings it back.
#include "attract.h"

#include <allegro.h>

#include "assets.h"
#include "catalogue.h"
#include "demo.h"
#include "frame_loop.h"
#include "menu.h"
#include "platform.h"
#include "program.h"
#include "random.h"
#include "sound.h"

namespace {

struct Attract {
    bool running;
    long idle;   // frames the menu has been shown with no key down
    Screen ran;  // the screen of the demo's last frame
    Keys keys;   // what the demo player holds
};
Attract attract;
World demo_world;  // large: kept out of the stack

bool any_key_down(const Keys &keys)
{
    for (int k = 1; k < KEY_MAX; k++)
        if (key_down(keys, k))
            return true;
    return false;
}

// The demo's world: the program's table to play against (a copy), the flashes as set, its
// own generator seeded as every game's, and the menu up, as after a game.
void start_demo(const World &w)
{
    demo_world = World{};
    init_program_state(demo_world);
    demo_world.high_scores = w.high_scores;
    demo_world.flash_style = w.flash_style;
    seed_random(demo_world.random, kGameSeed);
    demo_world.menu.title_phase = TitlePhase::Menu;
    demo_world.game.level_frame = kTitleTimerAfterGame;
    attract = Attract{true, 0, Screen::None, Keys{}};
    start_demo_player();
    set_traced_world(&demo_world);
    trace_note("demo start");
}

// Back to the program's menu: the demo's sounds stopped, the menu's music again (a demo
// whose game has ended is in its menu, whose music plays already), and the key that ended
// the demo held by the latch so that it does not act on the menu.
void end_demo(World &w)
{
    attract.running = false;
    attract.idle = 0;
    set_traced_world(nullptr);
    const bool menu_music_plays = demo_game_done(demo_world);
    for (int s : kLoopingSamples)  // the demo's game may leave any of them playing
        if (s != SndMenuMusic || !menu_music_plays)
            stop_sound(s);
    if (!menu_music_plays)
        start_sound(SndMenuMusic);
    w.key_latch = 1;
    trace_note("demo end");
}

// Where "DEMO" is centred: at the bottom in the middle, except beside the name entry's
// letter wheel, which runs down the middle to the bottom edge.
struct SignPlace {
    Screen screen;
    int x, y;
};
constexpr SignPlace kSignPlaces[] = {{Screen::Name, 272, 214}};
constexpr SignPlace kSignAnywhere{Screen::None, 160, 214};

void draw_demo_sign(BITMAP *bb)
{
    SignPlace at = kSignAnywhere;
    for (const SignPlace &p : kSignPlaces)
        if (p.screen == presented_screen(demo_world))
            at = p;
    textout_centre_ex(bb, assets.large_font, "DEMO", at.x, at.y, -1, -1);
}

}  // namespace

void run_frame_with_attract(World &w)
{
    if (platform_options.autoplay) {
        run_frame(w);
        return;
    }
    const Keys &keys = frame_keys();
    if (!attract.running) {
        attract.idle = presented_screen(w) == Screen::Menu && !any_key_down(keys) ? attract.idle + 1 : 0;
        if (attract.idle < kAttractIdleFrames) {
            run_frame(w);
            return;
        }
        start_demo(w);
    } else if (any_key_down(keys) || demo_game_done(demo_world)) {
        end_demo(w);
        run_frame(w);
        return;
    }
    demo_player_keys(demo_world, attract.ran, &attract.keys);
    attract.ran = build_frame(demo_world, attract.keys, FrameRole{false, draw_demo_sign});
}
