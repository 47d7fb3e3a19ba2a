// The hero ZIXA: a martial artist in a white gi, red headband and black belt, drawn from
// a skeleton of joints with shaded capsules, in the eight street poses, the boss-stage
// flight pose.
#include <algorithm>
#include <cmath>

#include "paint_common.h"

namespace {

// Joints of one pose; index 0 is the limb on the picture's left, 1 the one on its right.
struct Skeleton {
    P head, neck, pelvis;
    P shoulder[2], elbow[2], wrist[2];
    P hip[2], knee[2], ankle[2], toe[2];
    int32_t face;      // -1 looks left, 0 ahead, 1 right
    float band_angle;  // direction the headband tails fly, radians (0 = to the right)
    bool arms_front;   // arms drawn over the head (guard poses)
    bool legs_front;   // the right-hand leg drawn over the torso (knee pulled up in a jump)
    int32_t kick_leg;  // the kicking leg, -1 when none
};

P lerp(P a, P b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void draw_leg(BITMAP *b, const Skeleton &s, int32_t i, float k)
{
    bool kicking = s.kick_leg == i;
    // Bare foot under the wide gi trousers; a kicking foot is flexed, heel first, and
    // shows more of itself out of a trouser leg pulled taut.
    BITMAP *p = part_begin(b);
    if (kicking) {
        float dx = s.ankle[i].x - s.knee[i].x, dy = s.ankle[i].y - s.knee[i].y;
        float len = std::sqrt(dx * dx + dy * dy);
        P heel = {s.ankle[i].x + dx / len * 3.0f * k, s.ankle[i].y + dy / len * 3.0f * k};
        shade_capsule(p, s.ankle[i].x, s.ankle[i].y, 4.6f * k, heel.x, heel.y, 4.4f * k, kSkin);
        shade_capsule(p, heel.x, heel.y, 4.4f * k, s.toe[i].x, s.toe[i].y, 3.4f * k, kSkin, 0.05f);
    } else {
        shade_capsule(p, s.ankle[i].x, s.ankle[i].y, 4.0f * k, s.toe[i].x, s.toe[i].y, 3.6f * k, kSkin);
    }
    part_end(b, p, ramp_colour(kSkin, 0));
    p = part_begin(b);
    shade_capsule(p, s.hip[i].x, s.hip[i].y, 11.5f * k, s.knee[i].x, s.knee[i].y, (kicking ? 8.6f : 9.2f) * k, kGi);
    P cuff = lerp(s.knee[i], s.ankle[i], kicking ? 0.78f : 0.86f);
    shade_capsule(p, s.knee[i].x, s.knee[i].y, (kicking ? 8.6f : 9.2f) * k, cuff.x, cuff.y, (kicking ? 7.0f : 8.4f) * k,
                  kGi);
    part_end(b, p, ramp_colour(kGi, 0));
    // Fold lines at the knee and the hem.
    int32_t fold = ramp_colour(kGi, 1);
    for (int32_t j = -2; j <= 1; ++j)
        put(b, static_cast<int32_t>(s.knee[i].x + j * k), static_cast<int32_t>(s.knee[i].y + (3 + (j & 1)) * k), fold);
    P hem = lerp(s.knee[i], s.ankle[i], 0.7f);
    for (int32_t j = -3; j <= 3; j += 2)
        put(b, static_cast<int32_t>(hem.x + j * k), static_cast<int32_t>(hem.y + (j > 0 ? 1 : 0) * k), fold);
}

struct TorsoCtx {
    P top, bottom;
    float w_top, w_bottom;
};

int32_t torso_shade(int32_t x, int32_t y, const void *ctx)
{
    const TorsoCtx *c = static_cast<const TorsoCtx *>(ctx);
    float u = std::clamp((static_cast<float>(y) - c->top.y) / (c->bottom.y - c->top.y), 0.0f, 1.0f);
    float cx = c->top.x + (c->bottom.x - c->top.x) * u;
    float w = c->w_top + (c->w_bottom - c->w_top) * u;
    float nx = std::clamp((static_cast<float>(x) + 0.5f - cx) / w, -1.0f, 1.0f);
    float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx));
    Ramp inner = kGi;
    for (int32_t i = 1; i < kGi.count; ++i)
        for (int32_t k = 0; k < 3; ++k)
            inner.rgb[i - 1][k] = kGi.rgb[i][k];
    inner.count = kGi.count - 1;
    return ramp_pick(inner, light_of_normal(nx, -0.15f, nz) - 0.05f * u, x, y);
}

int32_t skin_shade(int32_t x, int32_t y, const void *ctx)
{
    const P *c = static_cast<const P *>(ctx);
    float t = 0.55f - (static_cast<float>(y) - c->y) * 0.012f + (c->x - static_cast<float>(x)) * 0.03f;
    return ramp_pick(kSkin, t, x, y);
}

void draw_torso(BITMAP *b, const Skeleton &s, float k)
{
    P top = {s.neck.x, s.neck.y + 5 * k};
    P bot = s.pelvis;
    float sw = (s.shoulder[1].x - s.shoulder[0].x) * 0.5f + 5 * k;
    float ww = 12.5f * k;
    // Shoulders and jacket as one piece.
    BITMAP *part = part_begin(b);
    for (int32_t i = 0; i < 2; ++i)
        shade_ball(part, s.shoulder[i].x, s.shoulder[i].y, 9.0f * k, 8.5f * k, kGi);
    float xy[] = {top.x - sw, top.y + 2 * k, top.x + sw, top.y + 2 * k,
                  bot.x + ww, bot.y + 2 * k, bot.x - ww, bot.y + 2 * k};
    TorsoCtx tc = {top, bot, sw + 1, ww + 1};
    fill_poly(part, xy, 4, torso_shade, &tc);
    part_end(b, part, ramp_colour(kGi, 0));
    // Open collar: a V of chest with the lapels crossing.
    float vd = (bot.y - top.y) * 0.38f;
    float v[] = {top.x - 7 * k, top.y - 1, top.x + 7 * k, top.y - 1, top.x + 1 * k, top.y + vd};
    P sc = {top.x, top.y};
    fill_poly(b, v, 3, skin_shade, &sc);
    int32_t lapel = ramp_colour(kGi, 1);
    int32_t lapel_hi = ramp_colour(kGi, 3);
    for (float t = 0; t <= 1.0f; t += 0.02f) {
        P l = lerp({top.x - 7 * k, top.y - 1}, {top.x + 1 * k, top.y + vd}, t);
        P r = lerp({top.x + 7 * k, top.y - 1}, {top.x + 1 * k, top.y + vd}, t);
        put(b, static_cast<int32_t>(l.x), static_cast<int32_t>(l.y), lapel);
        put(b, static_cast<int32_t>(l.x) - 1, static_cast<int32_t>(l.y), lapel_hi);
        put(b, static_cast<int32_t>(r.x), static_cast<int32_t>(r.y), lapel);
        put(b, static_cast<int32_t>(r.x) + 1, static_cast<int32_t>(r.y), lapel);
    }
    // Pectoral shadow in the collar.
    put(b, static_cast<int32_t>(top.x), static_cast<int32_t>(top.y + vd * 0.55f), ramp_colour(kSkin, 2));
    put(b, static_cast<int32_t>(top.x), static_cast<int32_t>(top.y + vd * 0.55f) + 1, ramp_colour(kSkin, 2));
    // The jacket's overlap runs from the collar down to the belt.
    P o0 = {top.x + 1 * k, top.y + vd};
    P o1 = {bot.x + 7 * k, bot.y - 2 * k};
    for (float t = 0; t <= 1.0f; t += 0.02f) {
        P p = lerp(o0, o1, t);
        put(b, static_cast<int32_t>(p.x), static_cast<int32_t>(p.y), lapel);
        put(b, static_cast<int32_t>(p.x) + 1, static_cast<int32_t>(p.y), ramp_colour(kGi, 2));
    }
    // Belt with its knot and two hanging ends.
    float by = bot.y - 2 * k;
    for (int32_t y = static_cast<int32_t>(by - 3 * k); y <= static_cast<int32_t>(by + 2 * k); ++y)
        for (int32_t x = static_cast<int32_t>(bot.x - ww - 1); x <= static_cast<int32_t>(bot.x + ww + 1); ++x) {
            if (!opaque(b, x, y))
                continue;
            float nx = (static_cast<float>(x) - bot.x) / (ww + 2);
            float t = light_of_normal(nx, 0, std::sqrt(std::max(0.0f, 1 - nx * nx)));
            if (y == static_cast<int32_t>(by - 3 * k))
                t += 0.35f;
            put(b, x, y, ramp_pick(kBelt, t, x, y));
        }
    P knot = {bot.x - 3 * k, by};
    shade_capsule(b, knot.x, knot.y, 2.0f * k, knot.x - 5 * k, knot.y + 13 * k, 1.8f * k, kBelt, 0.2f);
    shade_capsule(b, knot.x + 1, knot.y, 2.0f * k, knot.x + 4 * k, knot.y + 12 * k, 1.8f * k, kBelt, 0.2f);
    shade_ball(b, knot.x, knot.y, 3.2f * k, 2.8f * k, kBelt, 0.3f);
}

void draw_arm(BITMAP *b, const Skeleton &s, int32_t i, float k)
{
    P sh = s.shoulder[i], el = s.elbow[i], wr = s.wrist[i];
    P cuff = lerp(el, wr, 0.38f);
    float dx = wr.x - el.x, dy = wr.y - el.y;
    float len = std::sqrt(dx * dx + dy * dy);
    // Sleeve over the upper arm, ending in a wide cuff.
    BITMAP *p = part_begin(b);
    shade_capsule(p, sh.x, sh.y, 8.4f * k, el.x, el.y, 7.2f * k, kGi);
    shade_capsule(p, el.x, el.y, 7.2f * k, cuff.x, cuff.y, 7.0f * k, kGi);
    part_end(b, p, ramp_colour(kGi, 0));
    int32_t fold = ramp_colour(kGi, 1);
    put(b, static_cast<int32_t>(el.x), static_cast<int32_t>(el.y), fold);
    put(b, static_cast<int32_t>(el.x + 1), static_cast<int32_t>(el.y + 1), fold);
    // Forearm out of the cuff, wrist tape and the fist past the wrist.
    P f = {wr.x + dx / len * 3.5f * k, wr.y + dy / len * 3.5f * k};
    P start = lerp(el, wr, 0.5f);
    p = part_begin(b);
    shade_capsule(p, start.x, start.y, 4.8f * k, wr.x, wr.y, 4.6f * k, kSkin);
    P t0 = lerp(start, wr, 0.62f);
    shade_capsule(p, t0.x, t0.y, 5.0f * k, wr.x, wr.y, 4.9f * k, kRed, 0.1f);
    shade_ball(p, f.x, f.y, 6.6f * k, 6.2f * k, kSkin, 0.05f);
    part_end(b, p, ramp_colour(kSkin, 0));
    // Knuckle creases across the fist, square to the forearm.
    float px = -dy / len, py = dx / len;
    int32_t crease = ramp_colour(kSkin, 1);
    for (int32_t j = -1; j <= 1; ++j) {
        P c = {f.x + dx / len * 2.0f * k + px * j * 2.6f * k, f.y + dy / len * 2.0f * k + py * j * 2.6f * k};
        put(b, static_cast<int32_t>(c.x), static_cast<int32_t>(c.y), crease);
    }
}

// Short bright strike lines fanning out from the sole of a kicking foot, kept inside the
// kick's hit box (x0..x0 + 16, y0..y0 + 16): everything drawn is part of the hero's
// silhouette, and a touch outside the box would hurt him. dir is +1 for a kick to the
// right, -1 to the left.
void draw_impact(BITMAP *b, int32_t x0, int32_t y0, int32_t dir)
{
    // The sole: the outermost opaque pixel of the foot within the box rows.
    int32_t sx = -1, sy = y0 + 8;
    for (int32_t y = y0; y <= y0 + 16; ++y)
        for (int32_t x = x0; x <= x0 + 16; ++x)
            if (opaque(b, x, y) && (sx < 0 || (dir > 0 ? x > sx : x < sx))) {
                sx = x;
                sy = y;
            }
    if (sx < 0)
        return;
    // Three strike lines leaving the sole, each starting on the foot's edge so the frame
    // stays one silhouette.
    static const int32_t rows[3][2] = {{-5, 4}, {0, 6}, {5, 4}};
    int32_t hot = rgb(255, 250, 210), warm = ramp_colour(kGold, 3);
    for (const auto &r : rows) {
        int32_t y = sy + r[0], edge = -1;
        if (y < y0 || y > y0 + 16)
            continue;
        for (int32_t x = x0; x <= x0 + 16; ++x)
            if (opaque(b, x, y) && (edge < 0 || (dir > 0 ? x > edge : x < edge)))
                edge = x;
        if (edge < 0)
            continue;
        for (int32_t j = 1; j <= r[1]; ++j) {
            int32_t x = edge + dir * j;
            if (x < x0 || x > x0 + 16)
                break;
            put(b, x, y, j <= r[1] / 2 ? hot : warm);
        }
    }
}

// The ribbon's outline, 2 * (seg + 1) points: out along one side, back along the other.
int32_t band_ribbon(float *pts, P knot, float a, float l, float k, float phase, int32_t r)
{
    int32_t n = 0;
    const int32_t seg = 8;
    float ux = std::cos(a), uy = std::sin(a);
    float vx = -uy, vy = ux;
    for (int32_t side = 1; side >= -1; side -= 2)
        for (int32_t i = 0; i <= seg; ++i) {
            const int32_t j = side > 0 ? i : seg - i;
            float t = static_cast<float>(j) / seg;
            float wave = std::sin(t * 5.0f + phase + r) * 3.0f * k * t;
            float w = (2.6f - 1.6f * t) * k;
            pts[n++] = knot.x + ux * l * t + vx * (wave + side * w);
            pts[n++] = knot.y + uy * l * t + vy * (wave + side * w);
        }
    return n / 2;
}

void draw_band_tail(BITMAP *b, P knot, float angle, float length, float k, float phase)
{
    // Two ribbons fluttering from the knot. A ribbon that would reach the canvas's side is
    // shortened so that it ends, outline and all, inside the frame.
    for (int32_t r = 0; r < 2; ++r) {
        float a = angle + (r == 0 ? -0.22f : 0.25f);
        float l = length * (r == 0 ? 1.0f : 0.78f);
        float pts[36];
        int32_t n = band_ribbon(pts, knot, a, l, k, phase, r);
        for (int32_t tries = 0; tries < 20; ++tries) {
            bool inside = true;
            for (int32_t i = 0; i < n; ++i)
                inside = inside && pts[2 * i] >= 2.0f && pts[2 * i] <= b->w - 3.0f;
            if (inside)
                break;
            l *= 0.93f;
            n = band_ribbon(pts, knot, a, l, k, phase, r);
        }
        ramp_poly(b, pts, n, kRed, 0.75f - r * 0.2f, 0.45f - r * 0.2f);
    }
}

}  // namespace

// Head with spiky hair, headband and face; k scales it (1 = street size).
void draw_hero_head(BITMAP *b, float hx, float hy, float k, int32_t face, float band_angle, bool tails)
{
    float off = face * 2.6f * k;
    // Neck.
    shade_capsule(b, hx, hy + 9 * k, 5.8f * k, hx, hy + 17 * k, 6.2f * k, kSkin, -0.1f);
    // Hair mass behind and above the face.
    shade_ball(b, hx - off * 0.3f, hy - 3 * k, 12.4f * k, 11.5f * k, kHair);
    static const float spikes[][3] = {{-11, -6, -1.9f}, {-7, -11, -1.5f}, {-1, -13, -1.2f}, {5, -12, -0.9f},
                                      {10, -8, -0.6f},  {12, -2, -0.3f},  {-13, 0, -2.3f}};
    for (const auto &sp : spikes) {
        float bx = hx + sp[0] * k - off * 0.3f, by = hy + sp[1] * k;
        float a = sp[2] - 0.15f * face;
        float tip[2] = {bx + std::cos(a) * 8 * k, by + std::sin(a) * 8 * k};
        float tri[] = {bx - 3.5f * k, by + 2 * k, bx + 3.5f * k, by + 1 * k, tip[0], tip[1]};
        ramp_poly(b, tri, 3, kHair, 0.9f, 0.3f);
    }
    // Face.
    shade_ball(b, hx + off * 0.4f, hy + 2 * k, 9.6f * k, 11.2f * k, kSkin, 0.04f);
    // Ears.
    if (face <= 0)
        shade_ball(b, hx + 9.6f * k + off * 0.2f, hy + 2 * k, 2.4f * k, 3.6f * k, kSkin, -0.1f);
    if (face >= 0)
        shade_ball(b, hx - 9.6f * k + off * 0.2f, hy + 2 * k, 2.4f * k, 3.6f * k, kSkin, -0.1f);
    // Fringe over the forehead.
    float fr[] = {hx - 10 * k + off * 0.4f, hy - 6 * k, hx + 10 * k + off * 0.4f, hy - 6 * k,
                  hx + 7 * k + off,         hy - 2 * k, hx + 3 * k + off,         hy - 4.5f * k,
                  hx + off * 0.7f,          hy - 1 * k, hx - 3 * k + off,         hy - 4.5f * k,
                  hx - 7 * k + off,         hy - 2 * k};
    ramp_poly(b, fr, 7, kHair, 0.5f, 0.2f);
    // Headband across the brow, shaded round the head.
    int32_t y0 = static_cast<int32_t>(hy - 8.5f * k), y1 = static_cast<int32_t>(hy - 5 * k);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = static_cast<int32_t>(hx - 12 * k); x <= static_cast<int32_t>(hx + 12 * k); ++x) {
            float nx = (static_cast<float>(x) + 0.5f - hx - off * 0.4f) / (11.0f * k);
            if (std::fabs(nx) > 1.0f || !opaque(b, x, y))
                continue;
            float t = light_of_normal(nx, -0.1f, std::sqrt(1 - nx * nx));
            if (y == y1 || std::fabs(nx) > 0.93f)
                t = 0.0f;
            else if (y == y0)
                t += 0.25f;
            put(b, x, y, ramp_pick(kRed, t, x, y));
        }
    // A small emblem on the band.
    put(b, static_cast<int32_t>(hx + off * 0.5f), static_cast<int32_t>(hy - 7 * k), ramp_colour(kGold, 4));
    put(b, static_cast<int32_t>(hx + off * 0.5f), static_cast<int32_t>(hy - 6 * k), ramp_colour(kGold, 2));
    if (tails) {
        float side = std::cos(band_angle) >= 0 ? 1.0f : -1.0f;
        P knot = {hx + side * 10.5f * k, hy - 6.5f * k};
        draw_band_tail(b, knot, band_angle, 26 * k, k, 0.7f);
        shade_ball(b, knot.x, knot.y, 3.2f * k, 3.0f * k, kRed, 0.1f);
    }
    // Eyes, brows, nose and mouth: a determined look.
    int32_t dark = outline_colour();
    int32_t white = rgb(250, 250, 246);
    int32_t iris = rgb(40, 60, 110);
    for (int32_t e = -1; e <= 1; e += 2) {
        // At street size the eyes sit a pixel lower, clear of the brows.
        float ex = hx + off + e * 4.3f * k, ey = hy + 1.2f * k + (k <= 1.3f ? 1.0f : 0.0f);
        int32_t w = std::max<int32_t>(2, static_cast<int32_t>(2.6f * k));
        for (int32_t j = -w; j <= w; ++j) {
            put(b, static_cast<int32_t>(ex + j), static_cast<int32_t>(ey), white);
            put(b, static_cast<int32_t>(ex + j), static_cast<int32_t>(ey - 1), dark);
        }
        put(b, static_cast<int32_t>(ex + face * 1.0f * k), static_cast<int32_t>(ey), iris);
        if (k <= 1.3f) {
            // At street size the eye gets a second, narrower row so it reads open, with
            // the pupil two pixels tall.
            for (int32_t j = -w + 1; j <= w - 1; ++j)
                put(b, static_cast<int32_t>(ex + j), static_cast<int32_t>(ey + 1), white);
            put(b, static_cast<int32_t>(ex + face * 1.0f * k), static_cast<int32_t>(ey + 1), dark);
            put(b, static_cast<int32_t>(ex + face * 1.0f * k), static_cast<int32_t>(ey), dark);
            put(b, static_cast<int32_t>(ex + face * 1.0f * k) - e, static_cast<int32_t>(ey), iris);
        } else {
            for (int32_t j = -w; j <= w; ++j)
                put(b, static_cast<int32_t>(ex + j), static_cast<int32_t>(ey + 1), white);
            put(b, static_cast<int32_t>(ex + face * 1.0f * k), static_cast<int32_t>(ey + 1), iris);
            put(b, static_cast<int32_t>(ex + face * 1.0f * k) + 1, static_cast<int32_t>(ey + 1), iris);
            put(b, static_cast<int32_t>(ex + face * 1.0f * k) + 1, static_cast<int32_t>(ey), iris);
        }
        // Brows slanting down to the nose.
        for (int32_t j = -w - 1; j <= w + 1; ++j) {
            float inner = static_cast<float>(j * -e + w + 1) / (2 * w + 2);
            int32_t by = static_cast<int32_t>(ey - (k <= 1.3f ? 4.4f : 3.4f) * k + inner * 1.6f * k);
            put(b, static_cast<int32_t>(ex + j), by, dark);
            if (k > 1.3f)
                put(b, static_cast<int32_t>(ex + j), by - 1, dark);
        }
    }
    int32_t shadow = ramp_colour(kSkin, 2);
    float nx = hx + off * 1.25f;
    put(b, static_cast<int32_t>(nx + face * k), static_cast<int32_t>(hy + 4 * k), shadow);
    put(b, static_cast<int32_t>(nx + face * k), static_cast<int32_t>(hy + 5 * k), shadow);
    put(b, static_cast<int32_t>(nx), static_cast<int32_t>(hy + 5.5f * k), shadow);
    int32_t mw = static_cast<int32_t>(2.5f * k);
    for (int32_t j = -mw; j <= mw; ++j)
        put(b, static_cast<int32_t>(nx + j), static_cast<int32_t>(hy + 8.4f * k), ramp_colour(kSkin, 1));
    put(b, static_cast<int32_t>(nx), static_cast<int32_t>(hy + 10.0f * k), ramp_colour(kSkin, 2));
}

namespace {

Skeleton mirrored(const Skeleton &s, float axis)
{
    Skeleton m = s;
    auto f = [axis](P p) { return P{axis - p.x, p.y}; };
    m.head = f(s.head);
    m.neck = f(s.neck);
    m.pelvis = f(s.pelvis);
    for (int32_t i = 0; i < 2; ++i) {
        m.shoulder[i] = f(s.shoulder[1 - i]);
        m.elbow[i] = f(s.elbow[1 - i]);
        m.wrist[i] = f(s.wrist[1 - i]);
        m.hip[i] = f(s.hip[1 - i]);
        m.knee[i] = f(s.knee[1 - i]);
        m.ankle[i] = f(s.ankle[1 - i]);
        m.toe[i] = f(s.toe[1 - i]);
    }
    m.face = -s.face;
    if (s.kick_leg >= 0)
        m.kick_leg = 1 - s.kick_leg;
    m.band_angle = 3.14159265f - s.band_angle;
    return m;
}

// One build in every pose: head 15 above the neck, neck to pelvis about 54, thigh about
// 38, shin about 33. That keeps the head below row 24 of the frame, clear of the HUD the
// street draws above him. Standing, he keeps a high guard with the elbows tucked in
// front, so his outline where the aliens come in stays as narrow as his waist.
// clang-format off
const Skeleton kStand = {
    {64, 44}, {64, 59}, {64, 113},
    {{51, 68}, {77, 68}}, {{47, 76}, {81, 76}}, {{55, 66}, {73, 66}},
    {{57, 117}, {71, 117}}, {{53, 155}, {75, 155}}, {{51, 188}, {77, 188}}, {{45, 193}, {83, 193}},
    0, 2.6f, true, false, -1};
// clang-format on

// clang-format off
const Skeleton kPunchRight = {
    {68, 53}, {67, 68}, {63, 122},
    {{53, 76}, {81, 75}}, {{38, 100}, {101, 76}}, {{50, 114}, {117, 77}},
    {{55, 126}, {71, 126}}, {{36, 158}, {92, 158}}, {{29, 190}, {99, 190}}, {{21, 193}, {107, 193}},
    1, 3.3f, false, false, -1};
// clang-format on

// clang-format off
const Skeleton kDoubleHit = {
    {64, 51}, {64, 66}, {64, 120},
    {{50, 75}, {78, 75}}, {{28, 72}, {100, 72}}, {{11, 71}, {117, 70}},
    {{56, 124}, {72, 124}}, {{38, 157}, {90, 157}}, {{31, 190}, {97, 190}}, {{23, 193}, {105, 193}},
    0, 2.2f, false, false, -1};
// clang-format on

// Low side kick to the right: the body leans back over a bent standing leg, the kicking
// leg drives straight down and out, heel first, into the kick's hit box.
// clang-format off
const Skeleton kKickRight = {
    {24.5f, 73.7f}, {29, 88}, {38, 142},
    {{18, 97}, {41, 95}}, {{8, 116}, {56, 110}}, {{22, 124}, {70, 100}},
    {{31, 144}, {45, 141}}, {{46, 168}, {68, 162}}, {{30, 191}, {88, 182}}, {{20, 195}, {94, 172}},
    1, -2.5f, true, false, 1};
// clang-format on

// Tucked jump, turned a little to the right: the near knee driven up to the chest, the
// far leg folded under with the foot pointed back, fists up in guard.
// clang-format off
const Skeleton kJump = {
    {69.9f, 65.1f}, {68, 80}, {60, 130},
    {{54, 88}, {79, 87}}, {{46, 110}, {96, 100}}, {{57, 90}, {102, 80}},
    {{53, 132}, {67, 131}}, {{42, 150}, {87, 106}}, {{29, 160}, {74, 141}}, {{21, 158}, {66, 151}},
    1, 2.4f, true, true, -1};
// clang-format on

// clang-format off
const Skeleton kSpecial = {
    {64, 51}, {64, 66}, {64, 120},
    {{50, 75}, {78, 75}}, {{33, 55}, {95, 55}}, {{26, 34}, {102, 34}},
    {{56, 124}, {72, 124}}, {{40, 158}, {88, 158}}, {{34, 190}, {94, 190}}, {{26, 193}, {102, 193}},
    0, -0.55f, false, false, -1};
// clang-format on

Skeleton pose_skeleton(int32_t pose)
{
    // clang-format off
    switch (pose) {
    case 0: return kDoubleHit;
    case 1: return kJump;
    case 2: return kKickRight;
    // The left kick's box lies 7 pixels nearer the body than the mirror of the right one.
    case 3: {
        // The lower body shifts inward so the foot lands in the left kick's box, 7 pixels
        // nearer the body than the mirror of the right one; the upper body stays in frame.
        Skeleton s = mirrored(kKickRight, 128.0f);
        s.pelvis.x += 7;
        for (int32_t i = 0; i < 2; ++i) {
            s.hip[i].x += 7;
            s.knee[i].x += 7;
            s.ankle[i].x += 7;
            s.toe[i].x += 7;
        }
        return s;
    }
    // clang-format on
    case 4:
        return kStand;
    case 5:
        return kPunchRight;
    case 6: {
        Skeleton s = mirrored(kPunchRight, 128.0f);
        return s;
    }
    default:
        return kSpecial;
    }
}

void draw_figure(BITMAP *b, const Skeleton &s, float k)
{
    // Far-side parts first: legs, torso, then arms and head in pose order.
    draw_leg(b, s, 0, k);
    if (!s.legs_front)
        draw_leg(b, s, 1, k);
    draw_torso(b, s, k);
    if (s.legs_front)
        draw_leg(b, s, 1, k);
    if (s.arms_front) {
        draw_hero_head(b, s.head.x, s.head.y, k, s.face, s.band_angle, true);
        for (int32_t i = 0; i < 2; ++i)
            draw_arm(b, s, i, k);
    } else {
        for (int32_t i = 0; i < 2; ++i)
            draw_arm(b, s, i, k);
        draw_hero_head(b, s.head.x, s.head.y, k, s.face, s.band_angle, true);
    }
}

// Flame-shaped energy aura behind the special pose, dithered so the street shows through.
void draw_aura(BITMAP *b)
{
    Lcg g = {7771};
    for (int32_t y = 0; y < b->h; ++y)
        for (int32_t x = 0; x < b->w; ++x) {
            float fx = (static_cast<float>(x) - 64.0f) / 60.0f;
            float fy = (static_cast<float>(y) - 112.0f) / 112.0f;
            float flick = 0.10f * std::sin(static_cast<float>(y) * 0.21f + std::sin(x * 0.13f) * 2.0f) +
                          0.07f * std::sin(static_cast<float>(x) * 0.37f - y * 0.05f);
            float d = std::sqrt(fx * fx + fy * fy * 0.9f) + flick - (fy < 0 ? fy * 0.18f : 0.0f);
            // The flames curl in before the sides and the top of the canvas.
            const int32_t margin = std::min(std::min(x, b->w - 1 - x), y);
            d += 0.3f * std::max(0.0f, 1.0f - static_cast<float>(margin) / 6.0f);
            if (d > 1.0f)
                continue;
            float t = 1.0f - d;
            int32_t level = static_cast<int32_t>(t * 40.0f);
            if (level < 16 && bayer4(x, y) >= level)
                continue;
            put(b, x, y, ramp_pick(kEnergy, 0.25f + t * 1.1f, x, y));
        }
    (void)g;
}

}  // namespace

BITMAP *paint_hero_pose(int32_t pose)
{
    // Flat shading bands with thin dithered seams keep the gi and the skin clean when the
    // sprite is shown doubled.
    g_dither_band = 0.35f;
    BITMAP *fig = new_canvas(128, 240, mask_pink());
    Skeleton s = pose_skeleton(pose);
    draw_figure(fig, s, 1.0f);
    if (pose == 7) {
        // Energy crackling in both raised fists, the whole body lit from within.
        add_glow(fig, 64, 110, 80, 30, 70, 120, 0.35f, true);
        for (int32_t i = 0; i < 2; ++i) {
            P f = s.wrist[i];
            float fx = f.x + (i == 0 ? -3.0f : 3.0f), fy = f.y - 5.0f;
            add_glow(fig, fx, fy, 18.0f, 60, 160, 255, 0.9f, true);
        }
    }
    outline_sprite(fig, outline_colour());
    int32_t lowest = 0;
    for (int32_t y = 0; y < fig->h; ++y)
        for (int32_t x = 0; x < fig->w; ++x)
            if (opaque(fig, x, y))
                lowest = y;
    BITMAP *out = new_canvas(kHeroFrameW, kHeroFrameH, mask_pink());
    if (pose == 7)
        draw_aura(out);
    draw_sprite(out, fig, 0, 199 - lowest);
    if (pose == 2)
        draw_impact(out, 83, 180, 1);
    if (pose == 3)
        draw_impact(out, 35, 180, -1);
    if (pose == 7)
        for (int32_t i = 0; i < 2; ++i) {
            P f = s.wrist[i];
            float fx = f.x + (i == 0 ? -4.0f : 4.0f), fy = f.y - 9.0f + (199 - lowest);
            shade_ball(out, fx, fy, 5.0f, 5.0f, kEnergy, 0.6f);
        }
    destroy_bitmap(fig);
    g_dither_band = 1.0f;
    return out;
}

// Boss-stage hero: seen from behind, flying up with the right fist raised and an energy
// jet streaming from the feet.
BITMAP *paint_boss_hero()
{
    BITMAP *b = new_canvas(32, 100, mask_pink());
    // Jet trail below the feet: a tapering flame, white hot at the soles.
    for (int32_t y = 60; y < 99; ++y) {
        float t = static_cast<float>(y - 60) / 39.0f;
        float half = 6.5f * (1.0f - t) + 1.5f + 1.2f * std::sin(y * 0.7f);
        for (int32_t x = 0; x < 32; ++x) {
            float dx = std::fabs(static_cast<float>(x) + 0.5f - 16.0f);
            if (dx > half)
                continue;
            float heat = (1.0f - t) * (1.0f - dx / (half + 1)) * 1.3f;
            if (t > 0.55f && bayer4(x, y) < static_cast<int32_t>((t - 0.55f) * 30))
                continue;
            put(b, x, y, ramp_pick(kEnergy, 0.35f + heat, x, y));
        }
    }
    const float k = 0.5f;
    // Legs together, slightly apart at the feet, seen from behind (soles down).
    shade_capsule(b, 13, 52, 5.0f, 14, 66, 3.8f, kGi);
    shade_capsule(b, 19, 52, 5.0f, 18, 66, 3.8f, kGi);
    shade_capsule(b, 14, 66, 2.2f, 14, 70, 2.0f, kSkin);
    shade_capsule(b, 18, 66, 2.2f, 18, 70, 2.0f, kSkin);
    // Back of the gi, belt, arms.
    shade_capsule(b, 16, 30, 8.0f, 16, 48, 6.5f, kGi);
    for (int32_t x = 9; x <= 23; ++x)
        for (int32_t y = 46; y <= 48; ++y)
            if (opaque(b, x, y))
                put(b, x, y, ramp_pick(kBelt, y == 46 ? 0.8f : 0.4f, x, y));
    // Left arm down along the body, right arm raised with the fist up.
    shade_capsule(b, 9, 28, 3.6f, 6, 42, 3.0f, kGi);
    shade_ball(b, 6, 44, 3.0f, 3.0f, kSkin);
    shade_capsule(b, 22, 27, 3.6f, 24, 14, 3.2f, kGi);
    shade_capsule(b, 24, 14, 2.6f, 24, 6, 2.4f, kSkin);
    shade_ball(b, 24, 4.5f, 3.4f, 3.6f, kSkin, 0.1f);
    // Head from behind: hair and the knot of the headband with its tails.
    shade_ball(b, 15, 19, 6.0f, 6.2f, kHair, 0.1f);
    for (int32_t x = 9; x <= 21; ++x)
        for (int32_t y = 17; y <= 18; ++y)
            if (opaque(b, x, y))
                put(b, x, y, ramp_pick(kRed, y == 17 ? 0.8f : 0.45f, x, y));
    shade_capsule(b, 15, 18, 1.6f, 10, 30, 1.0f, kRed, 0.1f);
    shade_capsule(b, 16, 18, 1.6f, 19, 31, 1.0f, kRed, 0.1f);
    (void)k;
    outline_sprite(b, outline_colour());
    add_glow(b, 16, 72, 10, 80, 180, 255, 0.6f, true);
    return b;
}
