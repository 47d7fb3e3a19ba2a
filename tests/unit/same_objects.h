// Comparing what two readers made of one archive object.
#pragma once

#include <allegro.h>

#include <cstring>

// Same size, depth and pixels.
inline bool same_bitmap(BITMAP *a, BITMAP *b)
{
    if (a->w != b->w || a->h != b->h || bitmap_color_depth(a) != bitmap_color_depth(b))
        return false;
    const size_t row = static_cast<size_t>(a->w) * ((bitmap_color_depth(a) + 7) / 8);
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], row) != 0)
            return false;
    return true;
}
