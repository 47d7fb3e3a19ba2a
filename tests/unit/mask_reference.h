// The pixel-by-pixel reference for masks_overlap, shared by the tests and the benchmark.
#pragma once

#include "masks.h"

inline bool mask_pixel_set(const CollisionMask &m, int c, int r)
{
    if (c < 0 || c > 127 || r < 0 || r > 255)
        return false;
    return (m.rows[r][c / 32] >> (31 - c % 32)) & 1u;
}

// Every pixel of A's extent against the pixel of B under it.
inline int brute_force_overlap(int a, int ax, int ay, int b, int bx, int by)
{
    const CollisionMask &ma = masks.slots[a];
    const CollisionMask &mb = masks.slots[b];
    for (int r = 0; r <= ma.last_row; r++) {
        int rb = ay + r - by;
        if (rb < 0 || rb > mb.last_row)
            continue;
        for (int c = 0; c <= ma.last_column; c++) {
            int cb = ax + c - bx;
            if (cb >= 0 && cb <= mb.last_column && mask_pixel_set(ma, c, r) && mask_pixel_set(mb, cb, rb))
                return 1;
        }
    }
    return 0;
}
