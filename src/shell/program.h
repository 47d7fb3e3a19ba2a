// Start-up, the main loop and shutdown.
#pragma once

#include <cstddef>

struct World;

constexpr size_t kPathBufferSize = 1024;

// The program directory: the first argument up to and including its last separator.
extern char program_dir[kPathBufferSize];

// Sets program_dir from the first argument; returns 0, or -1 when it does not fit.
int set_program_dir(const char *argv0);
// Where the file name begins in path (after its last separator, else path itself). Found
// byte by byte: the library's own path functions read the text as UTF-8, and a folder name
// that is not valid UTF-8 would lose its separator.
char *file_name_part(char *path);

// Writes program_dir followed by name into buffer (kPathBufferSize characters) and returns
// it; returns nullptr (and leaves an empty string) when the result would not fit.
char *join_program_path(char *buffer, const char *name);

// Puts every program-wide record into its start-up state (before the first frame).
void init_program_state(World &w);

// The whole program; main() calls it.
int zixa_main(int argc, char **argv);

// Saves the high-score table where it is kept (QUIT). Returns 1, or 0 after a message
// naming each file tried and why it failed.
int save_scores_at_quit(const World &w);

// The world whose records the trace's frame lines show: w, or the program's game (nullptr).
void set_traced_world(const World *w);
