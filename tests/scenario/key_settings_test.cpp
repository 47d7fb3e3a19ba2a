// The [keys] and [gamepad] settings through the real game: a bad line ends the start with
// exit code 1 and names the line; good ones leave scripted runs as they were, since
// scripts hold the game's keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "param_names.h"
#include "run_game.h"

namespace fs = std::filesystem;

namespace {

// The game in a folder of its own, its settings the build's with `extra` appended.
GameRun run_with_settings(const std::string &extra, const std::string &script, std::vector<std::string> args)
{
    const fs::path bin = fs::path(make_temp_dir()) / "bin";
    fs::create_directories(bin / "data");
    fs::create_symlink(game_binary(), bin / "zixa");
    std::ofstream(bin / "zixa.cfg") << read_file(build_dir() + "/zixa.cfg") << "\n" << extra;
    RunOptions o;
    o.binary = (bin / "zixa").string();
    o.script = script;
    o.args = std::move(args);
    return run_game(o);
}

struct BadKeyLine {
    const char *what;
    const char *settings;
    const char *says;
};

const BadKeyLine bad_key_lines[] = {
    {"unknown_game_key", "[keys]\nKICK = Q\n", "The [keys] line KICK = Q in "},
    {"unknown_keyboard_key", "[keys]\nA = AZERTY\n", "The [keys] line A = AZERTY in "},
    {"button_out_of_range", "[gamepad]\nSPACE = 40\n", "The [gamepad] line SPACE = 40 in "},
    // Layouts that leave a key every screen needs without a keyboard key: QUIT, the waiting
    // screens, Alt+Enter or the street could no longer be left.
    {"esc_given_to_a_kick", "[keys]\nA = ESC\n", "leave the game's ESC (A = ESC in "},
    {"esc_given_to_the_jump", "[keys]\nUP = ESC\n", "leave the game's ESC (UP = ESC in "},
    {"enter_given_to_the_jump", "[keys]\nUP = ENTER\n", "leave the game's ENTER (UP = ENTER in "},
    {"space_given_to_the_double_hit", "[keys]\nDOWN = SPACE\n", "leave the game's SPACE (DOWN = SPACE in "},
    {"both_ctrls_given_to_punches", "[keys]\nLEFT = LCONTROL\nRIGHT = RCONTROL\n",
     "leave the game's LCTRL (LEFT = LCONTROL in "},
    {"right_ctrl_given_to_a_punch", "[keys]\nRIGHT = RCONTROL\n", "leave the game's RCTRL (RIGHT = RCONTROL in "},
    {"alt_given_to_esc", "[keys]\nESC = ALT\n", ": Alt cannot be moved: it is kept for Alt+Enter"},
};

class KeySettingsBadLine : public ::testing::TestWithParam<BadKeyLine> {};

TEST_P(KeySettingsBadLine, EndsTheStartWithOneAndNamesTheLine)
{
    GameRun run = run_with_settings(GetParam().settings, "", {"--frames", "5"});
    EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(GetParam().says), std::string::npos) << run.stderr_text;
    EXPECT_TRUE(run.frames().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KeySettingsBadLine, ::testing::ValuesIn(bad_key_lines), NameFrom<&BadKeyLine::what>());

// A key every screen needs may move when it is given another keyboard key in its place.
TEST(KeySettings, AMovedEscWithAKeyOfItsOwnPlays)
{
    GameRun run = run_with_settings("[keys]\nA = ESC\nESC = F1\n", "", {"--frames", "5"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(run.frames().size(), 5u);
}

// START, Space on the get-ready screen, then A (kick left) and S (kick right) in the street.
const char *const kKickScript = "239 tap ENTER\n285 tap SPACE\n300 down A\n306 up A\n340 down S\n346 up S\n";
constexpr int kKickLeftPose = 3, kKickRightPose = 2;

TEST(KeySettings, ScriptsKeepTheGamesKeys)
{
    GameRun plain = run_with_settings("", kKickScript, {"--frames", "400"});
    GameRun moved = run_with_settings("[keys]\nA = Q\nS = A\n[gamepad]\nA = 1\n", kKickScript, {"--frames", "400"});
    ASSERT_EQ(moved.exit_code, 0) << moved.stderr_text;
    ASSERT_NE(plain.frame(310), nullptr);
    EXPECT_EQ(plain.frame(310)->pose, kKickLeftPose);
    EXPECT_EQ(plain.frame(350)->pose, kKickRightPose);
    EXPECT_TRUE(moved.trace_text == plain.trace_text) << "the [keys] settings changed a scripted run";
}

}  // namespace
