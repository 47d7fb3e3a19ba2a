// Shared between the platform layer's own files.
#pragma once

// Writes to the trace file, when one is open.
void trace_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// True when the sound driver runs and samples are really played.
bool sound_is_live();
