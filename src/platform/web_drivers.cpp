// The library's drivers in a web page: the system, the screen (a 32-bit buffer the page
// copies onto its canvas), the keyboard (the page's key events), the timer (rest sleeps and
// lets the page run meanwhile) and the sound (the library's own mixer, its output handed to
// the page's audio). The program's own driver lists take the place of the library's Unix
// lists, which in this build hold only the "none" system driver.
#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "keys.h"
#include "web_page.h"

namespace {

// ---- The page's side, in JavaScript (dist/web/zixa-page.js sets up Module.zixaPage) ----

// clang-format off
EM_JS(void, page_show, (const void *pixels, int w, int h), {
    Module.zixaPage.show(HEAPU8.subarray(pixels, pixels + w * h * 4), w, h);
});
EM_JS(void, page_want_full_screen, (int on), { Module.zixaPage.wantFullScreen(on !== 0); });
EM_JS(int, page_audio_rate, (void), { return Module.zixaPage.audioRate(); });
EM_JS(int, page_audio_wanted, (void), { return Module.zixaPage.audioWanted(); });
EM_JS(void, page_audio_push, (const int16_t *samples, int frames), {
    Module.zixaPage.audioPush(HEAP16.subarray(samples >> 1, (samples >> 1) + frames * 2), frames);
});
EM_JS(void, page_start_input, (void), { Module.zixaPage.startInput(); });
EM_JS(void, page_message, (const char *text), { Module.zixaPage.message(UTF8ToString(text)); });
// clang-format on

// ---- System ----

void *web_create_mutex() { return reinterpret_cast<void *>(1); }  // one thread: nothing to lock
void web_destroy_mutex(void *) {}
void web_lock_mutex(void *) {}
void web_unlock_mutex(void *) {}

int web_system_init()
{
    // The page's canvas takes bytes R, G, B, A: the 32-bit layout the screen uses.
    _rgb_r_shift_32 = 0;
    _rgb_g_shift_32 = 8;
    _rgb_b_shift_32 = 16;
    _rgb_a_shift_32 = 24;
    return 0;
}
void web_system_exit() {}
void web_get_executable_name(char *output, int size) { std::snprintf(output, size, "./zixa"); }
void web_message(const char *msg) { page_message(msg); }
int web_desktop_color_depth() { return 32; }
// The canvas is the game's own size; the page scales it to the window.
int web_get_desktop_resolution(int *w, int *h)
{
    *w = 320;
    *h = 240;
    return 0;
}
int web_set_display_switch_mode(int mode) { return mode == SWITCH_BACKGROUND || mode == SWITCH_NONE ? 0 : -1; }
void web_yield_timeslice() {}  // the game's waits sleep in rest
int web_set_close_button_callback(void (*)()) { return 0; }

_DRIVER_INFO *web_gfx_drivers();
_DRIVER_INFO *web_digi_drivers();
_DRIVER_INFO *web_keyboard_drivers();
_DRIVER_INFO *web_timer_drivers();
_DRIVER_INFO *web_no_drivers();

SYSTEM_DRIVER system_web = {AL_ID('W', 'E', 'B', ' '),
                            empty_string,
                            empty_string,
                            "Web page",
                            web_system_init,
                            web_system_exit,
                            web_get_executable_name,
                            nullptr /* find_resource */,
                            nullptr /* set_window_title */,
                            web_set_close_button_callback,
                            web_message,
                            nullptr /* assert */,
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            nullptr,
                            web_set_display_switch_mode,
                            nullptr,
                            web_desktop_color_depth,
                            web_get_desktop_resolution,
                            nullptr,
                            web_yield_timeslice,
                            web_create_mutex,
                            web_destroy_mutex,
                            web_lock_mutex,
                            web_unlock_mutex,
                            web_gfx_drivers,
                            web_digi_drivers,
                            web_no_drivers,
                            web_keyboard_drivers,
                            web_no_drivers,
                            web_no_drivers,
                            web_timer_drivers};

// ---- Screen ----

constexpr int kScreenW = 320, kScreenH = 240;
uint32_t screen_pixels[kScreenW * kScreenH];

GFX_DRIVER gfx_web_window;
GFX_DRIVER gfx_web_full_screen;

BITMAP *make_screen(GFX_DRIVER *driver, int w, int h, int depth, bool full)
{
    if (w != kScreenW || h != kScreenH || depth != 32) {
        std::snprintf(allegro_error, ALLEGRO_ERROR_SIZE, "the page shows 320x240 32-bit only");
        return nullptr;
    }
    std::memset(screen_pixels, 0, sizeof screen_pixels);
    driver->w = w;
    driver->h = h;
    driver->linear = TRUE;
    driver->vid_mem = sizeof screen_pixels;
    page_want_full_screen(full ? 1 : 0);
    return _make_bitmap(w, h, reinterpret_cast<uintptr_t>(screen_pixels), driver, depth, w * 4);
}
BITMAP *web_window_init(int w, int h, int, int, int depth) { return make_screen(&gfx_web_window, w, h, depth, false); }
BITMAP *web_full_screen_init(int w, int h, int, int, int depth)
{
    return make_screen(&gfx_web_full_screen, w, h, depth, true);
}
void web_gfx_exit(BITMAP *) {}

GFX_DRIVER make_gfx_driver(int id, const char *name, BITMAP *(*init)(int, int, int, int, int), int windowed)
{
    GFX_DRIVER d{};
    d.id = id;
    d.name = empty_string;
    d.desc = empty_string;
    d.ascii_name = name;
    d.init = init;
    d.exit = web_gfx_exit;
    d.windowed = windowed;
    return d;
}

constexpr int kGfxWebWindow = AL_ID('W', 'E', 'B', 'W');
constexpr int kGfxWebFullScreen = AL_ID('W', 'E', 'B', 'F');

// ---- Keyboard ----

int web_keyboard_init()
{
    page_start_input();
    return 0;
}
void web_keyboard_exit() {}

KEYBOARD_DRIVER keyboard_web = {AL_ID('W', 'E', 'B', 'K'),
                                empty_string,
                                empty_string,
                                "Web page keys",
                                FALSE,
                                web_keyboard_init,
                                web_keyboard_exit,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr,
                                nullptr};

// A key pressed and released before the game has read the keys once would be missed: its
// release waits until the keys have been read (every rest is followed by a reading).
bool release_waits[KEY_MAX];
bool pressed_in_this_rest[KEY_MAX];

void release_waiting_keys()
{
    for (int k = 0; k < KEY_MAX; k++) {
        if (release_waits[k]) {
            release_waits[k] = false;
            _handle_key_release(k);
        }
        pressed_in_this_rest[k] = false;
    }
}

// ---- Timer ----

int web_timer_init() { return 0; }
void web_timer_exit() {}

void mix_ahead();

void web_rest(unsigned int ms, void (*callback)());

}  // namespace

// Every call of the library's rest comes here (the link wraps it): a direct call, which the
// page's ASYNCIFY instruments, where the library's goes through the timer driver's pointer.
extern "C" void __wrap_rest(unsigned int ms) { web_rest(ms, nullptr); }

namespace {

double overslept;  // how much longer than ms the last rest slept, in ms (less: negative)

void web_rest(unsigned int ms, void (*callback)())
{
    release_waiting_keys();
    mix_ahead();
    if (callback) {
        const double until = emscripten_get_now() + ms;
        while (emscripten_get_now() < until) {
            callback();
            emscripten_sleep(1);
        }
    } else {
        // The page's timers fire late by a millisecond or more: what the last rest overslept
        // is taken off this one, so that a rest lasts what was asked for on average.
        const double asked = ms - overslept;
        const double start = emscripten_get_now();
        emscripten_sleep(asked > 0 ? static_cast<unsigned>(asked) : 0);
        overslept = (emscripten_get_now() - start) - ms;
        if (overslept < -static_cast<double>(ms) || overslept > ms)
            overslept = 0;
    }
    mix_ahead();
}

TIMER_DRIVER timer_web = {AL_ID('W', 'E', 'B', 'T'),
                          empty_string,
                          empty_string,
                          "Web page timer",
                          web_timer_init,
                          web_timer_exit,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          nullptr,
                          web_rest};

// ---- Sound ----

constexpr int kMixFrames = 1024;  // stereo frames mixed at a time
int16_t mix_buffer[kMixFrames * 2];
bool sound_running;

int web_digi_detect(int) { return page_audio_rate() > 0; }
int web_digi_init(int, int voices)
{
    const int rate = page_audio_rate();
    if (rate <= 0) {
        std::snprintf(allegro_error, ALLEGRO_ERROR_SIZE, "the page has no audio");
        return -1;
    }
    _sound_bits = 16;
    _sound_stereo = TRUE;
    _sound_freq = rate;
    digi_driver->voices = voices;
    if (_mixer_init(kMixFrames * 2, rate, TRUE, TRUE, &digi_driver->voices) != 0)
        return -1;
    sound_running = true;
    return 0;
}
void web_digi_exit(int)
{
    sound_running = false;
    _mixer_exit();
}
int web_buffer_size() { return kMixFrames; }

DIGI_DRIVER digi_web = {AL_ID('W', 'E', 'B', 'S'),
                        empty_string,
                        empty_string,
                        "Web audio",
                        0,
                        0,
                        MIXER_MAX_SFX,
                        MIXER_DEF_SFX,
                        web_digi_detect,
                        web_digi_init,
                        web_digi_exit,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr,
                        web_buffer_size,
                        _mixer_init_voice,
                        _mixer_release_voice,
                        _mixer_start_voice,
                        _mixer_stop_voice,
                        _mixer_loop_voice,
                        _mixer_get_position,
                        _mixer_set_position,
                        _mixer_get_volume,
                        _mixer_set_volume,
                        _mixer_ramp_volume,
                        _mixer_stop_volume_ramp,
                        _mixer_get_frequency,
                        _mixer_set_frequency,
                        _mixer_sweep_frequency,
                        _mixer_stop_frequency_sweep,
                        _mixer_get_pan,
                        _mixer_set_pan,
                        _mixer_sweep_pan,
                        _mixer_stop_pan_sweep,
                        _mixer_set_echo,
                        _mixer_set_tremolo,
                        _mixer_set_vibrato,
                        0,
                        0,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr,
                        nullptr};

// Keeps the page's audio a little ahead of what it plays: as many blocks as it asks for.
void mix_ahead()
{
    if (!sound_running)
        return;
    for (int blocks = page_audio_wanted(); blocks > 0; blocks--) {
        _mix_some_samples(reinterpret_cast<uintptr_t>(mix_buffer), 0, TRUE);
        page_audio_push(mix_buffer, kMixFrames);
    }
}

// ---- The lists the system driver hands out ----

_DRIVER_INFO gfx_list[3];
_DRIVER_INFO digi_list[] = {{AL_ID('W', 'E', 'B', 'S'), &digi_web, TRUE}, {0, nullptr, 0}};
_DRIVER_INFO keyboard_list[] = {{AL_ID('W', 'E', 'B', 'K'), &keyboard_web, TRUE}, {0, nullptr, 0}};
_DRIVER_INFO timer_list[] = {{AL_ID('W', 'E', 'B', 'T'), &timer_web, TRUE}, {0, nullptr, 0}};
_DRIVER_INFO no_list[] = {{0, nullptr, 0}};

_DRIVER_INFO *web_gfx_drivers()
{
    if (!gfx_list[0].driver) {
        gfx_web_window = make_gfx_driver(kGfxWebWindow, "Web page canvas", web_window_init, TRUE);
        gfx_web_full_screen = make_gfx_driver(kGfxWebFullScreen, "Web page full screen", web_full_screen_init, FALSE);
        gfx_list[0] = {kGfxWebFullScreen, &gfx_web_full_screen, TRUE};
        gfx_list[1] = {kGfxWebWindow, &gfx_web_window, TRUE};
        gfx_list[2] = {0, nullptr, 0};
    }
    return gfx_list;
}
_DRIVER_INFO *web_digi_drivers() { return digi_list; }
_DRIVER_INFO *web_keyboard_drivers() { return keyboard_list; }
_DRIVER_INFO *web_timer_drivers() { return timer_list; }
_DRIVER_INFO *web_no_drivers() { return no_list; }

}  // namespace

// The library looks for these by name; they replace its own lists.
extern "C" {
_DRIVER_INFO _system_driver_list[] = {
    {AL_ID('W', 'E', 'B', ' '), &system_web, TRUE}, {SYSTEM_NONE, &system_none, FALSE}, {0, nullptr, 0}};
}

void web_send_screen(int x, int y, int w, int h)
{
    // Every pixel opaque: the colour table leaves the alpha byte empty.
    for (int row = y; row < y + h; row++) {
        uint32_t *p = screen_pixels + row * kScreenW + x;
        for (int i = 0; i < w; i++)
            p[i] |= 0xFF000000u;
    }
    page_show(screen_pixels, kScreenW, kScreenH);
}

// Called by the page with a key's scancode (the library's KEY_ numbers).
extern "C" EMSCRIPTEN_KEEPALIVE void zixa_key(int scancode, int down)
{
    if (scancode <= 0 || scancode >= KEY_MAX)
        return;
    if (down) {
        release_waits[scancode] = false;
        pressed_in_this_rest[scancode] = true;
        _handle_key_press(0, scancode);
    } else if (pressed_in_this_rest[scancode]) {
        release_waits[scancode] = true;
    } else {
        _handle_key_release(scancode);
    }
}

// Called by the page when it is hidden or loses the focus (0), and when it is back (1).
extern "C" EMSCRIPTEN_KEEPALIVE void zixa_focus(int in)
{
    if (in)
        _switch_in();
    else
        _switch_out();
}

// The library's number of the key the page names (a KEY_ name without KEY_), 0 for none.
extern "C" EMSCRIPTEN_KEEPALIVE int zixa_key_code(const char *name) { return allegro_key_code(name); }
