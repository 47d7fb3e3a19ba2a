// Masked pictures are drawn through run-length copies: the pixels must be exactly those
// of draw_sprite, wherever the picture lands, partly off the screen included.
#include <allegro.h>

#include "assets.h"
#include "fixture.h"

namespace {

class DrawMasked : public GameTest {};

TEST_F(DrawMasked, PutsDownExactlyTheSpritesPixels)
{
    struct Place {
        int x, y;
    };
    const Place places[] = {{0, 0}, {96, 40}, {-20, -15}, {300, 220}, {-400, 10}, {150, 239}};
    BITMAP *want = create_bitmap(320, 240);
    BITMAP *got = create_bitmap(320, 240);
    for (int n = 0; n < GfxCount; n++) {
        if (assets.graphics[n].type != DAT_BITMAP)
            continue;
        for (const Place &p : places) {
            // A patterned ground, so that skipped pixels show.
            for (int y = 0; y < 240; y++)
                for (int x = 0; x < 320; x++)
                    putpixel(want, x, y, makecol((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255));
            blit(want, got, 0, 0, 0, 0, 320, 240);
            draw_sprite(want, gfx(n), p.x, p.y);
            draw_masked(got, gfx(n), p.x, p.y);
            int differ = 0;
            for (int y = 0; y < 240; y++)
                for (int x = 0; x < 320; x++)
                    differ += getpixel(want, x, y) != getpixel(got, x, y);
            ASSERT_EQ(differ, 0) << "object " << n << " at (" << p.x << ", " << p.y << ")";
        }
    }
    destroy_bitmap(want);
    destroy_bitmap(got);
}

}  // namespace
