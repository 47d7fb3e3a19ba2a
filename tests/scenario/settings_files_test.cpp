// The settings files of an installed game through the real game: the shipped zixa.cfg and
// the player's own over it, each read whole though an editor put a byte-order mark before
// its first line, and every message about a line naming the file the line is in.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "param_names.h"
#include "run_game.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kMark = "\xEF\xBB\xBF";  // UTF-8's byte-order mark

// The build's archive password, for shipped files of the tests' own.
std::string build_password()
{
    std::smatch m;
    const std::string text = read_file(build_dir() + "/zixa.cfg");
    return std::regex_search(text, m, std::regex("archive_password = (\\S+)")) ? m[1].str() : "";
}

struct SettingsCase {
    const char *what;
    bool shipped_marked;  // the shipped file begins with the mark
    const char *shipped_scale;
    const char *player;  // the player's file (nullptr: none)
    int exit_code;
    const char *says;  // "" for nothing; PLAYER and SHIPPED stand for the files' paths
};
const SettingsCase settings_cases[] = {
    {"a marked shipped file is read whole", true, "0", nullptr, 0, ""},
    {"a marked player's file is read whole", false, "0", "\xEF\xBB\xBF[zixa]\nvolume = loud\n", 1,
     "The setting volume in PLAYER must be a whole number from 0 to 255, not 'loud'"},
    {"a marked player's keys are read", false, "0", "\xEF\xBB\xBF[keys]\nA = AZERTY\n", 1,
     "The [keys] line A = AZERTY in PLAYER: "},
    {"a bad volume in the player's file names it", false, "0", "[zixa]\nvolume = loud\n", 1,
     "The setting volume in PLAYER must be"},
    {"a bad scale in the shipped file names it, not the player's", false, "bad", "[zixa]\nwindowed = 1\n", 1,
     "The setting scale in SHIPPED must be"},
    {"an empty password in the player's file names it", false, "0", "[zixa]\narchive_password =\n", 1,
     "The settings file PLAYER has no archive_password in its [zixa] section"},
    {"a too long password in the player's file names it", false, "0",
     "[zixa]\narchive_password = "
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
     "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
     1, "The archive_password in PLAYER is too long"},
};

class InstalledSettings : public ::testing::TestWithParam<SettingsCase> {};

// The game copied into ROOT/bin with its shipped settings in ROOT/share/zixa (as installed),
// the player's settings in ROOT/config/zixa (XDG_CONFIG_HOME), the archives of the build.
TEST_P(InstalledSettings, AreReadWholeAndNamedByTheirFile)
{
    const SettingsCase &c = GetParam();
    const fs::path root = fs::canonical(make_temp_dir());
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share/zixa");
    fs::create_directories(root / "config/zixa");
    fs::copy_file(game_binary(), root / "bin/zixa");
    const fs::path shipped = root / "share/zixa/zixa.cfg", player = root / "config/zixa/zixa.cfg";
    std::ofstream(shipped) << (c.shipped_marked ? kMark : "") << "[zixa]\narchive_password = " << build_password()
                           << "\nwindowed = 0\nscale = " << c.shipped_scale
                           << "\nvolume = 255\nflashes = full\n[keys]\n[gamepad]\n";
    if (c.player)
        std::ofstream(player) << c.player;
    RunOptions o;
    o.binary = (root / "bin/zixa").string();
    o.args = {"--frames", "5"};
    o.env = {{"XDG_CONFIG_HOME", (root / "config").string()}};
    GameRun run = run_game(o);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.stderr_text;
    std::string says = c.says;
    for (const auto &[name, path] : {std::pair{"PLAYER", player.string()}, std::pair{"SHIPPED", shipped.string()}})
        for (size_t at; (at = says.find(name)) != std::string::npos;)
            says.replace(at, std::strlen(name), path);
    EXPECT_NE(run.stderr_text.find(says), std::string::npos) << run.stderr_text;
}

INSTANTIATE_TEST_SUITE_P(Cases, InstalledSettings, ::testing::ValuesIn(settings_cases),
                         NameFrom<&SettingsCase::what>());

}  // namespace
