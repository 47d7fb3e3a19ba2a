// What the display needs from the window system under Allegro, one file per system:
// window_x11.cpp gives the X11 window the game's class and icon, shows the full screen as a
// desktop-size window and sends pictures straight from the screen's buffer; window_windows.cpp has the icon in the program's resources and lets
// Allegro's DirectX drivers copy.
#pragma once

struct BITMAP;

// Before a mode is set: makes the window ready for it (on X11 its class, and whether the
// window manager is to show it full screen). Returns true when the desktop-size full screen
// is to be set as a borderless window of the desktop's size, which grabs neither keyboard
// nor pointer, rather than with the library's full-screen driver.
bool prepare_window(bool desktop_full_screen);

// After a mode is set: gives its window the game's icon, tells the window manager whether it
// is full screen, and where no window manager runs, gives a full-screen window the focus.
void window_mode_set(bool desktop_full_screen);

// True when the mode just set lets a picture be drawn straight into the screen's memory
// and then sent with send_screen_area, instead of being blitted from a bitmap.
bool screen_is_direct();

// Sends the area x, y, w, h of the screen's memory to the window (direct screens only).
void send_screen_area(int x, int y, int w, int h);

// The full-screen mode tried when the desktop's own size cannot be had: 320 x 240 times
// this (X11 can switch to 320 x 240; Windows displays start at 640 x 480), and its name.
extern const int kSmallFullScreenScale;
extern const char *const kSmallFullScreenName;
