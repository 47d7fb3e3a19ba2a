// The title screen and the main menu.
#pragma once

#include <cstdint>

enum class TitlePhase : int32_t { Zoom = 0, Landed = 1, Logo = 2, Menu = 3 };

// What the player asked for: the menu item numbers.
enum MenuRequest : int32_t { RequestNone = 0, RequestStart = 1, RequestLevel = 2,
                             RequestHelp = 3, RequestScores = 4, RequestQuit = 5 };

struct MenuState {
    TitlePhase title_phase;
    float zoom;
    int32_t cursor;
    int32_t request;
    int32_t blink_counter;
};
extern MenuState menu;

struct BackdropPicture {
    int32_t x, y, dx, dy;
};
struct MenuBackdrop {
    BackdropPicture first, second;
};
extern MenuBackdrop backdrop;

// After a game the title timer starts again from here, past the logo's and the menu's
// cues, so that the menu shows at once and neither sound plays again.
constexpr int32_t kTitleTimerAfterGame = 200;

void step_title_menu();
void read_menu_keys();
void draw_menu_backdrop();
