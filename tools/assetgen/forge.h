// The asset forge: paints every picture, draws both fonts and synthesises every sound of
// the game, then packs them into data/zixa.dat and data/snd.dat with Allegro's dat tool.
#pragma once

#include <allegro.h>

#include <string>

#include "catalogue.h"

// Pixels of this colour are transparent in the game's 16-bit bitmaps.
// Painting happens in 32-bit memory bitmaps; `dat -bpp 16` converts them.
inline int mask_pink() { return makecol32(255, 0, 255); }

// Pictures: one bitmap per graphics object that is a picture (every DAT_BITMAP of the
// catalogue). paint_picture returns a new 32-bit bitmap for object n, or nullptr when n is
// not a picture (the fonts and the palette). Deterministic: fixed seeds only.
BITMAP *paint_picture(int n);

// Fonts: a glyph-grid image (glyphs 32..126, cells framed by the border colour, as the
// grabber expects) for GfxSmallFont or GfxLargeFont; nullptr for other n.
BITMAP *paint_font_grid(int n);

// The game palette (GfxPalette).
void make_palette(PALETTE pal);

// Sounds: writes sample n (a Sample of the catalogue) as a mono WAV file; returns 0 on success.
int write_sample_wav(int n, const char *path);

// The game's icon: writes zixa-N.png into icon_dir for every size the build installs.
bool forge_icons(const std::string &icon_dir);
