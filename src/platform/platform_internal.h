// Shared between the platform layer's own files.
#pragma once

// Writes to the trace file, when one is open.
void trace_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// True when the sound driver runs and samples are really played.
bool sound_is_live();

// True once the player has closed the window or a signal has asked the game to end
// (present_frame then acts as QUIT).
bool close_is_requested();

// M mutes: samples started meanwhile play at volume 0, and get vol back when M is pressed
// again.
bool sound_is_muted();
void note_muted_voice(int voice, int vol);

// The pause: stops the game's playing voices, and starts them again where they were.
void hold_sounds();
void release_sounds();
