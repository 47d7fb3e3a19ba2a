// Where the high-score table is kept: data/zixa.hi beside the executable when that folder
// can be written (a game run from its build or its own folder), else the player's own
// $XDG_DATA_HOME/zixa/zixa.hi (~/.local/share/zixa/zixa.hi when unset), as for an
// installed game. The table is read from that home first and saved there first; the
// other place is the fall-back of both.
#pragma once

#include "data_files.h"
#include "highscores.h"

struct ScorePlaces {
    char first[kPathBufferSize];    // read and saved first
    char second[kPathBufferSize];   // "" when there is none
};

// The player's score file from XDG_DATA_HOME (used only when it is an absolute path) or
// HOME, in buffer (kPathBufferSize characters); "" when neither gives one.
const char *player_score_path(char *buffer);

// Orders the two places (program_dir must be set). Returns 0, or -1 when the path beside
// the executable does not fit.
int choose_score_places(ScorePlaces *places);

// Reads the table from the first place that has the file; returns its path, or nullptr
// when neither has one (the table is left as it was).
const char *load_scores_from_places(HighScoreTable *table, const ScorePlaces *places);

// Saves the table to the first place, else the second (making the player's folder).
// Returns 1 when one of them holds it; 0 after a message on standard error naming each
// file and why it could not be written.
int save_scores_to_places(const HighScoreTable *table, const ScorePlaces *places);
