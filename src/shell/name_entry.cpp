// Name entry: a wheel of letters under a fixed highlight box; a select key takes the
// highlighted character.
#include <allegro.h>

#include <cstring>

#include "assets.h"
#include "drawing.h"
#include "hero.h"
#include "highscores.h"
#include "key_table.h"
#include "keys.h"
#include "menu.h"
#include "platform.h"
#include "sound.h"


namespace {

// Three copies of the 29-character alphabet, so the rows above and below the highlight
// always exist.
constexpr const char kWheelText[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ.< ABCDEFGHIJKLMNOPQRSTUVWXYZ.< ABCDEFGHIJKLMNOPQRSTUVWXYZ.< ";
static_assert(sizeof kWheelText == sizeof NameEntryState::wheel_text);

constexpr bool wheel_is_three_alphabets()
{
    for (int i = 0; i < 3 * kNameAlphabetSize; i++)
        if (kWheelText[i] != kNameAlphabet[i % kNameAlphabetSize])
            return false;
    return true;
}
static_assert(wheel_is_three_alphabets());

constexpr int32_t kAlphabet = kNameAlphabetSize;
constexpr int32_t kStartPos = 28;      // highlights the A of the second copy
constexpr int32_t kMaxName = kNameLength;
constexpr int32_t kPunchFrames = 20;
constexpr int32_t kRowPitch = 28;      // a scroll moves one row in 14 steps of 2 pixels
constexpr int kWheelRows = 13;

constexpr char kEnd = '.';
constexpr char kDelete = '<';
constexpr char kSpace = ' ';

struct Hint {
    char c;
    const char *text;
};
const Hint hints[] = {{kEnd, "(end)"}, {kSpace, "(space)"}, {kDelete, "(delete)"}};

void take_character(World &w, char *name, char c)
{
    int32_t &len = w.name_entry.name_length;
    if (c == kDelete) {
        len = len - 1 > 0 ? len - 1 : 0;
        name[len] = '\0';
    } else if (c == kEnd) {
        name[len] = '\0';
        len = kMaxName;
    } else {
        name[len] = c;
        name[len + 1] = '\0';
        len += 1;
    }
}

void draw_name_frame(World &w, const char *name, int32_t scroll_offset)
{
    BITMAP *bb = assets.back_buffer;
    clear_to_color(bb, 0);
    draw_menu_backdrop(w);
    BITMAP *h = assets.hero_frames[static_cast<int>(w.hero.pose)];
    draw_masked(bb, h, 36, 5);
    text_printf_centre(bb, assets.small_font, 101, 200, -1, -1, "%s", name);
    for (int j = 0; j < kWheelRows; j++)
        text_printf_centre(bb, assets.large_font, 190, kRowPitch * j - 36 + scroll_offset, -1, -1, "%c",
                             w.name_entry.wheel_text[w.name_entry.wheel_pos - 3 + j]);
}

void draw_name_overlay(World &w)
{
    BITMAP *bb = assets.back_buffer;
    w.menu.blink_counter += 1;
    if (w.menu.blink_counter > 15) {
        drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
        fill_rect(bb, 177, 75, 203, 102, makecol(155, 155, 155));
        if (w.menu.blink_counter > 30)
            w.menu.blink_counter = 0;
    }
    drawing_mode(DRAW_MODE_TRANS, nullptr, 0, 0);
    fill_rect(bb, 35, 0, 155, 43, makecol(100, 100, 100));
    textout_centre_ex(bb, assets.large_font, "BRAVO!", 95, 2, -1, -1);
    textout_centre_ex(bb, assets.small_font, "name please...", 95, 26, -1, -1);
    char c = highlighted_letter(w);
    for (const Hint &hint : hints)
        if (hint.c == c)
            textout_ex(bb, assets.small_font, hint.text, 214, 78, -1, -1);
}

// The name being entered, for the key table's actions.
char *entered_name;

// Esc fills the rest of the name with spaces and ends it.
void end_with_spaces(World &w)
{
    for (int32_t i = w.name_entry.name_length; i < kMaxName; i++)
        entered_name[i] = kSpace;
    entered_name[kMaxName] = '\0';
    w.name_entry.name_length = kMaxName;
}

void punch_letter(World &w)
{
    play_sound(SndDoubleHit, 255, 128, 1000, 0);
    w.hero.pose = HeroPose::PunchRight;
    w.name_entry.pose_countdown = kPunchFrames;
    take_character(w, entered_name, highlighted_letter(w));
}

// Up and Down scroll the wheel apart from this table; then Esc or a select key decides.
const KeyAction name_keys[] = {
    {{{KEY_ESC}}, 1, end_with_spaces},
    {kSelectKeys, 1, punch_letter},
};

}  // namespace


void enter_name(World &w, char *name, int32_t)
{
    w.name_entry.scroll_dir = 0;
    w.name_entry.pose_countdown = 0;
    w.name_entry.wheel_pos = kStartPos;
    w.name_entry.name_length = 0;
    std::memcpy(w.name_entry.wheel_text, kWheelText, sizeof kWheelText);
    w.hero.pose = HeroPose::Stand;
    name[0] = '\0';
    play_sound(SndNameMusic, 255, 128, 1000, 1);
    w.key_latch = 1;

    int32_t scroll_offset = 0;
    int32_t scroll_step = 0;
    while (w.name_entry.name_length < kMaxName) {
        draw_name_frame(w, name, scroll_offset);

        if (w.name_entry.scroll_dir == 0 && w.name_entry.pose_countdown == 0)
            read_name_keys(w, name);
        if (w.name_entry.pose_countdown > 0) {
            w.name_entry.pose_countdown -= 1;
            if (w.name_entry.pose_countdown == 0)
                w.hero.pose = HeroPose::Stand;
        }
        if (w.name_entry.scroll_dir != 0) {
            scroll_offset += 2 * w.name_entry.scroll_dir;
            scroll_step += 2;
            if (scroll_step == kRowPitch) {
                w.name_entry.wheel_pos -= w.name_entry.scroll_dir;
                scroll_step = 0;
                w.name_entry.scroll_dir = 0;
                scroll_offset = 0;
            }
        }
        if (w.name_entry.wheel_pos <= 9)
            w.name_entry.wheel_pos += kAlphabet;
        if (w.name_entry.wheel_pos > 40)
            w.name_entry.wheel_pos -= kAlphabet;

        draw_name_overlay(w);
        present_frame(Screen::Name);
    }
    name[kMaxName] = '\0';
    stop_sound(SndNameMusic);
}

void read_name_keys(World &w, char *name)
{
    if (key_down(KEY_UP))
        w.name_entry.scroll_dir = 1;
    if (key_down(KEY_DOWN))
        w.name_entry.scroll_dir = -1;
    entered_name = name;
    read_key_table(w, name_keys);
}
