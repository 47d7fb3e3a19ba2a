// The live display: mode choice, the scaled copy through a colour table, the window's icon
// and full-screen state.
#include "display.h"
#include "window_system.h"

#include <allegro.h>

#include <pthread.h>

#include <atomic>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The game's 16-bit colours in the screen's pixel format, for the depth in table_depth.
uint32_t colour_table[65536];
int table_depth;

void make_colour_table(int depth)
{
    // The game's bitmaps are always 5-6-5, whatever layout the screen has.
    for (int c = 0; c < 65536; c++) {
        const int r = _rgb_scale_5[(c >> 11) & 31];
        const int g = _rgb_scale_6[(c >> 5) & 63];
        const int b = _rgb_scale_5[c & 31];
        colour_table[c] = static_cast<uint32_t>(makecol_depth(depth, r, g, b));
    }
    table_depth = depth;
}

// One source row into one destination row, each pixel n wide.
template <typename Pixel, int N>
void widen_row(const uint16_t *s, Pixel *d, int n)
{
    const int count = N > 0 ? N : n;
    for (int i = 0; i < kGameScreenW; i++) {
        const Pixel v = static_cast<Pixel>(colour_table[s[i]]);
        for (int k = 0; k < count; k++)
            *d++ = v;
    }
}

template <typename Pixel>
void widen_row_any(const uint16_t *s, Pixel *d, int n)
{
    // clang-format off
    switch (n) {
    case 1: widen_row<Pixel, 1>(s, d, n); break;
    case 2: widen_row<Pixel, 2>(s, d, n); break;
    case 3: widen_row<Pixel, 3>(s, d, n); break;
    case 4: widen_row<Pixel, 4>(s, d, n); break;
    default: widen_row<Pixel, 0>(s, d, n); break;
    }
    // clang-format on
}

void widen_row_24(const uint16_t *s, uint8_t *d, int n)
{
    for (int i = 0; i < kGameScreenW; i++) {
        const uint32_t v = colour_table[s[i]];
        for (int k = 0; k < n; k++) {
            *d++ = static_cast<uint8_t>(v);
            *d++ = static_cast<uint8_t>(v >> 8);
            *d++ = static_cast<uint8_t>(v >> 16);
        }
    }
}

// The mode in use.
struct DisplayState {
    int windowed;
    int scale_cap;    // as asked for (0: none)
    int scale;        // n of the copy
    int x, y;         // where the picture's top left is on the screen
    bool direct;      // scaled straight into the screen's buffer, then sent at once
    BITMAP *staging;  // otherwise: the scaled picture in the screen's depth, blitted
};
DisplayState display;

// The copy runs on its own thread while the game rests between frames, from a snapshot
// of the frame, so that its cost does not depend on the mode's size.
// Plain pthread objects: they have no destructors that could meet the waiting thread
// when the program exits.
struct Presenter {
    pthread_mutex_t lock;
    pthread_cond_t wake;
    bool started;
    bool threaded;     // false where no thread can be started (a web page): shown at once
    bool pending;      // a snapshot waits to be shown
    bool stopped;      // the library lets go of the screen: nothing more is shown
    BITMAP *snapshot;  // 320 x 240 16-bit copy of the frame
};
Presenter presenter = {PTHREAD_MUTEX_INITIALIZER, PTHREAD_COND_INITIALIZER, false, false, false, false, nullptr};

// Set by forget_screen (from the library's window thread).
std::atomic<bool> screen_lost;

void clear_screen()
{
    acquire_screen();
    clear_bitmap(screen);
    release_screen();
}

void show(BITMAP *picture)
{
    if (screen_lost.exchange(false))
        clear_screen();
    const int w = kGameScreenW * display.scale, h = kGameScreenH * display.scale;
    if (display.direct) {
        scaled_copy(picture, screen, display.x, display.y, display.scale);
        send_screen_area(display.x, display.y, w, h);
    } else {
        scaled_copy(picture, display.staging, 0, 0, display.scale);
        blit(display.staging, screen, 0, 0, display.x, display.y, w, h);
    }
}

void *present_loop(void *)
{
    pthread_mutex_lock(&presenter.lock);
    for (;;) {
        while (!presenter.pending)
            pthread_cond_wait(&presenter.wake, &presenter.lock);
        if (!presenter.stopped && screen)
            show(presenter.snapshot);
        presenter.pending = false;
        pthread_cond_broadcast(&presenter.wake);
    }
    return nullptr;
}

// Waits for the frame being shown, then shows no more: run at exit before the library's own
// exit (registered after it, so run before it), which frees the screen.
void stop_presenter()
{
    pthread_mutex_lock(&presenter.lock);
    while (presenter.pending)
        pthread_cond_wait(&presenter.wake, &presenter.lock);
    presenter.stopped = true;
    pthread_mutex_unlock(&presenter.lock);
}

void start_presenter()
{
    if (presenter.started)
        return;
    presenter.snapshot = create_bitmap_ex(16, kGameScreenW, kGameScreenH);
    pthread_t thread;
    presenter.started = presenter.snapshot != nullptr;
    presenter.threaded = presenter.started && pthread_create(&thread, nullptr, present_loop, nullptr) == 0;
    if (presenter.threaded) {
        pthread_detach(thread);
        std::atexit(stop_presenter);
    }
}

// The ways of opening the display, in the order they are tried.
enum class ModeKind { DesktopFullScreen, SmallFullScreen, ScaledWindow, SmallWindow };
struct ModeTry {
    ModeKind kind;
    bool fullscreen;
    const char *name;
};
const ModeTry kModeTries[] = {
    {ModeKind::DesktopFullScreen, true, "full screen at the desktop size"},
    {ModeKind::SmallFullScreen, true, kSmallFullScreenName},
    {ModeKind::ScaledWindow, false, "window"},
    {ModeKind::SmallWindow, false, "320x240 window"},
};

// The game's own 16-bit layout, set again after every mode (the screen's depth may differ).
void use_game_colour_layout()
{
    set_color_depth(16);
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;
}

bool try_mode(const ModeTry &m, int w, int h)
{
    // The desktop-size full screen may be a window of the desktop's size (window_system.h).
    const bool as_window = prepare_window(m.kind == ModeKind::DesktopFullScreen);
    const int driver = m.fullscreen && !as_window ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    int depths[2] = {desktop_color_depth(), 16};
    if (depths[0] <= 8)
        depths[0] = 16;
    for (int i = 0; i < (depths[0] == 16 ? 1 : 2); i++) {
        set_color_depth(depths[i]);
        if (set_gfx_mode(driver, w, h, 0, 0) == 0)
            return true;
        // A window the system minimised on the way out of full screen takes no size: once
        // more, shown again.
        if (!m.fullscreen && restore_minimized_window() && set_gfx_mode(driver, w, h, 0, 0) == 0)
            return true;
    }
    return false;
}

}  // namespace

int fitting_scale(int w, int h, int cap)
{
    int n = w / kGameScreenW < h / kGameScreenH ? w / kGameScreenW : h / kGameScreenH;
    if (cap > 0 && n > cap)
        n = cap;
    return n < 0 ? 0 : n;
}

void scaled_copy(BITMAP *src, BITMAP *dst, int x, int y, int n)
{
    const int depth = bitmap_color_depth(dst);
    if (depth != table_depth)
        make_colour_table(depth);
    const int bytes = (depth + 7) / 8;
    const size_t row_bytes = static_cast<size_t>(kGameScreenW) * n * bytes;
    for (int sy = 0; sy < kGameScreenH; sy++) {
        const uint16_t *s = reinterpret_cast<const uint16_t *>(src->line[sy]);
        const int dy = y + sy * n;
        unsigned char *first = dst->line[dy] + static_cast<size_t>(x) * bytes;
        if (bytes == 4)
            widen_row_any(s, reinterpret_cast<uint32_t *>(first), n);
        else if (bytes == 2)
            widen_row_any(s, reinterpret_cast<uint16_t *>(first), n);
        else
            widen_row_24(s, first, n);
        for (int r = 1; r < n; r++)
            std::memcpy(dst->line[dy + r] + static_cast<size_t>(x) * bytes, first, row_bytes);
    }
}

int set_display_mode(int windowed, int scale_cap)
{
    display_wait();
    int desk_w = 0, desk_h = 0;
    const bool have_desktop = get_desktop_resolution(&desk_w, &desk_h) == 0 && desk_w > 0 && desk_h > 0;
    // A window leaves room for a title bar and a panel.
    int window_scale = scale_cap > 0 ? scale_cap : have_desktop ? fitting_scale(desk_w, desk_h - 80, 0) : 2;
    if (window_scale < 1)
        window_scale = 1;

    // What was tried before the mode taken, and why it failed.
    char failed[512] = "";
    auto note_failure = [&](const char *name, const char *why) {
        const size_t used = std::strlen(failed);
        std::snprintf(failed + used, sizeof failed - used, "%s%s: %s", used ? "; " : "", name, why);
    };
    const ModeTry *taken = nullptr;
    int w = 0, h = 0, n = 1;
    for (const ModeTry &m : kModeTries) {
        if (m.fullscreen && windowed)
            continue;
        switch (m.kind) {
        case ModeKind::DesktopFullScreen:
            n = have_desktop ? fitting_scale(desk_w, desk_h, scale_cap) : 0;
            w = desk_w, h = desk_h;
            break;
        case ModeKind::ScaledWindow:
            n = window_scale;
            w = kGameScreenW * n, h = kGameScreenH * n;
            break;
        case ModeKind::SmallFullScreen:
            n = kSmallFullScreenScale;
            w = kGameScreenW * n, h = kGameScreenH * n;
            break;
        case ModeKind::SmallWindow:
            n = 1;
            w = kGameScreenW, h = kGameScreenH;
            break;
        }
        if (n < 1) {
            note_failure(m.name, "the desktop size is not known");
            continue;
        }
        if (m.kind == ModeKind::ScaledWindow && n == 1)
            continue;  // the same as the 320x240 window that follows
        if (try_mode(m, w, h)) {
            taken = &m;
            break;
        }
        note_failure(m.name, allegro_error);
    }
    use_game_colour_layout();
    if (!taken) {
        std::snprintf(allegro_error, ALLEGRO_ERROR_SIZE, "%s", failed);
        return -1;
    }

    display.windowed = !taken->fullscreen;
    display.scale_cap = scale_cap;
    display.scale = n;
    display.x = (SCREEN_W - kGameScreenW * n) / 2;
    display.y = (SCREEN_H - kGameScreenH * n) / 2;
    display.direct = screen_is_direct();
    if (display.staging)
        destroy_bitmap(display.staging);
    display.staging =
        display.direct ? nullptr : create_bitmap_ex(bitmap_color_depth(screen), kGameScreenW * n, kGameScreenH * n);
    start_presenter();
    if ((!display.direct && !display.staging) || !presenter.started) {
        std::snprintf(allegro_error, ALLEGRO_ERROR_SIZE, "no memory for the %dx%d picture", kGameScreenW * n,
                      kGameScreenH * n);
        return -1;
    }
    make_colour_table(bitmap_color_depth(screen));
    // The borders stay black: cleared once here, never touched by a frame.
    screen_lost.store(false);
    clear_screen();
    window_mode_set(taken->kind == ModeKind::DesktopFullScreen);
    std::fprintf(stderr, "zixa: display: %s %dx%d %d-bit, picture at %dx (%dx%d)%s%s%s\n",
                 taken->fullscreen ? "full screen" : "window", SCREEN_W, SCREEN_H, bitmap_color_depth(screen), n,
                 kGameScreenW * n, kGameScreenH * n, failed[0] ? " (" : "", failed, failed[0] ? ")" : "");
    return 0;
}

void leave_display_mode()
{
    if (!screen)
        return;
    display_wait();
    // A full-screen mode may hold the keyboard and the pointer (the library's own, which the
    // game falls back to) or cover the desktop: a message box shown over it could not be
    // answered.
    set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
}

int display_is_windowed() { return display.windowed; }
int display_scale_cap() { return display.scale_cap; }

void display_wait()
{
    if (!presenter.threaded)
        return;
    pthread_mutex_lock(&presenter.lock);
    while (presenter.pending)
        pthread_cond_wait(&presenter.wake, &presenter.lock);
    pthread_mutex_unlock(&presenter.lock);
}

void display_picture(BITMAP *picture)
{
    if (!presenter.threaded) {
        show(picture);
        return;
    }
    pthread_mutex_lock(&presenter.lock);
    while (presenter.pending)
        pthread_cond_wait(&presenter.wake, &presenter.lock);
    if (presenter.stopped) {
        pthread_mutex_unlock(&presenter.lock);
        return;
    }
    blit(picture, presenter.snapshot, 0, 0, 0, 0, kGameScreenW, kGameScreenH);
    presenter.pending = true;
    pthread_cond_broadcast(&presenter.wake);
    pthread_mutex_unlock(&presenter.lock);
}

void forget_screen() { screen_lost.store(true); }
