// The game's icon in the sizes a desktop asks for: a red Z on a dark rounded tile, written
// as data/icons/zixa-N.png with an alpha channel.
#include <allegro.h>
#include <loadpng.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "forge.h"

namespace {

// Sizes of the icon, in pixels; the build installs each one under its size.
const int kIconSizes[] = {ZIXA_ICON_SIZES};

// The icon at n x n: transparent outside the tile's rounded corners.
BITMAP *paint_icon(int n)
{
    BITMAP *b = create_bitmap_ex(32, n, n);
    if (!b)
        return nullptr;
    const float r = n * 0.2f;   // corner radius
    const float stroke = n * 0.14f;
    const float lo = n * 0.22f, hi = n * 0.78f;
    for (int y = 0; y < n; y++) {
        for (int x = 0; x < n; x++) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Distance outside the rounded tile (negative inside).
            const float cx = std::fmax(std::fmax(r - px, px - (n - r)), 0.0f);
            const float cy = std::fmax(std::fmax(r - py, py - (n - r)), 0.0f);
            if (std::sqrt(cx * cx + cy * cy) > r) {
                putpixel(b, x, y, makeacol32(0, 0, 0, 0));
                continue;
            }
            // The Z: top bar, bottom bar and the diagonal between their ends.
            const bool top = py >= lo && py < lo + stroke && px >= lo && px < hi;
            const bool bottom = py > hi - stroke && py <= hi && px >= lo && px < hi;
            const float t = (py - lo) / (hi - lo);   // 0 at the top bar, 1 at the bottom
            const float diag_x = hi - t * (hi - lo);
            const bool diagonal = py >= lo && py <= hi && std::fabs(px - diag_x) < stroke * 0.6f;
            const float shade = 1.0f - 0.35f * py / n;   // lit from above
            if (top || bottom || diagonal)
                putpixel(b, x, y, makeacol32(static_cast<int>(230 * shade), static_cast<int>(40 * shade), 40, 255));
            else
                putpixel(b, x, y, makeacol32(24, 26, static_cast<int>(48 * shade), 255));
        }
    }
    return b;
}

}  // namespace

bool forge_icons(const std::string &icon_dir)
{
    for (int n : kIconSizes) {
        BITMAP *b = paint_icon(n);
        if (!b)
            return false;
        char name[32];
        std::snprintf(name, sizeof name, "/zixa-%d.png", n);
        const bool ok = save_png((icon_dir + name).c_str(), b, nullptr) == 0;
        destroy_bitmap(b);
        if (!ok)
            return false;
    }
    return true;
}
