// Per-frame key states, taken from Allegro's key array or from the keys set by an input
// source.
#include "keys.h"

#include <cctype>
#include <cstring>

namespace {
// latch_frame_keys rebuilds these states from set_keys and Allegro's key array, so a change made
// here alone lasts only until the next latch.
Keys frame;              // the frame's key states
char set_keys[KEY_MAX];  // the states set with set_key
bool from_keyboard = true;

// The game key each keyboard key presses: its own, unless the settings gave it another.
InputKeys<KEY_MAX> own_keys()
{
    InputKeys<KEY_MAX> t{};
    for (int k = 0; k < KEY_MAX; k++)
        t.key[k] = k;
    return t;
}
// Indexed by keyboard key, so several keyboard keys can press one game key: after give_key(KEY_A,
// KEY_Q), both Q and A press A, and nothing presses Q.
InputKeys<KEY_MAX> targets = own_keys();

// Allegro's names of its keys: the KEY_ constants without their prefix.
struct AllegroKeyName {
    const char *name;
    int key;
};
// clang-format off
#define ZIXA_KEY(n) {#n, KEY_##n}
// The macro turns 0_PAD into the text "0_PAD" and the constant KEY_0_PAD, so a name and its code
// cannot drift apart.
const AllegroKeyName allegro_key_names[] = {
    ZIXA_KEY(A), ZIXA_KEY(B), ZIXA_KEY(C), ZIXA_KEY(D), ZIXA_KEY(E), ZIXA_KEY(F), ZIXA_KEY(G),
    ZIXA_KEY(H), ZIXA_KEY(I), ZIXA_KEY(J), ZIXA_KEY(K), ZIXA_KEY(L), ZIXA_KEY(M), ZIXA_KEY(N),
    ZIXA_KEY(O), ZIXA_KEY(P), ZIXA_KEY(Q), ZIXA_KEY(R), ZIXA_KEY(S), ZIXA_KEY(T), ZIXA_KEY(U),
    ZIXA_KEY(V), ZIXA_KEY(W), ZIXA_KEY(X), ZIXA_KEY(Y), ZIXA_KEY(Z),
    ZIXA_KEY(0), ZIXA_KEY(1), ZIXA_KEY(2), ZIXA_KEY(3), ZIXA_KEY(4), ZIXA_KEY(5), ZIXA_KEY(6),
    ZIXA_KEY(7), ZIXA_KEY(8), ZIXA_KEY(9),
    ZIXA_KEY(0_PAD), ZIXA_KEY(1_PAD), ZIXA_KEY(2_PAD), ZIXA_KEY(3_PAD), ZIXA_KEY(4_PAD),
    ZIXA_KEY(5_PAD), ZIXA_KEY(6_PAD), ZIXA_KEY(7_PAD), ZIXA_KEY(8_PAD), ZIXA_KEY(9_PAD),
    ZIXA_KEY(F1), ZIXA_KEY(F2), ZIXA_KEY(F3), ZIXA_KEY(F4), ZIXA_KEY(F5), ZIXA_KEY(F6),
    ZIXA_KEY(F7), ZIXA_KEY(F8), ZIXA_KEY(F9), ZIXA_KEY(F10), ZIXA_KEY(F11), ZIXA_KEY(F12),
    ZIXA_KEY(ESC), ZIXA_KEY(TILDE), ZIXA_KEY(MINUS), ZIXA_KEY(EQUALS), ZIXA_KEY(BACKSPACE),
    ZIXA_KEY(TAB), ZIXA_KEY(OPENBRACE), ZIXA_KEY(CLOSEBRACE), ZIXA_KEY(ENTER), ZIXA_KEY(COLON),
    ZIXA_KEY(QUOTE), ZIXA_KEY(BACKSLASH), ZIXA_KEY(BACKSLASH2), ZIXA_KEY(COMMA), ZIXA_KEY(STOP),
    ZIXA_KEY(SLASH), ZIXA_KEY(SPACE), ZIXA_KEY(INSERT), ZIXA_KEY(DEL), ZIXA_KEY(HOME),
    ZIXA_KEY(END), ZIXA_KEY(PGUP), ZIXA_KEY(PGDN), ZIXA_KEY(LEFT), ZIXA_KEY(RIGHT), ZIXA_KEY(UP),
    ZIXA_KEY(DOWN), ZIXA_KEY(SLASH_PAD), ZIXA_KEY(ASTERISK), ZIXA_KEY(MINUS_PAD),
    ZIXA_KEY(PLUS_PAD), ZIXA_KEY(DEL_PAD), ZIXA_KEY(ENTER_PAD), ZIXA_KEY(PRTSCR), ZIXA_KEY(PAUSE),
    ZIXA_KEY(ABNT_C1), ZIXA_KEY(YEN), ZIXA_KEY(KANA), ZIXA_KEY(CONVERT), ZIXA_KEY(NOCONVERT),
    ZIXA_KEY(AT), ZIXA_KEY(CIRCUMFLEX), ZIXA_KEY(COLON2), ZIXA_KEY(KANJI), ZIXA_KEY(EQUALS_PAD),
    ZIXA_KEY(BACKQUOTE), ZIXA_KEY(SEMICOLON), ZIXA_KEY(COMMAND),
    ZIXA_KEY(LSHIFT), ZIXA_KEY(RSHIFT), ZIXA_KEY(LCONTROL), ZIXA_KEY(RCONTROL), ZIXA_KEY(ALT),
    ZIXA_KEY(ALTGR), ZIXA_KEY(LWIN), ZIXA_KEY(RWIN), ZIXA_KEY(MENU), ZIXA_KEY(SCRLOCK),
    ZIXA_KEY(NUMLOCK), ZIXA_KEY(CAPSLOCK),
};
// clang-format on
#undef ZIXA_KEY

bool same_letters(const char *a, const char *b)
{
    for (; *a && *b; a++, b++)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // True only when both texts ended together: "F1" against "F10" stops at the end of the first
    // and compares its terminator with '0'.
    return *a == *b;
}
}  // namespace

bool key_down(int k) { return key_down(frame, k); }

bool key_down(const Keys &keys, int k) { return k > 0 && k < KEY_MAX && keys.down[k] != 0; }

// A reference to the one live object: a caller that keeps it sees later changes, and must copy it
// to hold on to a frame.
const Keys &frame_keys() { return frame; }

void set_key(int k, bool down)
{
    if (k <= 0 || k >= KEY_MAX)
        return;
    // Kept here for the latches to come, and in frame so that key_down answers with it before the
    // next one.
    set_keys[k] = down ? 1 : 0;
    frame.down[k] = down ? 1 : 0;
}

void set_frame_key(int k, bool down)
{
    if (k > 0 && k < KEY_MAX)
        frame.down[k] = down ? 1 : 0;
}

void release_all_keys()
{
    // All three arrays must be cleared: a key left in Allegro's array or in set_keys could come
    // back down at the next latch.
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
    std::memset(set_keys, 0, sizeof set_keys);
    std::memset(frame.down, 0, sizeof frame.down);
}

void clear_key_buffer()
{
    // Only a live keyboard has a buffer to empty.
    if (keyboard_driver)
        clear_keybuf();
}

void take_keys_from_keyboard(bool on) { from_keyboard = on; }

void latch_frame_keys()
{
    // Overwrites every state first, which drops the last frame's keyboard presses and
    // set_frame_key changes.
    for (int k = 0; k < KEY_MAX; k++)
        frame.down[k] = set_keys[k];
    if (!from_keyboard)
        return;
    // The keyboard only adds presses, so a key held by set_key stays down whatever the keyboard
    // does. The target needs no range check, because own_keys and give_key store only indices
    // below KEY_MAX.
    for (int k = 1; k < KEY_MAX; k++)
        if (key[k])
            frame.down[targets.key[k]] = 1;
}

// This also clears the given marks, so that settings read again can assign every key afresh.
void reset_key_targets() { targets = own_keys(); }

bool give_key(int game_key, int player_key)
{
    // The upper bound of player_key is checked in give, which also accepts the same pair twice but
    // refuses a second, different game key.
    return game_key > 0 && game_key < KEY_MAX && player_key > 0 && targets.give(player_key, game_key);
}

int key_target(int player_key) { return player_key > 0 ? targets.at(player_key) : 0; }

bool keyboard_holds(int game_key)
{
    // Reads Allegro's array directly, so keys from set_key do not count, nor does
    // take_keys_from_keyboard matter.
    for (int k = 1; k < KEY_MAX; k++)
        if (key[k] && targets.key[k] == game_key)
            return true;
    return false;
}

int allegro_key_code(const char *name)
{
    // "key_f1" is looked up as "f1" and found as F1; a bare "KEY_" leaves an empty text, which
    // matches no name and gives 0.
    if (!std::strncmp(name, "KEY_", 4) || !std::strncmp(name, "key_", 4))
        name += 4;
    for (const AllegroKeyName &k : allegro_key_names)
        if (same_letters(k.name, name))
            return k.key;
    return 0;
}
