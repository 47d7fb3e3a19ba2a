// Get-ready and game-over screens (stub).
#include "hud.h"
int32_t dismiss_flag;
void poll_dismiss_keys() {}
void show_get_ready() {}
void show_game_over() {}
