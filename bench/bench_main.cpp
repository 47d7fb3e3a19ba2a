// The benchmark binary's set-up and the floor frame every figure is measured against.
#include "bench_setup.h"

#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "assets.h"
#include "drawing.h"
#include "masks.h"
#include "platform.h"
#include "program.h"
#include "sound.h"

void bench_setup()
{
    // The library may enter a benchmark function several times while it settles the iteration
    // count, so this flag keeps later calls from starting Allegro and loading the data again.
    static bool done = false;
    if (done)
        return;
    done = true;
    platform_options = PlatformOptions{};
    platform_options.headless = 1;
    platform_options.windowed = -1;
    if (platform_start("") != 0)
        std::exit(1);
    char password[256];
    char err[512];
    if (read_archive_password("zixa.cfg", password, sizeof password, err, sizeof err) != 0) {
        std::fprintf(stderr, "%s: run the benchmarks from the build folder (zixa.cfg, data/)\n", err);
        std::exit(1);
    }
    if (platform_set_graphics(0, 1) != 0 || load_assets(password, err, sizeof err) != 0) {
        std::fprintf(stderr, "%s\n", err);
        std::exit(1);
    }
    set_sound_bank(assets.sounds);
    set_present_source(assets.back_buffer);
    text_mode(-1);
    start_translucent_drawing();
    clear_masks();
    load_masks(kMaskFiles);
}

World &bench_world()
{
    static World world;
    // The one static object is overwritten on each call, so a reference from an earlier call sees
    // its game reset too.
    world = World{};
    init_program_state(world);
    // The fixed seed makes each benchmark start from the same random sequence, whichever ones ran
    // before it.
    seed_random(world.random, kGameSeed);
    return world;
}

void bench_floor_frame()
{
    clear_to_color(assets.back_buffer, 0);
    blit(gfx(GfxStreetFirst), assets.back_buffer, 0, 0, 0, 0, 320, 240);
    present_frame(Screen::Street);
    take_frame_input(Screen::Street);
}

static void BM_FloorFrame(benchmark::State &state)
{
    // Set-up stays ahead of the loop, because only the loop over state is timed and loading would
    // swamp the frame.
    bench_setup();
    for (auto _ : state)
        bench_floor_frame();
}
BENCHMARK(BM_FloorFrame);

BENCHMARK_MAIN();
