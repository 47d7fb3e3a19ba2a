// Starts Allegro headless once for the unit test binary and loads the forged data.
#include "fixture.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors.h"
#include "assets.h"
#include "boss.h"
#include "drawing.h"
#include "frame_loop.h"
#include "hero.h"
#include "highscores.h"
#include "hud.h"
#include "keys.h"
#include "masks.h"
#include "platform.h"
#include "program.h"
#include "random.h"
#include "script.h"
#include "street.h"

namespace {

// Gives the tests one shared World and the means to drive it frame by frame. The environment
// starts the platform and loads the assets once; reset_program_state then rebuilds the World and
// marks the current frame count as the new zero. During play, the frame hook feeds scripted keys
// to the coming frame, while the play_ functions call run_frame until world.screen or the game's
// outcome tells them to stop.
Script test_script;
// Frame count from which script frames are numbered: with a base of 100, frame 101 is script frame
// 1.
long script_base;
long reset_frame;
void (*frame_observer)(long);
// A modal screen that never returns would hang the binary: stop it loudly.
constexpr long kFrameLimit = 400000;

void test_frame_hook(long next, Screen)
{
    // Measured from the reset, not from script_base, so installing another script mid-test does
    // not extend the limit.
    if (next - reset_frame > kFrameLimit) {
        std::fprintf(stderr, "test ran past %ld frames without returning\n", kFrameLimit);
        std::abort();
    }
    apply_script_events(&test_script, next - script_base);
    if (frame_observer)
        frame_observer(next - script_base);
}

class ZixaEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        platform_options = PlatformOptions{};
        platform_options.headless = 1;
        platform_options.windowed = -1;
        // Each ASSERT leaves SetUp on failure, so later steps can rely on earlier ones:
        // load_assets needs the password, and the calls after it use the loaded assets.
        ASSERT_EQ(platform_start(""), 0);
        char pw[256];
        char err[512];
        ASSERT_EQ(read_archive_password("zixa.cfg", pw, sizeof pw, err, sizeof err), 0)
            << err << " (run the tests from the build folder)";
        ASSERT_EQ(platform_set_graphics(0, 1), 0);
        ASSERT_EQ(load_assets(pw, err, sizeof err), 0) << err;
        set_sound_bank(assets.sounds);
        set_present_source(assets.back_buffer);
        set_frame_hook(test_frame_hook);
        text_mode(-1);
        start_translucent_drawing();
    }
};

}  // namespace

World world;

void reset_program_state()
{
    // Assigned in place, so the references in fixture.h stay bound to the same records.
    world = World{};
    init_program_state(world);
    // Loading fills only the first kMaskFiles slots; clearing first also empties higher slots that
    // a test has filled.
    clear_masks();
    load_masks(kMaskFiles);
    seed_random(world.random, kGameSeed);
    char err[256];
    parse_script(&test_script, "", "test", err, sizeof err);
    release_all_keys();
    clear_sound_events();
    reset_frame = frames_presented();
    script_base = reset_frame;
    frame_observer = nullptr;
    clear_to_color(assets.back_buffer, 0);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
}

void forget_sounds()
{
    world.events.count = 0;
    clear_sound_events();
}

void use_test_script(const char *text)
{
    char err[256];
    if (parse_script(&test_script, text, "test script", err, sizeof err) != 0) {
        ADD_FAILURE() << err;
        return;
    }
    script_base = frames_presented();
    // The hook first runs after a frame, when it already passes 2, so events for frame 1 must be
    // applied and latched here.
    apply_script_events(&test_script, 1);
    latch_frame_keys();
}

std::vector<SoundEvent> sound_events()
{
    // Must precede the copy, or requests from ticks run directly would be absent from the log.
    carry_out_events(world);
    std::vector<SoundEvent> out;
    for (int i = 0; i < sound_event_count(); i++)
        if (const SoundEvent *e = sound_event(i))
            out.push_back(*e);
    return out;
}

void play_frame() { run_frame(world); }

namespace {

// Whether screen s has more frames to come (it ends at the start of the frame after).
bool screen_goes_on(Screen s)
{
    switch (s) {
    case Screen::Help:
    case Screen::Scores:
        return !world.dismiss_flag;
    case Screen::GetReady:
    case Screen::GameOver:
        return !world.dismiss_flag && world.wait.waited < 500;
    case Screen::Name:
        return world.name_entry.name_length < kNameLength;
    default:
        return true;
    }
}

}  // namespace

void play_screen(Screen s)
{
    world.screen = s;
    // Runs before any end condition is checked, so at least one frame is always played.
    run_frame(world);
    while (world.screen == s && screen_goes_on(s))
        run_frame(world);
}

void play_screen_frame(Screen s)
{
    world.screen = s;
    run_frame(world);
    for (;;) {
        const Screen now = world.screen;
        if (now == s || now == Screen::Title || now == Screen::Name || now == Screen::Scores)
            return;
        run_frame(world);
    }
}

void play_stage(Screen s)
{
    auto ended = [] {
        return (world.screen == Screen::Street || world.screen == Screen::Boss) &&
               world.game.outcome != GameOutcome::Running && !world.street.resume && !world.boss.resume &&
               !world.boss.entering;
    };
    while (!ended())
        run_frame(world);
    const Keys keys = frame_keys();
    // Chosen by the current screen, not by s, because a street stage may have moved on to the
    // boss.
    if (world.screen == Screen::Boss)
        tick_boss(world, keys);
    else
        tick_street(world, keys);
    if (s == Screen::Street && world.screen == Screen::Name)
        play_name_and_scores();
}

void play_name_and_scores()
{
    play_screen(Screen::Name);
    // play_screen stops once the name is full, with the screen still on Name; this frame makes the
    // handover.
    run_frame(world);  // the entry ends; the table's first frame
    while (world.screen == Screen::Scores && !world.dismiss_flag)
        run_frame(world);
}

void finish_waiting_screen()
{
    const Screen s = world.screen;
    if (s != Screen::GetReady && s != Screen::GameOver)
        return;
    play_screen(s);
    // Bypasses run_frame, so the handover is drawn but not presented.
    tick_and_draw(world, frame_keys(), assets.back_buffer);
}

void hud_frame()
{
    step_hud(world);
    draw_hud(world, assets.back_buffer);
}

void banner_frame()
{
    step_banner(world);
    draw_banner(world, assets.back_buffer);
}

long frames_since_reset() { return frames_presented() - reset_frame; }

void set_test_frame_observer(void (*observer)(long next)) { frame_observer = observer; }

// GoogleTest takes ownership of the environment, which must be registered before RUN_ALL_TESTS.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ZixaEnvironment);
    return RUN_ALL_TESTS();
}
