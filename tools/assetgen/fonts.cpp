// Both colour fonts of the game, drawn from the forge's own typeface (glyphs.h) into
// glyph-grid images: every glyph cell is framed by the border colour, 16 cells a row,
// glyphs 32..126 in order. `dat -t FONT` grabs such a grid as a colour font because the
// glyphs use several colours (a vertical gradient inside a dark outline).
//
// Small font (object 6): the design at scale 1 with a one-pixel outline, 10 pixels high.
// Large font (object 11): the design at scale 2 with a one-pixel outline and a drop shadow,
// 18 pixels high.
// Five large glyphs have their own pictures, because the HUD and the name-entry wheel
// show them as symbols: '#' the empty life (an outlined heart), '$' the full life (a
// filled heart of the same outline), '.' the end mark (a stop sign), '<' delete (a back
// arrow) and ' ' the blank (a dim underscore bracket).
#include "forge.h"
#include "glyphs.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int kFirstGlyph = 32;
constexpr int kGlyphCount = 95;
constexpr int kCellsPerRow = 16;
constexpr int kDesignRows = 8;

struct Rgb {
    int32_t r, g, b;
};

// Colour of the frame around every cell; no glyph pixel may use it.
int border_colour() { return makecol32(255, 255, 0); }

Rgb mix(Rgb a, Rgb b, double t)
{
    return {static_cast<int32_t>(std::lround(a.r + (b.r - a.r) * t)),
            static_cast<int32_t>(std::lround(a.g + (b.g - a.g) * t)),
            static_cast<int32_t>(std::lround(a.b + (b.b - a.b) * t))};
}

// Three-stop vertical gradient, t from 0 (top) to 1 (bottom).
Rgb gradient(const Rgb stops[3], double t)
{
    if (t < 0.5)
        return mix(stops[0], stops[1], t * 2.0);
    return mix(stops[1], stops[2], (t - 0.5) * 2.0);
}

int rgb32(Rgb c) { return makecol32(c.r, c.g, c.b); }

struct FontStyle {
    int32_t scale;    // design pixels become scale x scale blocks
    int32_t height;   // cell height: 8 * scale + 2 outline rows
    int32_t spacing;  // extra transparent columns right of each glyph
    Rgb stops[3];     // ink gradient, top to bottom of the design
    Rgb outline;
    Rgb shadow;        // outline pixels below and right of the ink
    bool drop_shadow;  // one more dark pixel below and right of the outline, inside the cell
};

const FontStyle kSmallStyle = {1,           10,         0,    {{255, 255, 255}, {170, 225, 255}, {80, 140, 235}},
                               {8, 16, 48}, {0, 0, 20}, false};
const FontStyle kLargeStyle = {2, 18, 1, {{255, 250, 170}, {255, 170, 40}, {215, 45, 20}}, {24, 6, 0}, {8, 0, 0}, true};

const GlyphDesign *find_design(int code)
{
    for (const GlyphDesign &g : kGlyphDesigns)
        if (g.code == code)
            return &g;
    return nullptr;
}

// Design of the large font's delete glyph: a back arrow.
const GlyphDesign kBackArrow = {
    '<', {"...#...", "..##...", ".######", "#######", ".######", "..##...", "...#...", "......."}};

// Ink mask of `design` at `scale`, placed at (1, 1) of a cell `w` x `h`; returns the cell.
BITMAP *outlined_glyph(const GlyphDesign &design, const FontStyle &style)
{
    const int dw = static_cast<int>(std::strlen(design.rows[0]));
    const int w = dw * style.scale + 2 + style.spacing;
    const int h = style.height;
    BITMAP *cell = create_bitmap_ex(32, w, h);
    clear_to_color(cell, mask_pink());
    auto ink = [&](int x, int y) {
        const int gx = x - 1, gy = y - 1;
        if (gx < 0 || gy < 0 || gx >= dw * style.scale || gy >= kDesignRows * style.scale)
            return false;
        return design.rows[gy / style.scale][gx / style.scale] == '#';
    };
    const int ink_rows = kDesignRows * style.scale;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (ink(x, y)) {
                // Capitals span design rows 0-6: the gradient runs over them, the descender
                // row keeps the bottom colour.
                double t = static_cast<double>(y - 1) / static_cast<double>(ink_rows - style.scale - 1);
                if (t > 1.0)
                    t = 1.0;
                Rgb c = gradient(style.stops, t);
                // A lighter top edge gives every stroke a little relief.
                if (!ink(x, y - 1))
                    c = mix(c, {255, 255, 255}, 0.35);
                putpixel(cell, x, y, rgb32(c));
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; dy++)
                for (int dx = -1; dx <= 1 && !near; dx++)
                    near = ink(x + dx, y + dy);
            if (!near)
                continue;
            const bool below_right = ink(x - 1, y - 1) || ink(x, y - 1) || ink(x - 1, y);
            putpixel(cell, x, y, rgb32(below_right && !ink(x + 1, y + 1) ? style.shadow : style.outline));
        }
    }
    if (style.drop_shadow) {
        // The outlined glyph cast one pixel down and to the right: banners read over any
        // picture. It stays inside the cell (the spacing column and the rows under the
        // capitals), so every text keeps its width and place.
        BITMAP *copy = create_bitmap_ex(32, w, h);
        blit(cell, copy, 0, 0, 0, 0, w, h);
        for (int y = 1; y < h; y++)
            for (int x = 1; x < w; x++)
                if (getpixel(copy, x, y) == mask_pink() && getpixel(copy, x - 1, y - 1) != mask_pink())
                    putpixel(cell, x, y, rgb32(style.shadow));
        destroy_bitmap(copy);
    }
    return cell;
}

// The classic heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, sampled at pixel centres of a
// 22 x 16 box whose top-left is (1, 1) of a 24 x 18 cell.
bool heart_inside(int x, int y)
{
    const double hx = ((x - 1) + 0.5 - 11.0) / 11.0 * 1.2;
    const double hy = 1.24 - ((y - 1) + 0.5) / 16.0 * 2.3;
    const double a = hx * hx + hy * hy - 1.0;
    return a * a * a - hx * hx * hy * hy * hy <= 0.0;
}

BITMAP *life_glyph(bool full)
{
    const int w = 24, h = 18;
    BITMAP *cell = create_bitmap_ex(32, w, h);
    clear_to_color(cell, mask_pink());
    const Rgb fill[3] = {{255, 120, 120}, {235, 30, 40}, {150, 0, 20}};
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            const bool in = x >= 1 && x <= 22 && y >= 1 && y <= 16 && heart_inside(x, y);
            bool edge = false;  // inside pixel touching the outside
            bool near = false;  // outside pixel touching the inside
            for (int dy = -1; dy <= 1; dy++) {
                for (int dx = -1; dx <= 1; dx++) {
                    const int nx = x + dx, ny = y + dy;
                    const bool nin = nx >= 1 && nx <= 22 && ny >= 1 && ny <= 16 && heart_inside(nx, ny);
                    if (in && !nin)
                        edge = true;
                    if (!in && nin)
                        near = true;
                }
            }
            if (!in) {
                if (near)
                    putpixel(cell, x, y, makecol32(30, 0, 8));
                continue;
            }
            if (!full) {
                // The empty slot: a dim rim, hollow inside.
                if (edge)
                    putpixel(cell, x, y, makecol32(150, 80, 95));
                continue;
            }
            Rgb c = gradient(fill, static_cast<double>(y - 1) / 15.0);
            if (edge)
                c = mix(c, {90, 0, 10}, 0.45);
            const double dx = x - 6.5, dy = y - 5.0;  // shine on the left lobe
            if (dx * dx + dy * dy < 4.5)
                c = mix(c, {255, 235, 235}, 0.8);
            putpixel(cell, x, y, rgb32(c));
        }
    }
    return cell;
}

// End mark of the name wheel: a red octagonal stop sign with a white bar, on the baseline.
BITMAP *stop_glyph()
{
    const int w = 15, h = 18;
    BITMAP *cell = create_bitmap_ex(32, w, h);
    clear_to_color(cell, mask_pink());
    const int x0 = 1, y0 = 3, size = 13;  // octagon box 13 x 13, rows 3..15
    auto inside = [&](int x, int y) {
        const int u = x - x0, v = y - y0;
        if (u < 0 || v < 0 || u >= size || v >= size)
            return false;
        const int cut = 4;  // corner cut of the octagon
        const int m = size - 1;
        return u + v >= cut && (m - u) + v >= cut && u + (m - v) >= cut && (m - u) + (m - v) >= cut;
    };
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (!inside(x, y)) {
                bool near = false;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++)
                        near = near || inside(x + dx, y + dy);
                if (near)
                    putpixel(cell, x, y, makecol32(40, 0, 0));
                continue;
            }
            const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            const bool bar = y >= y0 + 5 && y <= y0 + 7 && x >= x0 + 3 && x <= x0 + size - 4;
            int c = makecol32(220 - (y - y0) * 6, 25, 30);
            if (rim || bar)
                c = makecol32(250, 245, 240);
            putpixel(cell, x, y, c);
        }
    }
    return cell;
}

// Blank of the name wheel: a dim bracket on the baseline, quiet enough between words.
// The space stays empty: it separates the words of banners, and on the name wheel its
// empty slot is named by the "(space)" hint beside it.
BITMAP *blank_glyph()
{
    BITMAP *cell = create_bitmap_ex(32, 8, 18);
    clear_to_color(cell, mask_pink());
    return cell;
}

BITMAP *large_glyph(int code)
{
    switch (code) {
    case '#':
        return life_glyph(false);
    case '$':
        return life_glyph(true);
    case '.':
        return stop_glyph();
    case ' ':
        return blank_glyph();
    case '<':
        return outlined_glyph(kBackArrow, kLargeStyle);
    default:
        return outlined_glyph(*find_design(code), kLargeStyle);
    }
}

BITMAP *small_glyph(int code) { return outlined_glyph(*find_design(code), kSmallStyle); }

// Lays the 95 cells out in rows of 16, each cell framed by one border pixel.
BITMAP *assemble_grid(BITMAP *cells[kGlyphCount], int cell_height)
{
    const int rows = (kGlyphCount + kCellsPerRow - 1) / kCellsPerRow;
    int width = 0;
    for (int r = 0; r < rows; r++) {
        int w = 1;
        for (int i = r * kCellsPerRow; i < kGlyphCount && i < (r + 1) * kCellsPerRow; i++)
            w += cells[i]->w + 1;
        if (w > width)
            width = w;
    }
    BITMAP *grid = create_bitmap_ex(32, width, rows * (cell_height + 1) + 1);
    clear_to_color(grid, border_colour());
    for (int r = 0; r < rows; r++) {
        int x = 1;
        const int y = 1 + r * (cell_height + 1);
        for (int i = r * kCellsPerRow; i < kGlyphCount && i < (r + 1) * kCellsPerRow; i++) {
            blit(cells[i], grid, 0, 0, x, y, cells[i]->w, cells[i]->h);
            x += cells[i]->w + 1;
        }
    }
    return grid;
}

}  // namespace

BITMAP *paint_font_grid(int n)
{
    if (n != GfxSmallFont && n != GfxLargeFont)
        return nullptr;
    BITMAP *cells[kGlyphCount];
    for (int i = 0; i < kGlyphCount; i++)
        cells[i] = n == GfxLargeFont ? large_glyph(kFirstGlyph + i) : small_glyph(kFirstGlyph + i);
    BITMAP *grid = assemble_grid(cells, n == GfxLargeFont ? kLargeStyle.height : kSmallStyle.height);
    for (BITMAP *cell : cells)
        destroy_bitmap(cell);
    return grid;
}

// The game runs in 16-bit colour, so the palette is only handed to set_palette: a 6x6x6
// colour cube followed by a grey ramp, black at 0 and white at 255.
void make_palette(PALETTE pal)
{
    for (int i = 0; i < PAL_SIZE; i++)
        pal[i] = RGB{0, 0, 0, 0};
    for (int i = 0; i < 216; i++) {
        pal[i].r = static_cast<unsigned char>((i / 36) * 63 / 5);
        pal[i].g = static_cast<unsigned char>(((i / 6) % 6) * 63 / 5);
        pal[i].b = static_cast<unsigned char>((i % 6) * 63 / 5);
    }
    for (int i = 216; i < PAL_SIZE; i++) {
        const unsigned char v = static_cast<unsigned char>((i - 216) * 63 / 39);
        pal[i].r = pal[i].g = pal[i].b = v;
    }
}
