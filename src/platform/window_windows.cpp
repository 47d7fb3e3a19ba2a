// The Windows side of the window system: Allegro's DirectX drivers copy the picture, the
// window takes the icon from the program's resources (allegro_icon, see cmake/windows.cmake),
// and a console the game is started from gets its output.
#ifdef _WIN32
#include "window_system.h"

#include <cstdio>

#define NOGDI  // its BITMAP is not Allegro's
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

const int kSmallFullScreenScale = 2;
const char *const kSmallFullScreenName = "640x480 full screen";

bool prepare_window(bool) { return false; }

void window_mode_set(bool) {}

bool screen_is_direct() { return false; }

void send_screen_area(int, int, int, int) {}

namespace {

// The game is a windowed program, which Windows starts without standard output. Started
// from a console, it writes --help, --version and its messages there, unless they are
// redirected already. Done before main, so that the first line finds it.
struct ConsoleOutput {
    ConsoleOutput()
    {
        const bool out = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN;
        const bool err = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN;
        if ((!out && !err) || !AttachConsole(ATTACH_PARENT_PROCESS))
            return;
        if (out)
            std::freopen("CONOUT$", "w", stdout);
        if (err)
            std::freopen("CONOUT$", "w", stderr);
    }
};
const ConsoleOutput console_output;

}  // namespace
#endif
