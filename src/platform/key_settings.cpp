// The [keys] and [gamepad] sections of the settings.
#include "key_settings.h"

#include <allegro.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls.h"
#include "keys.h"
#include "script.h"
#include "settings_file.h"

namespace {

// Turns two sections of the settings into key and button assignments. read_key_settings first puts
// the default tables back, then read_section walks a section's lines and hands each one to
// take_key or take_button, which make the assignment through give_key or give_pad_button. The
// first refused line ends the reading with -1 and a message, and assignments made before it stay
// in force.
constexpr const char *kGameKeyNames = "UP DOWN LEFT RIGHT ESC ENTER SPACE LCTRL RCTRL or a letter A to Z";

// A game key by its script name, in any case; 0 for anything else.
int game_key_code(const char *name)
{
    char upper[16];
    size_t i = 0;
    for (; name[i] && i + 1 < sizeof upper; i++)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    // Text left over means that the name has more than the 15 characters that fit. It is refused,
    // since a cut name could match a key by accident.
    if (name[i])
        return 0;
    upper[i] = '\0';
    return script_key_code(upper);
}

// A button number from 1 to kMaxPadButtons, digits only; 0 for anything else.
int button_number(const char *text)
{
    int n = 0;
    if (!*text)
        return 0;
    for (const char *p = text; *p; p++) {
        if (*p < '0' || *p > '9')
            return 0;
        n = n * 10 + (*p - '0');
        // Checked after each digit, so that n cannot overflow however long the text is. Leading
        // zeros pass: "05" goes 0, then 0 * 10 + 5 = 5.
        if (n > kMaxPadButtons)
            return 0;
    }
    return n;
}

// One section: every line's game key given what its value names. take() returns null
// when it gave it, else why not.
using TakeLine = const char *(*)(int game_key, const char *value, char *why, size_t whylen);

int read_section(const char *section, TakeLine take, char *err, size_t errlen)
{
    const char **names = nullptr;
    const int n = list_config_entries(section, &names);
    int rc = 0;
    for (int i = 0; i < n && rc == 0; i++) {
        const char *value = get_config_string(section, names[i], "");
        const int game_key = game_key_code(names[i]);
        char why[160];
        const char *refused = nullptr;
        if (!game_key) {
            std::snprintf(why, sizeof why, "%s is not one of the game's keys (%s)", names[i], kGameKeyNames);
            refused = why;
        } else {
            refused = take(game_key, value, why, sizeof why);
        }
        if (refused) {
            std::snprintf(err, errlen, "The [%s] line %s = %s in %s: %s", section, names[i], value,
                          setting_source(section, names[i]), refused);
            rc = -1;
        }
    }
    // A refused line gets here too, because rc ends the loop instead of a return; the message has
    // copied names[i] by then.
    free_config_entries(&names);
    return rc;
}

const char *take_key(int game_key, const char *value, char *why, size_t whylen)
{
    const int player_key = allegro_key_code(value);
    if (!player_key) {
        std::snprintf(why, whylen, "'%s' is not one of Allegro's key names (Q, LEFT, LCONTROL, F1, 0_PAD, ...)", value);
        return why;
    }
    // Alt is the platform's (Alt+Enter): a game key on it would also act with every Alt+Enter.
    if (player_key == KEY_ALT) {
        std::snprintf(why, whylen, "Alt cannot be moved: it is kept for Alt+Enter");
        return why;
    }
    if (!give_key(game_key, player_key)) {
        std::snprintf(why, whylen, "%s already presses %s", value, script_key_name(key_target(player_key)));
        return why;
    }
    return nullptr;
}

const char *take_button(int game_key, const char *value, char *why, size_t whylen)
{
    const int button = button_number(value);
    if (!button) {
        std::snprintf(why, whylen, "'%s' is not a button number from 1 to %d", value, kMaxPadButtons);
        return why;
    }
    if (!give_pad_button(game_key, button)) {
        std::snprintf(why, whylen, "button %d already presses %s", button, script_key_name(pad_button_key(button)));
        return why;
    }
    return nullptr;
}

// Whether some keyboard key presses game key k.
bool has_keyboard_key(int game_key)
{
    for (int k = 1; k < KEY_MAX; k++)
        if (key_target(k) == game_key)
            return true;
    return false;
}

// Refuses [keys] that leave a key of kDismissKeys without a keyboard key (its own key
// given to another game key, and none given to it), naming each with the line that took
// its key. Returns 0, or -1 with the message in err.
int check_kept_keys(char *err, size_t errlen)
{
    std::string missing, needed;
    const char **names = nullptr;
    const int n = list_config_entries("keys", &names);
    for (int game_key : kDismissKeys.keys) {
        if (game_key <= 0)
            continue;
        needed += std::string(needed.empty() ? "" : " ") + script_key_name(game_key);
        if (has_keyboard_key(game_key))
            continue;
        missing += missing.empty() ? "" : ", ";
        missing += script_key_name(game_key);
        for (int i = 0; i < n; i++) {
            const char *value = get_config_string("keys", names[i], "");
            if (allegro_key_code(value) == game_key) {
                missing +=
                    std::string(" (") + names[i] + " = " + value + " in " + setting_source("keys", names[i]) + ")";
                break;
            }
        }
    }
    free_config_entries(&names);
    if (missing.empty())
        return 0;
    std::snprintf(err, errlen,
                  "The [keys] settings leave the game's %s without a keyboard key: %s each need one (give it "
                  "another, e.g. ESC = F1)",
                  missing.c_str(), needed.c_str());
    return -1;
}

}  // namespace

int read_key_settings(char *err, size_t errlen)
{
    reset_key_targets();
    reset_pad_buttons();
    if (read_section("keys", take_key, err, errlen) != 0 || check_kept_keys(err, errlen) != 0)
        return -1;
    return read_section("gamepad", take_button, err, errlen);
}
