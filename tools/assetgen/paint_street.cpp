// The five street backgrounds: one city after the alien attack, a different quarter and
// time of day per level. Layers from back to front: sky, far skyline, middle buildings,
// the near buildings that frame the scene, and the street where the hero stands.
#include <algorithm>
#include <cmath>

#include "paint_common.h"

namespace {

// Loops that span the scene, such as the road and the suburb's fence, run to these limits, but
// suns, cranes, stacks and near towers sit at literal pixel positions. A new canvas size would
// stretch the first group and leave the second where it is. Row 0 is the top, so a smaller y is
// higher up.
constexpr int32_t kW = kBackgroundW, kH = kBackgroundH;

// Mixes c into the pixel already on the canvas, so the result depends on what was painted before:
// smoke, rays and scorch marks have to follow whatever they veil. Where get answers -1 there is no
// colour to mix with and nothing is written, which lets callers run their loops past the edges.
void blend_put(BITMAP *b, int32_t x, int32_t y, int32_t c, float a)
{
    int32_t old = get(b, x, y);
    if (old == -1)
        return;
    put(b, x, y, mix(old, c, a));
}

// Filled by position in each level function, so a field added or moved here has to be moved in all
// five initialisers as well. Painters receive single colours from it, except draw_street, which
// takes the whole scene.
struct Scene {
    int32_t sky[5][3];    // sky stops, top to horizon
    int32_t haze;         // colour distant things fade into
    int32_t far_colour;   // skyline silhouette
    int32_t mid_colour;   // middle buildings
    int32_t near_colour;  // near buildings
    int32_t lit;          // lit windows
    float lit_share;      // how many windows are lit
    // Only draw_street reads this. The levels repeat the same number, 176 or 178, as the bottom
    // row of their buildings, so changing it alone would open a gap above the pavement or bury the
    // buildings' feet.
    int32_t horizon;      // top of the pavement
    int32_t ground_tint;  // tint of the street
};

// A building with a shaded front, a grid of windows and an optionally ruined top.
void draw_building(BITMAP *b, Lcg &g, int32_t x0, int32_t x1, int32_t top, int32_t bottom, int32_t wall, int32_t lit,
                   float lit_share, bool ruined, int32_t win_w, int32_t win_h, int32_t haze, float fade)
{
    // Haze is mixed in last, after each shade has been derived from the wall, so highlights,
    // shadows and glass all lose contrast together with distance. A fade of 0 leaves near
    // buildings in their full colours.
    int32_t wall_c = mix(wall, haze, fade);
    int32_t light = mix(mix(wall, rgb(255, 255, 255), 0.18f), haze, fade);
    int32_t dark = mix(mix(wall, rgb(0, 0, 0), 0.35f), haze, fade);
    int32_t glass = mix(mix(wall, rgb(10, 14, 30), 0.6f), haze, fade);
    // First wall row of each column. Only on-screen columns between x0 and x1 are filled and the
    // rest stay uninitialised, so any reader must keep within both limits.
    int32_t tops[kW];
    // The broken roofline is a random walk: some columns shift it by up to 5 rows and the others
    // repeat the last height, which gives ledges rather than noise. It stays between 0 and a third
    // of the building's height, so ruin only lowers the top. A tower from row 8 to 176 can lose 56
    // rows and never starts below row 64.
    int32_t jag = 0;
    for (int32_t x = x0; x <= x1; ++x) {
        int32_t t = top;
        if (ruined) {
            if (lcg_range(g, 0, 3) == 0)
                jag = std::clamp(jag + lcg_range(g, -5, 5), 0, (bottom - top) / 3);
            t += jag;
        }
        // The walk above also runs for columns off the canvas and only the storing is skipped, so
        // a building cut by the edge uses up as many random numbers as a whole one would.
        if (x >= 0 && x < kW)
            tops[x] = t;
    }
    for (int32_t x = std::max(0, x0); x <= std::min(kW - 1, x1); ++x) {
        for (int32_t y = tops[x]; y <= bottom; ++y) {
            // Later tests override earlier ones: two light columns on the left, three dark ones on
            // the right, then two light rows along the roof, which follow the jagged top, and last
            // the sparse dark texture, which may fall on any of them.
            int32_t c = wall_c;
            if (x - x0 < 2)
                c = light;
            else if (x1 - x < 3)
                c = dark;
            if (y == tops[x] || y == tops[x] + 1)
                c = light;
            // Subtle dither texture on the wall.
            if (bayer4(x, y) == 0 && ((x + y) % 5 == 0))
                c = dark;
            put(b, x, y, c);
        }
    }
    if (win_w <= 0)
        return;
    // Distance from one window to the next. Panes of 2 x 3 repeat every 4 columns and 6 rows;
    // panes of 4 x 6 repeat every 7 and 9, the wider ones getting one more column of wall between
    // them.
    int32_t sx = win_w + 2 + (win_w > 2 ? 1 : 0), sy = win_h + 3;
    // The grid hangs from the intact top rather than the ruined one, so the rows of windows stay
    // level across the damage. The margins also keep every column tested below inside x0 to x1,
    // where tops has been filled.
    for (int32_t wy = top + 5; wy + win_h < bottom - 4; wy += sy)
        for (int32_t wx = x0 + 4; wx + win_w < x1 - 3; wx += sx) {
            // A window is dropped whole if it, or the column on either side, leaves the canvas or
            // lacks two rows of wall above it. This keeps panes from floating in the gaps of a
            // ruin. Dropped windows draw no random number, so a different roofline also changes
            // which of the later windows are lit.
            bool ok = true;
            for (int32_t x = wx - 1; x <= wx + win_w; ++x)
                if (x < 0 || x >= kW || tops[x] > wy - 2)
                    ok = false;
            if (!ok)
                continue;
            // One draw decides the pane's state. With a lit_share of 0.35, values below 0.35 are
            // lit, those above 0.93 are black holes, and the rest are dark glass. Lit panes take
            // only half the haze, so they still shine in distant buildings.
            float r = lcg_unit(g);
            int32_t c = r < lit_share ? mix(lit, haze, fade * 0.5f) : glass;
            if (r > 0.93f)
                c = mix(rgb(4, 4, 8), haze, fade);
            for (int32_t y = wy; y < wy + win_h; ++y)
                for (int32_t x = wx; x < wx + win_w; ++x) {
                    // Unlit panes get a single brighter pixel in the top left corner as a glint.
                    // The test compares colours, so lit and black panes are left flat.
                    int32_t cc = c;
                    if (c == glass && x == wx && y == wy)
                        cc = mix(glass, light, 0.5f);
                    put(b, x, y, cc);
                }
            // A dark sill under the pane, left out for the 2-pixel windows of distant buildings.
            if (win_w > 2)
                for (int32_t x = wx; x < wx + win_w; ++x)
                    put(b, x, wy + win_h, dark);
        }
}

// A skyline of simple silhouettes with a scatter of lights.
void draw_skyline(BITMAP *b, Lcg &g, int32_t base, int32_t min_h, int32_t max_h, int32_t colour, int32_t lit,
                  float lit_share, int32_t centre_cap)
{
    // Starting up to 10 columns left of the canvas lets the edge cut the first tower at a random
    // point, instead of every skyline beginning with a full one.
    int32_t x = -lcg_range(g, 0, 10);
    while (x < kW) {
        int32_t w = lcg_range(g, 10, 26);
        int32_t h = lcg_range(g, min_h, max_h);
        // Towers touching columns 86 to 234 are held to centre_cap, which leaves the middle of the
        // picture open for what was painted behind them. With a base of 150 and a cap of 40, none
        // of these roofs rises above row 110.
        if (x + w > 85 && x < 235)
            h = std::min(h, centre_cap);
        int32_t top = base - h;
        for (int32_t xx = std::max(0, x); xx < std::min(kW, x + w); ++xx)
            for (int32_t y = top; y <= base; ++y)
                put(b, xx, y, colour);
        // Spires and antennae on some towers.
        if (lcg_range(g, 0, 3) == 0) {
            int32_t ax = x + w / 2;
            int32_t ah = lcg_range(g, 4, 12);
            // The cap has to hold for masts too, or a tall one would undo it. With base 150 and
            // cap 40 the limit is row 104: a 12-row mast on a roof at row 110 would reach 98, so
            // it is cut to 4 rows and ends at 106, with its red lamp one row higher.
            if (ax > 85 && ax < 235 && top - ah < base - centre_cap - 6)
                ah = 4;
            for (int32_t y = top - ah; y < top; ++y)
                put(b, ax, y, colour);
            put(b, ax, top - ah - 1, rgb(255, 60, 40));
        }
        for (int32_t y = top + 3; y < base - 2; y += 4)
            for (int32_t xx = x + 2; xx < x + w - 2; xx += 3)
                if (lcg_unit(g) < lit_share)
                    put(b, xx, y, lit);
        // Neighbours may overlap by two columns or stand up to three apart. As a tower is at least
        // 10 wide, x still grows on every pass and the loop ends.
        x += w + lcg_range(g, -2, 3);
    }
}

// Seeded by its caller rather than fed from the scene's generator, so a fire can be added, moved
// or removed without changing the buildings and cracks painted after it. The height h is a divisor
// and must not be zero.
void draw_fire(BITMAP *b, float cx, float base, float w, float h, uint32_t seed)
{
    Lcg g = {seed};
    add_glow(b, cx, base - h * 0.4f, h * 1.6f, 120, 50, 10, 0.6f, false);
    for (int32_t y = static_cast<int32_t>(base - h); y <= static_cast<int32_t>(base); ++y) {
        float t = (base - y) / h;  // 0 at the base, 1 at the tip
        // The outline narrows with the square of t, so the flame stays broad low down and closes
        // quickly near the tip, while the sine makes each row waver between 0.5 and 1.1 of that
        // width. For w = 14, halfway up gives 7 * 0.75 = 5.25, so between about 2.6 and 5.8 pixels
        // each side. The seed shifts the wave, so fires differ in shape.
        float half = w * 0.5f * (1.0f - t * t) * (0.8f + 0.3f * std::sin(y * 0.9f + seed));
        for (int32_t x = static_cast<int32_t>(cx - half); x <= static_cast<int32_t>(cx + half); ++x) {
            // At the tip half shrinks to zero; the floor of 1 keeps the division valid there.
            float dx = std::fabs(x - cx) / std::max(1.0f, half);
            // Hottest at the centre of the base and cooler toward the sides and the tip, with a
            // little noise for flicker. Above t = 0.6 the dither then drops more and more pixels:
            // bayer4 values under 3 at t = 0.7, under 10 at t = 0.9, so the tip breaks up instead
            // of ending in a solid edge.
            float heat = (1.0f - t) * (1.0f - dx * 0.8f) + 0.15f * lcg_unit(g);
            if (t > 0.6f && bayer4(x, y) < static_cast<int32_t>((t - 0.6f) * 35.0f))
                continue;
            put(b, x, y, ramp_pick(kFire, 0.2f + heat, x, y));
        }
    }
}

// A chain of about 25 overlapping soft discs, each blended over the last, so alpha is the strength
// of one puff and the column grows denser where they overlap. Like draw_fire it has its own seed.
void draw_smoke(BITMAP *b, float x, float y, float drift, float height, int32_t colour, float alpha, uint32_t seed)
{
    Lcg g = {seed};
    for (float t = 0; t < 1.0f; t += 0.04f) {
        // Drift is a share of the height and grows with the square of t, so smoke leaves the
        // source almost upright and bends further as it rises. With drift -0.6 and height 110 the
        // top ends about 66 pixels to the left, give or take the 3-pixel sway.
        float cx = x + drift * t * t * height + std::sin(t * 9.0f) * 3.0f;
        float cy = y - t * height;
        float r = 5.0f + t * 18.0f + lcg_unit(g) * 4.0f;
        for (int32_t yy = static_cast<int32_t>(cy - r); yy <= static_cast<int32_t>(cy + r); ++yy)
            for (int32_t xx = static_cast<int32_t>(cx - r); xx <= static_cast<int32_t>(cx + r); ++xx) {
                float dx = xx - cx, dy = yy - cy;
                float d = std::sqrt(dx * dx + dy * dy) / r;
                if (d > 1.0f)
                    continue;
                // Fades from the centre of a puff to nothing at its rim, and with height. At alpha
                // 0.65 the centre of the lowest puff mixes in 0.65 of the colour, and one halfway
                // up 0.65 * 0.7 = 0.455.
                float a = alpha * (1.0f - d) * (1.0f - t * 0.6f);
                if (bayer4(xx, yy) < 3)
                    a *= 0.6f;
                int32_t c = dy < -r * 0.3f ? mix(colour, rgb(255, 255, 255), 0.08f) : colour;
                blend_put(b, xx, yy, c, a);
            }
    }
}

// Tendrils of alien growth climbing from (x, y) with glowing pods.
void draw_growth(BITMAP *b, Lcg &g, float x, float y, float len, float dir, int32_t pods)
{
    // The heading in radians, turned by up to 0.4 either way at each of the 12 joints. As y grows
    // downward, -1.57 points straight up and values nearer zero lean right.
    float a = dir;
    float px = x, py = y;
    for (int32_t i = 0; i < 12; ++i) {
        float t = static_cast<float>(i) / 12.0f;
        a += (lcg_unit(g) - 0.5f) * 0.8f;
        float nx = px + std::cos(a) * len / 12.0f, ny = py + std::sin(a) * len / 12.0f;
        // The far end is drawn with the radius the next piece will start with, near enough: 3.6 *
        // 0.92 + 1 = 4.31 against 4.3 for the second piece. This makes the pieces read as one
        // tapering stem that ends about 1 pixel in radius.
        shade_capsule(b, px, py, 3.6f * (1.0f - t) + 1.0f, nx, ny, 3.6f * (1.0f - t - 0.08f) + 1.0f, kGrowth);
        px = nx;
        py = ny;
        // The count is an upper limit: a stem may finish with fewer pods. Once it reaches zero no
        // further number is drawn here, so changing pods also changes the shape of whatever uses
        // the same generator next.
        if (pods > 0 && lcg_range(g, 0, 3) == 0) {
            float ox = px + lcg_range(g, -4, 4), oy = py + lcg_range(g, -3, 3);
            add_glow(b, ox, oy, 10, 60, 110, 10, 0.5f, false);
            shade_ball(b, ox, oy, 3.0f, 3.4f, kGoo, 0.15f);
            --pods;
        }
    }
}

// The street: a pavement strip under the buildings and the road where the hero stands.
void draw_street(BITMAP *b, Lcg &g, const Scene &s, int32_t kind)
{
    // Rows are laid out from here: pavement on h to h + 9, kerb on h + 10 to h + 12, road from h +
    // 13 down. With a horizon of 176 the road starts at row 189. These rows are overpainted
    // completely, so anything meant to stand on the street must be painted after this call.
    int32_t h = s.horizon;
    // Pavement with slabs.
    for (int32_t y = h; y < h + 10; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            float t = 0.55f + (y - h) * 0.02f;
            int32_t c = mix(ramp_pick(kConcrete, t, x, y), s.ground_tint, 0.35f);
            // Slab joints every 24 columns, moved 2 columns left on each lower row so they slant.
            // The first row is dark throughout and separates the pavement from the walls.
            if ((x + (y - h) * 2) % 24 == 0 || y == h)
                c = mix(ramp_colour(kConcrete, 1), s.ground_tint, 0.35f);
            put(b, x, y, c);
        }
    // Kerb.
    for (int32_t x = 0; x < kW; ++x) {
        put(b, x, h + 10, mix(ramp_colour(kConcrete, 4), s.ground_tint, 0.3f));
        put(b, x, h + 11, mix(ramp_colour(kConcrete, 2), s.ground_tint, 0.3f));
        put(b, x, h + 12, mix(ramp_colour(kConcrete, 0), s.ground_tint, 0.3f));
    }
    // Road, lighter toward the distance; the ground pattern depends on the place.
    const Ramp &road = kind == 4 ? kConcrete : kAsphalt;
    for (int32_t y = h + 13; y < kH; ++y) {
        // Brightness falls from 0.7 at the kerb to about 0.15 at the bottom of the canvas.
        float t = 0.7f - static_cast<float>(y - h - 13) / static_cast<float>(kH - h - 13) * 0.55f;
        for (int32_t x = 0; x < kW; ++x) {
            int32_t c = mix(ramp_pick(road, t, x, y), s.ground_tint, 0.25f);
            if (kind == 4) {
                // Plaza tiles in perspective.
                float depth = static_cast<float>(y - h + 6);
                // Dividing by depth gives the perspective: u counts tiles sideways from column 160
                // and v counts rows of tiles, with a joint wherever either is close to a whole
                // number. Tiles are depth / 6 columns wide, so about 3 at the first road row,
                // where depth is 19, and 10 at depth 60. Cross joints spread likewise: v is 10 at
                // depth 40 and 8 at depth 50.
                float u = (x - 160.0f) / depth * 6.0f;
                float v = 400.0f / depth;
                if (std::fabs(u - std::round(u)) < 0.06f * (depth / 40.0f) + 0.03f ||
                    std::fabs(v - std::round(v)) < 0.08f)
                    c = mix(c, rgb(30, 22, 18), 0.45f);
            }
            put(b, x, y, c);
        }
    }
    // Here kind is the level's number as passed by its painter. The quay has rails across these
    // same rows and the plaza has tiles, so neither gets road paint.
    if (kind != 4 && kind != 1) {
        // Dashed centre line, widening toward the viewer.
        for (int32_t y = h + 30; y < h + 34; ++y)
            for (int32_t x = 0; x < kW; ++x)
                if ((x / 20) % 2 == 0)
                    put(b, x, y, mix(rgb(220, 190, 60), s.ground_tint, 0.4f));
    }
    if (kind == 1) {
        // Quay: rails along the edge.
        for (int32_t x = 0; x < kW; ++x) {
            put(b, x, h + 26, ramp_colour(kSteel, 4));
            put(b, x, h + 27, ramp_colour(kSteel, 1));
            put(b, x, h + 36, ramp_colour(kSteel, 4));
            put(b, x, h + 37, ramp_colour(kSteel, 1));
            if (x % 9 == 0)
                for (int32_t y = h + 28; y < h + 36; ++y)
                    put(b, x, y, ramp_colour(kSmoke, 1));
        }
    }
    // Cracks.
    for (int32_t i = 0; i < 9; ++i) {
        // From here the details come from the level's generator, after its buildings have used it.
        // Adding or removing one random draw earlier in a level therefore moves every crack, stone
        // and pool on its street.
        float x = lcg_range(g, 0, kW), y = lcg_range(g, h + 16, kH - 4);
        float a = lcg_unit(g) * 6.28f;
        for (int32_t j = 0; j < 18; ++j) {
            a += (lcg_unit(g) - 0.5f) * 1.2f;
            // Each step covers more ground sideways than downward, so cracks lie flat on the
            // receding road. The lighter pixel under each dark one suggests the lit lip of the
            // crack.
            x += std::cos(a) * 1.5f;
            y += std::sin(a) * 0.7f;
            put(b, static_cast<int32_t>(x), static_cast<int32_t>(y), rgb(12, 12, 16));
            put(b, static_cast<int32_t>(x), static_cast<int32_t>(y) + 1,
                mix(ramp_colour(road, 3), s.ground_tint, 0.3f));
        }
    }
    // Rubble along the kerb.
    for (int32_t i = 0; i < 26; ++i) {
        float x = lcg_range(g, 0, kW), y = h + lcg_range(g, 8, 16);
        float r = 1.5f + lcg_unit(g) * 2.5f;
        shade_ball(b, x, y, r, r * 0.7f, (i % 3) ? kConcrete : kBrick);
    }
    // Scorch marks on the road, or pools of alien goo in the suburb (not on the plaza,
    // where the slimes would stand in green on green).
    for (int32_t i = 0; i < 3; ++i) {
        // One mark near each of columns 40, 160 and 280, shifted by at most 20, so the three, each
        // 26 columns to a side, stay spread over the road.
        float cx = 40.0f + i * 120.0f + lcg_range(g, -20, 20), cy = h + 45.0f + lcg_range(g, -4, 10);
        for (int32_t y = static_cast<int32_t>(cy - 8); y <= static_cast<int32_t>(cy + 8); ++y)
            for (int32_t x = static_cast<int32_t>(cx - 26); x <= static_cast<int32_t>(cx + 26); ++x) {
                float dx = (x - cx) / 26.0f, dy = (y - cy) / 7.0f;
                float d = dx * dx + dy * dy;
                if (d > 1.0f)
                    continue;
                // Goo keeps one strength up to its edge, with a dark green ring beyond d = 0.5, so
                // it looks like a pool. Scorch marks fade to nothing at the rim. As d is a squared
                // distance, the ring begins at about 0.7 of the radius.
                if (kind == 3)
                    blend_put(b, x, y, d < 0.5f ? ramp_pick(kGoo, 0.5f - dy * 0.2f, x, y) : rgb(40, 70, 20), 0.75f);
                else
                    blend_put(b, x, y, rgb(10, 8, 8), 0.55f * (1.0f - d));
            }
    }
}

// The stripes are pixels left unpainted, so the sky behind shows through and must be there first.
// They widen with depth below the centre: for r = 34 the first gap is the single row at dy = 12,
// the next covers 18 and 19, and near the bottom 30 to 32 are open.
void draw_sun(BITMAP *b, float cx, float cy, float r, int32_t inner, int32_t outer)
{
    for (int32_t y = static_cast<int32_t>(cy - r); y <= static_cast<int32_t>(cy + r); ++y)
        for (int32_t x = static_cast<int32_t>(cx - r); x <= static_cast<int32_t>(cx + r); ++x) {
            float dx = x - cx, dy = y - cy;
            float d = std::sqrt(dx * dx + dy * dy) / r;
            if (d > 1.0f)
                continue;
            // Classic banded sun: stripes open up toward its lower half.
            if (dy > 0 && (static_cast<int32_t>(dy) % 6) < static_cast<int32_t>(dy / r * 4.0f))
                continue;
            put(b, x, y, mix(inner, outer, d * d));
        }
}

// Painted strictly back to front, since each layer overwrites the last. One generator feeds
// clouds, skyline, offices, towers and street in that order, so a change in an early step reshapes
// the later ones. Fires and smoke have their own seeds and the growth its own generator, which
// keeps them apart from this.
void level_dusk(BITMAP *b)
{
    Lcg g = {1001};
    Scene s = {{{36, 20, 70}, {92, 36, 96}, {180, 60, 90}, {244, 120, 62}, {255, 196, 110}},
               rgb(210, 110, 90),
               rgb(96, 44, 88),
               rgb(70, 34, 62),
               rgb(58, 30, 44),
               rgb(255, 208, 120),
               0.35f,
               176,
               rgb(90, 40, 70)};
    sky_gradient(b, 0, 176, s.sky, 5);
    // Stripes of cloud lit from below.
    for (int32_t i = 0; i < 6; ++i) {
        int32_t y = 70 + i * 12, x0 = lcg_range(g, -60, 200), len = lcg_range(g, 80, 180);
        for (int32_t x = x0; x < x0 + len; ++x)
            for (int32_t k = 0; k < 3; ++k)
                if (bayer4(x, y + k) < 10 - k * 3)
                    blend_put(b, x, y + k, rgb(255, 170, 120), 0.45f);
    }
    // Painted before the skyline, whose towers then cut into the lower part of the disc.
    draw_sun(b, 214, 138, 34, rgb(255, 250, 200), rgb(255, 150, 70));
    add_glow(b, 214, 138, 90, 90, 40, 10, 0.5f, false);
    draw_skyline(b, g, 150, 20, 70, s.far_colour, rgb(240, 150, 110), 0.08f, 40);
    draw_smoke(b, 250, 120, -0.6f, 110, rgb(40, 24, 40), 0.65f, 11);
    draw_smoke(b, 40, 140, 0.5f, 100, rgb(40, 24, 40), 0.55f, 12);
    // Middle row of offices.
    int32_t x = 60;
    // The offices start behind the left tower and run on behind the right one, so both ends of the
    // row are hidden once those are painted.
    while (x < 270) {
        int32_t w = lcg_range(g, 24, 40);
        int32_t top = lcg_range(g, 96, 130);
        draw_building(b, g, x, x + w, top, 176, s.mid_colour, s.lit, 0.3f, lcg_range(g, 0, 2) == 0, 2, 3, s.haze,
                      0.25f);
        x += w + lcg_range(g, 1, 6);
    }
    // Near towers framing the street, one broken open and burning.
    draw_building(b, g, -4, 62, 8, 176, s.near_colour, s.lit, 0.35f, true, 4, 6, s.haze, 0.0f);
    draw_building(b, g, 254, 330, 20, 176, rgb(64, 34, 40), s.lit, 0.35f, true, 4, 6, s.haze, 0.0f);
    draw_fire(b, 30, 60, 14, 22, 5);
    draw_fire(b, 288, 110, 18, 26, 6);
    draw_smoke(b, 28, 50, 0.4f, 60, rgb(30, 20, 28), 0.7f, 13);
    Lcg gg = {77};
    draw_growth(b, gg, 250, 170, 70, -1.9f, 3);
    draw_street(b, g, s, 0);
    // A wrecked car by the kerb.
    float car[] = {8, 184, 20, 174, 46, 173, 56, 182, 60, 192, 4, 194};
    // The count is in points, not floats: 12 numbers make 6 corners. The car follows draw_street
    // because it overlaps the pavement and kerb, and its wheels follow the body they cover.
    ramp_poly(b, car, 6, kSteel, 0.8f, 0.2f);
    shade_ball(b, 15, 194, 5, 4, kBelt);
    shade_ball(b, 48, 194, 5, 4, kBelt);
    draw_fire(b, 36, 176, 16, 14, 9);
}

void level_harbour(BITMAP *b)
{
    Lcg g = {2002};
    Scene s = {{{6, 8, 26}, {12, 18, 50}, {22, 34, 78}, {40, 56, 104}, {70, 80, 120}},
               rgb(40, 56, 100),
               rgb(20, 26, 52),
               rgb(24, 30, 56),
               rgb(30, 34, 52),
               rgb(255, 220, 130),
               0.3f,
               178,
               rgb(30, 40, 70)};
    sky_gradient(b, 0, 140, s.sky, 5);
    for (int32_t i = 0; i < 120; ++i) {
        int32_t x = lcg_range(g, 0, kW - 1), y = lcg_range(g, 0, 110);
        put(b, x, y, lcg_range(g, 0, 4) == 0 ? rgb(255, 255, 255) : rgb(120, 140, 190));
    }
    // Moon, clear of the panel at the top.
    add_glow(b, 270, 38, 60, 40, 50, 80, 0.5f, false);
    shade_ball(b, 270, 38, 16, 16, kMetal, 0.35f);
    shade_ball(b, 264, 34, 3, 3, kMetal, 0.0f);
    shade_ball(b, 276, 44, 4, 3, kMetal, 0.05f);
    // The far shore's lights, then the water.
    draw_skyline(b, g, 140, 6, 30, rgb(16, 20, 40), rgb(250, 200, 120), 0.25f, 30);
    for (int32_t y = 141; y < 178; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            // From 0 at the far shore to nearly 1 at the quay. It darkens the water and narrows
            // the moonlit strip from 10 columns each side of column 270, straight below the moon,
            // to about 6. The sine shifts that strip from row to row and every third row is left
            // dark, which breaks it into glints.
            float t = static_cast<float>(y - 141) / 37.0f;
            int32_t c = mix(rgb(26, 36, 70), rgb(8, 12, 30), t);
            if ((y + (x / 7)) % 5 == 0 && bayer4(x, y) < 6)
                c = mix(c, rgb(90, 110, 160), 0.4f);
            // Moonlight on the water.
            if (std::fabs(x - 270.0f + std::sin(y * 1.7f) * 6.0f) < 10.0f - t * 4 && (y % 3) != 0)
                c = rgb(170, 180, 210);
            put(b, x, y, c);
        }
    // Reflections of the shore lights.
    for (int32_t i = 0; i < 40; ++i) {
        int32_t x = lcg_range(g, 0, kW - 1);
        // The limit is drawn afresh at every test, so each reflection stops at a random point
        // instead of having a length chosen beforehand. It is never below 146, so rows 142 and 144
        // are always painted. Moving the draw out of the condition would change everything that
        // follows from g.
        for (int32_t y = 142; y < 142 + lcg_range(g, 4, 18); y += 2)
            put(b, x + (y % 4 == 0), y, rgb(180, 140, 80));
    }
    // Gantry cranes and a sinking freighter.
    for (int32_t c = 0; c < 2; ++c) {
        int32_t cx = c == 0 ? 100 : 196;
        int32_t col = rgb(34, 40, 66);
        rectfill(b, cx, 80, cx + 3, 176, col);
        rectfill(b, cx + 26, 80, cx + 29, 176, col);
        rectfill(b, cx - 30, 76, cx + 60, 80, col);
        for (int32_t k = 0; k < 10; ++k)
            line(b, cx, 84 + k * 9, cx + 29, 92 + k * 9, col);
        line(b, cx + 14, 62, cx - 30, 76, col);
        line(b, cx + 14, 62, cx + 60, 76, col);
        put(b, cx + 14, 61, rgb(255, 60, 40));
    }
    float ship[] = {120, 150, 230, 140, 240, 132, 236, 176, 112, 176};
    ramp_poly(b, ship, 5, kSteel, 0.45f, 0.1f);
    rectfill(b, 196, 116, 220, 140, rgb(34, 42, 64));
    for (int32_t x = 199; x < 218; x += 4)
        rectfill(b, x, 120, x + 1, 122, rgb(255, 210, 120));
    draw_fire(b, 208, 116, 12, 16, 21);
    draw_smoke(b, 206, 100, -0.8f, 90, rgb(20, 22, 36), 0.6f, 22);
    // Stacks of containers on both sides.
    static const int32_t colours[][3] = {{150, 40, 30}, {40, 80, 140}, {40, 110, 70}, {170, 120, 40}, {110, 50, 110}};
    for (int32_t side = 0; side < 2; ++side)
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t col = 0; col < 2; ++col) {
                if (side == 1 && row > 3)
                    continue;
                // The stacks lean outward as they rise, 4 columns a row on the left and 3 on the
                // right, which widens the view between them. The left side has five containers in
                // its outer pile and three in its inner one; the right side has two piles of four.
                int32_t x0 = side == 0 ? -10 + col * 40 - row * 4 : 248 + col * 40 + row * 3;
                int32_t y1 = 178 - row * 22, y0 = y1 - 21;
                if (side == 0 && col == 1 && row > 2)
                    continue;
                const int32_t *c = colours[lcg_range(g, 0, 4)];
                int32_t base = rgb(c[0] / 2, c[1] / 2, c[2] / 2);
                for (int32_t y = y0; y <= y1; ++y)
                    for (int32_t x = x0; x <= x0 + 38; ++x) {
                        // Later tests win: a dark groove every fourth column, then a light top
                        // row, then near-black bottom and right edges. The edges matter because
                        // rows are 22 apart and 22 high, so stacked containers touch.
                        int32_t cc = base;
                        if ((x - x0) % 4 == 0)
                            cc = mix(base, rgb(0, 0, 0), 0.4f);
                        if (y == y0)
                            cc = mix(base, rgb(255, 255, 255), 0.25f);
                        if (y == y1 || x == x0 + 38)
                            cc = rgb(10, 10, 20);
                        put(b, x, y, cc);
                    }
            }
    Lcg gg = {88};
    draw_growth(b, gg, 30, 176, 90, -1.3f, 3);
    draw_street(b, g, s, 1);
    // Mooring bollards.
    for (int32_t x = 20; x < kW; x += 96) {
        shade_capsule(b, x, 182, 5, x, 190, 5, kSteel);
        shade_ball(b, x, 181, 7, 3, kSteel, 0.2f);
    }
}

void level_industrial(BITMAP *b)
{
    Lcg g = {3003};
    Scene s = {{{26, 8, 10}, {70, 20, 16}, {130, 40, 20}, {210, 86, 30}, {255, 150, 60}},
               rgb(170, 70, 30),
               rgb(60, 22, 18),
               rgb(44, 26, 24),
               rgb(36, 26, 26),
               rgb(255, 160, 60),
               0.2f,
               176,
               rgb(90, 40, 20)};
    sky_gradient(b, 0, 176, s.sky, 5);
    draw_smoke(b, 70, 150, 0.9f, 150, rgb(20, 10, 10), 0.7f, 31);
    draw_smoke(b, 270, 150, -0.7f, 150, rgb(20, 10, 10), 0.7f, 32);
    // Far factories: sheds with sawtooth roofs and stacks.
    int32_t far = rgb(70, 28, 20);
    for (int32_t x = 0; x < kW; x += 16) {
        float roof[] = {static_cast<float>(x),      150, static_cast<float>(x + 12), 138,
                        static_cast<float>(x + 16), 150, static_cast<float>(x + 16), 160,
                        static_cast<float>(x),      160};
        flat_poly(b, roof, 5, far);
    }
    rectfill(b, 0, 150, kW - 1, 176, far);
    static const int32_t stacks[][3] = {{28, 50, 8}, {54, 70, 6}, {244, 60, 7}, {276, 40, 9}, {300, 84, 6}};
    for (const auto &st : stacks) {
        int32_t x = st[0], top = st[1], w = st[2];
        for (int32_t y = top; y < 176; ++y)
            for (int32_t xx = x - w; xx <= x + w; ++xx) {
                // Runs from -1 at the left edge to 1 at the right, which takes the brick from 0.85
                // down to 0.15 and makes the flat strip look like a round stack lit from the left.
                float nx = (xx - x) / static_cast<float>(w);
                int32_t c = ramp_pick(kBrick, 0.5f - nx * 0.35f, xx, y);
                if ((y - top) % 14 < 2)
                    c = ramp_colour(kBrick, 4);
                put(b, xx, y, mix(c, rgb(60, 20, 10), 0.35f));
            }
        // Adding x to the seed gives each chimney a flame of its own.
        draw_fire(b, x, top, w * 2.0f, 16, 40 + x);
    }
    // Storage tanks and pipes in the middle distance.
    for (int32_t i = 0; i < 3; ++i) {
        float cx = 110.0f + i * 52, top = 128 + (i == 1 ? -10 : 0);
        for (int32_t y = static_cast<int32_t>(top); y < 176; ++y)
            for (int32_t x = static_cast<int32_t>(cx - 22); x <= static_cast<int32_t>(cx + 22); ++x) {
                // The loop covers exactly 22 columns each side of a whole-numbered centre, so nx
                // stays within -1 to 1 and the square root below never gets a negative number. The
                // normal has no vertical part, as on an upright cylinder.
                float nx = (x - cx) / 22.0f;
                put(b, x, y,
                    mix(ramp_pick(kSteel, light_of_normal(nx, 0, std::sqrt(1 - nx * nx)), x, y), rgb(120, 50, 20),
                        0.2f));
            }
        shade_ball(b, cx, top, 22, 6, kSteel, 0.1f);
        // A hole torn in the middle tank, burning inside.
        if (i == 1) {
            shade_ball(b, cx + 4, 150, 8, 10, kBelt, -0.2f);
            draw_fire(b, cx + 4, 158, 12, 20, 77);
        }
    }
    for (int32_t x = 80; x < 250; ++x) {
        put(b, x, 160, ramp_colour(kSteel, 4));
        put(b, x, 161, ramp_colour(kSteel, 2));
        put(b, x, 162, ramp_colour(kSteel, 1));
    }
    // Near: a gutted warehouse on the left, a pipe rack with a burning ruin on the right.
    draw_building(b, g, -4, 70, 40, 176, s.near_colour, s.lit, 0.3f, true, 5, 6, s.haze, 0.0f);
    draw_building(b, g, 250, 330, 70, 176, rgb(40, 30, 30), s.lit, 0.25f, true, 5, 6, s.haze, 0.0f);
    for (int32_t y = 118; y < 124; ++y)
        for (int32_t x = 70; x < 250; ++x)
            put(b, x, y, ramp_pick(kSteel, 0.9f - (y - 118) * 0.15f, x, y));
    for (int32_t x = 90; x < 250; x += 40)
        rectfill(b, x, 124, x + 2, 176, ramp_colour(kSteel, 1));
    draw_fire(b, 20, 176, 40, 40, 81);
    draw_fire(b, 300, 176, 30, 34, 82);
    draw_fire(b, 150, 118, 14, 12, 83);
    Lcg gg = {99};
    draw_growth(b, gg, 250, 130, 60, -2.4f, 2);
    // The fire glows below have to come after this call, as the road would otherwise paint over
    // them.
    draw_street(b, g, s, 2);
    // Glow of the fires on the road.
    add_glow(b, 20, 200, 70, 90, 40, 0, 0.5f, false);
    add_glow(b, 300, 200, 60, 90, 40, 0, 0.5f, false);
}

void level_suburb(BITMAP *b)
{
    Lcg g = {4004};
    Scene s = {{{70, 96, 160}, {130, 130, 180}, {210, 150, 170}, {250, 180, 150}, {255, 220, 150}},
               rgb(220, 170, 160),
               rgb(110, 110, 150),
               rgb(90, 80, 110),
               rgb(80, 60, 70),
               rgb(255, 230, 150),
               0.15f,
               178,
               rgb(70, 60, 60)};
    sky_gradient(b, 0, 178, s.sky, 5);
    // Rising sun low on the left with rays.
    for (int32_t r = 0; r < 12; ++r) {
        // Twelve rays fan over the upper half of the sky, from about -3.04 to -0.18 radians. Each
        // widens as it goes: at d = 140 it reaches 10 columns to either side. They start at 20,
        // inside the sun's radius of 26, so the disc painted afterwards hides their blunt inner
        // ends.
        float a = -3.14159f + r * 0.26f + 0.1f;
        for (int32_t d = 20; d < 200; ++d) {
            int32_t x = static_cast<int32_t>(50 + std::cos(a) * d),
                    y = static_cast<int32_t>(150 + std::sin(a) * d * 0.8f);
            for (int32_t w = -d / 14; w <= d / 14; ++w)
                if (bayer4(x + w, y) < 5)
                    blend_put(b, x + w, y, rgb(255, 240, 200), 0.3f);
        }
    }
    draw_sun(b, 50, 150, 26, rgb(255, 255, 230), rgb(255, 200, 110));
    add_glow(b, 50, 150, 80, 80, 50, 20, 0.5f, false);
    // Hills with trees.
    for (int32_t x = 0; x < kW; ++x) {
        int32_t top = 140 + static_cast<int32_t>(std::sin(x * 0.02f) * 8 + std::sin(x * 0.07f) * 3);
        for (int32_t y = top; y < 178; ++y)
            put(b, x, y, mix(rgb(90, 100, 140), s.haze, 0.25f));
    }
    for (int32_t i = 0; i < 30; ++i) {
        // Uses the main wave of the hill line above, so the trees follow the slope instead of
        // standing in a level row.
        float x = lcg_range(g, 0, kW), y = 146 + std::sin(x * 0.02f) * 8 + lcg_range(g, 0, 6);
        shade_ball(b, x, y, 5 + lcg_unit(g) * 4, 5, kSlime, -0.35f);
    }
    // Houses: gabled roofs, some burnt open.
    static const int32_t walls[][3] = {{200, 180, 150}, {160, 180, 190}, {210, 200, 170}, {190, 150, 130}};
    for (int32_t i = 0; i < 6; ++i) {
        int32_t x0 = -10 + i * 58, w = 46, y1 = 178, y0 = 132 + (i % 2) * 8;
        if (x0 + w > 85 && x0 < 235)
            y0 += 8;
        const int32_t *wc = walls[i % 4];
        int32_t wall = rgb(wc[0] * 3 / 4, wc[1] * 3 / 4, wc[2] * 3 / 4);
        draw_building(b, g, x0, x0 + w, y0, y1, wall, rgb(255, 220, 140), 0.2f, false, 6, 7, s.haze, 0.0f);
        // Door.
        rectfill(b, x0 + w / 2 - 4, y1 - 14, x0 + w / 2 + 4, y1, rgb(70, 40, 30));
        // Roof.
        float roof[] = {static_cast<float>(x0 - 4),  static_cast<float>(y0 + 1),     static_cast<float>(x0 + w / 2),
                        static_cast<float>(y0 - 22), static_cast<float>(x0 + w + 4), static_cast<float>(y0 + 1)};
        ramp_poly(b, roof, 3, i % 2 ? kBrick : kSteel, 0.8f, 0.3f);
        for (int32_t y = y0 - 18; y < y0; y += 4)
            for (int32_t x = x0 - 4; x <= x0 + w + 4; ++x)
                if (opaque(b, x, y) && get(b, x, y - 1) != get(b, x, y)) {
                }
        if (i == 1 || i == 4) {
            // Burnt hole in the roof with smoke.
            shade_ball(b, x0 + w / 2 + 6, y0 - 6, 8, 6, kBelt, -0.2f);
            draw_fire(b, x0 + w / 2 + 6, y0 - 2, 10, 12, 50 + i);
            draw_smoke(b, x0 + w / 2 + 6, y0 - 12, 0.6f, 70, rgb(70, 60, 70), 0.5f, 60 + i);
        }
    }
    // Front gardens: fence and trees at the sides.
    for (int32_t x = 0; x < kW; x += 6) {
        rectfill(b, x, 166, x + 3, 178, rgb(230, 220, 200));
        put(b, x + 1, 165, rgb(230, 220, 200));
        rectfill(b, x + 3, 166, x + 3, 178, rgb(140, 120, 110));
    }
    for (int32_t x = 0; x < kW; ++x) {
        put(b, x, 169, rgb(200, 190, 170));
        put(b, x, 174, rgb(200, 190, 170));
    }
    for (int32_t side = 0; side < 2; ++side) {
        float tx = side == 0 ? 14 : 300;
        shade_capsule(b, tx, 176, 5, tx, 110, 3, kBrick, -0.2f);
        for (int32_t k = 0; k < 7; ++k)
            shade_ball(b, tx + lcg_range(g, -22, 22), 90 + lcg_range(g, -24, 22), 14, 12, kSlime, -0.2f);
    }
    Lcg gg = {111};
    draw_growth(b, gg, 240, 178, 50, -1.6f, 2);
    draw_growth(b, gg, 70, 178, 40, -1.2f, 2);
    draw_street(b, g, s, 3);
}

void level_plaza(BITMAP *b)
{
    Lcg g = {5005};
    Scene s = {{{8, 26, 18}, {20, 60, 34}, {44, 110, 52}, {110, 180, 80}, {190, 240, 130}},
               rgb(110, 170, 90),
               rgb(26, 50, 34),
               rgb(30, 44, 40),
               rgb(34, 36, 44),
               rgb(170, 255, 120),
               0.3f,
               176,
               rgb(120, 78, 46)};  // warm stone underfoot: the green slime stands out on it
    sky_gradient(b, 0, 176, s.sky, 5);
    // Mothership looming in the top corner.
    add_glow(b, 300, 20, 80, 40, 80, 20, 0.5f, false);
    shade_ball(b, 300, 24, 70, 18, kMetal, -0.3f);
    for (int32_t i = 0; i < 8; ++i)
        shade_ball(b, 240 + i * 12, 38, 2, 2, kGoo, 0.5f);
    // Far hive spire in the middle distance.
    for (int32_t y = 70; y < 176; ++y) {
        float t = (y - 70) / 106.0f;
        // The spire flares with the square of t: 4 columns each side at the top, 14 halfway down
        // and about 43 at the foot.
        float half = 4 + t * t * 40;
        for (int32_t x = static_cast<int32_t>(160 - half); x <= static_cast<int32_t>(160 + half); ++x) {
            float nx = (x - 160) / half;
            // As half is fractional, rounding the left limit down can put a pixel slightly outside
            // the outline, with nx below -1. The floor of 0 keeps the square root valid there.
            int32_t c = ramp_pick(kGrowth, light_of_normal(nx, 0, std::sqrt(std::max(0.0f, 1 - nx * nx))) * 0.6f, x, y);
            put(b, x, y, mix(c, s.haze, 0.45f));
        }
    }
    for (int32_t k = 0; k < 7; ++k) {
        float y = 84 + k * 13;
        add_glow(b, 160 + (k % 2 ? 6 : -6), y, 10, 80, 160, 30, 0.7f, false);
    }
    // The cap of 40 above base 170 keeps the central roofs at row 130 or lower, so the upper part
    // of the hive spire, which starts at row 70, stays in view.
    draw_skyline(b, g, 170, 20, 60, s.far_colour, rgb(150, 255, 120), 0.1f, 40);
    // Middle ruins wrapped in growth.
    Lcg gg = {123};
    int32_t x = 4;
    while (x < kW) {
        int32_t w = lcg_range(g, 26, 40);
        // Ruins in the middle start lower, at rows 118 to 140, and those at the sides at 60 to
        // 100, which again keeps the spire visible. Both branches take one draw. The growth below
        // scales with the building: a top at row 100 gives a stem of 30 + 38 = 68 pixels.
        int32_t top = (x + w > 85 && x < 235) ? lcg_range(g, 118, 140) : lcg_range(g, 60, 100);
        draw_building(b, g, x, x + w, top, 176, s.near_colour, s.lit, 0.2f, true, 3, 4, s.haze, 0.1f);
        draw_growth(b, gg, x + w / 2, 176, 30 + (176 - top) * 0.5f, -1.57f + lcg_unit(g) - 0.5f, 2);
        x += w + lcg_range(g, 8, 30);
    }
    // Giant tentacles from the sides.
    for (int32_t side = 0; side < 2; ++side) {
        float px = side == 0 ? -10 : 330, py = 180;
        // The two headings mirror each other, as -2.14 is -3.14 + 1.0. The left arm climbs to the
        // right, bends inward most strongly around its middle, and ends heading about 0.3,
        // slightly downward, so the tip droops. Both arms start below the pavement's top row, and
        // draw_street later covers their roots.
        float a = side == 0 ? -1.0f : -2.14f;
        for (int32_t i = 0; i < 16; ++i) {
            float t = i / 16.0f;
            float na = a + (side == 0 ? 1 : -1) * std::sin(t * 3.0f) * 0.18f;
            float nx = px + std::cos(na) * 9, ny = py + std::sin(na) * 9;
            shade_capsule(b, px, py, 14 * (1 - t) + 2, nx, ny, 14 * (1 - t - 0.06f) + 2, kGrowth);
            if (i % 3 == 1)
                shade_ball(b, (px + nx) / 2 + (side ? -4 : 4), (py + ny) / 2, 2.5f, 2.5f, kGoo, 0.2f);
            px = nx;
            py = ny;
            a = na + (side == 0 ? -0.04f : 0.04f);
        }
    }
    draw_street(b, g, s, 4);
    // Glowing pods on the plaza.
    static const float pods[][2] = {{30, 186}, {292, 190}, {220, 181}};
    for (const auto &p : pods) {
        add_glow(b, p[0], p[1], 26, 60, 140, 20, 0.6f, false);
        shade_ball(b, p[0], p[1] - 4, 7, 9, kGoo, 0.05f);
        for (int32_t y = static_cast<int32_t>(p[1]) - 6; y < static_cast<int32_t>(p[1]) + 2; y += 3)
            put(b, static_cast<int32_t>(p[0]) - 2, y, ramp_colour(kGoo, 0));
    }
}

}  // namespace

// Returns a newly made canvas that is not kept here, so releasing it is left to the caller. Levels
// 0 to 3 have their own scenes; every other number, negative ones included, gets the plaza.
BITMAP *paint_background(int32_t level)
{
    BITMAP *b = new_canvas(kW, kH, rgb(0, 0, 0));
    // clang-format off
    switch (level) {
    case 0: level_dusk(b); break;
    case 1: level_harbour(b); break;
    case 2: level_industrial(b); break;
    case 3: level_suburb(b); break;
    default: level_plaza(b); break;
    }
    // clang-format on
    return b;
}
