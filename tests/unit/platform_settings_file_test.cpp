// The settings files: one setting written into the player's text with every other line kept,
// a setting given twice found, the player's file read over the shipped one, and the
// write-back by a whole file renamed into place.
#include <allegro.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixture.h"
#include "param_names.h"
#include "settings_file.h"

namespace {

// Both texts are whole files and are compared byte for byte, so a lost blank line or final newline
// fails the case as surely as a wrong value.
struct WriteCase {
    const char *what;
    const char *before;
    const char *after;  // with windowed = 1 set in [zixa]
};

// The place of a new line follows the settings, not the section's end. After "scale = 2" and a
// blank line, windowed goes above the blank line. In a section holding nothing but a comment it
// goes right under the header, above that comment.
const WriteCase write_cases[] = {
    {"an existing line is replaced, comments and other keys kept",
     "# mine\n[zixa]\n# the mode\nwindowed = 0\nscale = 2\n", "# mine\n[zixa]\n# the mode\nwindowed = 1\nscale = 2\n"},
    {"a missing key goes after the section's last setting", "[zixa]\nscale = 2\n\n[keys]\nup = UP\n",
     "[zixa]\nscale = 2\nwindowed = 1\n\n[keys]\nup = UP\n"},
    {"a missing section is added at the end", "[keys]\nup = UP\n", "[keys]\nup = UP\n[zixa]\nwindowed = 1\n"},
    {"an empty file gets the section", "", "[zixa]\nwindowed = 1\n"},
    {"a last line without its newline keeps it so", "[zixa]\nwindowed = 0", "[zixa]\nwindowed = 1"},
    {"a key without spaces is respelled", "[zixa]\nwindowed=0\n", "[zixa]\nwindowed = 1\n"},
    {"the same key in another section is left alone", "[keys]\nwindowed = x\n[zixa]\n",
     "[keys]\nwindowed = x\n[zixa]\nwindowed = 1\n"},
    {"a commented-out key is not the setting", "[zixa]\n# windowed = 0\n", "[zixa]\nwindowed = 1\n# windowed = 0\n"},
    {"a section header in another case is the same section", "[ZIXA]\nscale = 1\n",
     "[ZIXA]\nscale = 1\nwindowed = 1\n"},
};

class SettingsWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(SettingsWrite, ChangesOnlyTheOneSetting)
{
    const WriteCase &c = GetParam();
    EXPECT_EQ(text_with_setting(c.before, "zixa", "windowed", "1"), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsWrite, ::testing::ValuesIn(write_cases), NameFrom<&WriteCase::what>());

// Lines count from 1, and headers and comments count too: in "[zixa], scale, volume, scale" the
// two scale lines are 2 and 4.
struct RepeatCase {
    const char *what;
    const char *text;
    const char *key;  // nullptr: no setting is given twice
    int first_line, second_line;
};

const RepeatCase repeat_cases[] = {
    {"one key in two sections is no repeat", "[zixa]\nwindowed = 0\n[keys]\nwindowed = 1\n", nullptr, 0, 0},
    {"a key twice in its section", "[zixa]\nscale = 1\nvolume = 3\nscale = 2\n", "scale", 2, 4},
    {"a key twice in a section given twice", "[zixa]\nvolume = 1\n[keys]\n[zixa]\nvolume = 2\n", "volume", 2, 5},
    {"a commented-out copy is no repeat", "[zixa]\n#scale = 1\nscale = 2\n", nullptr, 0, 0},
    {"a key in another case is the same key", "[zixa]\nScale = 1\nscale = 2\n", "scale", 2, 3},
    {"an empty value counts too", "[zixa]\nflashes =\nflashes = soft\n", "flashes", 2, 3},
};

class SettingsRepeat : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(SettingsRepeat, IsFoundWithBothLines)
{
    const RepeatCase &c = GetParam();
    RepeatedSetting r{};
    // The null key doubles as the expected answer "no repeat". The assertion ends the test on a
    // mismatch, so the fields of r are compared just when a repeat was found.
    ASSERT_EQ(find_repeated_setting(c.text, &r), c.key != nullptr);
    if (!c.key)
        return;
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.first_line, c.first_line);
    EXPECT_EQ(r.second_line, c.second_line);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRepeat, ::testing::ValuesIn(repeat_cases), NameFrom<&RepeatCase::what>());

// Files in a scratch folder; the game's own settings are opened again afterwards.
class SettingsFiles : public ::testing::Test {
protected:
    // Each test gets a folder of its own; the paths given to put() are relative to it, and
    // TearDown removes it with all it holds.
    std::filesystem::path dir;
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char name[] = "/tmp/zixa-settings-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        char err[256];
        // The opened settings are shared by the whole process: get_config_string and keep_setting
        // take no handle. Without this call, later tests would go on with settings from the folder
        // just removed.
        open_settings("zixa.cfg", nullptr, err, sizeof err);
    }
    // Makes the missing parent folders, replaces what the file held and returns its full path. The
    // unnamed stream closes at the end of its statement, so the text is in the file before a
    // caller opens it.
    std::string put(const char *name, const char *text)
    {
        const std::filesystem::path p = dir / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    // A file that can't be opened reads as "", so a missing file shows up as a failed comparison
    // with the expected text.
    static std::string read(const std::string &path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SettingsFiles, ThePlayersValuesWinAndWriteBackGoesToThePlayersFile)
{
    // volume is the one setting in both files, 255 here and 7 in the player's, so it shows which
    // file wins; windowed and archive_password can come from this file alone.
    const char *shipped_text = "[zixa]\narchive_password = pw\nwindowed = 0\nvolume = 255\n";
    const std::string shipped = put("share/zixa.cfg", shipped_text);
    const std::string player = put("config/zixa/zixa.cfg", "# mine\n[zixa]\nvolume = 7\n[keys]\nup = W\n");
    char err[512] = "";
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), 0) << err;
    EXPECT_STREQ(get_config_string("zixa", "volume", ""), "7");
    EXPECT_STREQ(get_config_string("zixa", "windowed", ""), "0");
    EXPECT_STREQ(get_config_string("zixa", "archive_password", ""), "pw");
    EXPECT_STREQ(get_config_string("keys", "up", ""), "W");
    EXPECT_EQ(std::string(setting_source("zixa", "volume")), player);
    EXPECT_EQ(std::string(setting_source("zixa", "windowed")), shipped);

    // keep_setting is given no path: it writes to the player's file named in the last
    // open_settings, and returns 1 when that worked. windowed stood only in the shipped file, so
    // the player's file gains a line at the end of its [zixa] section, before [keys].
    ASSERT_EQ(keep_setting("zixa", "windowed", "1"), 1);
    EXPECT_EQ(read(player), "# mine\n[zixa]\nvolume = 7\nwindowed = 1\n[keys]\nup = W\n");
    EXPECT_EQ(read(shipped), shipped_text);
    // The new text is first written beside the file under this name; after the rename none may be
    // left.
    EXPECT_FALSE(std::filesystem::exists(player + ".new"));
}

TEST_F(SettingsFiles, AMissingPlayersFileIsMadeInAFolderOfItsOwn)
{
    const std::string shipped = put("share/zixa.cfg", "[zixa]\nwindowed = 0\n");
    const std::string player = (dir / "config/zixa/zixa.cfg").string();
    char err[512] = "";
    // A player's path with no file behind it is no error when opening; the file and its folders
    // first have to exist once a setting is kept.
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), 0) << err;
    ASSERT_EQ(keep_setting("zixa", "windowed", "1"), 1);
    EXPECT_EQ(read(player), "[zixa]\nwindowed = 1\n");
    struct stat st {};
    ASSERT_EQ(stat((dir / "config/zixa").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the new folder is open to its
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SettingsFiles, OneFileForBothIsWrittenInPlace)
{
    const std::string beside = put("bin/zixa.cfg", "# build\n[zixa]\nwindowed = 0\nscale = 0\n");
    char err[512] = "";
    // With the same path twice, windowed and scale are each met in both reads. That must not count
    // as a setting given twice, which is refused only within one file.
    ASSERT_EQ(open_settings(beside.c_str(), beside.c_str(), err, sizeof err), 0) << err;
    ASSERT_EQ(keep_setting("zixa", "windowed", "1"), 1);
    EXPECT_EQ(read(beside), "# build\n[zixa]\nwindowed = 1\nscale = 0\n");
}

TEST_F(SettingsFiles, AFileThatCannotBeWrittenIsSaidOnce)
{
    const std::string shipped = put("share/zixa.cfg", "[zixa]\nwindowed = 0\n");
    // A plain file where a folder is needed makes creating the path fail for every user, even
    // root, which permission bits would not.
    put("blocker", "a file where the player's folder would be\n");
    const std::string player = (dir / "blocker/zixa/zixa.cfg").string();
    char err[512] = "";
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), 0) << err;
    testing::internal::CaptureStderr();
    EXPECT_EQ(keep_setting("zixa", "windowed", "1"), 0);
    EXPECT_EQ(keep_setting("zixa", "windowed", "0"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("could not be kept in " + player), std::string::npos) << said;
    // First and last match are at the same place only if the text occurs once. Both searches would
    // also agree on finding nothing, which the check before this one rules out.
    EXPECT_EQ(said.find("could not be kept"), said.rfind("could not be kept")) << said;
}

// Each message stops just before the file's path, which the test appends, so the path has to
// follow "section of " directly.
struct RefusedCase {
    const char *what;
    const char *shipped;
    const char *player;   // nullptr: none
    const char *message;  // a part of the reason
};

const RefusedCase refused_cases[] = {
    {"a key twice in the shipped file", "[zixa]\nwindowed = 0\nwindowed = 1\n", nullptr,
     "The setting windowed is given twice in the [zixa] section of "},
    {"a key twice in the player's file", "[zixa]\nwindowed = 0\n", "[zixa]\nvolume = 1\n\nvolume = 2\n",
     "The setting volume is given twice in the [zixa] section of "},
};

// SettingsFiles is already a Test, so the parameter comes from WithParamInterface; TestWithParam
// would bring in a second Test base.
class SettingsRefused : public SettingsFiles, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(SettingsRefused, NamesTheSettingAndItsFile)
{
    const RefusedCase &c = GetParam();
    const std::string shipped = put("share/zixa.cfg", c.shipped);
    const std::string player = c.player ? put("config/zixa.cfg", c.player) : "";
    char err[512] = "";
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), -1);
    const std::string file = c.player ? player : shipped;
    EXPECT_NE(std::string(err).find(std::string(c.message) + file), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsRefused, ::testing::ValuesIn(refused_cases), NameFrom<&RefusedCase::what>());

// A player's file saved with a byte-order mark: read whole, and written back with the mark
// still before its first line and every other byte as it was.
TEST_F(SettingsFiles, AMarkedPlayersFileIsReadAndKeepsItsMark)
{
    // The mark is three bytes, and the last hex escape ends at "[" because that is no hex digit.
    // Were the mark read as part of the first line, the [zixa] header would not be recognised and
    // scale would come back as the default "".
    const std::string shipped = put("share/zixa.cfg", "\xEF\xBB\xBF[zixa]\nwindowed = 0\nscale = 2\n");
    const std::string player = put("config/zixa/zixa.cfg", "\xEF\xBB\xBF[zixa]\nvolume = 7\n");
    char err[512] = "";
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), 0) << err;
    EXPECT_STREQ(get_config_string("zixa", "scale", ""), "2");
    EXPECT_STREQ(get_config_string("zixa", "volume", ""), "7");
    EXPECT_EQ(std::string(setting_source("zixa", "volume")), player);
    ASSERT_EQ(keep_setting("zixa", "windowed", "1"), 1);
    EXPECT_EQ(read(player), "\xEF\xBB\xBF[zixa]\nvolume = 7\nwindowed = 1\n");
}

// A player's file that is a link (to a dotfiles folder): written where the link ends, the
// link kept, nothing left beside either.
struct LinkedPlayerCase {
    const char *what;
    bool target_exists;
    const char *written;  // the target afterwards
};
const LinkedPlayerCase linked_player_cases[] = {
    {"a link to the player's file", true, "# dotfiles\n[zixa]\nvolume = 7\nwindowed = 1\n"},
    {"a link to a file not made yet", false, "[zixa]\nwindowed = 1\n"},
};

class LinkedPlayersFile : public SettingsFiles, public ::testing::WithParamInterface<LinkedPlayerCase> {};

TEST_P(LinkedPlayersFile, IsWrittenAtItsTargetAndStaysALink)
{
    const LinkedPlayerCase &c = GetParam();
    const std::string shipped = put("share/zixa.cfg", "[zixa]\nwindowed = 0\n");
    const std::string target = (dir / "dotfiles/zixa.cfg").string();
    // The target's folder is made in both cases, so in the second one only the file is missing and
    // the link points at nothing.
    std::filesystem::create_directories(dir / "dotfiles");
    if (c.target_exists)
        put("dotfiles/zixa.cfg", "# dotfiles\n[zixa]\nvolume = 7\n");
    std::filesystem::create_directories(dir / "config/zixa");
    const std::string player = (dir / "config/zixa/zixa.cfg").string();
    // A relative link counts from its own folder, config/zixa, not from the working directory: two
    // steps up lead to the scratch folder, then down into dotfiles.
    std::filesystem::create_symlink("../../dotfiles/zixa.cfg", player);
    char err[512] = "";
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), 0) << err;
    ASSERT_EQ(keep_setting("zixa", "windowed", "1"), 1);
    // Renaming a new file onto the player's path would replace the link itself with a plain file
    // and leave the target unchanged, so the rename has to happen at the target.
    EXPECT_TRUE(std::filesystem::is_symlink(player));
    EXPECT_EQ(read(target), c.written);
    EXPECT_FALSE(std::filesystem::exists(player + ".new"));
    EXPECT_FALSE(std::filesystem::exists(target + ".new"));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkedPlayersFile, ::testing::ValuesIn(linked_player_cases),
                         NameFrom<&LinkedPlayerCase::what>());

}  // namespace
