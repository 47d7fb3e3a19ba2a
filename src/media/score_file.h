// Where the high-score table is kept: data/zixa.hi beside the executable when that folder
// can be written (a game run from its build or its own folder), else the player's own
// $XDG_DATA_HOME/zixa/zixa.hi (~/.local/share/zixa/zixa.hi when unset), as for an
// installed game (a distribution's game keeps it there only). The table is saved there
// first, the other place being the fall-back; both are read and merged, so there is one
// table wherever it was saved. A place that is a link is its final target.
#pragma once

#include "data_files.h"
#include "highscores.h"

struct ScorePlaces {
    char first[kPathBufferSize];   // read and saved first
    char second[kPathBufferSize];  // "" when there is none
    bool unlocked_said;            // a place that cannot be locked has been named once
};

// The player's score file from XDG_DATA_HOME (used only when it is an absolute path) or
// HOME, in buffer (kPathBufferSize characters); "" when neither gives one.
const char *player_score_path(char *buffer);

// Orders the two places (program_dir must be set). Returns 0, or -1 when the path beside
// the executable does not fit.
int choose_score_places(ScorePlaces *places);

// Reads the table at both places and merges them, as a save does, so that an entry that had
// to go to the second place is shown; says on standard error why a file that stands at a
// place is not read. Returns the first place read, or nullptr when neither has a table (the
// table is left as it was).
const char *load_scores_from_places(HighScoreTable *table, const ScorePlaces *places);

// This game's entries that are not saved yet, in the order they were entered.
constexpr int kMaxNewScores = 32;
struct NewScores {
    HighScoreEntry entries[kMaxNewScores];
    int count;
};
// Notes an entry to save (when full, the oldest gives way).
void add_new_score(NewScores *fresh, const HighScoreEntry &entry);
// Enters each new entry into table in order, as one game enters its own: only one that
// qualifies, in the place of the lowest row, the table sorted again (equal scores keep
// their order).
void merge_new_scores(HighScoreTable *table, const NewScores *fresh);

// Enters the rows of other that table lacks (an entry held more often there than here), as
// merge_new_scores enters new ones: two places' tables become one.
void merge_tables(HighScoreTable *table, const HighScoreTable *other);

// The table in its default state, as a first start has it.
void fill_starting_scores(HighScoreTable *table);

// Saves to the first place, else the second (making the player's folder, never the home
// folder), each under an exclusive lock on PATH.lock beside the table, waited for a few
// seconds at most (where the file system does not lock, saved without it, said once): the
// tables on disk at both places are read again and merged (else the default table), the new
// entries are merged into that, and it is written, read back and renamed into place. Another
// game's entries saved meanwhile are kept. A table there that cannot be read is never
// replaced (the other place is tried); a damaged one is kept as PATH.bad. On success shown
// becomes the saved table, fresh is emptied and 1 is returned; else 0 after a message on
// standard error naming each file and why it could not be written.
int save_scores_to_places(HighScoreTable *shown, NewScores *fresh, ScorePlaces *places);
