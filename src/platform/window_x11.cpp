// The X11 side of the display: the window's icon through _NET_WM_ICON, and the screen
// buffer of Allegro's X11 driver, drawn into directly and sent at once.
#ifndef _WIN32
#include "window_system.h"

#include "data_files.h"
#include "files.h"
#include "icon_files.h"

#include <allegro.h>
#include <loadpng.h>
#include <xalleg.h>
#include <X11/Xatom.h>

#include <cstdio>
#include <vector>

// Allegro's X11 driver: sends a rectangle of its screen buffer to the window.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);

namespace {

constexpr long long kMaxIconFileBytes = 4LL << 20;

// The window icon as _NET_WM_ICON wants it: width, height, then ARGB pixels, per size.
std::vector<unsigned long> icon_data;
bool icon_loaded;

void load_icon()
{
    icon_loaded = true;
    const int depth = get_color_depth();
    set_color_depth(32);
    for (int size : kIconSizes) {
        if (size > kLargestWindowIcon)
            continue;
        char file[64], name[80], path[kPathBufferSize];
        icon_file_name(file, sizeof file, size);
        std::snprintf(name, sizeof name, "%s/%s", kIconFolder, file);
        data_file_path(path, name);
        // A regular file only, read within a limit no icon comes near.
        BITMAP *b = nullptr;
        if (PACKFILE *f = pack_open_regular_file(path, kMaxIconFileBytes, F_READ)) {
            b = load_png_pf(f, nullptr);
            pack_fclose(f);
        }
        if (!b)
            continue;
        if (bitmap_color_depth(b) == 32 && b->w == size && b->h == size) {
            icon_data.push_back(static_cast<unsigned long>(size));
            icon_data.push_back(static_cast<unsigned long>(size));
            for (int y = 0; y < size; y++)
                for (int x = 0; x < size; x++) {
                    const int c = _getpixel32(b, x, y);
                    icon_data.push_back(static_cast<unsigned long>(geta32(c)) << 24 |
                                        static_cast<unsigned long>(getr32(c)) << 16 |
                                        static_cast<unsigned long>(getg32(c)) << 8 |
                                        static_cast<unsigned long>(getb32(c)));
                }
        }
        destroy_bitmap(b);
    }
    set_color_depth(depth);
}

// Gives the window the game's icon (the X11 window manager reads _NET_WM_ICON).
void apply_icon()
{
    if (!icon_loaded)
        load_icon();
    if (icon_data.empty())
        return;
    // The library's X thread changes _xwin: read it only under its lock.
    XLOCK();
    if (!_xwin.display) {
        XUNLOCK();
        return;
    }
    const Window w = _xwin.wm_window != None ? _xwin.wm_window : _xwin.window;
    if (w != None) {
        const Atom net_wm_icon = XInternAtom(_xwin.display, "_NET_WM_ICON", False);
        XChangeProperty(_xwin.display, w, net_wm_icon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(icon_data.data()),
                        static_cast<int>(icon_data.size()));
        XFlush(_xwin.display);
    }
    XUNLOCK();
}

}  // namespace

const int kSmallFullScreenScale = 1;
const char *const kSmallFullScreenName = "320x240 full screen";

void give_window_icon() { apply_icon(); }

bool restore_minimized_window() { return false; }

void after_mode_set() {}

void keep_keyboard() {}

// A player of the X11 game has the terminal, or the desktop's log.
void show_message_box(const char *) {}

bool screen_is_direct()
{
    return (gfx_driver->id == GFX_XWINDOWS || gfx_driver->id == GFX_XWINDOWS_FULLSCREEN) && is_linear_bitmap(screen);
}

void send_screen_area(int x, int y, int w, int h) { _xwin_update_screen(x, y, w, h); }
#endif
