// HUD and banners (stub).
#include "hud.h"
BannerMessage banner;
HudState hud;
void draw_hud() {}
void draw_banner() {}
void set_banner(StreetPhase, const char *) {}
