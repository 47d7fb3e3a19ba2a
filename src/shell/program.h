// Start-up, the main loop and shutdown.
#pragma once

struct World;
struct HighScoreEntry;

// Puts every program-wide record into its start-up state (before the first frame).
void init_program_state(World &w);

// The whole program; main() calls it.
int zixa_main(int argc, char **argv);

// Saves the high-score table where it is kept (QUIT). Returns 1, or 0 after a message
// naming each file tried and why it failed.
int save_scores_at_quit(const World &w);

// The world whose records the trace's frame lines show: w, or the program's game (nullptr).
void set_traced_world(const World *w);

// Saves the entry just entered into the table at once (merged with the table on disk, so a
// game ended before QUIT keeps it); a failed save is tried again at QUIT.
void keep_new_score(World &w, const HighScoreEntry &entry);
