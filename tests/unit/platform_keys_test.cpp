// The player's keys and gamepad buttons from the settings' [keys] and [gamepad] sections:
// which game key a keyboard key or button presses, and the lines that are refused.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls.h"
#include "fixture.h"
#include "key_settings.h"
#include "keys.h"
#include "settings_file.h"

namespace {

class KeySettings : public GameTest {
protected:
    void TearDown() override
    {
        char err[256];
        open_settings("zixa.cfg", nullptr, err, sizeof err);
        reset_key_targets();
        reset_pad_buttons();
        release_all_keys();
    }

    // Reads the settings text; returns the message ("" when the settings were taken).
    std::string read(const char *text)
    {
        set_config_data(text, static_cast<int>(std::strlen(text)));
        char err[512] = "";
        return read_key_settings(err, sizeof err) == 0 ? std::string() : std::string(err);
    }

    // The game keys down in the frame when the keyboard holds only `held`.
    std::vector<int> game_keys_for(int held)
    {
        release_all_keys();
        key[held] = 1;
        latch_frame_keys();
        std::vector<int> down;
        for (int k = 1; k < KEY_MAX; k++)
            if (key_down(k))
                down.push_back(k);
        key[held] = 0;
        return down;
    }
};

struct KeyCase {
    const char *settings;
    int held;                    // the keyboard key down
    std::vector<int> game_keys;  // the game keys the frame then has down
};

TEST_F(KeySettings, AKeyboardKeyPressesTheGameKeyItWasGiven)
{
    const KeyCase cases[] = {
        {"", KEY_Q, {KEY_Q}},
        {"", KEY_A, {KEY_A}},
        {"[keys]\nA = Q\n", KEY_Q, {KEY_A}},
        {"[keys]\nA = Q\n", KEY_A, {KEY_A}},  // the game key keeps its own key
        {"[keys]\nA = Q\nQ = A\n", KEY_A, {KEY_Q}},
        {"[keys]\nA = Q\nQ = A\n", KEY_Q, {KEY_A}},
        {"[keys]\nleft = j\n", KEY_J, {KEY_LEFT}},
        {"[keys]\nLCTRL = KEY_X\n", KEY_X, {KEY_LCONTROL}},
        {"[keys]\nESC = F1\nSPACE = 0_PAD\n", KEY_F1, {KEY_ESC}},
        {"[keys]\nESC = F1\nSPACE = 0_PAD\n", KEY_0_PAD, {KEY_SPACE}},
        {"[keys]\nP = PAUSE\n", KEY_PAUSE, {KEY_P}},
        {"[keys]\nRCTRL = ALTGR\n", KEY_ALTGR, {KEY_RCONTROL}},
        {"[gamepad]\nA = 5\n", KEY_5, {KEY_5}},  // the buttons leave the keyboard alone
    };
    for (const KeyCase &c : cases) {
        ASSERT_EQ(read(c.settings), "") << c.settings;
        EXPECT_EQ(game_keys_for(c.held), c.game_keys) << c.settings << "keyboard key " << c.held;
    }
}

TEST_F(KeySettings, TheKeysOfScriptsAndTheDemoAreGameKeys)
{
    ASSERT_EQ(read("[keys]\nS = A\nA = S\n"), "");
    release_all_keys();
    set_key(KEY_A, true);
    latch_frame_keys();
    EXPECT_TRUE(key_down(KEY_A));
    EXPECT_FALSE(key_down(KEY_S));
    // With the keyboard off (a script), the settings' keys do nothing either.
    take_keys_from_keyboard(false);
    release_all_keys();
    key[KEY_A] = 1;
    latch_frame_keys();
    take_keys_from_keyboard(true);
    EXPECT_FALSE(key_down(KEY_A));
    EXPECT_FALSE(key_down(KEY_S));
}

TEST_F(KeySettings, ThePlatformsOwnKeysFollowTheirKeyboardKeys)
{
    ASSERT_EQ(read("[keys]\nP = F9\nA = M\n"), "");
    release_all_keys();
    key[KEY_F9] = 1;
    EXPECT_TRUE(keyboard_holds(KEY_P));
    key[KEY_F9] = 0;
    key[KEY_P] = 1;
    EXPECT_TRUE(keyboard_holds(KEY_P));  // P keeps its own key as well
    key[KEY_P] = 0;
    key[KEY_M] = 1;
    EXPECT_FALSE(keyboard_holds(KEY_M));  // M kicks now and mutes no more
    EXPECT_TRUE(keyboard_holds(KEY_A));
}

// A gamepad with one stick and 32 buttons, button `pressed` (1-based) down.
JOYSTICK_INFO pad_with(int pressed)
{
    JOYSTICK_INFO j{};
    j.num_sticks = 1;
    j.stick[0].num_axis = 2;
    j.num_buttons = 32;
    j.button[pressed - 1].b = 1;
    return j;
}

struct ButtonCase {
    const char *settings;
    int button;
    int game_key;  // the one game key it presses (0: none)
};

TEST_F(KeySettings, AButtonPressesTheGameKeyItWasGiven)
{
    const ButtonCase cases[] = {
        {"", 1, KEY_LCONTROL},
        {"", 2, KEY_SPACE},
        {"", 3, KEY_ENTER},
        {"", 4, KEY_ESC},
        {"", 5, 0},
        {"[gamepad]\nA = 5\n", 5, KEY_A},
        {"[gamepad]\nA = 5\n", 1, KEY_LCONTROL},
        {"[gamepad]\nSPACE = 1\nLCTRL = 2\n", 1, KEY_SPACE},
        {"[gamepad]\nSPACE = 1\nLCTRL = 2\n", 2, KEY_LCONTROL},
        {"[gamepad]\nesc = 08\n", 8, KEY_ESC},
        {"[gamepad]\nA = 32\n", 32, KEY_A},  // the last button there is
        {"[keys]\nA = Q\n", 1, KEY_LCONTROL},
    };
    const int game_keys[] = {KEY_A, KEY_LCONTROL, KEY_SPACE, KEY_ENTER, KEY_ESC, KEY_Q};
    for (const ButtonCase &c : cases) {
        ASSERT_EQ(read(c.settings), "") << c.settings;
        const JOYSTICK_INFO j = pad_with(c.button);
        for (int k : game_keys)
            EXPECT_EQ(pad_holds_key(j, k), k == c.game_key) << c.settings << "button " << c.button << ", key " << k;
    }
}

// The player's file over the shipped one: its lines count with the shipped file's, a key
// it gives again wins, and a bad line is named in the player's file.
TEST_F(KeySettings, ThePlayersFileCountsOverTheShippedOne)
{
    char folder[] = "/tmp/zixa-keys-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string shipped = std::string(folder) + "/shipped.cfg", player = std::string(folder) + "/player.cfg";
    std::ofstream(shipped) << "[zixa]\narchive_password = pw\n[keys]\nA = Q\nS = W\n[gamepad]\n";
    std::ofstream(player) << "[keys]\nS = E\nUP = I\n";
    char err[512] = "";
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), 0) << err;
    ASSERT_EQ(read_key_settings(err, sizeof err), 0) << err;
    EXPECT_EQ(game_keys_for(KEY_Q), std::vector<int>{KEY_A});
    EXPECT_EQ(game_keys_for(KEY_E), std::vector<int>{KEY_S});
    EXPECT_EQ(game_keys_for(KEY_W), std::vector<int>{KEY_W});
    EXPECT_EQ(game_keys_for(KEY_I), std::vector<int>{KEY_UP});

    std::ofstream(player) << "[gamepad]\nSPACE = 40\n";
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), 0) << err;
    EXPECT_NE(read_key_settings(err, sizeof err), 0);
    EXPECT_NE(std::string(err).find("The [gamepad] line SPACE = 40 in " + player + ":"), std::string::npos) << err;
    std::filesystem::remove_all(folder);
}

struct BadLine {
    const char *settings;
    std::vector<const char *> says;  // what the message holds
};

TEST_F(KeySettings, ABadLineIsRefusedByItsKeyAndValue)
{
    const BadLine cases[] = {
        {"[keys]\nKICK = Q\n", {"[keys] line KICK = Q", "KICK is not one of the game's keys"}},
        {"[keys]\nA = QQ\n", {"[keys] line A = QQ", "'QQ' is not one of Allegro's key names"}},
        {"[keys]\nA =\n", {"[keys] line A = ", "'' is not one of Allegro's key names"}},
        {"[keys]\nLSHIFT = Q\n", {"LSHIFT is not one of the game's keys"}},
        {"[keys]\nA = Q\nS = Q\n", {"[keys] line S = Q", "Q already presses A"}},
        {"[gamepad]\nSPACE = 0\n", {"[gamepad] line SPACE = 0", "'0' is not a button number from 1 to 32"}},
        {"[gamepad]\nSPACE = 33\n", {"[gamepad] line SPACE = 33", "'33' is not a button number"}},
        {"[gamepad]\nSPACE = two\n", {"'two' is not a button number"}},
        {"[gamepad]\nSPACE = -1\n", {"'-1' is not a button number"}},
        {"[gamepad]\nA = 2\nS = 2\n", {"[gamepad] line S = 2", "button 2 already presses A"}},
        {"[gamepad]\nFIRE = 2\n", {"[gamepad] line FIRE = 2", "FIRE is not one of the game's keys"}},
    };
    for (const BadLine &c : cases) {
        const std::string err = read(c.settings);
        for (const char *text : c.says)
            EXPECT_NE(err.find(text), std::string::npos) << c.settings << "said: " << err;
    }
}

}  // namespace
