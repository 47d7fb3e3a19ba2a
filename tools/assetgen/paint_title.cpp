// Menu pictures: the two dark backdrops that bounce behind the menu, the chrome "ZIXA"
// logo drawn from polygons, and the wipe band of the get-ready and game-over screens.
#include <algorithm>
#include <cmath>

#include "paint_common.h"

namespace {

// A dark, dimly lit version of a ramp for the backdrops.
Ramp dimmed(const Ramp &r, float amount)
{
    Ramp d = r;
    for (int32_t i = 0; i < r.count; ++i)
        for (int32_t k = 0; k < 3; ++k) d.rgb[i][k] = static_cast<int32_t>(r.rgb[i][k] * amount);
    return d;
}

}  // namespace

BITMAP *paint_backdrop(int32_t which)
{
    BITMAP *b = new_canvas(134, 196, mask_pink());
    if (which == 0) {
        // Silhouette of a towering alien, arms raised, eyes glowing.
        Ramp body = dimmed(kAlienPurple, 0.45f);
        BITMAP *p = part_begin(b);
        shade_capsule(p, 50, 120, 12, 38, 192, 9, body);
        shade_capsule(p, 84, 120, 12, 96, 192, 9, body);
        shade_ball(p, 67, 100, 34, 40, body);
        shade_capsule(p, 38, 80, 10, 10, 40, 6, body);
        shade_capsule(p, 10, 40, 6, 6, 8, 3, body);
        shade_capsule(p, 96, 80, 10, 124, 40, 6, body);
        shade_capsule(p, 124, 40, 6, 128, 8, 3, body);
        shade_ball(p, 67, 52, 26, 22, body);
        shade_capsule(p, 52, 38, 6, 40, 6, 2, body);
        shade_capsule(p, 82, 38, 6, 94, 6, 2, body);
        part_end(b, p, ramp_colour(body, 0));
        for (int32_t e = 0; e < 2; ++e) {
            float ex = e == 0 ? 57 : 77;
            add_glow(b, ex, 54, 12, 60, 120, 10, 0.8f, true);
            shade_ball(b, ex, 54, 5, 3.5f, kGoo, 0.3f);
        }
        // Ribs across the chest.
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t x = 46; x <= 88; ++x) {
                int32_t y = 88 + r * 9 + std::abs(x - 67) / 4;
                if (opaque(b, x, y)) put(b, x, y, ramp_colour(body, 0));
            }
    } else {
        // A ruined tower against the night, a few windows still lit, growth climbing it.
        Lcg g = {8080};
        int32_t wall = rgb(26, 30, 52);
        int32_t jag = 0;
        for (int32_t x = 12; x < 122; ++x) {
            if (lcg_range(g, 0, 2) == 0) jag = std::clamp(jag + lcg_range(g, -6, 6), 0, 40);
            for (int32_t y = 10 + jag; y < 196; ++y) {
                int32_t c = wall;
                if (x < 15) c = rgb(40, 46, 76);
                if (x > 118) c = rgb(14, 16, 30);
                put(b, x, y, c);
            }
        }
        for (int32_t y = 24; y < 190; y += 10)
            for (int32_t x = 20; x < 114; x += 9) {
                if (!opaque(b, x, y - 3)) continue;
                float r = lcg_unit(g);
                int32_t c = r < 0.18f ? rgb(200, 160, 80) : (r < 0.3f ? rgb(6, 6, 12) : rgb(40, 48, 80));
                rectfill(b, x, y, x + 4, y + 5, c);
            }
        Lcg gg = {31};
        float px = 30, py = 196, a = -1.4f;
        Ramp vine = dimmed(kAlienPurple, 0.6f);
        for (int32_t i = 0; i < 18; ++i) {
            a += (lcg_unit(gg) - 0.5f) * 0.7f;
            float nx = px + std::cos(a) * 9, ny = py + std::sin(a) * 9;
            shade_capsule(b, px, py, 5 - i * 0.2f, nx, ny, 5 - i * 0.2f, vine);
            if (i % 4 == 2) {
                add_glow(b, nx + 4, ny, 9, 50, 100, 10, 0.6f, true);
                shade_ball(b, nx + 4, ny, 3, 3, kGoo, -0.1f);
            }
            px = nx;
            py = ny;
        }
    }
    outline_sprite(b, outline_colour());
    return b;
}

namespace {

struct ChromeCtx {
    float top, height;
};

// Classic chrome: a sky-blue top fading to white at the horizon line, then warm ground.
int32_t chrome_shade(int32_t x, int32_t y, const void *ctx)
{
    const ChromeCtx *c = static_cast<const ChromeCtx *>(ctx);
    float t = (static_cast<float>(y) - c->top) / c->height;
    float d = (bayer4(x, y) / 16.0f - 0.5f) * 0.12f;
    t += d;
    if (t < 0.52f) {
        float u = t / 0.52f;
        return mix(rgb(30, 60, 160), rgb(240, 248, 255), u * u);
    }
    if (t < 0.56f) return rgb(70, 40, 70);
    float u = (t - 0.56f) / 0.44f;
    return u < 0.5f ? mix(rgb(110, 60, 40), rgb(230, 150, 70), u * 2) : mix(rgb(230, 150, 70), rgb(255, 236, 170), (u - 0.5f) * 2);
}

void letter_points(int32_t letter, float *out, int32_t &n, float *hole, int32_t &hn)
{
    static const float z[] = {0, 0, 60, 0, 60, 13, 22, 49, 60, 49, 60, 62, 0, 62, 0, 49, 38, 13, 0, 13};
    static const float i[] = {0, 0, 40, 0, 40, 13, 27, 13, 27, 49, 40, 49, 40, 62, 0, 62, 0, 49, 13, 49, 13, 13, 0, 13};
    static const float xx[] = {0, 0, 18, 0, 31, 20, 44, 0, 62, 0, 40, 31, 62, 62, 44, 62, 31, 42, 18, 62, 0, 62, 22, 31};
    static const float a[] = {0, 62, 22, 0, 44, 0, 66, 62, 48, 62, 44, 50, 22, 50, 18, 62};
    static const float ah[] = {26, 38, 40, 38, 33, 15};
    const float *src = z;
    n = 10;
    hn = 0;
    if (letter == 1) { src = i; n = 12; }
    if (letter == 2) { src = xx; n = 12; }
    if (letter == 3) {
        src = a;
        n = 8;
        hn = 3;
        for (int32_t k = 0; k < 6; ++k) hole[k] = ah[k];
    }
    for (int32_t k = 0; k < 2 * n; ++k) out[k] = src[k];
}

}  // namespace

BITMAP *paint_logo()
{
    BITMAP *b = new_canvas(306, 83, mask_pink());
    static const float widths[] = {60, 40, 62, 66};
    const float s = 1.12f, shear = 0.28f, gap = 8;
    float total = 0;
    for (float w : widths) total += w * s + gap;
    float ox = (306 - total - 62 * s * shear - 6) * 0.5f + 2;
    const float oy = 5;
    float x = ox;
    BITMAP *face = new_canvas(306, 83, mask_pink());
    for (int32_t l = 0; l < 4; ++l) {
        float pts[32], hole[8];
        int32_t n, hn;
        letter_points(l, pts, n, hole, hn);
        auto tf = [&](float *v, int32_t cnt, float dx, float dy) {
            for (int32_t k = 0; k < cnt; ++k) {
                float px = v[2 * k], py = v[2 * k + 1];
                v[2 * k] = x + px * s + (62 - py) * s * shear + dx;
                v[2 * k + 1] = oy + py * s + dy;
            }
        };
        // Deep red extrusion down and to the right.
        for (int32_t d = 7; d >= 1; --d) {
            float e[32], eh[8];
            for (int32_t k = 0; k < 2 * n; ++k) e[k] = pts[k];
            for (int32_t k = 0; k < 2 * hn; ++k) eh[k] = hole[k];
            tf(e, n, d * 0.8f, d * 0.9f);
            flat_poly(b, e, n, mix(rgb(150, 20, 40), rgb(50, 6, 30), d / 7.0f));
            if (hn) {
                tf(eh, hn, d * 0.8f, d * 0.9f);
                flat_poly(b, eh, hn, mask_pink());
            }
        }
        float f[32], fh[8];
        for (int32_t k = 0; k < 2 * n; ++k) f[k] = pts[k];
        for (int32_t k = 0; k < 2 * hn; ++k) fh[k] = hole[k];
        tf(f, n, 0, 0);
        ChromeCtx cc = {oy, 62 * s};
        fill_poly(face, f, n, chrome_shade, &cc);
        if (hn) {
            tf(fh, hn, 0, 0);
            flat_poly(face, fh, hn, mask_pink());
        }
        x += widths[l] * s + gap;
    }
    // Bevel: a bright edge on the upper left of each face, a dark one on the lower right.
    BITMAP *src = create_bitmap_ex(32, 306, 83);
    blit(face, src, 0, 0, 0, 0, 306, 83);
    for (int32_t y = 0; y < 83; ++y)
        for (int32_t xx = 0; xx < 306; ++xx) {
            if (!opaque(src, xx, y)) continue;
            if (!opaque(src, xx - 1, y) || !opaque(src, xx, y - 1)) put(face, xx, y, rgb(255, 255, 255));
            else if (!opaque(src, xx + 1, y) || !opaque(src, xx, y + 1)) put(face, xx, y, rgb(60, 40, 90));
        }
    destroy_bitmap(src);
    // Faces over the extrusion, on the same holes.
    draw_sprite(b, face, 0, 0);
    destroy_bitmap(face);
    outline_sprite(b, outline_colour());
    outline_sprite(b, rgb(250, 220, 90));
    outline_sprite(b, outline_colour());
    // Sparkles on the chrome.
    static const int32_t sparks[][2] = {{52, 12}, {236, 10}, {160, 44}};
    for (const auto &sp : sparks) {
        for (int32_t j = -5; j <= 5; ++j) {
            int32_t c = std::abs(j) < 2 ? rgb(255, 255, 255) : rgb(200, 230, 255);
            put(b, sp[0] + j, sp[1], c);
            if (std::abs(j) < 4) put(b, sp[0], sp[1] + j, c);
        }
    }
    return b;
}

// The wipe: an opaque band with chevron edges and hazard trim, wide enough that its
// solid middle covers the whole screen as it passes.
BITMAP *paint_wipe()
{
    BITMAP *b = new_canvas(462, 240, mask_pink());
    for (int32_t y = 0; y < 240; ++y) {
        int32_t edge = std::abs(y - 120) / 2;           // 0..60
        int32_t left = 60 - edge, right = 401 + edge;   // chevrons pointing left and right
        for (int32_t x = left; x <= right && x < 462; ++x) {
            int32_t in = std::min(x - left, right - x);
            int32_t c;
            if (in < 3) c = outline_colour();
            else if (in < 14) c = ((x + y / 2) / 6) % 2 ? rgb(250, 200, 40) : rgb(30, 24, 30);
            else if (in < 17) c = outline_colour();
            else {
                // Dark steel with horizontal panel seams and a soft sheen band.
                float t = 0.35f + 0.25f * std::sin(y * 0.026f) - ((y % 40) == 0 ? 0.3f : 0.0f);
                if ((y % 40) == 1) t += 0.25f;
                c = ramp_pick(kSteel, t, x, y);
                if ((x % 48) == 20 && (y % 40) > 4 && (y % 40) < 36) c = ramp_colour(kSteel, 0);
                if ((x % 48) == 21 && (y % 40) > 4 && (y % 40) < 36) c = ramp_colour(kSteel, 3);
            }
            put(b, x, y, c);
        }
    }
    // Rivets along the seams.
    for (int32_t y = 8; y < 240; y += 40)
        for (int32_t x = 84; x < 380; x += 24) shade_ball(b, x, y, 1.6f, 1.6f, kMetal, 0.2f);
    return b;
}
