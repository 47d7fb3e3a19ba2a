#include "random.h"

void seed_random(Random &r, unsigned seed)
{
    int32_t word = seed == 0 ? 1 : static_cast<int32_t>(seed);
    r.ring[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kRandomDegree; i++) {
        // word = 16807 * word % (2^31 - 1), by Schrage's method so that nothing overflows.
        const int64_t hi = word / 127773, lo = word % 127773;
        word = static_cast<int32_t>(16807 * lo - 2836 * hi);
        if (word < 0)
            word += 2147483647;
        r.ring[i] = static_cast<uint32_t>(word);
    }
    r.pos = kRandomSeparation;
    for (int i = 0; i < kRandomDegree * 10; i++)
        next_random(r);
}

int next_random(Random &r)
{
    // The ring's places wrap without a division: this is drawn in every foreseen frame.
    const int back = r.pos >= kRandomSeparation ? r.pos - kRandomSeparation : r.pos + kRandomDegree - kRandomSeparation;
    r.ring[r.pos] += r.ring[back];
    const int out = static_cast<int>(r.ring[r.pos] >> 1);
    r.pos = r.pos + 1 == kRandomDegree ? 0 : r.pos + 1;
    return out;
}
