// Loading the asset archives and checking them against the catalogue.
#include "assets.h"

#include <cstdio>

#include "hero.h"

// Shared by the loader, the drawing code and the screens. load_assets fills it in stages: both
// archives first, then the checks on object counts, kinds and sizes, and only then the fonts, hero
// frames and run-length copies taken from them. gfx() and draw_masked() index the graphics archive
// without checks of their own, so they rely on load_assets having returned 0.
Assets assets;

namespace {

// The kind of every graphics object the game uses (13 may hold anything).
int expected_graphics_type(int n)
{
    switch (n) {
    case GfxSmallFont:
    case GfxLargeFont:
        return DAT_FONT;
    case GfxPalette:
        return DAT_PALETTE;
    case 13:
        // No DAT_ type is expected here: load_assets skips the kind check on a 0.
        return 0;
    default:
        return DAT_BITMAP;
    }
}

// A graphics object and the exact width and height its bitmap must have.
struct FixedSize {
    int object, w, h;
};
// Sizes the drawing code relies on.
const FixedSize fixed_sizes[] = {
    {0, 320, 240}, {1, 320, 240}, {2, 320, 240}, {3, 320, 240}, {4, 320, 240},
    {GfxBoss, 320, 346}, {GfxTitle, 134, 196}, {GfxBackdropA, 134, 196}, {GfxBackdropB, 134, 196},
    {GfxLogo, 306, 83}, {GfxWipe, 462, 240},
};

// Counts up to the DAT_END entry that closes a datafile, which is not itself counted.
int count_objects(const DATAFILE *d)
{
    int n = 0;
    while (d[n].type != DAT_END)
        n++;
    return n;
}

DATAFILE *load_archive(const char *path, const char *password, char *err, size_t errlen)
{
    if (!exists(path)) {
        std::snprintf(err, errlen, "Cannot find the asset archive %s (run from the folder that holds data/)", path);
        return nullptr;
    }
    // Allegro applies the password to every packfile opened while it is set, so it is cleared on
    // success and failure alike before other files are read.
    packfile_password(password);
    DATAFILE *d = load_datafile(path);
    packfile_password(nullptr);
    if (!d)
        std::snprintf(err, errlen,
                      "Cannot load the asset archive %s: it is damaged or locked with another password "
                      "(see archive_password in zixa.cfg)", path);
    return d;
}

}  // namespace

int load_assets(const char *password, char *err, size_t errlen)
{
    // create_bitmap uses the colour depth in force, so the depth has to be set before this call.
    assets.back_buffer = create_bitmap(320, 240);
    if (!assets.back_buffer) {
        std::snprintf(err, errlen, "Cannot create the 320x240 back buffer");
        return -1;
    }
    assets.graphics = load_archive("data/zixa.dat", password, err, errlen);
    if (!assets.graphics)
        return -1;
    assets.sounds = load_archive("data/snd.dat", password, err, errlen);
    if (!assets.sounds)
        return -1;

    // Comes before any indexing, since the loops below go up to kGraphicsObjects. Extra objects
    // are accepted: 47 fail, 50 pass.
    if (count_objects(assets.graphics) < kGraphicsObjects) {
        std::snprintf(err, errlen, "The asset archive data/zixa.dat holds %d objects, not %d",
                      count_objects(assets.graphics), kGraphicsObjects);
        return -1;
    }
    for (int n = 0; n < kGraphicsObjects; n++) {
        // The kinds are checked before the sizes because gfx() casts dat to a BITMAP whatever the
        // object really is.
        int want = expected_graphics_type(n);
        if (want && assets.graphics[n].type != want) {
            std::snprintf(err, errlen, "Object %d of data/zixa.dat is of the wrong kind", n);
            return -1;
        }
    }
    for (const FixedSize &f : fixed_sizes) {
        BITMAP *b = gfx(f.object);
        if (b->w != f.w || b->h != f.h) {
            std::snprintf(err, errlen, "Object %d of data/zixa.dat is %dx%d, not %dx%d", f.object, b->w, b->h,
                          f.w, f.h);
            return -1;
        }
    }
    if (count_objects(assets.sounds) < kSamples) {
        std::snprintf(err, errlen, "The sound archive data/snd.dat holds %d samples, not %d",
                      count_objects(assets.sounds), kSamples);
        return -1;
    }
    for (int n = 0; n < kSamples; n++) {
        if (assets.sounds[n].type != DAT_SAMPLE) {
            std::snprintf(err, errlen, "Entry %d of data/snd.dat is not a sample", n);
            return -1;
        }
    }

    // Poses 0 to 7 are consecutive objects, so pose 3 is object 17; the boss stage pose lies apart
    // at object 32.
    for (int p = 0; p < 8; p++)
        assets.hero_frames[p] = gfx(GfxHeroFirst + p);
    assets.hero_frames[static_cast<int>(HeroPose::BossStage)] = gfx(GfxHeroBoss);
    assets.large_font = static_cast<FONT *>(assets.graphics[GfxLargeFont].dat);
    assets.small_font = static_cast<FONT *>(assets.graphics[GfxSmallFont].dat);
    set_palette(static_cast<RGB *>(assets.graphics[GfxPalette].dat));

    // Every picture drawn masked gets its run-length copy; the backgrounds are copied
    // opaque, and the falling foe and its explosions are drawn rotated.
    for (int n = 0; n < kGraphicsObjects; n++) {
        assets.rle[n] = nullptr;
        // Leaves out backgrounds 0 to 4, the foe (44) and blasts 33 to 42. Fonts and the palette
        // pass this range test and are dropped by the type test below.
        bool masked = n >= GfxBoss && n != GfxFoe && !(n >= GfxBlastFirst && n < GfxBlastFirst + 10);
        if (masked && assets.graphics[n].type == DAT_BITMAP) {
            assets.rle[n] = get_rle_sprite(gfx(n));
            if (!assets.rle[n]) {
                std::snprintf(err, errlen, "Cannot prepare object %d of data/zixa.dat for drawing", n);
                return -1;
            }
        }
    }
    return 0;
}

void draw_masked(BITMAP *dst, BITMAP *sprite, int x, int y)
{
    // Finds the copy by the bitmap's address, so a sub-bitmap or a picture without a copy, such as
    // the foe, falls through to draw_sprite with the same result.
    for (int n = GfxBoss; n < kGraphicsObjects; n++) {
        if (assets.rle[n] && gfx(n) == sprite) {
            draw_rle_sprite(dst, assets.rle[n], x, y);
            return;
        }
    }
    draw_sprite(dst, sprite, x, y);
}

void unload_assets()
{
    // Taken by reference so that the slot itself is cleared; draw_masked tests it before calling
    // gfx(), which needs the archive still loaded.
    for (RLE_SPRITE *&r : assets.rle) {
        if (r)
            destroy_rle_sprite(r);
        r = nullptr;
    }
    if (assets.graphics)
        unload_datafile(assets.graphics);
    assets.graphics = nullptr;
}
