// The Windows side of the display: Allegro's DirectX drivers copy the picture, and the
// window takes the icon from the program's resources (allegro_icon, see cmake/windows.cmake).
#ifdef _WIN32
#include "window_system.h"

const int kSmallFullScreenScale = 2;
const char *const kSmallFullScreenName = "640x480 full screen";

void give_window_icon() {}

bool screen_is_direct() { return false; }

void send_screen_area(int, int, int, int) {}
#endif
