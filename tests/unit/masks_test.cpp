// Collision masks: the overlap tests against a pixel-by-pixel reference, the mask file
// format with its line-end translation, loading, malformed files, and the builder.
#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets.h"
#include "fixture.h"
#include "mask_reference.h"
#include "masks.h"

namespace {

namespace fs = std::filesystem;

void set_pixel(CollisionMask &m, int c, int r)
{
    m.rows[r][c / 32] |= 0x80000000u >> (c % 32);
    if (r > m.last_row)
        m.last_row = r;
    if (c > m.last_column)
        m.last_column = c;
    if (c / 32 > m.last_word)
        m.last_word = c / 32;
}

// A deterministic scatter of pixels within w x h, one in `sparsity` on average.
void scatter_mask(CollisionMask &m, int w, int h, int sparsity, unsigned seed)
{
    std::memset(&m, 0, sizeof m);
    for (int r = 0; r < h; r++)
        for (int c = 0; c < w; c++) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % sparsity == 0)
                set_pixel(m, c, r);
        }
}

std::vector<unsigned char> read_bytes(const char *path)
{
    std::vector<unsigned char> out;
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return out;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    return out;
}

void write_bytes(const char *path, const std::vector<unsigned char> &bytes)
{
    FILE *f = std::fopen(path, "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The 4108 data bytes of a mask, untranslated.
std::vector<unsigned char> raw_mask_bytes(int32_t last_row, int32_t last_column, int32_t last_word,
                                          const uint32_t (*rows)[4] = nullptr)
{
    std::vector<unsigned char> out;
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; i++)
            out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    put(static_cast<uint32_t>(last_row));
    put(static_cast<uint32_t>(last_column));
    put(static_cast<uint32_t>(last_word));
    for (int r = 0; r < 256; r++)
        for (int w = 0; w < 4; w++)
            put(rows ? rows[r][w] : 0);
    return out;
}

bool slot_is_empty(int k)
{
    static const CollisionMask empty{};
    return std::memcmp(&masks.slots[k], &empty, sizeof empty) == 0;
}

BITMAP *blank_sprite(int w, int h)
{
    BITMAP *b = create_bitmap_ex(16, w, h);
    clear_to_color(b, bitmap_mask_color(b));
    return b;
}

}  // namespace

using MaskTest = GameTest;

// ---------------------------------------------------------------------------------------
// Box tests.

struct BoxCase {
    int w1, h1, x1, y1, w2, h2, x2, y2, expected;
};

TEST(MaskBoxes, ClosedBoxesOverlapWhenTheyShareAnEdge)
{
    const BoxCase cases[] = {
        {10, 10, 0, 0, 10, 10, 0, 0, 1},   // equal boxes
        {10, 10, 0, 0, 10, 10, 10, 0, 1},  // share the column x = 10
        {10, 10, 0, 0, 10, 10, 11, 0, 0},  // one column apart
        {10, 10, 0, 0, 10, 10, 0, 10, 1},  // share the row y = 10
        {10, 10, 0, 0, 10, 10, 0, 11, 0},
        {10, 10, 11, 0, 10, 10, 0, 0, 0},  // the other side
        {10, 10, 0, 11, 10, 10, 0, 0, 0},
        {0, 0, 5, 5, 10, 10, 0, 0, 1},  // w = h = 0 is a single pixel, not empty
        {0, 0, 10, 10, 10, 10, 0, 0, 1},
        {0, 0, 11, 10, 10, 10, 0, 0, 0},
        {16, 16, -40, -40, 31, 31, -70, -70, 1},  // negative positions
        {16, 16, -40, -40, 31, 31, -72, -72, 0},
    };
    for (const BoxCase &c : cases)
        EXPECT_EQ(boxes_overlap(c.w1, c.h1, c.x1, c.y1, c.w2, c.h2, c.x2, c.y2), c.expected)
            << c.x1 << "," << c.y1 << " vs " << c.x2 << "," << c.y2;
}

TEST_F(MaskTest, BoxesUseTheExtentsOfTheSlots)
{
    clear_masks();
    set_pixel(masks.slots[12], 20, 30);                             // extent 0..20 x 0..30
    set_pixel(masks.slots[13], 0, 0);                               // extent is the single point
    EXPECT_EQ(box_overlaps_mask(16, 16, 100, 100, 12, 84, 70), 1);  // box corner on the extent's corner
    EXPECT_EQ(box_overlaps_mask(16, 16, 100, 100, 12, 79, 70), 0);
    EXPECT_EQ(box_overlaps_mask(16, 16, 100, 100, 12, 116, 116), 1);
    EXPECT_EQ(box_overlaps_mask(16, 16, 100, 100, 12, 117, 116), 0);
    EXPECT_EQ(mask_bounds_overlap(12, 0, 0, 13, 20, 30), 1);
    EXPECT_EQ(mask_bounds_overlap(12, 0, 0, 13, 21, 30), 0);
    EXPECT_EQ(mask_bounds_overlap(13, 20, 31, 12, 0, 0), 0);
    // An empty slot's extent is the point at its placement.
    EXPECT_EQ(box_overlaps_mask(0, 0, 5, 5, 14, 5, 5), 1);
    EXPECT_EQ(box_overlaps_mask(0, 0, 5, 5, 14, 6, 5), 0);
}

// ---------------------------------------------------------------------------------------
// The pixel test against the reference.

namespace {

// Column offsets that are and are not multiples of 32, on both sides.
const int column_offsets[] = {0,   1,   7,  31, 32,  33,  40,  63,  64,  65,  95,  96,   100,
                              127, 128, -1, -8, -31, -32, -33, -40, -64, -95, -96, -127, -128};
const int row_offsets[] = {0, 1, 5, 17, 31, 100, 199, 255, -1, -5, -17, -31, -100, -199, -255};

int count_disagreements(int a, int b, int ax, int ay, int *overlaps)
{
    int wrong = 0;
    for (int dx : column_offsets)
        for (int dy : row_offsets) {
            int bx = ax + dx, by = ay + dy;
            int got = masks_overlap(a, ax, ay, b, bx, by);
            int want = brute_force_overlap(a, ax, ay, b, bx, by);
            if (got != want) {
                ADD_FAILURE() << "slots " << a << " at " << ax << "," << ay << " and " << b << " at " << bx << "," << by
                              << ": " << got << " instead of " << want;
                wrong++;
            }
            *overlaps += got;
        }
    return wrong;
}

}  // namespace

TEST_F(MaskTest, OverlapAgreesWithThePixelsOnTheForgedMasks)
{
    for (int k = 0; k < 10; k++)
        ASSERT_FALSE(slot_is_empty(k)) << "forged mask " << k << " missing";
    struct Pair {
        int a, b;
    };
    // The hero poses against the alien and the heart, both ways round, and alien on alien.
    std::vector<Pair> pairs;
    for (int pose = 0; pose < 8; pose++) {
        pairs.push_back({pose, kAlienMask});
        pairs.push_back({kAlienMask, pose});
        pairs.push_back({pose, kHeartMask});
    }
    pairs.push_back({kAlienMask, kAlienMask});
    pairs.push_back({kHeartMask, kAlienMask});
    int overlaps = 0;
    for (const Pair &p : pairs) {
        EXPECT_EQ(count_disagreements(p.a, p.b, 96, 40, &overlaps), 0);
        EXPECT_EQ(count_disagreements(p.a, p.b, -37, -120, &overlaps), 0);  // off screen tests alike
    }
    EXPECT_GT(overlaps, 0);  // the table does reach the solid pixels

    // A placement sweep of the alien over the standing hero, one pixel at a time.
    const int stand = 4;
    const CollisionMask &hero_mask = masks.slots[stand];
    for (int ax = -40; ax <= hero_mask.last_column + 8; ax++)
        for (int ay = 40; ay <= 40 + hero_mask.last_row; ay += 13)
            ASSERT_EQ(masks_overlap(stand, 0, 40, kAlienMask, ax, ay),
                      brute_force_overlap(stand, 0, 40, kAlienMask, ax, ay))
                << "alien at " << ax << "," << ay;
}

TEST_F(MaskTest, OverlapAgreesWithThePixelsOnScatteredMasks)
{
    struct Shape {
        int w, h, sparsity;
    };
    // Wide and narrow, sparse and dense; slots 10..19 are never loaded.
    const Shape shapes[] = {{128, 256, 300}, {128, 40, 50}, {33, 33, 7}, {70, 20, 11}, {1, 1, 1}, {5, 200, 40}};
    const int first = 10;
    for (int s = 0; s < 6; s++)
        scatter_mask(masks.slots[first + s], shapes[s].w, shapes[s].h, shapes[s].sparsity, 77u + s);
    int overlaps = 0;
    for (int a = 0; a < 6; a++)
        for (int b = 0; b < 6; b++)
            EXPECT_EQ(count_disagreements(first + a, first + b, 3, -9, &overlaps), 0);
    EXPECT_GT(overlaps, 0);
}

TEST_F(MaskTest, OverlapEdgeCases)
{
    clear_masks();
    CollisionMask &a = masks.slots[10];
    CollisionMask &b = masks.slots[11];
    CollisionMask &dot = masks.slots[12];
    // A: a full column 0 and a full column 127; B: column 0 only.
    for (int r = 0; r < 10; r++) {
        set_pixel(a, 0, r);
        set_pixel(a, 127, r);
        set_pixel(b, 0, r);
    }
    set_pixel(dot, 0, 0);

    // Extents that just touch decide on the one shared column.
    EXPECT_EQ(masks_overlap(11, 127, 0, 10, 0, 0), 1);
    EXPECT_EQ(masks_overlap(10, 0, 0, 11, 127, 0), 1);
    EXPECT_EQ(masks_overlap(10, 0, 0, 11, 126, 0), 0);
    EXPECT_EQ(masks_overlap(10, 0, 0, 11, 128, 0), 0);
    // Rows that just touch.
    EXPECT_EQ(masks_overlap(10, 0, 0, 11, 0, 9), 1);
    EXPECT_EQ(masks_overlap(10, 0, 0, 11, 0, 10), 0);

    // Offsets that are multiples of 32 walk both sides together.
    set_pixel(b, 31, 0);
    EXPECT_EQ(masks_overlap(10, 0, 0, 11, 96, 0), 1);  // B's column 31 over A's column 127
    EXPECT_EQ(masks_overlap(10, -96, 0, 11, 0, 0), 1);

    // The top-left dot overlaps exactly where the other mask is solid.
    EXPECT_EQ(masks_overlap(12, 127, 5, 10, 0, 0), 1);
    EXPECT_EQ(masks_overlap(12, 126, 5, 10, 0, 0), 0);
    EXPECT_EQ(masks_overlap(10, 0, 0, 12, 0, 9), 1);
    EXPECT_EQ(masks_overlap(10, 0, 0, 12, 1, 9), 0);

    // An empty mask never overlaps, wherever it lies.
    for (int x = -2; x <= 130; x += 4)
        EXPECT_EQ(masks_overlap(13, x, 0, 10, 0, 0), 0);
    EXPECT_EQ(masks_overlap(12, 0, 0, 13, 0, 0), 0);
}

// ---------------------------------------------------------------------------------------
// Files: a temporary working directory with its own data/ folder.

class MaskFileTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // The forged masks, to copy into the temporary folder.
        for (int k = 0; k < 10; k++)
            forged[k] = read_bytes(("data/mask" + std::to_string(k)).c_str());
        home = fs::current_path();
        dir = fs::temp_directory_path() / ("zixa-masks-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::current_path(dir);
    }
    void TearDown() override
    {
        fs::current_path(home);
        fs::remove_all(dir);
        clear_masks();
        load_masks(kMaskFiles);
    }
    void write_mask(int k, const std::vector<unsigned char> &bytes)
    {
        write_bytes(("data/mask" + std::to_string(k)).c_str(), bytes);
    }
    std::vector<unsigned char> forged[10];
    fs::path home, dir;
};

// A mask that is missing, or is no regular file, is named; its slot is left empty and the
// others load as ever.
struct UnreadableMaskCase {
    const char *what;
    void (*plant)(const char *path);  // what stands at data/mask3 (nothing: missing)
    const char *says;
};
const UnreadableMaskCase unreadable_mask_cases[] = {
    {"missing", [](const char *) {}, "data/mask3 is missing (No such file or directory); it is left empty"},
    {"a folder", [](const char *p) { fs::create_directory(p); },
     "data/mask3 cannot be read (not a regular file); it is left empty"},
    {"a FIFO that would hang a read", [](const char *p) { mkfifo(p, 0644); },
     "data/mask3 cannot be read (not a regular file); it is left empty"},
};

TEST_F(MaskFileTest, AnUnreadableFileIsNamedAndTheOthersLoad)
{
    CollisionMask forged_slots[10];
    std::memcpy(forged_slots, masks.slots, sizeof forged_slots);
    for (const UnreadableMaskCase &c : unreadable_mask_cases) {
        fs::remove_all("data");
        fs::create_directories("data");
        for (int k = 0; k < 10; k++)
            if (k != 3)
                write_mask(k, forged[k]);
        c.plant("data/mask3");
        clear_masks();
        masks.slots[3].last_row = 7;
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_masks(kMaskFiles), -1) << c.what;
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find(c.says), std::string::npos) << c.what << ": " << warning;
        EXPECT_TRUE(slot_is_empty(3)) << c.what;
        for (int k = 0; k < 10; k++) {
            if (k != 3) {
                EXPECT_EQ(std::memcmp(&forged_slots[k], &masks.slots[k], sizeof forged_slots[k]), 0)
                    << c.what << ": slot " << k;
            }
        }
    }
}

TEST_F(MaskFileTest, AllMissingAreEachNamed)
{
    clear_masks();
    testing::internal::CaptureStderr();
    EXPECT_EQ(load_masks(kMaskFiles), -1);
    const std::string warning = testing::internal::GetCapturedStderr();
    for (int k = 0; k < 10; k++)
        EXPECT_NE(warning.find("data/mask" + std::to_string(k) + " is missing"), std::string::npos) << warning;
}

TEST_F(MaskFileTest, LineEndTranslation)
{
    // last_column 10: its first byte 0x0A is stored as 0x0D 0x0A.
    BITMAP *sprite = blank_sprite(20, 4);
    putpixel(sprite, 10, 0, makecol16(255, 255, 255));
    clear_masks();
    build_mask(sprite, 0);
    destroy_bitmap(sprite);
    std::vector<unsigned char> bytes = read_bytes("data/mask0");
    ASSERT_EQ(bytes.size(), 4109u);
    EXPECT_EQ(bytes[4], 0x0D);
    EXPECT_EQ(bytes[5], 0x0A);
    clear_masks();
    ASSERT_EQ(load_masks(1), 0);
    EXPECT_EQ(masks.slots[0].last_column, 10);
    EXPECT_EQ(masks.slots[0].rows[0][0], 0x80000000u >> 10);

    // 0x1A is a data byte like any other; a 0x0D not followed by 0x0A is one too.
    uint32_t rows[256][4] = {};
    rows[0x1A][0] = 0x0D1A0D00u;  // stored 00 0D 1A 0D
    rows[0x1A][1] = 0x0A0D0A0Du;  // stored 0D 0D 0A 0D 0D 0A
    std::vector<unsigned char> data = raw_mask_bytes(0x1A, 63, 1, rows);
    std::vector<unsigned char> stored;
    for (unsigned char b : data) {
        if (b == 0x0A)
            stored.push_back(0x0D);
        stored.push_back(b);
    }
    write_mask(0, stored);
    clear_masks();
    ASSERT_EQ(load_masks(1), 0);
    EXPECT_EQ(masks.slots[0].last_row, 0x1A);
    EXPECT_EQ(masks.slots[0].last_column, 63);
    EXPECT_EQ(masks.slots[0].rows[0x1A][0], 0x0D1A0D00u);
    EXPECT_EQ(masks.slots[0].rows[0x1A][1], 0x0A0D0A0Du);
}

TEST_F(MaskFileTest, BuildAndLoadGiveTheSameMask)
{
    // The sprites the forged masks come from: the hero poses, an alien and a heart.
    BITMAP *sprites[10];
    for (int k = 0; k < 8; k++)
        sprites[k] = assets.hero_frames[k];
    sprites[kAlienMask] = static_cast<BITMAP *>(assets.graphics[GfxAlienWalkA].dat);
    sprites[kHeartMask] = static_cast<BITMAP *>(assets.graphics[GfxHeartA].dat);
    clear_masks();
    for (int k = 0; k < 10; k++)
        build_mask(sprites[k], k);
    MaskSet built = masks;
    clear_masks();
    ASSERT_EQ(load_masks(kMaskFiles), 0);
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(std::memcmp(&built.slots[k], &masks.slots[k], sizeof masks.slots[k]), 0) << "slot " << k;
        // The forged files are exactly what the builder writes for those sprites.
        EXPECT_EQ(read_bytes(("data/mask" + std::to_string(k)).c_str()), forged[k]) << "slot " << k;
    }

    // A scattered sprite larger than a mask, with many 0x0A bytes to translate.
    BITMAP *scattered = blank_sprite(150, 270);
    unsigned seed = 5;
    for (int y = 0; y < 270; y++)
        for (int x = 0; x < 150; x++) {
            seed = seed * 1103515245u + 12345u;
            if ((seed >> 16) % 9 == 0)
                putpixel(scattered, x, y, makecol16(10, 10, 10));
        }
    clear_masks();
    build_mask(scattered, 0);
    destroy_bitmap(scattered);
    CollisionMask one = masks.slots[0];
    EXPECT_EQ(one.last_row, 255);
    EXPECT_EQ(one.last_column, 127);
    EXPECT_GT(read_bytes("data/mask0").size(), 4108u);
    clear_masks();
    ASSERT_EQ(load_masks(1), 0);
    EXPECT_EQ(std::memcmp(&one, &masks.slots[0], sizeof one), 0);
}

struct MalformedCase {
    const char *what;
    std::vector<unsigned char> bytes;
    const char *says;  // what the warning says is wrong
};

TEST_F(MaskFileTest, MalformedFilesAreRefusedAndLeaveTheSlotEmpty)
{
    uint32_t rows[256][4] = {};
    rows[0][0] = 0x80000000u;
    std::vector<unsigned char> valid = raw_mask_bytes(0, 0, 0, rows);

    uint32_t below[256][4] = {};
    below[0][0] = 0x80000000u;
    below[6][0] = 0x80000000u;  // a row below last_row 5
    uint32_t right[256][4] = {};
    right[0][0] = 0x00100000u;  // column 11, right of last_column 10
    uint32_t far_word[256][4] = {};
    far_word[0][2] = 1u;  // word 2 beyond last_word 1

    std::vector<unsigned char> short_file(valid.begin(), valid.end() - 1);
    std::vector<unsigned char> long_file = valid;
    long_file.push_back(0);

    const MalformedCase cases[] = {
        {"last_row 256", raw_mask_bytes(256, 0, 0, rows), "its extents lie outside the 128 x 256 picture"},
        {"last_row -1", raw_mask_bytes(-1, 0, 0, rows), "its extents lie outside the 128 x 256 picture"},
        {"last_column 128", raw_mask_bytes(0, 128, 3, rows), "its extents lie outside the 128 x 256 picture"},
        {"last_column -1", raw_mask_bytes(0, -1, 0, rows), "its extents lie outside the 128 x 256 picture"},
        {"last_word 4", raw_mask_bytes(0, 127, 4, rows), "its extents lie outside the 128 x 256 picture"},
        {"last_word -1", raw_mask_bytes(0, 0, -1, rows), "its extents lie outside the 128 x 256 picture"},
        {"huge last_row", raw_mask_bytes(0x7FFFFFFF, 0, 0, rows), "its extents lie outside the 128 x 256 picture"},
        {"a row below last_row", raw_mask_bytes(5, 0, 0, below), "it has pixels set beyond its extents"},
        {"a column right of last_column", raw_mask_bytes(0, 10, 0, right), "it has pixels set beyond its extents"},
        {"a word beyond last_word", raw_mask_bytes(0, 63, 1, far_word), "it has pixels set beyond its extents"},
        {"one byte short", short_file, "it is shorter than one mask"},
        {"one byte long", long_file, "it is longer than one mask"},
        {"empty file", {}, "it is shorter than one mask"},
    };
    for (const MalformedCase &c : cases) {
        write_mask(0, c.bytes);
        write_mask(1, valid);
        clear_masks();
        masks.slots[0].last_row = 7;  // refused files empty the slot, whatever it held
        testing::internal::CaptureStderr();
        EXPECT_EQ(load_masks(2), -1) << c.what << ": a damaged mask is reported as one not loaded";
        std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("data/mask0"), std::string::npos) << c.what << ": " << warning;
        EXPECT_NE(warning.find(c.says), std::string::npos) << c.what << ": " << warning;
        EXPECT_EQ(warning.find("data/mask1"), std::string::npos) << c.what << ": " << warning;
        EXPECT_TRUE(slot_is_empty(0)) << c.what;
        EXPECT_EQ(masks.slots[1].rows[0][0], 0x80000000u) << c.what << ": loading goes on";
    }
    // The valid file itself loads, without a word.
    write_mask(0, valid);
    clear_masks();
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_masks(1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(masks.slots[0].rows[0][0], 0x80000000u);
}

// ---------------------------------------------------------------------------------------
// The builder's edges, on small 16-bit sprites.

struct BuildCase {
    const char *what;
    int w, h;
    int px, py;  // the one solid pixel (-1: none)
    int32_t last_row, last_column, last_word;
    int row, word;
    uint32_t value;
};

TEST_F(MaskFileTest, BuilderEdges)
{
    const BuildCase cases[] = {
        {"pixel at (127, 255)", 128, 256, 127, 255, 255, 127, 3, 255, 3, 1u},
        {"pixel at (32, 0)", 40, 4, 32, 0, 0, 32, 1, 0, 1, 0x80000000u},
        {"pixel at (0, 0)", 4, 4, 0, 0, 0, 0, 0, 0, 0, 0x80000000u},
        {"pixel at (31, 3)", 40, 4, 31, 3, 3, 31, 0, 3, 0, 1u},
        {"black counts as solid", 8, 8, 5, 5, 5, 5, 0, 5, 0, 0x80000000u >> 5},
        {"beyond 128 x 256 is cut", 200, 300, 150, 280, 0, 0, 0, 0, 0, 0u},
    };
    for (const BuildCase &c : cases) {
        BITMAP *sprite = blank_sprite(c.w, c.h);
        if (c.px >= 0)
            putpixel(sprite, c.px, c.py, std::strcmp(c.what, "black counts as solid") ? makecol16(200, 40, 40) : 0);
        clear_masks();
        build_mask(sprite, 0);
        destroy_bitmap(sprite);
        const CollisionMask &m = masks.slots[0];
        EXPECT_EQ(m.last_row, c.last_row) << c.what;
        EXPECT_EQ(m.last_column, c.last_column) << c.what;
        EXPECT_EQ(m.last_word, c.last_word) << c.what;
        int set_words = 0;
        for (int r = 0; r < 256; r++)
            for (int w = 0; w < 4; w++)
                set_words += m.rows[r][w] != 0;
        EXPECT_EQ(set_words, c.value ? 1 : 0) << c.what;
        EXPECT_EQ(m.rows[c.row][c.word], c.value) << c.what;
        CollisionMask built = m;
        clear_masks();
        ASSERT_EQ(load_masks(1), 0);
        EXPECT_EQ(std::memcmp(&built, &masks.slots[0], sizeof built), 0) << c.what << ": file round trip";
    }
}

TEST_F(MaskFileTest, AnEmptySpriteGivesAFileOfZeros)
{
    BITMAP *sprite = blank_sprite(32, 32);
    clear_masks();
    build_mask(sprite, 0);
    destroy_bitmap(sprite);
    EXPECT_TRUE(slot_is_empty(0));
    std::vector<unsigned char> bytes = read_bytes("data/mask0");
    EXPECT_EQ(bytes, std::vector<unsigned char>(4108, 0));
}

TEST_F(MaskFileTest, AFileThatCannotBeWrittenKeepsTheMaskInMemory)
{
    fs::remove_all(dir / "data");
    BITMAP *sprite = blank_sprite(8, 8);
    putpixel(sprite, 3, 2, makecol16(1, 255, 1));
    clear_masks();
    build_mask(sprite, 0);
    destroy_bitmap(sprite);
    EXPECT_EQ(masks.slots[0].rows[2][0], 0x80000000u >> 3);
    EXPECT_FALSE(fs::exists(dir / "data"));
    fs::create_directories(dir / "data");  // for TearDown's sake
}
