// The high-score screen (stub).
#include "highscores.h"
void show_high_scores() {}
