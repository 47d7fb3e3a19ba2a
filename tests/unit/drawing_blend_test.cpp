// Every translucent fill names its blend: a draw gives the same pixels whatever drawing
// mode and blender the draw before it left (the solid mode of a full flash, the lighter
// blender of a soft one).
#include "fixture.h"

#include <allegro.h>

#include "assets.h"
#include "boss.h"
#include "catalogue.h"
#include "drawing.h"
#include "hud.h"
#include "street.h"

namespace {

struct BlendCase {
    const char *what;
    void (*draw)();
};

const BlendCase blend_cases[] = {
    {"the boss stage's shots",
     [] {
         world.boss.shown_shots[0] = HeroShot{1, 100, 100};
         world.boss.shown_shot_count = 1;
         draw_shots(world, assets.back_buffer);
     }},
    {"the HUD's panel and gauge",
     [] {
         world.hero.energy = 50;
         step_hud(world);
         draw_hud(world, assets.back_buffer);
     }},
    {"the charged special's wash",
     [] {
         world.street.washed = 1;
         draw_charged_wash(world, assets.back_buffer);
     }},
};

struct LeftMode {
    const char *what;
    void (*leave)();
};

const LeftMode left_modes[] = {
    {"solid", [] { solid_mode(); }},
    {"translucent, a soft flash's blender",
     [] {
         set_trans_blender(0, 0, 0, kSoftFlashAlpha);
         drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
     }},
};

// The street background with the case drawn over it, after `leave` set the drawing mode.
BITMAP *drawn_after(const BlendCase &c, void (*leave)())
{
    reset_program_state();
    blit(gfx(GfxStreetFirst), assets.back_buffer, 0, 0, 0, 0, 320, 240);
    leave();
    c.draw();
    BITMAP *b = create_bitmap(320, 240);
    blit(assets.back_buffer, b, 0, 0, 0, 0, 320, 240);
    start_translucent_drawing();
    return b;
}

bool same_pixels(BITMAP *a, BITMAP *b)
{
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                return false;
    return true;
}

}  // namespace

TEST_F(GameTest, TranslucentFillsDoNotDependOnTheModeLeftBefore)
{
    for (const BlendCase &c : blend_cases) {
        BITMAP *expected = drawn_after(c, start_translucent_drawing);
        for (const LeftMode &m : left_modes) {
            SCOPED_TRACE(::testing::Message() << c.what << " after the " << m.what << " mode");
            BITMAP *got = drawn_after(c, m.leave);
            EXPECT_TRUE(same_pixels(expected, got));
            destroy_bitmap(got);
        }
        destroy_bitmap(expected);
    }
}
