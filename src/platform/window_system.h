// What the display needs from the window system under Allegro, one file per system:
// window_x11.cpp gives the X11 window the game's class and icon, shows the full screen as a
// desktop-size window and sends pictures straight from the screen's buffer; window_windows.cpp has the icon in the program's resources and lets
// Allegro's DirectX drivers copy. Each also says what a mode switch, the keyboard and a
// message box for the player need there.
#pragma once

struct BITMAP;

// Before a mode is set: makes the window ready for it (on X11 its class, and whether the
// window manager is to show it full screen). Returns true when the desktop-size full screen
// is to be set as a borderless window of the desktop's size, which grabs neither keyboard
// nor pointer, rather than with the library's full-screen driver.
bool prepare_window(bool desktop_full_screen);

// After a mode is set: gives its window the game's icon, tells the window manager whether it
// is full screen, and where no window manager runs, gives a full-screen window the focus; on
// Windows puts the window in front and takes the keyboard again (DirectInput may drop it on
// the way).
void window_mode_set(bool desktop_full_screen);

// Shows again the game's window when the system has minimised it (so that a window mode
// can take its size); false when it was not minimised.
bool restore_minimized_window();

// Called at every poll of a live game's keys: where the system may drop the keyboard while
// the window stays in front (Windows, after a display switch), takes it again; under Wine,
// in the 2 s after a switch, has the X window manager give the window the focus.
void keep_keyboard();

// Shows text in a message box titled ZIXA where the system gives a player no other way to
// see it (Windows: a windowed program has no standard error); elsewhere nothing.
void show_message_box(const char *text);

// True when the mode just set lets a picture be drawn straight into the screen's memory
// and then sent with send_screen_area, instead of being blitted from a bitmap.
bool screen_is_direct();

// Sends the area x, y, w, h of the screen's memory to the window (direct screens only).
void send_screen_area(int x, int y, int w, int h);

// The full-screen mode tried when the desktop's own size cannot be had: 320 x 240 times
// this (X11 can switch to 320 x 240; Windows displays start at 640 x 480), and its name.
extern const int kSmallFullScreenScale;
extern const char *const kSmallFullScreenName;
