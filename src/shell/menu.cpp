// Title screen and main menu (stub).
#include "menu.h"
MenuState menu;
MenuBackdrop backdrop;
void step_title_menu() {}
void read_menu_keys() {}
void draw_menu_backdrop() {}
