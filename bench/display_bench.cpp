// The copy of the 320 x 240 picture to the screen at each whole scale, into a memory
// bitmap of the screen's depth, beside the floor frame (bench_main.cpp) of the same run.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include "assets.h"
#include "bench_setup.h"
#include "display.h"

namespace {

void BM_ScaledCopy(benchmark::State &state)
{
    bench_setup();
    const int n = static_cast<int>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    BITMAP *dst = create_bitmap_ex(depth, kGameScreenW * n, kGameScreenH * n);
    blit(gfx(GfxStreetFirst), assets.back_buffer, 0, 0, 0, 0, kGameScreenW, kGameScreenH);
    for (auto _ : state) {
        scaled_copy(assets.back_buffer, dst, 0, 0, n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(dst->w) * dst->h * ((depth + 7) / 8));
    destroy_bitmap(dst);
}
BENCHMARK(BM_ScaledCopy)->ArgNames({"scale", "depth"})->ArgsProduct({{1, 2, 3, 4}, {32, 16}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
