// Start-up and shutdown through the real game: QUIT writes the table beside the
// executable, and every start-up failure says what failed with its exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "full_disk.h"
#include "param_names.h"
#include "run_game.h"

namespace fs = std::filesystem;

namespace {

// The menu moved to QUIT and chosen.
const char *const kQuitScript = "240 tap DOWN\n242 tap DOWN\n244 tap DOWN\n246 tap DOWN\n248 tap ENTER\n";

// An installation apart from the build: T/bin holds the game and its settings, T/work is
// the working directory with the archives and masks (linked from the build).
struct Install {
    fs::path root, bin, work;

    explicit Install(bool with_data_dir = true)
    {
        root = make_temp_dir();
        bin = root / "bin";
        work = root / "work";
        fs::create_directories(bin);
        fs::create_directories(work / "data");
        if (with_data_dir)
            fs::create_directories(bin / "data");
        fs::copy_file(game_binary(), bin / "zixa");
        fs::copy_file(fs::path(build_dir()) / "zixa.cfg", bin / "zixa.cfg");
        for (const auto &e : fs::directory_iterator(fs::path(build_dir()) / "data")) {
            std::string name = e.path().filename().string();
            if (name.rfind("zixa.dat", 0) == 0 || name.rfind("snd.dat", 0) == 0 || name.rfind("mask", 0) == 0)
                fs::create_symlink(e.path(), work / "data" / name);
        }
    }
    ~Install() { fs::remove_all(root); }

    std::string xdg_data_home;  // the player's data folder of every run ("": one of its own)

    GameRun run(const std::string &script, std::vector<std::string> args = {}) const
    {
        RunOptions o;
        o.xdg_data_home = xdg_data_home;
        o.script = script;
        o.args = std::move(args);
        o.binary = (bin / "zixa").string();
        o.cwd = work.string();
        return run_game(o);
    }
};

std::string head(const fs::path &p, size_t n)
{
    std::ifstream f(p, std::ios::binary);
    std::string s(n, '\0');
    f.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<size_t>(f.gcount()));
    return s;
}

TEST(ShellProgram, QuitWritesTheTableBesideTheExecutable)
{
    Install in;
    GameRun run = in.run(kQuitScript, {"--frames", "400"});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().kind, "exit");
    EXPECT_EQ(run.trace.back().frame, 249);  // ended after the QUIT frame 248
    fs::path hi = in.bin / "data" / "zixa.hi";
    ASSERT_TRUE(fs::exists(hi));
    EXPECT_EQ(head(hi, 4), "slh!");  // the library's packed packfile
    EXPECT_FALSE(fs::exists(in.work / "data" / "zixa.hi"));
    EXPECT_FALSE(fs::exists(in.bin / "data" / "zixa.hi.new"));

    // The table written is read at the next start and written again unchanged.
    std::string first = head(hi, 4096);
    GameRun again = in.run(kQuitScript, {"--frames", "400"});
    ASSERT_EQ(again.exit_code, 0) << again.stderr_text;
    EXPECT_EQ(head(hi, 4096), first);
}

TEST(ShellProgram, WithoutADataFolderBesideItTheTableIsKeptInThePlayersFolder)
{
    Install in(false);
    GameRun run = in.run(kQuitScript, {"--frames", "400"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_FALSE(fs::exists(in.bin / "data"));
    ASSERT_TRUE(file_has_content(run.player_score_file())) << run.stderr_text;
    EXPECT_EQ(head(run.player_score_file(), 4), "slh!");
    EXPECT_EQ(fs::status(fs::path(run.player_score_file()).parent_path()).permissions() & fs::perms::all,
              fs::perms::owner_all);
}

TEST(ShellProgram, ASaveThatFailsBesideTheExecutableFallsThroughToThePlayersFolder)
{
    Install in;
    fs::create_directories(in.bin / "data" / "zixa.hi" / "in-the-way");  // no file can replace it
    GameRun run = in.run(kQuitScript, {"--frames", "400"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_TRUE(file_has_content(run.player_score_file())) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("kept in " + run.player_score_file()), std::string::npos) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find((in.bin / "data" / "zixa.hi").string()), std::string::npos) << run.stderr_text;
}

// QUIT with the folder beside the program and the player's data folder both on a full disk
// (a filled tmpfs; where this process may not mount, the unit tests' file-size limit case
// covers the save): exit 1, each file and the reason on standard error, the old table whole.
TEST(ShellProgram, QuitOnAFullDiskKeepsTheOldTable)
{
    Install in;
    const fs::path data = in.bin / "data";
    bool mounted = mount_small_tmpfs(data.string());
    if (!mounted)
        GTEST_SKIP() << "this process may not mount a tmpfs";
    struct Unmount {
        bool on;
        std::string dir;
        ~Unmount()
        {
            if (on)
                unmount_tmpfs(dir);
        }
    } unmount{mounted, data.string()};
    in.xdg_data_home = (data / "player").string();
    fs::create_directories(data / "player" / "zixa");

    GameRun first = in.run(kQuitScript, {"--frames", "400"});
    ASSERT_EQ(first.exit_code, 0) << first.stderr_text;
    const std::string old_table = head(data / "zixa.hi", 4096);
    ASSERT_FALSE(old_table.empty());
    fill_disk(data.string());

    GameRun run = in.run(kQuitScript, {"--frames", "400"});
    EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find((data / "zixa.hi.new").string() + ": No space left on device"), std::string::npos)
        << run.stderr_text;
    EXPECT_NE(run.stderr_text.find((data / "player" / "zixa" / "zixa.hi.new").string() + ": No space left on device"),
              std::string::npos)
        << run.stderr_text;
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back().kind, "exit");
    EXPECT_EQ(run.trace.back().sample, 1);
    EXPECT_EQ(head(data / "zixa.hi", 4096), old_table);
    EXPECT_FALSE(fs::exists(data / "zixa.hi.new"));
    EXPECT_FALSE(fs::exists(data / "player" / "zixa" / "zixa.hi"));
}

struct StartFailure {
    const char *what;
    void (*spoil)(const Install &);
    const char *names;  // a text the message must hold
};

const StartFailure start_failures[] = {
    {"missing graphics archive", [](const Install &in) { fs::remove(in.work / "data" / "zixa.dat"); }, "zixa.dat"},
    {"missing sound archive", [](const Install &in) { fs::remove(in.work / "data" / "snd.dat"); }, "snd.dat"},
    {"wrong password",
     [](const Install &in) {
         std::ofstream(in.bin / "zixa.cfg") << "[zixa]\narchive_password = not-the-one\nwindowed = 0\nscale = 2\n";
     },
     "archive_password"},
    {"missing settings", [](const Install &in) { fs::remove(in.bin / "zixa.cfg"); }, "zixa.cfg"},
    {"empty data folder", [](const Install &in) { fs::remove_all(in.work / "data"); }, "zixa.dat"},
    {"unknown flashes",
     [](const Install &in) {
         std::string cfg = read_file((in.bin / "zixa.cfg").string());
         cfg.replace(cfg.find("flashes = full"), 14, "flashes = bright");
         std::ofstream(in.bin / "zixa.cfg") << cfg;
     },
     "flashes"},
};

class ShellStartFailure : public ::testing::TestWithParam<StartFailure> {};

TEST_P(ShellStartFailure, SaysWhatFailedAndEndsWithOne)
{
    Install in;
    GetParam().spoil(in);
    GameRun run = in.run("", {"--frames", "5"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.stderr_text.find(GetParam().names), std::string::npos) << run.stderr_text;
    // What failed is the one thing said: masks missing with it are not listed before it.
    EXPECT_EQ(run.stderr_text.find("collision mask"), std::string::npos) << run.stderr_text;
    EXPECT_FALSE(fs::exists(in.bin / "data" / "zixa.hi"));
}

// Missing masks alone do not stop the game: each is named and the game plays on.
TEST(ShellProgram, MissingMasksAreNamedAndTheGamePlays)
{
    Install in;
    for (int k = 0; k < 10; k++)
        fs::remove(in.work / "data" / ("mask" + std::to_string(k)));
    GameRun run = in.run("", {"--frames", "5"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    for (int k = 0; k < 10; k++)
        EXPECT_NE(run.stderr_text.find("collision mask data/mask" + std::to_string(k) + " is missing"),
                  std::string::npos)
            << run.stderr_text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellStartFailure, ::testing::ValuesIn(start_failures),
                         NameFrom<&StartFailure::what>());

// A setting whose value is not one it may take is refused by name and value, also in a
// headless run, which does not use the display settings.
struct BadSetting {
    const char *what;
    const char *line;  // replaces that setting's line in the shipped file
    const char *key, *value;
};

const BadSetting bad_settings[] = {
    {"windowed_letters", "windowed = abc", "windowed", "'abc'"},
    {"windowed_2", "windowed = 2", "windowed", "'2'"},
    {"windowed_negative", "windowed = -1", "windowed", "'-1'"},
    {"scale_with_letters_after", "scale = 2abc", "scale", "'2abc'"},
    {"scale_of_20_digits", "scale = 12345678901234567890", "scale", "'12345678901234567890'"},
    {"scale_negative", "scale = -1", "scale", "'-1'"},
    {"scale_5", "scale = 5", "scale", "'5'"},
    {"volume_256", "volume = 256", "volume", "'256'"},
    {"volume_negative", "volume = -1", "volume", "'-1'"},
    {"volume_in_words", "volume = loud", "volume", "'loud'"},
    // Written without a value: refused, not taken as missing (nor as 0).
    {"volume_empty", "volume =", "volume", "''"},
    {"scale_empty", "scale = ", "scale", "''"},
    {"windowed_empty", "windowed=", "windowed", "''"},
};

class ShellBadSetting : public ::testing::TestWithParam<BadSetting> {};

TEST_P(ShellBadSetting, IsRefusedByNameAndValue)
{
    const BadSetting &b = GetParam();
    Install in;
    std::string cfg = read_file((in.bin / "zixa.cfg").string());
    const std::string key_line = std::string("\n") + b.key + " = ";
    size_t at = cfg.find(key_line);
    ASSERT_NE(at, std::string::npos) << cfg;
    size_t end = cfg.find('\n', at + 1);
    cfg.replace(at + 1, end - at - 1, b.line);
    std::ofstream(in.bin / "zixa.cfg") << cfg;

    GameRun run = in.run("", {"--frames", "5"});
    EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(std::string("setting ") + b.key), std::string::npos) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(b.value), std::string::npos) << run.stderr_text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellBadSetting, ::testing::ValuesIn(bad_settings),
                         [](const auto &c) { return std::string(c.param.what); });

TEST(ShellProgram, TheShippedSettingsAndEveryValidValueStart)
{
    Install in;
    std::string shipped = read_file((in.bin / "zixa.cfg").string());
    for (const char *values : {"windowed = 1\nscale = 1\n", "windowed = 0\nscale = 4\n"}) {
        std::string cfg = shipped;
        cfg.resize(cfg.find("\nwindowed = ") + 1);
        cfg += values;
        std::ofstream(in.bin / "zixa.cfg") << cfg;
        GameRun run = in.run("", {"--frames", "5"});
        EXPECT_EQ(run.exit_code, 0) << values << run.stderr_text;
    }
}

// A damaged archive, or one whose manifest is gone, is refused before the library's loader
// reads it: exit 1 with the file named, never a crash.
struct ArchiveDamage {
    const char *what;
    const char *archive;
    long at;  // cut to this length, or the byte changed here (from the end when negative)
    int how;  // 0: cut; 1: one byte changed; 2: manifest removed; 3: manifest emptied
};

const ArchiveDamage archive_damages[] = {
    {"graphics_cut_to_9_bytes", "zixa.dat", 9, 0},
    {"graphics_cut_in_the_middle", "zixa.dat", 150000, 0},
    {"graphics_cut_by_one_byte", "zixa.dat", -1, 0},
    {"graphics_byte_changed_in_the_header", "zixa.dat", 6, 1},
    {"graphics_byte_changed_in_the_middle", "zixa.dat", 160001, 1},
    {"graphics_last_byte_changed", "zixa.dat", -1, 1},
    {"graphics_without_manifest", "zixa.dat", 0, 2},
    {"graphics_with_an_empty_manifest", "zixa.dat", 0, 3},
    {"sounds_cut_in_the_middle", "snd.dat", 2000000, 0},
    {"sounds_byte_changed", "snd.dat", 300, 1},
    {"sounds_without_manifest", "snd.dat", 0, 2},
};

class ShellArchiveDamage : public ::testing::TestWithParam<ArchiveDamage> {};

TEST_P(ShellArchiveDamage, IsRefusedWithTheFileNamedAndExitOne)
{
    const ArchiveDamage &d = GetParam();
    Install in;
    const fs::path archive = in.work / "data" / d.archive;
    const fs::path manifest = in.work / "data" / (std::string(d.archive) + ".manifest");
    std::string bytes = read_file(fs::read_symlink(archive).string());
    ASSERT_GT(bytes.size(), 1000u);
    const size_t at = d.at < 0 ? bytes.size() + static_cast<size_t>(d.at) : static_cast<size_t>(d.at);
    if (d.how == 0)
        bytes.resize(at);
    else if (d.how == 1)
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    fs::remove(archive);
    std::ofstream(archive, std::ios::binary) << bytes;
    if (d.how >= 2)
        fs::remove(manifest);
    if (d.how == 3)
        std::ofstream{manifest};

    GameRun run = in.run("", {"--frames", "5"});
    EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(std::string("data/") + d.archive), std::string::npos) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(d.how >= 2 ? "manifest" : "damaged"), std::string::npos) << run.stderr_text;
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellArchiveDamage, ::testing::ValuesIn(archive_damages),
                         [](const auto &c) { return std::string(c.param.what); });

TEST(ShellProgram, BadCommandLineAndBadScriptEndWithTwo)
{
    GameRun bad_option = run_game("", {"--no-such-option"});
    EXPECT_EQ(bad_option.exit_code, 2);
    EXPECT_NE(bad_option.stderr_text.find("--no-such-option"), std::string::npos) << bad_option.stderr_text;

    GameRun bad_frames = run_game("", {"--frames", "many"});
    EXPECT_EQ(bad_frames.exit_code, 2);

    GameRun bad_script = run_game("# fine\n10 tap UP\n12 jump UP\n", {"--frames", "20"});
    EXPECT_EQ(bad_script.exit_code, 2);
    EXPECT_NE(bad_script.stderr_text.find(":3:"), std::string::npos) << bad_script.stderr_text;

    GameRun nul_script = run_game(std::string("10 tap UP\n12 tap\0 UP\n", 22), {"--frames", "20"});
    EXPECT_EQ(nul_script.exit_code, 2);
    EXPECT_NE(nul_script.stderr_text.find(":2: the line holds a NUL byte"), std::string::npos)
        << nul_script.stderr_text;
}

}  // namespace
