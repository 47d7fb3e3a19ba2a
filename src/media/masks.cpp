// Collision masks: the mask files, the box tests and the pixel-exact overlap test.
#include "masks.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data_files.h"
#include "files.h"

MaskSet masks;

namespace {

constexpr int kMaskRows = 256;
constexpr int kMaskWords = 4;
constexpr int kMaskValues = 3 + kMaskRows * kMaskWords;  // 1027 values
constexpr int kMaskBytes = kMaskValues * 4;              // 4108 data bytes

// The name of slot k's file inside the data folder.
void mask_file_name(char *buffer, size_t size, int k) { std::snprintf(buffer, size, "mask%d", k); }

// The mask's values in file order: header, then the rows, words 0..3 within a row.
void mask_to_values(const CollisionMask &m, uint32_t *v)
{
    v[0] = static_cast<uint32_t>(m.last_row);
    v[1] = static_cast<uint32_t>(m.last_column);
    v[2] = static_cast<uint32_t>(m.last_word);
    std::memcpy(v + 3, m.rows, sizeof m.rows);
}

// Every data byte 0x0A is stored as 0x0D 0x0A, as a text-mode file would.
void put_data_byte(FILE *f, unsigned char b)
{
    if (b == 0x0A)
        std::fputc(0x0D, f);
    std::fputc(b, f);
}

// Why a mask cannot be used: extents outside the 128 x 256 picture, or a bit set beyond its
// extents, would send the overlap tests past the rows. nullptr when it is valid.
const char *mask_fault(const CollisionMask &m)
{
    if (m.last_row < 0 || m.last_row >= kMaskRows || m.last_column < 0 || m.last_column > 127 || m.last_word < 0 ||
        m.last_word >= kMaskWords)
        return "its extents lie outside the 128 x 256 picture";
    for (int r = 0; r < kMaskRows; r++) {
        for (int w = 0; w < kMaskWords; w++) {
            uint32_t bits = m.rows[r][w];
            if (!bits)
                continue;
            // Columns 32w .. last_column of this word may hold bits.
            int allowed = m.last_column - 32 * w + 1;
            if (r > m.last_row || w > m.last_word || allowed <= 0 ||
                (allowed < 32 && (bits & (0xFFFFFFFFu >> allowed))))
                return "it has pixels set beyond its extents";
        }
    }
    return nullptr;
}

// The longest file that can hold one mask: every data byte stored as 0x0D 0x0A.
constexpr size_t kMaxMaskFile = 2 * kMaskBytes;

}  // namespace

void clear_masks() { std::memset(&masks, 0, sizeof masks); }

const char *read_mask_bytes(const unsigned char *data, size_t n, CollisionMask *m)
{
    // A stored 0x0D 0x0A is one data byte 0x0A; every other byte stands for itself.
    unsigned char bytes[kMaskBytes];
    size_t at = 0;
    int got = 0;
    while (got < kMaskBytes && at < n) {
        if (data[at] == 0x0D && at + 1 < n && data[at + 1] == 0x0A)
            at++;
        bytes[got++] = data[at++];
    }
    if (got < kMaskBytes)
        return "it is shorter than one mask";
    if (at < n)
        return "it is longer than one mask";
    uint32_t values[kMaskValues];
    for (int i = 0; i < kMaskValues; i++) {
        const unsigned char *b = bytes + 4 * i;
        values[i] = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }
    m->last_row = static_cast<int32_t>(values[0]);
    m->last_column = static_cast<int32_t>(values[1]);
    m->last_word = static_cast<int32_t>(values[2]);
    std::memcpy(m->rows, values + 3, sizeof m->rows);
    return mask_fault(*m);
}

int load_masks(int count)
{
    if (count > kMaskSlots)
        count = kMaskSlots;
    int unusable = 0;
    for (int i = 0; i < count; i++) {
        char name[32], path[kPathBufferSize];
        mask_file_name(name, sizeof name, i);
        CollisionMask &slot = masks.slots[i];
        // Only a regular file of at most the longest mask file's size is read; the game goes
        // on without a mask it cannot read, so the player learns why it plays differently.
        FILE *f = fopen_regular_file(data_file_path(path, name), kMaxMaskFile);
        if (!f) {
            const int why = errno;
            std::fprintf(stderr, "zixa: the collision mask %s %s (%s); it is left empty\n", path,
                         why == ENOENT ? "is missing" : "cannot be read", file_error_text(why));
            std::memset(&slot, 0, sizeof slot);
            unusable++;
            continue;
        }
        // One byte more than the longest mask file tells a file that is too long.
        static unsigned char data[kMaxMaskFile + 1];
        size_t n = std::fread(data, 1, sizeof data, f);
        std::fclose(f);
        if (const char *fault = read_mask_bytes(data, n, &slot)) {
            std::fprintf(stderr, "zixa: the collision mask %s is damaged (%s); it is left empty\n", path, fault);
            std::memset(&slot, 0, sizeof slot);
            unusable++;
        }
    }
    return unusable ? -1 : 0;
}

int box_overlaps_mask(int w, int h, int x1, int y1, int m, int x2, int y2)
{
    const CollisionMask &b = masks.slots[m];
    return boxes_overlap(w, h, x1, y1, b.last_column, b.last_row, x2, y2);
}

int mask_bounds_overlap(int a, int ax, int ay, int b, int bx, int by)
{
    const CollisionMask &ma = masks.slots[a];
    const CollisionMask &mb = masks.slots[b];
    return boxes_overlap(ma.last_column, ma.last_row, ax, ay, mb.last_column, mb.last_row, bx, by);
}

int masks_overlap(int a, int ax, int ay, int b, int bx, int by)
{
    if (!mask_bounds_overlap(a, ax, ay, b, bx, by))
        return 0;
    const CollisionMask &ma = masks.slots[a];
    const CollisionMask &mb = masks.slots[b];

    // Column offA of A lies over column offB of B, and row rowA over row rowB.
    int off_a, off_b, row_a, row_b;
    if (ax > bx) {
        off_a = 0;
        off_b = ax - bx;
    } else {
        off_a = bx - ax;
        off_b = 0;
    }
    if (ay > by) {
        row_a = 0;
        row_b = ay - by;
    } else {
        row_a = by - ay;
        row_b = 0;
    }

    int wa = off_a / 32, sa = off_a % 32;
    int wb = off_b / 32, sb = off_b % 32;
    while (wa <= ma.last_word && wb <= mb.last_word) {
        for (int ra = row_a, rb = row_b; ra <= ma.last_row && rb <= mb.last_row; ra++, rb++) {
            if ((ma.rows[ra][wa] << sa) & (mb.rows[rb][wb] << sb))
                return 1;
        }
        // The side with the shift moves on a word; the rest of that word is compared next,
        // with the shift passed to the other side.
        if (sa == 0 && sb == 0) {
            wa++;
            wb++;
        } else if (sa == 0) {
            wb++;
            sa = 32 - sb;
            sb = 0;
        } else {
            wa++;
            sb = 32 - sa;
            sa = 0;
        }
    }
    return 0;
}

void build_mask(BITMAP *sprite, int k)
{
    if (k < 0 || k >= kMaskSlots || !sprite)
        return;
    CollisionMask &m = masks.slots[k];
    const int transparent = bitmap_mask_color(sprite);
    int bottom = 0, right = 0;
    for (int r = 0; r < kMaskRows; r++) {
        for (int w = 0; w < kMaskWords; w++) {
            for (int c = 32 * w; c < 32 * w + 32; c++) {
                int v = getpixel(sprite, c, r);  // -1 outside the bitmap
                if (v < 0 || v == transparent)
                    continue;
                if (w > m.last_word)
                    m.last_word = w;
                if (r > bottom)
                    bottom = r;
                if (c > right)
                    right = c;
                m.rows[r][w] |= 0x80000000u >> (c % 32);
            }
        }
    }
    m.last_row = bottom;
    m.last_column = right;

    char name[32], path[kPathBufferSize];
    mask_file_name(name, sizeof name, k);
    FILE *f = std::fopen(working_data_path(path, name), "wb");
    if (!f)
        return;
    uint32_t values[kMaskValues];
    mask_to_values(m, values);
    for (uint32_t v : values)
        for (int byte = 0; byte < 4; byte++)
            put_data_byte(f, static_cast<unsigned char>(v >> (8 * byte)));
    std::fclose(f);
}
