// Fast paths with the pixels of Allegro's own routines (see drawing.h).
#include "drawing.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "assets.h"

namespace {

// ---- translucent fills ----

constexpr int kFillTables = sizeof translucent_colours / sizeof translucent_colours[0];

struct FillTables {
    int built;
    BLENDER_FUNC blender;  // the blender and alpha the tables were built with
    int alpha;
    int colour[kFillTables];
    uint16_t blended[kFillTables][65536];  // blended[t][p]: colour t over pixel p
    // Where a whole table equals the sum below, eight pixels are blended at once with it.
    int by_sum[kFillTables];
    uint32_t weight;  // the alpha in 32nds
    int tables_only;  // tests: every fill through its table
};
FillTables fills;

// 5-6-5 spread over 32 bits with room between the fields: -----GGGGGG-----RRRRR------BBBBB.
constexpr uint32_t kSpreadMask = 0x7E0F81F;

constexpr uint32_t spread(uint32_t p) { return ((p & 0xFFFF) | (p << 16)) & kSpreadMask; }

// Allegro's translucent blend of a colour (spread) over a pixel: each field moves from the
// pixel towards the colour by weight/32, all three in one product.
constexpr uint16_t blend_sum(uint32_t colour, uint32_t pixel, uint32_t weight)
{
    const uint32_t p = spread(pixel);
    const uint32_t r = (((colour - p) * weight >> 5) + p) & kSpreadMask;
    return static_cast<uint16_t>((r & 0xFFFF) | (r >> 16));
}

using Pixels8 = uint16_t __attribute__((vector_size(16)));
using Wide8 = uint32_t __attribute__((vector_size(32)));

// Where the processor has them, eight 32-bit lanes in one register (the same sums). The
// clone is picked at load time by an ifunc, which only ELF systems have.
#if defined(__x86_64__) && defined(__GNUC__) && defined(__ELF__)
#define ZIXA_WIDE_LANES __attribute__((target_clones("avx2", "default")))
#else
#define ZIXA_WIDE_LANES
#endif

// blend_sum over one row of pixels, eight at a time.
ZIXA_WIDE_LANES void blend_row(uint16_t *p, int count, uint32_t colour, uint32_t weight)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        Pixels8 in;
        std::memcpy(&in, p + i, sizeof in);
        Wide8 w = __builtin_convertvector(in, Wide8);
        w = (w | w << 16) & kSpreadMask;
        Wide8 r = (((colour - w) * weight >> 5) + w) & kSpreadMask;
        r = (r & 0xFFFF) | (r >> 16);
        const Pixels8 out = __builtin_convertvector(r, Pixels8);
        std::memcpy(p + i, &out, sizeof out);
    }
    for (; i < count; i++)
        p[i] = blend_sum(colour, p[i], weight);
}

// Each table is Allegro's own translucent rectfill over a picture holding every 16-bit
// value once, read back.
void build_tables_now()
{
    BITMAP *all = create_bitmap_ex(16, 256, 256);
    if (!all)
        return;  // no tables: fill_rect keeps using rectfill
    for (int t = 0; t < kFillTables; t++) {
        const FillColour &c = translucent_colours[t];
        fills.colour[t] = makecol16(c.r, c.g, c.b);
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++)
                reinterpret_cast<uint16_t *>(all->line[y])[x] = static_cast<uint16_t>(y * 256 + x);
        rectfill(all, 0, 0, 255, 255, fills.colour[t]);
        for (int y = 0; y < 256; y++)
            std::memcpy(&fills.blended[t][y * 256], all->line[y], 256 * sizeof(uint16_t));
    }
    destroy_bitmap(all);
    fills.blender = _blender_func16;
    fills.alpha = _blender_alpha;
    fills.weight = static_cast<uint32_t>(_blender_alpha ? (_blender_alpha + 1) / 8 : 0);
    for (int t = 0; t < kFillTables; t++) {
        fills.by_sum[t] = 1;
        for (uint32_t p = 0; p < 65536 && fills.by_sum[t]; p++)
            fills.by_sum[t] = fills.blended[t][p] == blend_sum(spread(fills.colour[t]), p, fills.weight);
    }
    fills.built = 1;
}

// The table of colour on bmp, or -1 when the fill must be rectfill's own.
int fill_table(BITMAP *bmp, int colour)
{
    if (!fills.built || _drawing_mode != DRAW_MODE_TRANS || _blender_func16 != fills.blender ||
        _blender_alpha != fills.alpha || !is_memory_bitmap(bmp) || bitmap_color_depth(bmp) != 16)
        return -1;
    for (int t = 0; t < kFillTables; t++)
        if (fills.colour[t] == colour)
            return t;
    return -1;
}

// ---- picture lookup ----

// Open addressing over the pictures' addresses; twice the objects keeps probes short.
constexpr int kIndexSlots = 128;
static_assert(kIndexSlots >= 2 * GfxCount);
struct PictureIndex {
    const BITMAP *picture[kIndexSlots];
    int object[kIndexSlots];
};
PictureIndex picture_index;

int index_slot(const BITMAP *b)
{
    uintptr_t h = reinterpret_cast<uintptr_t>(b) >> 4;
    return static_cast<int>((h * 0x9E3779B97F4A7C15ull) >> 57) & (kIndexSlots - 1);
}

// ---- rotated pictures ----

constexpr int kAngles = 256;
constexpr int kRotatedObjects = 11;       // the foe and its ten blasts
constexpr long kRotatedBytes = 8L << 20;  // every angle of all of them takes 5.5 MB
constexpr int kMaxRun = 127;              // longest run of Allegro's run-length format

struct RotatedPicture {
    long offset;  // of its RLE_SPRITE in the storage; -1: not made yet
    int dx, dy;   // where it lies against the drawing position
    int empty;    // nothing of it is seen
};
struct RotatedCache {
    int slot_of[GfxCount];  // object -> row of pictures, or -1
    RotatedPicture pictures[kRotatedObjects][kAngles];
    BITMAP *scratch;  // every rotated object fits, with its centre in the middle
    int scratch_size;
    long used;
    int full;  // the storage ran out: the rest is drawn the slow way
    alignas(8) unsigned char storage[kRotatedBytes];
};
RotatedCache rotated;

// Writes the run-length copy of the w x h area of src at (x0, y0) in Allegro's own
// format (runs of up to 127 pixels, gaps of up to 128, the mask colour ending each row)
// into the storage; returns its offset, or -1 when the storage is full.
long store_rle(BITMAP *src, int x0, int y0, int w, int h)
{
    long start = (rotated.used + 7) & ~7L;
    long worst = static_cast<long>(sizeof(RLE_SPRITE)) + 2L * h * (2 * w + 1);
    if (start + worst > kRotatedBytes) {
        rotated.full = 1;
        return -1;
    }
    RLE_SPRITE *s = reinterpret_cast<RLE_SPRITE *>(rotated.storage + start);
    int16_t *out = reinterpret_cast<int16_t *>(s->dat);
    int n = 0;
    for (int y = 0; y < h; y++) {
        const uint16_t *row = reinterpret_cast<const uint16_t *>(src->line[y0 + y]) + x0;
        int code = -1;  // index of the open run's code
        for (int x = 0; x < w; x++) {
            bool solid = row[x] != MASK_COLOR_16;
            bool extend =
                code >= 0 && (solid ? out[code] > 0 && out[code] < kMaxRun : out[code] < 0 && out[code] > -kMaxRun - 1);
            if (extend) {
                out[code] += solid ? 1 : -1;
            } else {
                code = n;
                out[n++] = solid ? 1 : -1;
            }
            if (solid)
                out[n++] = static_cast<int16_t>(row[x]);
        }
        out[n++] = static_cast<int16_t>(MASK_COLOR_16);
    }
    s->w = w;
    s->h = h;
    s->color_depth = 16;
    s->size = n * static_cast<int>(sizeof(int16_t));
    rotated.used = start + static_cast<long>(sizeof(RLE_SPRITE)) + s->size;
    return start;
}

// Makes the picture of sprite at angle: rotated into the scratch, cut to what shows.
void make_rotated(RotatedPicture *p, BITMAP *sprite, int angle)
{
    BITMAP *s = rotated.scratch;
    const int ox = (rotated.scratch_size - sprite->w) / 2;
    const int oy = (rotated.scratch_size - sprite->h) / 2;
    clear_to_color(s, MASK_COLOR_16);
    rotate_sprite(s, sprite, ox, oy, itofix(angle));
    int left = s->w, right = -1, top = s->h, bottom = -1;
    for (int y = 0; y < s->h; y++) {
        const uint16_t *row = reinterpret_cast<const uint16_t *>(s->line[y]);
        for (int x = 0; x < s->w; x++) {
            if (row[x] == MASK_COLOR_16)
                continue;
            left = x < left ? x : left;
            right = x > right ? x : right;
            top = y < top ? y : top;
            bottom = y;
        }
    }
    if (right < 0) {
        p->empty = 1;
        p->offset = 0;
        return;
    }
    p->offset = store_rle(s, left, top, right - left + 1, bottom - top + 1);
    p->dx = left - ox;
    p->dy = top - oy;
}

}  // namespace

void start_translucent_drawing()
{
    set_trans_blender(0, 0, 0, kTranslucentAlpha);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
}

void fill_translucent(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour)
{
    start_translucent_drawing();
    fill_rect(bmp, x1, y1, x2, y2, colour);
}

void fill_soft(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour)
{
    set_trans_blender(0, 0, 0, kSoftFlashAlpha);
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    rectfill(bmp, x1, y1, x2, y2, colour);
    start_translucent_drawing();
}

void fill_solid(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour)
{
    solid_mode();
    rectfill(bmp, x1, y1, x2, y2, colour);
    start_translucent_drawing();
}

void build_fill_tables()
{
    if (fills.built)
        return;
    const int mode = _drawing_mode;
    start_translucent_drawing();
    build_tables_now();
    if (mode != DRAW_MODE_TRANS)
        solid_mode();
}

void fill_rect(BITMAP *bmp, int x1, int y1, int x2, int y2, int colour)
{
    const int t = fill_table(bmp, colour);
    if (t < 0) {
        rectfill(bmp, x1, y1, x2, y2, colour);
        return;
    }
    // Ordered and clipped as rectfill does.
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (bmp->clip) {
        if (x1 < bmp->cl)
            x1 = bmp->cl;
        if (x2 >= bmp->cr)
            x2 = bmp->cr - 1;
        if (y1 < bmp->ct)
            y1 = bmp->ct;
        if (y2 >= bmp->cb)
            y2 = bmp->cb - 1;
        if (x2 < x1 || y2 < y1)
            return;
    }
    if (fills.by_sum[t] && !fills.tables_only) {
        const uint32_t c = spread(static_cast<uint32_t>(fills.colour[t]));
        for (int y = y1; y <= y2; y++)
            blend_row(reinterpret_cast<uint16_t *>(bmp->line[y]) + x1, x2 - x1 + 1, c, fills.weight);
        return;
    }
    const uint16_t *table = fills.blended[t];
    for (int y = y1; y <= y2; y++) {
        uint16_t *p = reinterpret_cast<uint16_t *>(bmp->line[y]);
        for (int x = x1; x <= x2; x++)
            p[x] = table[p[x]];
    }
}

bool fills_by_sum()
{
    for (int t = 0; t < kFillTables; t++)
        if (!fills.built || !fills.by_sum[t])
            return false;
    return true;
}

void fill_through_tables(bool on) { fills.tables_only = on ? 1 : 0; }

namespace {

// Allegro's formatter works in a buffer of this size too.
constexpr int kTextBuffer = 512;

using TextOut = void (*)(BITMAP *, const FONT *, const char *, int, int, int, int);

void format_and_draw(TextOut out, BITMAP *bmp, const FONT *f, int x, int y, int fg, int bg, const char *fmt, va_list ap)
{
    char text[kTextBuffer];
    std::vsnprintf(text, sizeof text, fmt, ap);
    out(bmp, f, text, x, y, fg, bg);
}

}  // namespace

void text_printf(BITMAP *bmp, const FONT *f, int x, int y, int fg, int bg, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    format_and_draw(textout_ex, bmp, f, x, y, fg, bg, fmt, ap);
    va_end(ap);
}

void text_printf_centre(BITMAP *bmp, const FONT *f, int x, int y, int fg, int bg, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    format_and_draw(textout_centre_ex, bmp, f, x, y, fg, bg, fmt, ap);
    va_end(ap);
}

void text_printf_right(BITMAP *bmp, const FONT *f, int x, int y, int fg, int bg, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    format_and_draw(textout_right_ex, bmp, f, x, y, fg, bg, fmt, ap);
    va_end(ap);
}

bool drawn_rotated(int object)
{
    return object == GfxFoe || (object >= GfxBlastFirst && object < GfxBlastFirst + kBlastFrames);
}

int prepare_drawing()
{
    std::memset(&picture_index, 0, sizeof picture_index);
    int size = 0;
    int slots = 0;
    for (int n = 0; n < GfxCount; n++) {
        rotated.slot_of[n] = -1;
        if (assets.graphics[n].type != DAT_BITMAP)
            continue;
        const BITMAP *b = gfx(n);
        int i = index_slot(b);
        while (picture_index.picture[i])
            i = (i + 1) & (kIndexSlots - 1);
        picture_index.picture[i] = b;
        picture_index.object[i] = n;
        if (drawn_rotated(n) && slots < kRotatedObjects) {
            rotated.slot_of[n] = slots++;
            int side = 2 * (b->w > b->h ? b->w : b->h) + 4;
            size = side > size ? side : size;
        }
    }
    clear_rotated_cache();
    if (rotated.scratch && rotated.scratch_size < size) {
        destroy_bitmap(rotated.scratch);
        rotated.scratch = nullptr;
    }
    if (!rotated.scratch && size > 0) {
        rotated.scratch = create_bitmap_ex(16, size, size);
        rotated.scratch_size = size;
    }
    return size > 0 && !rotated.scratch ? -1 : 0;
}

int object_number(const BITMAP *b)
{
    if (!b)
        return -1;
    for (int i = index_slot(b);; i = (i + 1) & (kIndexSlots - 1)) {
        if (picture_index.picture[i] == b)
            return picture_index.object[i];
        if (!picture_index.picture[i])
            return -1;
    }
}

void draw_rotated(BITMAP *dst, BITMAP *sprite, int x, int y, int angle)
{
    int n = object_number(sprite);
    int slot = n >= 0 ? rotated.slot_of[n] : -1;
    if (slot < 0 || angle < 0 || angle >= kAngles || !rotated.scratch || bitmap_color_depth(dst) != 16 ||
        bitmap_color_depth(sprite) != 16) {
        rotate_sprite(dst, sprite, x, y, itofix(angle));
        return;
    }
    RotatedPicture &p = rotated.pictures[slot][angle];
    if (p.offset < 0 && !p.empty && !rotated.full)
        make_rotated(&p, sprite, angle);
    if (p.empty)
        return;
    if (p.offset < 0) {  // the storage is full: drawn the slow way
        rotate_sprite(dst, sprite, x, y, itofix(angle));
        return;
    }
    draw_runs(dst, reinterpret_cast<const RLE_SPRITE *>(rotated.storage + p.offset), x + p.dx, y + p.dy);
}

void draw_runs(BITMAP *dst, const RLE_SPRITE *sprite, int x, int y)
{
    if (!is_memory_bitmap(dst) || bitmap_color_depth(dst) != 16 || sprite->color_depth != 16) {
        draw_rle_sprite(dst, sprite, x, y);
        return;
    }
    // The part of the sprite that shows, in its own coordinates: [left, right) x [top, bottom).
    int left = 0, right = sprite->w, top = 0, bottom = sprite->h;
    if (dst->clip) {
        left = dst->cl - x > 0 ? dst->cl - x : 0;
        right = dst->cr - x < sprite->w ? dst->cr - x : sprite->w;
        top = dst->ct - y > 0 ? dst->ct - y : 0;
        bottom = dst->cb - y < sprite->h ? dst->cb - y : sprite->h;
        if (right <= left || bottom <= top)
            return;
    }
    // Each row: codes until the mask colour; a positive code is that many pixels that
    // follow, a negative one that many left as they are.
    constexpr int16_t kEndOfRow = static_cast<int16_t>(MASK_COLOR_16);
    const int16_t *s = reinterpret_cast<const int16_t *>(sprite->dat);
    for (int row = 0; row < top; row++)
        for (int c = *s++; c != kEndOfRow; c = *s++)
            s += c > 0 ? c : 0;
    for (int row = top; row < bottom; row++) {
        uint16_t *line = reinterpret_cast<uint16_t *>(dst->line[y + row]);
        int at = 0;
        for (int c = *s++; c != kEndOfRow; c = *s++) {
            if (c < 0) {
                at -= c;
                continue;
            }
            const int from = at > left ? at : left;
            const int to = at + c < right ? at + c : right;
            if (from < to)
                std::memcpy(line + x + from, s + (from - at), static_cast<size_t>(to - from) * sizeof(uint16_t));
            s += c;
            at += c;
        }
    }
}

long rotated_storage_used() { return rotated.used; }

void clear_rotated_cache()
{
    for (auto &row : rotated.pictures)
        for (RotatedPicture &p : row)
            p = RotatedPicture{-1, 0, 0, 0};
    rotated.used = 0;
    rotated.full = 0;
}
