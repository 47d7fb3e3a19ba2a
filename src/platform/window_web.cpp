// The web page's side of the window system: the screen is a buffer the page copies onto its
// canvas; the page's own icon is its favicon.
#include "web_page.h"
#include "window_system.h"

const int kSmallFullScreenScale = 1;
const char *const kSmallFullScreenName = "320x240 full screen";

bool prepare_window(bool) { return false; }

void window_mode_set(bool) {}

bool screen_is_direct() { return true; }

void send_screen_area(int x, int y, int w, int h) { web_send_screen(x, y, w, h); }

bool restore_minimized_window() { return false; }

void keep_keyboard() {}

// The page shows what the game writes on standard error.
void show_message_box(const char *) {}
