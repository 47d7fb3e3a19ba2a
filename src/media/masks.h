// Pixel collision masks: one bit per pixel, up to 128 x 256, rows of four 32-bit words.
#pragma once

#include <cstddef>
#include <cstdint>

struct BITMAP;

struct CollisionMask {
    int32_t last_row;       // lowest row holding a set pixel (0 when empty)
    int32_t last_column;    // rightmost column holding a set pixel (0 when empty)
    int32_t last_word;      // rightmost word of a row holding a set pixel, 0..3
    uint32_t rows[256][4];  // bit 31 of word w is column 32w
};
static_assert(sizeof(CollisionMask) == 4108);

constexpr int kMaskSlots = 20;
struct MaskSet {
    CollisionMask slots[kMaskSlots];
};
extern MaskSet masks;

// Slots 0..7: the hero's street poses, in HeroPose order; 8: alien; 9: heart. Slots
// 0..kMaskFiles-1 are built from the archive and loaded from data/mask<k>.
constexpr int kHeroMaskFirst = 0;
constexpr int kAlienMask = 8;
constexpr int kHeartMask = 9;
constexpr int kMaskFiles = kHeartMask + 1;

// The mask slot of a street pose (HeroPose value, DoubleHit to Special).
template <typename Pose>
constexpr int hero_mask(Pose p)
{
    return kHeroMaskFirst + static_cast<int>(p);
}

void clear_masks();
// Loads data/mask0 .. mask<count-1>. A damaged, missing or unreadable file (a folder, a
// FIFO) leaves its slot empty and is named on standard error with what is wrong; the rest
// are loaded all the same. Returns -1 when a file could not be read or was damaged, else 0.
int load_masks(int count);
// Reads the bytes of a mask file into m. Returns nullptr when they hold exactly one valid
// mask, else what is wrong with them (m then holds what was read).
const char *read_mask_bytes(const unsigned char *data, size_t n, CollisionMask *m);

// Whether a box at (x1, y1) reaching w1 right and h1 down meets one at (x2, y2) reaching
// w2 and h2 (edges touching count).
inline int boxes_overlap(int w1, int h1, int x1, int y1, int w2, int h2, int x2, int y2)
{
    return x1 <= x2 + w2 && x2 <= x1 + w1 && y1 <= y2 + h2 && y2 <= y1 + h1;
}
int box_overlaps_mask(int w, int h, int x1, int y1, int m, int x2, int y2);
int mask_bounds_overlap(int a, int ax, int ay, int b, int bx, int by);
int masks_overlap(int a, int ax, int ay, int b, int bx, int by);

// Builds slot k from a sprite (its mask-colour pixels are empty) and writes data/mask<k>.
void build_mask(BITMAP *sprite, int k);
