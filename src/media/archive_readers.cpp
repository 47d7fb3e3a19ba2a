// Block readers for DAT_SAMPLE and DAT_BITMAP (see archive_readers.h). The archive stores
// both little-endian, 16-bit pictures as 5-6-5 words.
#include "archive_readers.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

void swap_words_if_big_endian(uint16_t *p, long n)
{
    if constexpr (std::endian::native == std::endian::big)
        for (long i = 0; i < n; i++)
            p[i] = static_cast<uint16_t>((p[i] >> 8) | (p[i] << 8));
}

}  // namespace

// A sample object: bits (negative: stereo), frequency, length, then the data.
void *read_sample_block(PACKFILE *f, long)
{
    SAMPLE *s = static_cast<SAMPLE *>(std::malloc(sizeof(SAMPLE)));
    if (!s)
        return nullptr;
    const int16_t bits = static_cast<int16_t>(pack_mgetw(f));
    s->bits = bits < 0 ? -bits : bits;
    s->stereo = bits < 0;
    s->freq = pack_mgetw(f);
    s->len = pack_mgetl(f);
    s->priority = 128;
    s->loop_start = 0;
    s->loop_end = s->len;
    s->param = 0;
    const long values = static_cast<long>(s->len) * (s->stereo ? 2 : 1);
    const long bytes = values * (s->bits == 8 ? 1 : 2);
    s->data = std::malloc(bytes > 0 ? bytes : 1);
    if (!s->data || pack_fread(s->data, bytes, f) != bytes || pack_ferror(f)) {
        std::free(s->data);
        std::free(s);
        return nullptr;
    }
    if (s->bits != 8)
        swap_words_if_big_endian(static_cast<uint16_t *>(s->data), values);
    return s;
}

// A bitmap object: bits, width, height, then the rows. The archive's pictures are all
// 16-bit; each row is read whole and, unless the screen's layout is 5-6-5 too, every word
// is rebuilt with makecol16 from its scaled parts, as Allegro's reader does. A picture of
// another depth is refused (the forge writes none).
void *read_bitmap_block(PACKFILE *f, long)
{
    const int16_t bits = static_cast<int16_t>(pack_mgetw(f));
    const int w = pack_mgetw(f);
    const int h = pack_mgetw(f);
    if (bits != 16)
        return nullptr;
    BITMAP *b = create_bitmap_ex(16, w, h);
    if (!b)
        return nullptr;
    const bool layout_565 = _rgb_r_shift_16 == 11 && _rgb_g_shift_16 == 5 && _rgb_b_shift_16 == 0;
    for (int y = 0; y < h; y++) {
        uint16_t *row = reinterpret_cast<uint16_t *>(b->line[y]);
        if (pack_fread(row, 2L * w, f) != 2L * w) {
            destroy_bitmap(b);
            return nullptr;
        }
        swap_words_if_big_endian(row, w);
        if (!layout_565)
            for (int x = 0; x < w; x++) {
                const int c = row[x];
                row[x] = static_cast<uint16_t>(
                    makecol16(_rgb_scale_5[(c >> 11) & 0x1F], _rgb_scale_6[(c >> 5) & 0x3F], _rgb_scale_5[c & 0x1F]));
            }
    }
    // Converted to the depth pictures are loaded in, as Allegro's reader does.
    const int depth = _color_load_depth(16, FALSE);
    if (depth != 16) {
        BITMAP *converted = create_bitmap_ex(depth, w, h);
        if (converted)
            blit(b, converted, 0, 0, 0, 0, w, h);
        destroy_bitmap(b);
        return converted;
    }
    return b;
}

namespace {

// Allegro's own loaders, kept when ours are first registered.
struct StockReaders {
    bool kept;
    DATAFILE_TYPE sample, bitmap;
};
StockReaders stock;

void keep_stock_readers()
{
    if (stock.kept)
        return;
    stock.kept = true;
    for (int i = 0; i < MAX_DATAFILE_TYPES; i++) {
        const DATAFILE_TYPE &t = _datafile_type[i];
        if (t.type == DAT_SAMPLE)
            stock.sample = t;
        if (t.type == DAT_BITMAP)
            stock.bitmap = t;
    }
}

void destroy_sample_object(void *s) { destroy_sample(static_cast<SAMPLE *>(s)); }
void destroy_bitmap_object(void *b) { destroy_bitmap(static_cast<BITMAP *>(b)); }

}  // namespace

void register_block_readers()
{
    keep_stock_readers();
    register_datafile_object(DAT_SAMPLE, read_sample_block, destroy_sample_object);
    register_datafile_object(DAT_BITMAP, read_bitmap_block, destroy_bitmap_object);
}

void register_stock_readers()
{
    if (!stock.kept)
        return;
    register_datafile_object(DAT_SAMPLE, stock.sample.load, stock.sample.destroy);
    register_datafile_object(DAT_BITMAP, stock.bitmap.load, stock.bitmap.destroy);
}
