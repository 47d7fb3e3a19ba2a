// The boss: a giant horned alien head that fills the screen, with four glowing eyes and a
// fanged maw; the space between its horns and mandibles stays transparent.
#include <algorithm>
#include <cmath>

#include "paint_common.h"

namespace {

// The boss's hide: darker than the street aliens so foes and shots read over it.
const Ramp kBossHide = {6, {{18, 8, 28}, {40, 16, 56}, {66, 28, 86}, {96, 46, 114}, {130, 74, 142}, {168, 112, 172}}};

// Builds the eye back to front: a glow on the hide, an outlined ball, then pupil and glint
// straight on the canvas. The glow touches opaque pixels only, so the skull must already be
// painted.
void boss_eye(BITMAP *b, float cx, float cy, float rx, float ry)
{
    add_glow(b, cx, cy, rx * 2.2f, 70, 140, 10, 0.7f, true);
    BITMAP *p = part_begin(b);
    shade_ball(p, cx, cy, rx, ry, kGoo, 0.25f);
    part_end(b, p, outline_colour());
    // Slit pupil and glints.
    for (int32_t y = static_cast<int32_t>(cy - ry * 0.8f); y <= static_cast<int32_t>(cy + ry * 0.8f); ++y) {
        float t = (y - cy) / (ry * 0.8f);
        // The slit tapers as a parabola. With rx 26 the half width is 5 in the middle, giving 11
        // pixels, and 1 at the tips, giving 3.
        int32_t half = static_cast<int32_t>(rx * 0.16f * (1 - t * t)) + 1;
        for (int32_t x = static_cast<int32_t>(cx) - half; x <= static_cast<int32_t>(cx) + half; ++x)
            put(b, x, y, rgb(20, 6, 10));
    }
    // The call to part_end has turned rims back on, so this small ball draws its own dark edge.
    shade_ball(b, cx - rx * 0.45f, cy - ry * 0.45f, rx * 0.16f, ry * 0.2f, kGi, 0.6f);
}

}  // namespace

// Paints back to front, so the order of the blocks decides what hides what. The fixed random seed
// makes every run give the same picture, and the caller owns the returned bitmap.
BITMAP *paint_boss_image()
{
    BITMAP *b = new_canvas(kBossImageW, kBossImageH, mask_pink());
    // Horns sweeping up past the top corners.
    BITMAP *p = part_begin(b);
    for (int32_t side = 0; side < 2; ++side) {
        float sx = side == 0 ? 1.0f : -1.0f;
        // The left horn starts at x 68 and the right one at 252, both inside the skull ellipse
        // that later covers their roots.
        float px = 160 - sx * 92, py = 120;
        for (int32_t i = 0; i < 10; ++i) {
            float t = i / 10.0f;
            float nx = px - sx * (12 - t * 6), ny = py - 11;
            // Each segment ends with the radius the next one starts with, so the horn tapers
            // smoothly from 30 to 4. The left tip reaches x -25, where put drops the pixels.
            shade_capsule(p, px, py, 26 * (1 - t) + 4, nx, ny, 26 * (1 - t - 0.1f) + 4, kBossHide, 0.05f);
            px = nx;
            py = ny;
        }
    }
    part_end(b, p, ramp_colour(kBossHide, 0));
    // Mandibles and tentacles below, reaching past the bottom edge.
    static const float limbs[][5] = {
        {70, 250, 20, 340, 26}, {250, 250, 300, 340, 26}, {122, 280, 104, 346, 15}, {198, 280, 216, 346, 15}};
    // A row holds root x and y, tip x and y, and root radius. Each limb is a part of its own, so
    // overlapping limbs keep separate outlines.
    for (const auto &l : limbs) {
        p = part_begin(b);
        float px = l[0], py = l[1];
        for (int32_t i = 0; i < 10; ++i) {
            float t = i / 10.0f;
            // The sway is added to both mirrored limbs with the same sign. At the last step it is
            // sin(4.5) * 8, so a limb ends about 8 pixels left of its listed tip.
            float nx = l[0] + (l[2] - l[0]) * (t + 0.1f) + std::sin(t * 5.0f) * 8.0f,
                  ny = l[1] + (l[3] - l[1]) * (t + 0.1f);
            shade_capsule(p, px, py, l[4] * (1 - t * 0.7f), nx, ny, l[4] * (1 - (t + 0.1f) * 0.7f), kBossHide, -0.05f);
            px = nx;
            py = ny;
        }
        part_end(b, p, ramp_colour(kBossHide, 0));
        // Suckers along the limb.
        for (int32_t i = 2; i < 9; i += 2) {
            float t = i / 10.0f;
            shade_ball(b, l[0] + (l[2] - l[0]) * t + std::sin(t * 5.0f) * 8.0f, l[1] + (l[3] - l[1]) * t, l[4] * 0.25f,
                       l[4] * 0.2f, kBossHide, 0.3f);
        }
    }
    // The skull.
    p = part_begin(b);
    shade_ball(p, 160, 165, 146, 128, kBossHide, 0.0f);
    part_end(b, p, ramp_colour(kBossHide, 0));
    // Armoured ridges across the brow.
    for (int32_t r = 0; r < 5; ++r) {
        float ry = 70.0f + r * 16;
        for (int32_t x = 30; x < 290; ++x) {
            float dx = (x - 160.0f) / 130.0f;
            // Ridges sag towards the sides: the first runs at y 70 in the middle and at y 110 at x
            // 30.
            int32_t y = static_cast<int32_t>(ry + dx * dx * 40.0f);
            // Testing the top row and the row just below the three-pixel ridge keeps it from
            // spilling into the transparent area.
            if (!opaque(b, x, y) || !opaque(b, x, y + 3))
                continue;
            put(b, x, y, ramp_colour(kBossHide, 0));
            put(b, x, y + 1, ramp_colour(kBossHide, 4));
            put(b, x, y + 2, ramp_colour(kBossHide, 3));
        }
    }
    // Central crest and veins.
    p = part_begin(b);
    shade_capsule(p, 160, 40, 6, 160, 150, 14, kBossHide, 0.2f);
    part_end(b, p, ramp_colour(kBossHide, 0));
    Lcg g = {606};
    for (int32_t v = 0; v < 14; ++v) {
        float x = lcg_range(g, 40, 280), y = lcg_range(g, 120, 260);
        float a = lcg_unit(g) * 6.28f;
        for (int32_t j = 0; j < 40; ++j) {
            // The heading turns by at most 0.3 radians per one-pixel step, which makes the vein
            // wander instead of jitter.
            a += (lcg_unit(g) - 0.5f) * 0.6f;
            x += std::cos(a);
            y += std::sin(a);
            if (opaque(b, static_cast<int32_t>(x), static_cast<int32_t>(y)))
                put(b, static_cast<int32_t>(x), static_cast<int32_t>(y), ramp_colour(kBossHide, 1));
        }
    }
    // Maw with glowing throat and rows of fangs.
    float mx = 160, my = 238, mrx = 78, mry = 34;
    for (int32_t y = static_cast<int32_t>(my - mry); y <= static_cast<int32_t>(my + mry); ++y)
        for (int32_t x = static_cast<int32_t>(mx - mrx); x <= static_cast<int32_t>(mx + mrx); ++x) {
            float dx = (x - mx) / mrx, dy = (y - my) / mry;
            float d = dx * dx + dy * dy;
            if (d > 1.0f)
                continue;
            // Here d is the squared distance, 0 at the centre and 1 at the edge. Beyond 0.86 lies
            // the dark lip; inside it the fire shade falls from 0.75 at the centre to about 0.02.
            int32_t c = d > 0.86f ? outline_colour() : ramp_pick(kFire, 0.75f - d * 0.85f, x, y);
            if (d <= 0.86f && d > 0.4f)
                c = mix(c, rgb(70, 0, 20), (d - 0.4f) * 1.6f);
            put(b, x, y, c);
        }
    for (int32_t i = 0; i < 13; ++i) {
        float fx = mx - mrx * 0.85f + i * (mrx * 1.7f / 12.0f);
        float dx = (fx - mx) / mrx;
        // Fang roots follow the maw's ellipse, moved 2 pixels inwards. In the middle the upper
        // root is at y 206 and the fang is 14 long; the outermost fangs are 8.9 long.
        float top = my - mry * std::sqrt(std::max(0.0f, 1 - dx * dx)) + 2;
        float bot = my + mry * std::sqrt(std::max(0.0f, 1 - dx * dx)) - 2;
        float len = 14 - std::fabs(dx) * 6;
        float tt[] = {fx - 5, top, fx + 5, top, fx, top + len};
        ramp_poly(b, tt, 3, kGi, 0.9f, 0.45f);
        // Lower fangs sit 4 pixels to the right of the upper ones and are four fifths as long,
        // with one fewer in the row.
        float bt[] = {fx - 4 + 4, bot, fx + 4 + 4, bot, fx + 4, bot - len * 0.8f};
        if (i < 12)
            ramp_poly(b, bt, 3, kGi, 0.4f, 0.85f);
    }
    add_glow(b, mx, my + 8, 50, 120, 50, 0, 0.5f, true);
    // Four eyes.
    boss_eye(b, 104, 160, 26, 16);
    boss_eye(b, 216, 160, 26, 16);
    boss_eye(b, 124, 118, 11, 8);
    boss_eye(b, 196, 118, 11, 8);
    // Heavy brow over the big eyes.
    for (int32_t side = 0; side < 2; ++side) {
        float cx = side == 0 ? 104 : 216;
        float sx = side == 0 ? 1.0f : -1.0f;
        for (int32_t x = -30; x <= 30; ++x) {
            // The brow slopes down towards the nose on both sides, from about y 128 to 145, and
            // must follow the eyes to cover their upper lids.
            int32_t y = static_cast<int32_t>(140 + x * sx * 0.28f - 3);
            for (int32_t k = 0; k < 4; ++k)
                put(b, static_cast<int32_t>(cx + x), y + k, k == 3 ? outline_colour() : ramp_colour(kBossHide, 4 - k));
        }
    }
    // This has to come last, because it rings whatever silhouette the earlier steps have left.
    outline_sprite(b, outline_colour());
    return b;
}
