// Title and menu pictures: the hero's portrait that the title zooms out of, the two dark
// backdrops that bounce behind the menu, the chrome "ZIXA" logo drawn from polygons, and
// the wipe band of the get-ready and game-over screens.
#include <algorithm>
#include <cmath>

#include "paint_common.h"

namespace {

// A dark, dimly lit version of a ramp for the backdrops.
Ramp dimmed(const Ramp &r, float amount)
{
    Ramp d = r;
    for (int32_t i = 0; i < r.count; ++i)
        for (int32_t k = 0; k < 3; ++k)
            d.rgb[i][k] = static_cast<int32_t>(r.rgb[i][k] * amount);
    return d;
}

}  // namespace

BITMAP *paint_backdrop(int32_t which)
{
    BITMAP *b = new_canvas(kPictureW, kPictureH, mask_pink());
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
                if (opaque(b, x, y))
                    put(b, x, y, ramp_colour(body, 0));
            }
    } else {
        // A ruined tower against the night, a few windows still lit, growth climbing it.
        Lcg g = {8080};
        int32_t wall = rgb(26, 30, 52);
        int32_t jag = 0;
        for (int32_t x = 12; x < 122; ++x) {
            if (lcg_range(g, 0, 2) == 0)
                jag = std::clamp(jag + lcg_range(g, -6, 6), 0, 40);
            for (int32_t y = 10 + jag; y < 196; ++y) {
                int32_t c = wall;
                if (x < 15)
                    c = rgb(40, 46, 76);
                if (x > 118)
                    c = rgb(14, 16, 30);
                put(b, x, y, c);
            }
        }
        for (int32_t y = 24; y < 190; y += 10)
            for (int32_t x = 20; x < 114; x += 9) {
                if (!opaque(b, x, y - 3))
                    continue;
                float r = lcg_unit(g);
                // Lit windows a deep amber: light text reads over them as it passes.
                int32_t c = r < 0.18f ? rgb(150, 96, 40) : (r < 0.3f ? rgb(6, 6, 12) : rgb(40, 48, 80));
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
    if (t < 0.56f)
        return rgb(70, 40, 70);
    float u = (t - 0.56f) / 0.44f;
    return u < 0.5f ? mix(rgb(110, 60, 40), rgb(230, 150, 70), u * 2)
                    : mix(rgb(230, 150, 70), rgb(255, 236, 170), (u - 0.5f) * 2);
}

void letter_points(int32_t letter, float *out, int32_t &n, float *hole, int32_t &hn)
{
    static const float z[] = {0, 0, 60, 0, 60, 13, 22, 49, 60, 49, 60, 62, 0, 62, 0, 49, 38, 13, 0, 13};
    static const float i[] = {0, 0, 40, 0, 40, 13, 27, 13, 27, 49, 40, 49, 40, 62, 0, 62, 0, 49, 13, 49, 13, 13, 0, 13};
    static const float xx[] = {0,  0,  18, 0,  31, 20, 44, 0,  62, 0,  40, 31,
                               62, 62, 44, 62, 31, 42, 18, 62, 0,  62, 22, 31};
    static const float a[] = {0, 62, 22, 0, 44, 0, 66, 62, 48, 62, 44, 50, 22, 50, 18, 62};
    static const float ah[] = {26, 38, 40, 38, 33, 15};
    const float *src = z;
    n = 10;
    hn = 0;
    if (letter == 1) {
        src = i;
        n = 12;
    }
    if (letter == 2) {
        src = xx;
        n = 12;
    }
    if (letter == 3) {
        src = a;
        n = 8;
        hn = 3;
        for (int32_t k = 0; k < 6; ++k)
            hole[k] = ah[k];
    }
    for (int32_t k = 0; k < 2 * n; ++k)
        out[k] = src[k];
}

}  // namespace

BITMAP *paint_logo()
{
    BITMAP *b = new_canvas(kLogoW, kLogoH, mask_pink());
    static const float widths[] = {60, 40, 62, 66};
    const float s = 1.12f, shear = 0.28f, gap = 8;
    float total = 0;
    for (float w : widths)
        total += w * s + gap;
    float ox = (306 - total - 62 * s * shear - 6) * 0.5f + 2;
    const float oy = 5;
    float x = ox;
    BITMAP *face = new_canvas(kLogoW, kLogoH, mask_pink());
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
            for (int32_t k = 0; k < 2 * n; ++k)
                e[k] = pts[k];
            for (int32_t k = 0; k < 2 * hn; ++k)
                eh[k] = hole[k];
            tf(e, n, d * 0.8f, d * 0.9f);
            flat_poly(b, e, n, mix(rgb(150, 20, 40), rgb(50, 6, 30), d / 7.0f));
            if (hn) {
                tf(eh, hn, d * 0.8f, d * 0.9f);
                flat_poly(b, eh, hn, mask_pink());
            }
        }
        float f[32], fh[8];
        for (int32_t k = 0; k < 2 * n; ++k)
            f[k] = pts[k];
        for (int32_t k = 0; k < 2 * hn; ++k)
            fh[k] = hole[k];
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
            if (!opaque(src, xx, y))
                continue;
            if (!opaque(src, xx - 1, y) || !opaque(src, xx, y - 1))
                put(face, xx, y, rgb(255, 255, 255));
            else if (!opaque(src, xx + 1, y) || !opaque(src, xx, y + 1))
                put(face, xx, y, rgb(60, 40, 90));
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
            if (std::abs(j) < 4)
                put(b, sp[0], sp[1] + j, c);
        }
    }
    return b;
}

// The wipe: an opaque band with chevron edges and hazard trim, wide enough that its
// solid middle covers the whole screen as it passes.
BITMAP *paint_wipe()
{
    BITMAP *b = new_canvas(kWipeW, kWipeH, mask_pink());
    for (int32_t y = 0; y < 240; ++y) {
        int32_t edge = std::abs(y - 120) / 2;          // 0..60
        int32_t left = 60 - edge, right = 401 + edge;  // chevrons pointing left and right
        for (int32_t x = left; x <= right && x < kWipeW; ++x) {
            int32_t in = std::min(x - left, right - x);
            int32_t c;
            if (in < 3)
                c = outline_colour();
            else if (in < 14)
                c = ((x + y / 2) / 6) % 2 ? rgb(250, 200, 40) : rgb(30, 24, 30);
            else if (in < 17)
                c = outline_colour();
            else {
                // Dark steel with horizontal panel seams and a soft sheen band.
                float t = 0.35f + 0.25f * std::sin(y * 0.026f) - ((y % 40) == 0 ? 0.3f : 0.0f);
                if ((y % 40) == 1)
                    t += 0.25f;
                c = ramp_pick(kSteel, t, x, y);
                if ((x % 48) == 20 && (y % 40) > 4 && (y % 40) < 36)
                    c = ramp_colour(kSteel, 0);
                if ((x % 48) == 21 && (y % 40) > 4 && (y % 40) < 36)
                    c = ramp_colour(kSteel, 3);
            }
            put(b, x, y, c);
        }
    }
    // Rivets along the seams.
    for (int32_t y = 8; y < 240; y += 40)
        for (int32_t x = 84; x < 380; x += 24)
            shade_ball(b, x, y, 1.6f, 1.6f, kMetal, 0.2f);
    return b;
}

// Title portrait: the hero's head and shoulders inside an energy ring, his right fist
// raised beside the face and the headband tails flying. The title zooms out of the point
// between his eyes (68, 98) and the logo later covers rows 0..62, so the face sits in the
// middle of the picture, below the logo, built from large flat shapes with dark edges
// that still read when the picture is shown twenty times its size.
namespace {

// The face is mirror-symmetric about this column edge (pixel x pairs with 135 - x).
constexpr float kFaceX = 68.0f;

Ramp inner_ramp(const Ramp &r)
{
    // The ramp without its darkest entry, which is kept for rims.
    Ramp in = r;
    for (int32_t i = 1; i < r.count; ++i)
        for (int32_t k = 0; k < 3; ++k)
            in.rgb[i - 1][k] = r.rgb[i][k];
    in.count = r.count - 1;
    return in;
}

// One flat light level of a ramp, for fill_poly.
struct RampShade {
    const Ramp *ramp;
    float t;
};

int32_t ramp_flat(int32_t x, int32_t y, const void *ctx)
{
    const RampShade *c = static_cast<const RampShade *>(ctx);
    return ramp_pick(*c->ramp, c->t, x, y);
}

// Piecewise-linear profile: value at position v from a table of (position, value) rows.
float profile(const float (*rows)[2], int32_t n, float v)
{
    if (v <= rows[0][0])
        return rows[0][1];
    for (int32_t i = 1; i < n; ++i)
        if (v <= rows[i][0]) {
            float t = (v - rows[i - 1][0]) / (rows[i][0] - rows[i - 1][0]);
            return rows[i - 1][1] + (rows[i][1] - rows[i - 1][1]) * t;
        }
    return rows[n - 1][1];
}

// Half-width of the face at row y: a broad forehead, high cheekbones and a square jaw.
float face_half_width(float y)
{
    static const float rows[][2] = {{62, 0},      {63, 12},     {66, 18},     {71, 21.5f},  {78, 24},
                                    {86, 25.5f},  {97, 25.5f},  {103, 24.5f}, {109, 22.5f}, {114, 19.5f},
                                    {119, 15.5f}, {123, 11.5f}, {126, 7.5f},  {127.5f, 0}};
    return profile(rows, 14, y);
}

// Distance of a pixel's centre from the face's axis.
float axis_distance(int32_t x) { return std::fabs(static_cast<float>(x) + 0.5f - kFaceX); }

void draw_ring(BITMAP *b)
{
    // A ring of energy behind him: a white-hot core fading to blue at both edges. It is an
    // open swirl: on the right it thins and dies out above the middle, and the shoulder
    // hides where it would come back, so the menu's level number beside it sits on black.
    const float cx = kFaceX, cy = 98.0f, r = 61.0f;
    constexpr float kRingHeat = 0.5f;                   // the hottest light of kEnergy the ring reaches
    constexpr float kFadeFrom = -0.95f, kGone = -0.2f;  // angles from the right, radians (up < 0)
    for (int32_t y = 0; y < b->h; ++y)
        for (int32_t x = 0; x < b->w; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            float a = std::atan2(dy, dx);
            float life = a <= kFadeFrom || a >= 1.2f ? 1.0f : std::clamp((kGone - a) / (kGone - kFadeFrom), 0.0f, 1.0f);
            if (life <= 0.0f)
                continue;
            float half = 3.6f * (0.45f + 0.55f * life);
            float d = std::fabs(std::sqrt(dx * dx + dy * dy) - r);
            if (d > half)
                continue;
            // Brighter on the upper left, where the light comes from; an electric blue
            // rather than white-hot, so that light text stays legible across it.
            float t = (1.0f - d / half * 0.8f - (dx + dy) * 0.0012f - (1.0f - life) * 0.6f) * kRingHeat;
            put(b, x, y, ramp_pick(kEnergy, t, x, y));
        }
}

// The gi in the ring's night light, a shade under white: the score table's light rows
// are read over it.
constexpr float kGiLight = -0.3f;
constexpr float kFistLight = -0.35f;

struct GiCtx {
    float cx;
};

int32_t gi_shade(int32_t x, int32_t y, const void *ctx)
{
    const GiCtx *c = static_cast<const GiCtx *>(ctx);
    float nx = std::clamp((static_cast<float>(x) + 0.5f - c->cx) / 70.0f, -1.0f, 1.0f);
    // The shoulders face up into the light, the chest faces the viewer.
    float ny = -std::clamp((158.0f - static_cast<float>(y)) / 30.0f, 0.0f, 0.8f);
    float nz = std::sqrt(std::max(0.05f, 1.0f - nx * nx - ny * ny));
    static const Ramp gi = inner_ramp(kGi);
    return ramp_pick(gi, light_of_normal(nx, ny, nz) + kGiLight, x, y);
}

int32_t chest_shade(int32_t x, int32_t y, const void *)
{
    float nx = (static_cast<float>(x) + 0.5f - kFaceX) / 22.0f;
    float t = 0.62f - nx * 0.3f - (static_cast<float>(y) - 130.0f) * 0.004f;
    static const Ramp skin = inner_ramp(kSkin);
    return ramp_pick(skin, t, x, y);
}

void draw_body(BITMAP *b)
{
    // Neck: lit on the left, with the jaw's shadow across its top.
    static const Ramp skin = inner_ramp(kSkin);
    BITMAP *p = part_begin(b);
    for (int32_t y = 110; y < 150; ++y) {
        float w = 14.5f + std::max(0.0f, static_cast<float>(y) - 128.0f) * 0.35f;
        for (int32_t x = 0; x < b->w; ++x) {
            float d = static_cast<float>(x) + 0.5f - kFaceX;
            if (std::fabs(d) > w)
                continue;
            float t = 0.55f - d / w * 0.3f;
            if (y < 131)
                t -= 0.3f;
            put(p, x, y, ramp_pick(skin, t, x, y));
        }
    }
    part_end(b, p, ramp_colour(kSkin, 0));
    // The muscles running from behind the ears down to the collar.
    for (int32_t y = 131; y < 142; ++y) {
        int32_t dx = 11 - (y - 131) * 7 / 10;
        put(b, static_cast<int32_t>(kFaceX) - 1 - dx, y, ramp_colour(kSkin, 2));
        put(b, static_cast<int32_t>(kFaceX) + dx, y, ramp_colour(kSkin, 1));
    }
    // Jacket over the shoulders, sloping off both edges of the picture.
    p = part_begin(b);
    float jacket[] = {52,  128, 40,  133, 22,  138, 10,  146, 3,   158, 0,  172, 0,  196,
                      134, 196, 134, 172, 131, 158, 124, 146, 112, 138, 95, 133, 84, 128};
    GiCtx gc = {kFaceX};
    fill_poly(p, jacket, 14, gi_shade, &gc);
    part_end(b, p, ramp_colour(kGi, 0));
    // The open collar: a V of chest between the lapels.
    float chest[] = {50.5f, 127, 85.5f, 127, 71, 184, 65, 184};
    fill_poly(b, chest, 4, chest_shade, nullptr);
    // Breastbone and the top of the chest muscles.
    for (int32_t y = 150; y < 176; ++y)
        put(b, 67, y, ramp_colour(kSkin, 2));
    for (int32_t j = 0; j < 9; ++j) {
        put(b, 66 - j, 158 - j / 3, ramp_colour(kSkin, 2));
        put(b, 69 + j, 158 - j / 3, ramp_colour(kSkin, 1));
    }
    // Lapels: the picture's right one crosses over the left one at the bottom.
    static const Ramp gi = inner_ramp(kGi);
    for (int32_t side = -1; side <= 1; side += 2) {
        float s = static_cast<float>(side);
        float lap[] = {kFaceX + s * 17.5f, 126, kFaceX + s * 27.0f, 128,
                       kFaceX + s * 8.0f,  190, kFaceX - s * 1.0f,  186};
        p = part_begin(b);
        RampShade rs = {&gi, (side < 0 ? 0.82f : 0.62f) + kGiLight - 0.12f};
        fill_poly(p, lap, 4, ramp_flat, &rs);
        part_end(b, p, ramp_colour(kGi, 0));
        // A fold shadow along the lapel's outer edge.
        for (int32_t y = 131; y < 186; ++y) {
            float u = (static_cast<float>(y) - 128.0f) / 62.0f;
            float ex = kFaceX + s * (27.0f - 19.0f * u) - s * 2.0f;
            put(b, static_cast<int32_t>(ex), y, ramp_colour(kGi, 2));
        }
    }
}

// Spiky hair: a mass round the top of the head with spikes fanning out of it, each spike
// split along its ridge into a lit and a shaded facet.
struct Spike {
    float angle, length, width;
};

void draw_hair(BITMAP *b)
{
    static const Ramp hair = inner_ramp(kHair);
    const float cx = kFaceX, cy = 72.0f, rx = 31.0f, ry = 28.0f;
    BITMAP *p = part_begin(b);
    shade_ball(p, cx, cy, rx, ry, kHair, -0.1f);
    static const Spike spikes[] = {{-3.05f, 13, 9},  {-2.7f, 20, 10},  {-2.3f, 25, 10},
                                   {-1.92f, 28, 10}, {-1.55f, 26, 10}, {-1.18f, 28, 10},
                                   {-0.8f, 24, 10},  {-0.42f, 19, 10}, {-0.1f, 12, 9}};
    for (const Spike &s : spikes) {
        float ux = std::cos(s.angle), uy = std::sin(s.angle);
        float bx = cx + ux * rx * 0.8f, by = cy + uy * ry * 0.8f;
        float tx = bx + ux * (s.length + 6), ty = by + uy * (s.length + 6);
        float vx = -uy, vy = ux;
        for (int32_t half = -1; half <= 1; half += 2) {
            float h = static_cast<float>(half);
            float tri[] = {bx, by, bx + vx * s.width * h, by + vy * s.width * h, tx, ty};
            // The facet whose side normal points up and to the left catches the light.
            float lit = light_of_normal(vx * h * 0.8f, vy * h * 0.8f, 0.6f);
            RampShade rs = {&hair, lit * 0.9f};
            fill_poly(p, tri, 3, ramp_flat, &rs);
        }
    }
    part_end(b, p, ramp_colour(kHair, 0));
}

// Face oval with ears; skin in flat light bands.
void draw_face(BITMAP *b)
{
    static const Ramp skin = inner_ramp(kSkin);
    for (int32_t side = -1; side <= 1; side += 2) {
        float ex = kFaceX + side * 26.5f;
        shade_ball(b, ex, 99.0f, 5.5f, 9.5f, kSkin, side < 0 ? 0.0f : -0.1f);
        // The ear's inner fold.
        for (int32_t y = 94; y <= 104; ++y)
            put(b, static_cast<int32_t>(ex + side * 1.0f), y, ramp_colour(kSkin, 1));
    }
    BITMAP *p = part_begin(b);
    for (int32_t y = 60; y < 130; ++y) {
        float w = face_half_width(static_cast<float>(y) + 0.5f);
        if (w <= 0)
            continue;
        for (int32_t x = 0; x < b->w; ++x) {
            float dx = static_cast<float>(x) + 0.5f - kFaceX;
            if (std::fabs(dx) > w)
                continue;
            float nx = dx / (w + 2.0f);
            float ny = (static_cast<float>(y) - 94.0f) / 48.0f;
            float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
            put(p, x, y, ramp_pick(skin, light_of_normal(nx, ny, nz) * 0.75f + 0.33f, x, y));
        }
    }
    part_end(b, p, ramp_colour(kSkin, 0));
}

// Upper-lid curve of an eye: u 0 at the outer corner, 1 at the inner one. The lid is
// highest towards the outer side and pressed down towards the nose: a hard stare.
float lid_top(float u)
{
    u = std::clamp(u, 0.0f, 1.0f);
    return 96.0f + 1.5f * u - 3.8f * std::sin(3.14159265f * std::pow(u, 0.7f));
}

float lid_bottom(float u)
{
    u = std::clamp(u, 0.0f, 1.0f);
    return 96.0f + 1.5f * u + 2.6f * std::sin(3.14159265f * std::pow(u, 1.2f));
}

void draw_eyes(BITMAP *b)
{
    const float outer = 17.5f, inner = 4.0f;
    const float ix = 10.5f, iy = 96.3f;  // iris centre: distance from the axis, row
    int32_t dark = outline_colour();
    int32_t white = rgb(250, 250, 246), white_shade = rgb(190, 196, 222);
    static const int32_t iris[3][3] = {{26, 24, 52}, {44, 58, 116}, {84, 112, 176}};
    for (int32_t y = 86; y < 104; ++y)
        for (int32_t x = 0; x < b->w; ++x) {
            float d = axis_distance(x);
            float u = (outer - d) / (outer - inner);
            if (u < -0.22f || u > 1.05f)
                continue;
            float yc = static_cast<float>(y) + 0.5f;
            float top = lid_top(u), bot = lid_bottom(u);
            // Thick upper lid, running on past the outer corner as a short flick.
            if (u <= 1.0f && yc < top && yc >= top - (u < 0 ? 1.5f : 2.5f) + (u < 0 ? u * 6.0f : 0.0f)) {
                put(b, x, y, dark);
                continue;
            }
            if (u < 0 || u > 1)
                continue;
            if (yc >= top && yc <= bot) {
                // Iris looking straight out, its top hidden under the lid.
                float qx = (d - ix) / 4.0f, qy = (yc - iy) / 4.3f;
                float q = qx * qx + qy * qy;
                int32_t c = yc < top + 1.0f ? white_shade : white;
                if (q <= 1.0f) {
                    int32_t level = yc < top + 1.5f ? 0 : (yc < iy + 1.5f ? 1 : 2);
                    c = rgb(iris[level][0], iris[level][1], iris[level][2]);
                    if (q <= 0.2f)
                        c = dark;
                }
                put(b, x, y, c);
            } else if (yc > bot && yc <= bot + 1.0f) {
                put(b, x, y, u > 0.88f || u < 0.12f ? dark : ramp_colour(kSkin, 1));
            }
        }
    // A glint in each eye, up and to the left where the light is.
    for (int32_t side = -1; side <= 1; side += 2) {
        int32_t gx = static_cast<int32_t>(kFaceX + side * ix - 2.0f);
        put(b, gx, 95, rgb(255, 255, 255));
        put(b, gx + 1, 95, rgb(255, 255, 255));
        put(b, gx, 96, rgb(255, 255, 255));
    }
    // Heavy brows slanting down to the nose, and the frown between them.
    for (int32_t side = -1; side <= 1; side += 2) {
        float s = static_cast<float>(side);
        float brow[] = {kFaceX + s * 4.0f,  94.0f, kFaceX + s * 4.0f,  90.0f, kFaceX + s * 13.0f, 86.5f,
                        kFaceX + s * 21.5f, 86.0f, kFaceX + s * 22.5f, 89.0f, kFaceX + s * 13.0f, 90.5f};
        flat_poly(b, brow, 6, dark);
        // A dull sheen along the brow's upper edge.
        for (int32_t j = 6; j <= 15; ++j) {
            float d = static_cast<float>(j) + 0.5f;
            float top = d < 13.0f ? 90.0f - (d - 4.0f) * 3.5f / 9.0f : 86.5f - (d - 13.0f) * 0.5f / 8.5f;
            put(b, static_cast<int32_t>(kFaceX + s * d), static_cast<int32_t>(top + 1.0f), ramp_colour(kHair, 2));
        }
    }
    static const int32_t frown[][2] = {{66, 90}, {66, 91}, {67, 92}};
    for (const auto &f : frown) {
        put(b, f[0], f[1], ramp_colour(kSkin, 2));
        put(b, 135 - f[0], f[1], ramp_colour(kSkin, 2));
    }
}

void draw_nose_mouth(BITMAP *b)
{
    int32_t sh = ramp_colour(kSkin, 2), deep = ramp_colour(kSkin, 1), hi = ramp_colour(kSkin, 5);
    // The nose's shaded side and the shadow under its tip.
    float bridge[] = {69, 99, 71, 100, 73, 107, 70, 107};
    flat_poly(b, bridge, 4, sh);
    float under[] = {62, 107, 74, 107, 72.5f, 110, 63.5f, 110};
    flat_poly(b, under, 4, sh);
    put(b, 64, 108, deep);
    put(b, 65, 108, deep);
    put(b, 71, 108, deep);
    put(b, 72, 108, deep);
    put(b, 66, 104, hi);
    put(b, 67, 104, hi);
    put(b, 66, 105, hi);
    // A firm mouth, its corners turned down.
    for (int32_t x = 60; x <= 75; ++x)
        put(b, x, 116, x >= 62 && x <= 73 ? ramp_colour(kSkin, 0) : deep);
    put(b, 59, 117, deep);
    put(b, 76, 117, deep);
    for (int32_t x = 63; x <= 72; ++x)
        put(b, x, 118, ramp_colour(kSkin, 4));
    for (int32_t x = 65; x <= 70; ++x)
        put(b, x, 120, sh);
    for (int32_t x = 66; x <= 69; ++x)
        put(b, x, 124, sh);
}

// One headband tail streaming out to the right from the knot: a ribbon that waves and
// twists, showing its lit face and its darker back in turn, narrowing to the end.
void draw_ribbon(BITMAP *b, P knot, float length, float drift, float phase)
{
    BITMAP *p = part_begin(b);
    const int32_t steps = 64;
    for (int32_t i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float cx = knot.x + length * t;
        float cy = knot.y + drift * t + 4.5f * std::sin(t * 5.0f + phase) * t;
        float twist = std::cos(t * 4.0f + phase);
        float w = (5.0f - 3.4f * t) * (0.55f + 0.45f * std::fabs(twist));
        int32_t c = ramp_colour(kRed, twist > 0 ? 3 : 2);
        for (int32_t y = static_cast<int32_t>(cy - w); y <= static_cast<int32_t>(cy + w); ++y) {
            int32_t x = static_cast<int32_t>(cx);
            put(p, x, y, c);
        }
    }
    part_end(b, p, ramp_colour(kRed, 0));
}

void draw_headband(BITMAP *b)
{
    // The band round the brow, curving down a little towards the sides of the head.
    static const Ramp red = inner_ramp(kRed);
    for (int32_t y = 66; y < 86; ++y)
        for (int32_t x = 0; x < b->w; ++x) {
            float nx = (static_cast<float>(x) + 0.5f - kFaceX) / 31.0f;
            if (std::fabs(nx) > 1.0f || !opaque(b, x, y))
                continue;
            float y0 = 70.0f + 2.5f * nx * nx, y1 = 80.0f + 2.5f * nx * nx;
            float yc = static_cast<float>(y) + 0.5f;
            if (yc < y0 || yc > y1)
                continue;
            float t = light_of_normal(nx, -0.1f, std::sqrt(1 - nx * nx));
            int32_t c = ramp_pick(red, t, x, y);
            if (yc < y0 + 1.0f || yc > y1 - 1.0f || std::fabs(nx) > 0.95f)
                c = ramp_colour(kRed, 0);
            else if (yc < y0 + 2.0f)
                c = ramp_colour(kRed, 4);
            put(b, x, y, c);
        }
    // A gold emblem on the front of the band.
    shade_ball(b, kFaceX, 75.0f, 4.5f, 3.6f, kGold, 0.1f);
    // Locks of hair falling over the band onto the forehead, each split along its ridge.
    static const Ramp hair = inner_ramp(kHair);
    static const float locks[][4] = {{45, 60, 52, 85}, {56, 64, 59, 81}, {75, 89, 83, 85}};
    BITMAP *p = part_begin(b);
    for (const auto &l : locks) {
        float mid = (l[0] + l[1]) * 0.5f;
        float left[] = {l[0], 63, mid, 63, l[2], l[3]};
        float right[] = {mid, 63, l[1], 63, l[2], l[3]};
        RampShade lit = {&hair, 0.9f}, dim = {&hair, 0.4f};
        fill_poly(p, left, 3, ramp_flat, &lit);
        fill_poly(p, right, 3, ramp_flat, &dim);
    }
    part_end(b, p, ramp_colour(kHair, 0));
    // The knot at the side and the tails flying out to the right.
    P knot = {kFaceX + 30.5f, 77.0f};
    draw_ribbon(b, knot, 27.0f, 20.0f, 0.4f);
    draw_ribbon(b, knot, 33.0f, -15.0f, 2.6f);
    shade_ball(b, knot.x, knot.y, 5.5f, 5.0f, kRed, 0.1f);
}

// The right fist raised beside the face, palm out: four curled fingers side by side, the
// thumb across them, red tape round the wrist and the sleeve falling to the elbow below.
void draw_fist(BITMAP *b)
{
    const float ax = 21.0f;
    BITMAP *p = part_begin(b);
    shade_capsule(p, ax + 1, 210, 16.5f, ax, 150, 14.5f, kGi, kGiLight);
    part_end(b, p, ramp_colour(kGi, 0));
    shade_ball(b, ax, 148, 13.0f, 4.5f, kGi, -0.5f + kGiLight);
    p = part_begin(b);
    shade_capsule(p, ax, 148, 9.0f, ax, 108, 8.5f, kSkin);
    part_end(b, p, ramp_colour(kSkin, 0));
    p = part_begin(b);
    shade_capsule(p, ax, 113, 10.0f, ax, 101, 10.0f, kRed, 0.05f);
    part_end(b, p, ramp_colour(kRed, 0));
    for (int32_t y = 104; y <= 110; y += 3)
        for (int32_t x = static_cast<int32_t>(ax) - 9; x <= static_cast<int32_t>(ax) + 9; ++x)
            if (opaque(b, x, y) && get(b, x, y) != ramp_colour(kRed, 0))
                put(b, x, y, ramp_colour(kRed, 1));
    // The fist in the same night light as the gi: no knuckle is lit to white.
    shade_ball(b, ax + 1, 93, 14.0f, 10.5f, kSkin, kFistLight);
    static const float fingers[][2] = {{-10.5f, 76}, {-3.5f, 73}, {3.5f, 72}, {10.5f, 74}};
    for (const auto &f : fingers)
        shade_capsule(b, ax + f[0], f[1], 4.2f, ax + f[0], 88, 4.2f, kSkin, 0.05f + kFistLight);
    shade_capsule(b, ax + 13, 97, 5.0f, ax - 6, 88.5f, 4.4f, kSkin, 0.1f + kFistLight);
}

// Bolts of energy crackling off the fist.
void draw_sparks(BITMAP *b)
{
    Lcg g = {90210};
    int32_t core = ramp_colour(kEnergy, 5), edge = ramp_colour(kEnergy, 3);
    static const float starts[][3] = {{8, 74, -2.4f}, {21, 66, -1.6f}, {34, 70, -0.8f}, {4, 92, -2.9f}};
    for (const auto &s : starts) {
        float x = s[0], y = s[1];
        for (int32_t j = 0; j < 5; ++j) {
            float a = s[2] + (lcg_unit(g) - 0.5f) * 1.4f;
            float len = 3.0f + lcg_unit(g) * 3.0f;
            for (float t = 0; t < len; t += 0.5f) {
                int32_t px = static_cast<int32_t>(x + std::cos(a) * t), py = static_cast<int32_t>(y + std::sin(a) * t);
                if (!opaque(b, px, py)) {
                    put(b, px + 1, py, edge);
                    put(b, px, py, core);
                }
            }
            x += std::cos(a) * len;
            y += std::sin(a) * len;
        }
    }
}

}  // namespace

BITMAP *paint_title_picture()
{
    // Flat bands with thin dithered seams: the zoom blows every pixel up to a block.
    g_dither_band = 0.02f;
    BITMAP *b = new_canvas(kPictureW, kPictureH, mask_pink());
    draw_ring(b);
    draw_body(b);
    draw_hair(b);
    draw_face(b);
    draw_headband(b);
    draw_eyes(b);
    draw_nose_mouth(b);
    draw_fist(b);
    outline_sprite(b, outline_colour());
    add_glow(b, 21, 84, 34, 40, 110, 210, 0.55f, true);
    draw_sparks(b);
    // The bottom edge fades out in a dither so the bust does not end in a hard cut.
    for (int32_t y = 170; y < 196; ++y)
        for (int32_t x = 0; x < 134; ++x)
            if (bayer4(x, y) < (y - 170) * 16 / 26)
                put(b, x, y, mask_pink());
    g_dither_band = 1.0f;
    return b;
}
