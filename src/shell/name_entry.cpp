// Name entry: a wheel of letters under a fixed highlight box; a select key takes the
// highlighted character.
#include "name_entry.h"

#include <allegro.h>

#include <cstring>

#include "assets.h"
#include "catalogue.h"
#include "drawing.h"
#include "hero.h"
#include "highscores.h"
#include "key_table.h"
#include "keys.h"
#include "menu.h"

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
constexpr int32_t kStartPos = 28;  // highlights the A of the second copy
constexpr int32_t kMaxName = kNameLength;
constexpr int32_t kPunchFrames = 20;
// The letter box is hidden while the blink count is 1 to 15, shown at 16 to 31; then the
// count starts again.
constexpr int32_t kBoxShownAbove = 15;
constexpr int32_t kBoxBlinkWrapAbove = 30;
constexpr int32_t kRowPitch = 28;  // a scroll moves one row in 14 steps of 2 pixels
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

}  // namespace

void draw_name_entry(const World &w, BITMAP *bb)
{
    const NameEntryState &n = w.name_entry;
    if (!n.shown)
        return;
    clear_to_color(bb, 0);
    draw_menu_backdrop(w, bb);
    draw_masked(bb, assets.hero_frames[static_cast<int>(n.shown_pose)], 36, 5);
    text_printf_centre(bb, assets.small_font, 101, 200, -1, -1, "%s", n.shown_name);
    for (int j = 0; j < kWheelRows; j++)
        text_printf_centre(bb, assets.large_font, 190, kRowPitch * j - 36 + n.shown_scroll_offset, -1, -1, "%c",
                           n.wheel_text[n.shown_wheel_pos - 3 + j]);

    if (n.marker_shown) {
        fill_translucent(bb, 177, 75, 203, 102, makecol(155, 155, 155));
    }
    fill_translucent(bb, 35, 0, 155, 43, makecol(100, 100, 100));
    textout_centre_ex(bb, assets.large_font, "BRAVO!", 95, 2, -1, -1);
    textout_centre_ex(bb, assets.small_font, "name please...", 95, 26, -1, -1);
    char c = highlighted_letter(w);
    for (const Hint &hint : hints)
        if (hint.c == c)
            textout_ex(bb, assets.small_font, hint.text, 214, 78, -1, -1);
}

namespace {

// Esc fills the rest of the name with spaces and ends it.
void end_with_spaces(World &w)
{
    for (int32_t i = w.name_entry.name_length; i < kMaxName; i++)
        w.name_entry.entry.name[i] = kSpace;
    w.name_entry.entry.name[kMaxName] = '\0';
    w.name_entry.name_length = kMaxName;
}

void punch_letter(World &w)
{
    emit_sound(w, SndDoubleHit);
    w.hero.pose = HeroPose::PunchRight;
    w.name_entry.pose_countdown = kPunchFrames;
    take_character(w, w.name_entry.entry.name, highlighted_letter(w));
}

// Up and Down scroll the wheel apart from this table; then Esc or a select key decides.
const KeyAction name_keys[] = {
    {{{KEY_ESC}}, 1, end_with_spaces},
    {kSelectKeys, 1, punch_letter},
};

// The entry's first frame: the wheel at the A, the hero standing, the name music.
void set_up_name_entry(World &w)
{
    NameEntryState &n = w.name_entry;
    n.entering = 0;
    n.scroll_dir = 0;
    n.pose_countdown = 0;
    n.blink = 0;
    n.wheel_pos = kStartPos;
    n.name_length = 0;
    std::memcpy(n.wheel_text, kWheelText, sizeof kWheelText);
    w.hero.pose = HeroPose::Stand;
    n.entry.name[0] = '\0';
    emit_sound(w, SndNameMusic);
    w.key_latch = 1;
    n.scroll_offset = 0;
    n.scroll_step = 0;
}

// The name is complete: it takes the lowest row of the table, and the table is shown.
void finish_name_entry(World &w)
{
    w.name_entry.entry.name[kMaxName] = '\0';
    emit_stop(w, SndNameMusic);
    replace_lowest_score(&w.high_scores, w.name_entry.entry);
    sort_high_scores(&w.high_scores);
    emit_event(w, FrameEventKind::KeepScore);
    open_scores(w, ScoresFrom::GameEnd);
}

}  // namespace

void tick_name_entry(World &w, const Keys &keys)
{
    NameEntryState &n = w.name_entry;
    if (n.entering)
        set_up_name_entry(w);
    n.shown = 0;
    if (n.name_length >= kMaxName) {
        finish_name_entry(w);
        return;
    }
    // The frame shows the hero, the name and the wheel as they are before its keys.
    n.shown = 1;
    n.shown_pose = w.hero.pose;
    std::memcpy(n.shown_name, n.entry.name, sizeof n.shown_name);
    n.shown_wheel_pos = n.wheel_pos;
    n.shown_scroll_offset = n.scroll_offset;
    step_menu_backdrop(w);

    if (n.scroll_dir == 0 && n.pose_countdown == 0)
        read_name_keys(w, keys);
    if (n.pose_countdown > 0) {
        n.pose_countdown -= 1;
        if (n.pose_countdown == 0)
            w.hero.pose = HeroPose::Stand;
    }
    if (n.scroll_dir != 0) {
        n.scroll_offset += 2 * n.scroll_dir;
        n.scroll_step += 2;
        if (n.scroll_step == kRowPitch) {
            n.wheel_pos -= n.scroll_dir;
            n.scroll_step = 0;
            n.scroll_dir = 0;
            n.scroll_offset = 0;
        }
    }
    if (n.wheel_pos <= 9)
        n.wheel_pos += kAlphabet;
    if (n.wheel_pos > 40)
        n.wheel_pos -= kAlphabet;

    n.blink += 1;
    n.marker_shown = n.blink > kBoxShownAbove;
    if (n.marker_shown && n.blink > kBoxBlinkWrapAbove)
        n.blink = 0;
}

void read_name_keys(World &w, const Keys &keys)
{
    if (key_down(keys, KEY_UP))
        w.name_entry.scroll_dir = 1;
    if (key_down(keys, KEY_DOWN))
        w.name_entry.scroll_dir = -1;
    read_key_table(w, keys, name_keys);
}
