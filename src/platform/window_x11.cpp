// The X11 side of the display: the window's class and icon (WM_CLASS, _NET_WM_ICON), the
// desktop-size full screen as a borderless window that the window manager is told is full
// screen, and the screen buffer of Allegro's X11 driver, drawn into directly and sent at once.
#ifndef _WIN32
#include "window_system.h"

#include "data_files.h"
#include "files.h"
#include "icon_files.h"

#include <X11/Xatom.h>
#include <allegro.h>
#include <loadpng.h>
#include <xalleg.h>

#include <cstdio>
#include <vector>

// Allegro's X11 driver: sends a rectangle of its screen buffer to the window.
extern "C" void _xwin_update_screen(int x, int y, int w, int h);

namespace {

constexpr long long kMaxIconFileBytes = 4LL << 20;

// The window icon as _NET_WM_ICON wants it: width, height, then ARGB pixels, per size.
std::vector<unsigned long> icon_data;
bool icon_loaded;

// A regular file only, read within a limit no icon comes near.
BITMAP *load_icon_file(const char *path)
{
    BITMAP *b = nullptr;
    if (PACKFILE *f = pack_open_regular_file(path, kMaxIconFileBytes, F_READ)) {
        b = load_png_pf(f, nullptr);
        pack_fclose(f);
    }
    return b;
}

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
        // The build's data/icons/, else the icon the installation gave the desktop.
        BITMAP *b = load_icon_file(data_file_path(path, name));
        if (!b && installed_data_dir[0] && installed_icon_path(path, sizeof path, installed_data_dir, size))
            b = load_icon_file(path);
        if (!b)
            continue;
        if (bitmap_color_depth(b) == 32 && b->w == size && b->h == size) {
            icon_data.push_back(static_cast<unsigned long>(size));
            icon_data.push_back(static_cast<unsigned long>(size));
            for (int y = 0; y < size; y++)
                for (int x = 0; x < size; x++) {
                    const int c = _getpixel32(b, x, y);
                    icon_data.push_back(
                        static_cast<unsigned long>(geta32(c)) << 24 | static_cast<unsigned long>(getr32(c)) << 16 |
                        static_cast<unsigned long>(getg32(c)) << 8 | static_cast<unsigned long>(getb32(c)));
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
                        reinterpret_cast<const unsigned char *>(icon_data.data()), static_cast<int>(icon_data.size()));
        XFlush(_xwin.display);
    }
    XUNLOCK();
}

// The names the desktop knows the game's window by (WM_CLASS); the desktop entry's
// StartupWMClass is the class.
constexpr const char *kWindowName = "zixa";
constexpr const char *kWindowClass = "Zixa";

// The window the window manager sees (Allegro draws into a child of it); None before the
// system driver has made it. Called under the X lock.
Window managed_window() { return _xwin.wm_window != None ? _xwin.wm_window : _xwin.window; }

// Whether a window manager runs: the root names a check window that names itself (EWMH).
bool window_manager_runs(Display *d)
{
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    auto checked_window = [&](Window w) -> Window {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        Window found = None;
        if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
            data && type == XA_WINDOW && format == 32 && count == 1)
            found = *reinterpret_cast<Window *>(data);
        if (data)
            XFree(data);
        return found;
    };
    const Window w = checked_window(DefaultRootWindow(d));
    // A check window left by a window manager that has ended no longer exists: asking it
    // for its property must not end the program with X's error handler.
    if (w == None)
        return false;
    XErrorHandler previous = XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    const bool runs = checked_window(w) == w;
    XSync(d, False);
    XSetErrorHandler(previous);
    return runs;
}

// The Motif hints that ask for a window without a frame.
struct MotifHints {
    unsigned long flags, functions, decorations;
    long input_mode;
    unsigned long status;
};
constexpr unsigned long kMotifDecorationsFlag = 2;

// Asks the window manager to add (1) or remove (0) the full-screen state of the mapped window w.
void send_full_screen_state(Display *d, Window w, bool on)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

}  // namespace

const int kSmallFullScreenScale = 1;
const char *const kSmallFullScreenName = "320x240 full screen";

bool prepare_window(bool desktop_full_screen)
{
    XLOCK();
    Display *d = _xwin.display;
    const Window w = d ? managed_window() : None;
    if (w == None) {
        XUNLOCK();
        return false;
    }
    // Named before the window is first mapped, so the desktop groups it from the start; the
    // library sets the names again from these whenever it leaves a mode.
    xwin_set_window_name(kWindowName, kWindowClass);
    XClassHint hint;
    hint.res_name = const_cast<char *>(kWindowName);
    hint.res_class = const_cast<char *>(kWindowClass);
    XSetClassHint(d, w, &hint);
    // The state a window manager reads when it maps the window: full screen and without a
    // frame, or neither.
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    if (desktop_full_screen) {
        const Atom full = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&full), 1);
        const MotifHints no_frame{kMotifDecorationsFlag, 0, 0, 0, 0};
        XChangeProperty(d, w, motif, motif, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&no_frame), 5);
    } else {
        XDeleteProperty(d, w, state);
        XDeleteProperty(d, w, motif);
    }
    XFlush(d);
    XUNLOCK();
    return desktop_full_screen;
}

void window_mode_set(bool desktop_full_screen)
{
    apply_icon();
    XLOCK();
    Display *d = _xwin.display;
    const Window w = d ? managed_window() : None;
    if (w == None) {
        XUNLOCK();
        return;
    }
    if (window_manager_runs(d)) {
        // A window that was mapped already kept the state it had: the window manager is
        // asked, as it must be for a mapped window.
        send_full_screen_state(d, w, desktop_full_screen);
    } else if (desktop_full_screen) {
        // Nothing gives a window the focus: the game takes it, instead of grabbing the keyboard
        // (only a window on the screen can have it: X ends a program that asks otherwise).
        XWindowAttributes a;
        if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
            XRaiseWindow(d, w);
            XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
        }
    }
    XFlush(d);
    XUNLOCK();
}

bool restore_minimized_window() { return false; }

void keep_keyboard() {}

// A player of the X11 game has the terminal, or the desktop's log.
void show_message_box(const char *) {}

bool screen_is_direct()
{
    return (gfx_driver->id == GFX_XWINDOWS || gfx_driver->id == GFX_XWINDOWS_FULLSCREEN) && is_linear_bitmap(screen);
}

void send_screen_area(int x, int y, int w, int h) { _xwin_update_screen(x, y, w, h); }
#endif
