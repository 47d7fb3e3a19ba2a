// The high-score table and its file (stub).
#include "highscores.h"
HighScoreTable high_scores;
int load_high_scores(HighScoreTable *, const char *) { return 0; }
int save_high_scores(const HighScoreTable *, const char *) { return 0; }
void fill_default_scores(HighScoreTable *, const char *, int32_t, int32_t) {}
int score_qualifies(const HighScoreTable *, HighScoreEntry) { return 0; }
void replace_lowest_score(HighScoreTable *, HighScoreEntry) {}
void sort_high_scores(HighScoreTable *) {}
