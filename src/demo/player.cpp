// The demo player: which screen ran decides what it does next. On the title, the menu and
// the waiting screens it presses Enter; in the street and the boss stage its planners
// choose the keys; in name entry it spells its name; after the game it goes to QUIT
// (attract mode ends the demo there instead).
// It draws no random numbers and keeps all its state in fixed storage.
#include "demo.h"

#include "demo_internal.h"
#include "keys.h"
#include "platform.h"

namespace {

// The keys the demo player holds; no others are touched, so a person's Esc still works.
constexpr int kPlayerKeys[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_A, KEY_S, KEY_SPACE, KEY_ENTER};

// Waiting screens: a fresh Enter as soon as the latch allows it. During the wipe frames
// the keys are not read, so the press falls on the first frame that polls them.
void dismiss(const World &w) { hold_only(w.key_latch == 0 ? KEY_ENTER : 0); }

const char kDemoName[] = "AUTO.";  // four letters, then the end mark
constexpr int kDemoLetters = 4;

int wheel_index(char c)
{
    for (int i = 0; i < kNameAlphabetSize; i++)
        if (kNameAlphabet[i] == c)
            return i;
    return 0;
}

bool name_entry_open(const World &w) { return w.name_entry.name_length < kNameLength; }

void play_name_entry(const World &w)
{
    // Keys are read only while the wheel stands and the punch pose has run out.
    if (w.name_entry.scroll_dir != 0 || w.name_entry.pose_countdown != 0) {
        hold_only(0);
        return;
    }
    int n = w.name_entry.name_length;
    char want = kDemoName[n < kDemoLetters ? n : kDemoLetters];
    char shown = highlighted_letter(w);
    if (shown == want) {
        hold_only(w.key_latch == 0 ? KEY_ENTER : 0);
        return;
    }
    // Down brings the next letter of the alphabet; go the shorter way round.
    int ahead = (wheel_index(want) - wheel_index(shown) + kNameAlphabetSize) % kNameAlphabetSize;
    hold_only(ahead <= kNameAlphabetSize / 2 ? KEY_DOWN : KEY_UP);
}

void play_menu_quit(const World &w)
{
    if (w.key_latch != 0)
        hold_only(0);
    else if (w.menu.cursor < RequestQuit)
        hold_only(KEY_DOWN);
    else
        hold_only(KEY_ENTER);
}

enum class Stage : int32_t { BeforeGame, InGame, AfterGame };
Stage stage;
const World *live;  // the game the demo player plays

// GAME OVER and the score table wait this long (2 s) for a key before the player dismisses
// them, as a person would stop to read them.
constexpr long kLingerFrames = 200;
Screen last_screen;
long waited;  // frames the screen that ran last has waited for a key (its latch clear)

// Where hold_only puts the keys: the platform's key states (null), or a world's own.
Keys *key_output;

// The keys for the frame after one that `ran` presented, from the world's records.
void play_frame(const World &w, Screen ran)
{
    waited = ran == last_screen ? waited + (w.key_latch == 0) : 0;
    last_screen = ran;
    // START is the first item: Enter is held until the game has started.
    if (stage == Stage::BeforeGame && ran == Screen::GetReady && w.game.lives == kStartLives &&
        w.hero.energy == kStartEnergy)
        stage = Stage::InGame;
    if (stage == Stage::InGame && w.game.outcome != GameOutcome::Running)
        stage = Stage::AfterGame;

    switch (ran) {
    case Screen::Street:
        // From the finale on the street's keys are not read: the boss stage comes.
        if (stage == Stage::InGame && stage_level(w) < kLevelCount)
            play_street(w);
        else
            dismiss(w);
        break;
    case Screen::Boss:
        if (stage == Stage::InGame)
            play_boss(w);
        else
            dismiss(w);  // the game is over inside the stage's last frame
        break;
    case Screen::Name:
        if (stage == Stage::AfterGame && name_entry_open(w))
            play_name_entry(w);
        else
            dismiss(w);
        break;
    case Screen::Title:
    case Screen::Menu:
        if (stage == Stage::AfterGame)
            play_menu_quit(w);
        else
            dismiss(w);
        break;
    case Screen::GameOver:
    case Screen::Scores:
        if (waited < kLingerFrames)
            hold_only(0);
        else
            dismiss(w);
        break;
    default:
        dismiss(w);  // get ready, help, before the first frame
        break;
    }
}

void on_frame(long, Screen ran) { play_frame(*live, ran); }

}  // namespace

void hold_only(int k)
{
    for (int m : kPlayerKeys) {
        if (key_output)
            key_output->down[m] = m == k;
        else
            set_key(m, m == k);
    }
}

void start_demo_player()
{
    stage = Stage::BeforeGame;
    last_screen = Screen::None;
    waited = 0;
    forget_contacts();
}

void start_autoplay(const World &w)
{
    live = &w;
    start_demo_player();
    set_frame_hook(on_frame);
}

void demo_player_keys(const World &w, Screen ran, Keys *keys)
{
    key_output = keys;
    play_frame(w, ran);
    key_output = nullptr;
}

bool demo_game_done(const World &w)
{
    return stage == Stage::AfterGame && (w.screen == Screen::Title || w.screen == Screen::Menu);
}
