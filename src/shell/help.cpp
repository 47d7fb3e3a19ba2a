// Help pages (stub).
#include "highscores.h"
int32_t help_page;
void show_help() {}
void read_help_keys() {}
void draw_help_page(int) {}
