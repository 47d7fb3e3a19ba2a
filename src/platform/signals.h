// The signals that ask the game to end (SIGTERM, SIGINT, SIGHUP): the handler only notes
// the signal; the frame loop then ends the game as closing the window does.
#pragma once

// Takes SIGTERM, SIGINT and SIGHUP over from the library's own handlers (which may abort
// when a signal meets the X lock held). Called after the library has started.
void catch_ending_signals();

// The signal that asked the game to end, or 0.
int ending_signal();
