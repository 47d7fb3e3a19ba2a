// The signals that ask the game to end (SIGTERM, SIGINT, SIGHUP, SIGQUIT): the handler only
// notes the signal; the frame loop then ends the game as closing the window does. The
// signals of a crash end the game at once, with that signal.
#pragma once

// Notes how the program met each signal before the library started (the system's default,
// or a sanitizer's reporter): a crash is handed back to that. Called before the library starts.
void keep_first_signal_actions();

// Takes the ending signals and the crash signals over from the library's own handlers (which
// shut the library down inside the handler, under the display's feet, or abort when a signal
// meets the X lock held). Called after the library has started.
void catch_ending_signals();

// The signal that asked the game to end, or 0.
int ending_signal();
