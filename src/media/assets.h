// The loaded asset archives and the handles the game takes from them.
#pragma once

#include <allegro.h>
#include <cstddef>

#include "catalogue.h"

struct Assets {
    DATAFILE *graphics;                         // data/zixa.dat, the graphics objects of the catalogue
    DATAFILE *sounds;                           // data/snd.dat, the samples of the catalogue
    BITMAP *back_buffer;                        // 320 x 240, every frame is drawn here
    FONT *large_font;                           // GfxLargeFont
    FONT *small_font;                           // GfxSmallFont
    BITMAP *hero_frames[kHeroStreetPoses + 1];  // by HeroPose: the street frames, then GfxHeroBoss
    // Run-length copies of the masked pictures, made once when the archives are loaded.
    // Drawing one puts down exactly the pixels draw_sprite would, many times faster.
    RLE_SPRITE *rle[GfxCount];
};
extern Assets assets;

// Graphics object n as a bitmap.
inline BITMAP *gfx(int n) { return static_cast<BITMAP *>(assets.graphics[n].dat); }

// Creates the back buffer and loads both archives with the packfile password, which is
// cleared again at once; then takes the fonts and hero frames and sets the palette.
// Every object is checked against the catalogue. Returns 0, or -1 with a message naming
// what failed in err.
int load_assets(const char *password, char *err, size_t errlen);

// load_assets in two parts. The first frame needs only the first: the graphics archive
// and its checks; the sound archive is only found and opened with the password. The
// second, called after the first frame (or at once when a sample is wanted sooner), loads
// the sound archive, makes the run-length copies and the translucent fill tables, and
// wipes the password it kept. Each returns 0, or -1 with a message in err.
int load_first_frame_assets(const char *password, char *err, size_t errlen);
int load_remaining_assets(char *err, size_t errlen);

// Draws a whole bitmap of the archive masked (its mask colour skipped) at (x, y), as
// draw_sprite does, through its run-length copy.
void draw_masked(BITMAP *dst, BITMAP *sprite, int x, int y);

// Objects in a loaded archive (up to its end marker).
int count_objects(const DATAFILE *d);

// Reads archive_password from the [zixa] section of the settings file at path into out
// (outlen characters) and makes that file the settings (open_settings, nothing over it).
// Returns 0, or -1 with a message naming the file in err.
int read_archive_password(const char *path, char *out, size_t outlen, char *err, size_t errlen);
// The same from the settings already open (a message names the file the line is in).
int take_archive_password(char *out, size_t outlen, char *err, size_t errlen);

// Unloads what load_assets loaded.
void unload_assets();
