// The pixel-exact mask test against a pixel-by-pixel reference, on the hero and alien masks
// at the same table of placements. Both report the time per test (time_per_test).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_setup.h"
#include "mask_reference.h"
#include "masks.h"

namespace {

constexpr int kHeroX = 96;
constexpr int kHeroY = 40;

struct Placement {
    int pose, ax, ay;
};

// Aliens all around and over the hero, in every attacking and standing pose: about half
// miss on the extents, the rest need the pixels.
const std::vector<Placement> &placements()
{
    static std::vector<Placement> table;
    if (table.empty())
        for (int pose = 0; pose < 8; pose++)
            for (int ay = 0; ay <= 250; ay += 25)
                for (int ax = 40; ax <= 250; ax += 15)
                    table.push_back({pose, ax, ay});
    return table;
}


template <int (*Test)(int, int, int, int, int, int)>
void run_placements(benchmark::State &state)
{
    bench_setup();
    const std::vector<Placement> &table = placements();
    int hits = 0;
    for (auto _ : state) {
        for (const Placement &p : table)
            hits += Test(p.pose, kHeroX, kHeroY, kAlienMask, p.ax, p.ay);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["time_per_test"] = benchmark::Counter(
        static_cast<double>(table.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["placements"] = static_cast<double>(table.size());
    int touching = 0;
    for (const Placement &p : table)
        touching += Test(p.pose, kHeroX, kHeroY, kAlienMask, p.ax, p.ay);
    state.counters["touching"] = touching;
}

void BM_MasksOverlap(benchmark::State &state) { run_placements<masks_overlap>(state); }
void BM_MasksOverlapBruteForce(benchmark::State &state) { run_placements<brute_force_overlap>(state); }

}  // namespace

BENCHMARK(BM_MasksOverlap);
BENCHMARK(BM_MasksOverlapBruteForce);
