// Mask files: the loader accepts exactly the files that hold one valid mask (checked here
// pixel by pixel, with its own reading of the stored bytes); masks_overlap agrees with the
// pixel-by-pixel reference for any two valid masks at any places.
#include <cstdint>
#include <cstring>

#include "fuzz_common.h"
#include "mask_reference.h"
#include "masks.h"

namespace {

// The data bytes of a stored file: 0x0D 0x0A stands for 0x0A.
size_t unstore(const unsigned char *in, size_t n, unsigned char *out, size_t cap)
{
    size_t got = 0;
    for (size_t i = 0; i < n; i++) {
        if (in[i] == 0x0D && i + 1 < n && in[i + 1] == 0x0A)
            continue;
        if (got == cap)
            return cap + 1;
        out[got++] = in[i];
    }
    return got;
}

// Valid: extents inside 128 x 256, and no pixel set below last_row, right of last_column
// or in a word beyond last_word.
bool valid_by_pixels(const CollisionMask &m)
{
    if (m.last_row < 0 || m.last_row > 255 || m.last_column < 0 || m.last_column > 127 || m.last_word < 0 ||
        m.last_word > 3)
        return false;
    for (int r = 0; r < 256; r++)
        for (int c = 0; c < 128; c++)
            if (mask_pixel_set(m, c, r) && (r > m.last_row || c > m.last_column || c / 32 > m.last_word))
                return false;
    return true;
}

// A valid mask from any bytes: bits taken as they come, then cut to chosen extents.
void make_valid(const unsigned char *data, size_t n, CollisionMask *m)
{
    std::memset(m, 0, sizeof *m);
    if (n < 3)
        return;
    m->last_row = data[0];
    m->last_column = data[1] & 127;
    m->last_word = data[2] % 4;
    for (size_t i = 3; i < n && (i - 3) / 16 <= static_cast<size_t>(m->last_row); i++) {
        size_t at = i - 3;
        int r = static_cast<int>(at / 16), w = static_cast<int>(at % 16) / 4, b = static_cast<int>(at % 4);
        m->rows[r][w] |= static_cast<uint32_t>(data[i]) << (8 * b);
    }
    for (int r = 0; r < 256; r++)
        for (int c = 0; c < 128; c++)
            if (c > m->last_column || c / 32 > m->last_word)
                m->rows[r][c / 32] &= ~(0x80000000u >> (c % 32));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    // The file as the loader sees it.
    CollisionMask m;
    const char *fault = read_mask_bytes(data, size, &m);
    static unsigned char bytes[4108 + 1];
    size_t got = unstore(data, size, bytes, 4108);
    bool valid = false;
    if (got == 4108) {
        CollisionMask mine;
        uint32_t v[3];
        std::memcpy(v, bytes, 12);
        mine.last_row = static_cast<int32_t>(v[0]);
        mine.last_column = static_cast<int32_t>(v[1]);
        mine.last_word = static_cast<int32_t>(v[2]);
        std::memcpy(mine.rows, bytes + 12, sizeof mine.rows);
        valid = valid_by_pixels(mine);
        if (!fault)
            FUZZ_CHECK(std::memcmp(&mine, &m, sizeof m) == 0);
    }
    FUZZ_CHECK((fault == nullptr) == valid);

    // Two valid masks from the bytes, at places from the first bytes.
    if (size < 8)
        return 0;
    int ax = static_cast<int8_t>(data[0]) * 2, ay = static_cast<int8_t>(data[1]) * 2;
    int bx = static_cast<int8_t>(data[2]), by = static_cast<int8_t>(data[3]);
    size_t half = (size - 4) / 2;
    make_valid(data + 4, half, &masks.slots[0]);
    if (!fault && valid)
        masks.slots[1] = m;
    else
        make_valid(data + 4 + half, size - 4 - half, &masks.slots[1]);
    FUZZ_CHECK(masks_overlap(0, ax, ay, 1, bx, by) == brute_force_overlap(0, ax, ay, 1, bx, by));
    FUZZ_CHECK(masks_overlap(1, bx, by, 0, ax, ay) == brute_force_overlap(1, bx, by, 0, ax, ay));
    return 0;
}
