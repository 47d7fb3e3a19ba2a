// The live display: the mode (desktop-size full screen, 320 x 240 full screen, a window),
// the sharp N x N copy of the game's 16-bit picture in the screen's own colour depth, and
// the window's icon.
#pragma once

struct BITMAP;

// The game's picture (its back buffer), whatever the screen.
constexpr int kGameScreenW = 320;
constexpr int kGameScreenH = 240;

// Copies the 320 x 240 16-bit (5-6-5) picture src into dst with its top left at (x, y),
// every pixel an exact n x n block in dst's colour depth (15, 16, 24 or 32), through a
// 64K table from the game's colours to dst's pixel format. dst must be a memory bitmap
// with room for the scaled picture. The table is made again only when dst's depth
// changes, so a frame does no more than the lookups and the row copies.
void scaled_copy(BITMAP *src, BITMAP *dst, int x, int y, int n);

// The largest whole-number scale at which the picture fits in w x h, at most cap
// (cap 0: no cap); 0 when even 1x does not fit.
int fitting_scale(int w, int h, int cap);

// Sets the live mode: windowed 0 takes the desktop-size full screen (falling back to
// 320 x 240 full screen and then to a window), 1 a window. scale_cap 1..4 caps the scale
// (and sets the window's), 0 lets the desktop decide. Writes one line to standard error
// naming the mode taken. Returns 0, or -1 with allegro_error set when no mode could be had.
int set_display_mode(int windowed, int scale_cap);

// Leaves the graphics mode (when one is set), so that a message box can take the keyboard.
// Nothing may be presented afterwards.
void leave_display_mode();

// Whether the mode in use is a window (1) or full screen (0), and the scale cap it was
// set with.
int display_is_windowed();
int display_scale_cap();

// Presents the picture: takes a snapshot of it and returns; the scaled copy to the screen
// runs beside the game (while it rests) and is done before the next picture or mode.
void display_picture(BITMAP *picture);

// Waits until the picture handed over last is on the screen.
void display_wait();

// The screen's contents were lost (a full screen left and come back to): the next picture
// clears it first, borders and all. Safe from any thread.
void forget_screen();
