// The Windows side of the window system: Allegro's DirectX drivers copy the picture, the
// window takes the icon from the program's resources (allegro_icon, see cmake/windows.cmake),
// a console the game is started from gets its output, the keyboard is taken again after a
// display switch (under Wine with the X window manager's focus), and the system's timer
// ticks every millisecond while the game runs.
#ifdef _WIN32
#include "window_system.h"

#include <cstdio>

#define NOGDI  // its BITMAP is not Allegro's
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h: timeBeginPeriod.
#include <mmsystem.h>

#include <allegro/keyboard.h>

const int kSmallFullScreenScale = 2;
const char *const kSmallFullScreenName = "640x480 full screen";

// Allegro's window and its Windows internals (winalleg.h and aintwin.h cannot be included
// beside windows.h here): a call run by the window's thread, the keyboard's acquisition.
extern "C" HWND win_get_window(void);
extern "C" int wnd_call_proc(int (*proc)(void));
extern "C" int key_dinput_acquire(void);

namespace {
// How often a live game checks that it holds the keyboard: every 20 polls, 0.2 s.
constexpr int kKeyboardCheckPolls = 20;
// For how many of those checks after a display switch under Wine the window is watched
// until the window manager has it in front again: 2 s.
constexpr int kSwitchWatchChecks = 10;
int switch_watch_left;

// Wine's own ntdll says its version; Windows' has no such call.
bool runs_under_wine()
{
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

// Under Wine a display switch maps the window again, and the X window manager may then
// leave the keyboard's focus on none while Windows still counts the window as in front, so
// that every key goes nowhere. A window coming back from minimised is one the window manager
// puts in front with the focus: at the first check after the switch the window is minimised,
// at the later ones shown again if minimised (also when the window manager minimised it).
// Both are run by the window's thread.
int minimize_window()
{
    HWND window = win_get_window();
    if (!IsIconic(window))
        ShowWindow(window, SW_MINIMIZE);
    return 0;
}
int show_minimized_window()
{
    restore_minimized_window();
    return 0;
}
}  // namespace

bool prepare_window(bool) { return false; }

bool screen_is_direct() { return false; }

void send_screen_area(int, int, int, int) {}

bool restore_minimized_window()
{
    // Windows minimises a window that leaves DirectDraw's exclusive full screen while the
    // focus moves (a window manager's Alt+Enter under Wine); such a window has no size.
    HWND window = win_get_window();
    if (!window || !IsIconic(window))
        return false;
    ShowWindow(window, SW_RESTORE);
    return true;
}

void window_mode_set(bool)
{
    static int modes_set;
    if (HWND window = win_get_window())
        SetForegroundWindow(window);
    if (keyboard_driver)
        wnd_call_proc(key_dinput_acquire);
    if (modes_set++ > 0 && runs_under_wine())
        switch_watch_left = kSwitchWatchChecks;
}

void keep_keyboard()
{
    // DirectInput gives up the keyboard when the window loses the foreground on the way
    // through a display switch, and Allegro takes it again only when a key arrives (none
    // can) or the player switches away and back. While the window is in front, it is taken
    // again at once if it was lost (Acquire does nothing to a keyboard it holds).
    static int polls;
    if (++polls < kKeyboardCheckPolls)
        return;
    polls = 0;
    HWND window = win_get_window();
    if (window && switch_watch_left > 0) {
        wnd_call_proc(switch_watch_left == kSwitchWatchChecks ? minimize_window : show_minimized_window);
        switch_watch_left--;
    }
    if (keyboard_driver && window && GetForegroundWindow() == window)
        wnd_call_proc(key_dinput_acquire);
}

void show_message_box(const char *text)
{
    // The text is UTF-8 (as every path is, by the manifest's code page).
    wchar_t wide[4096];
    if (MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, sizeof wide / sizeof wide[0]) == 0)
        return;
    MessageBoxW(nullptr, wide, L"ZIXA", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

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

// Windows wakes a sleeping thread on its timer's tick, 15.6 ms unless a program asks for
// less: the game's 10 ms rest between frames would take 15.6 ms (64 frames a second
// instead of the game's pace). One millisecond from the start to the end of the program.
constexpr UINT kTimerPeriodMs = 1;
struct TimerPeriod {
    const bool taken = timeBeginPeriod(kTimerPeriodMs) == TIMERR_NOERROR;
    ~TimerPeriod()
    {
        if (taken)
            timeEndPeriod(kTimerPeriodMs);
    }
};
const TimerPeriod timer_period;

}  // namespace
#endif
