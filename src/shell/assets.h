// The loaded asset archives and the handles the game takes from them.
#pragma once

#include <allegro.h>
#include <cstddef>

constexpr int kGraphicsObjects = 48;
constexpr int kSamples = 26;

struct Assets {
    DATAFILE *graphics;     // data/zixa.dat, graphics objects 0..47
    DATAFILE *sounds;       // data/snd.dat, samples 0..25
    BITMAP *back_buffer;    // 320 x 240, every frame is drawn here
    FONT *large_font;       // object 11
    FONT *small_font;       // object 6
    BITMAP *hero_frames[9]; // indexed by HeroPose: objects 14..21, then 32
    // Run-length copies of the masked pictures, made once when the archives are loaded.
    // Drawing one puts down exactly the pixels draw_sprite would, many times faster.
    RLE_SPRITE *rle[kGraphicsObjects];
};
extern Assets assets;

// Positions in the graphics archive.
enum GraphicsObject : int {
    GfxStreetFirst = 0,   // 0..4: level backgrounds
    GfxBoss = 5,
    GfxSmallFont = 6,
    GfxTitle = 7,
    GfxBackdropA = 8,
    GfxBackdropB = 9,
    GfxLogo = 10,
    GfxLargeFont = 11,
    GfxPalette = 12,
    GfxHeroFirst = 14,    // 14..21: hero poses 0..7
    GfxAlienWalkA = 22,
    GfxAlienWalkB = 23,
    GfxDeathFirst = 24,   // 24..27
    GfxHeartA = 28,
    GfxHeartB = 29,
    GfxSlimeLeft = 30,
    GfxSlimeRight = 31,
    GfxHeroBoss = 32,
    GfxBlastFirst = 33,   // 33..42
    GfxWipe = 43,
    GfxFoe = 44,
    GfxStarFirst = 45,    // 45..47
};
// Graphics object n as a bitmap.
inline BITMAP *gfx(int n) { return static_cast<BITMAP *>(assets.graphics[n].dat); }

// Creates the back buffer and loads both archives with the packfile password, which is
// cleared again at once; then takes the fonts and hero frames and sets the palette.
// Every object is checked against the catalogue. Returns 0, or -1 with a message naming
// what failed in err.
int load_assets(const char *password, char *err, size_t errlen);

// Draws a whole bitmap of the archive masked (its mask colour skipped) at (x, y), as
// draw_sprite does, through its run-length copy.
void draw_masked(BITMAP *dst, BITMAP *sprite, int x, int y);

// Unloads what load_assets loaded.
void unload_assets();
