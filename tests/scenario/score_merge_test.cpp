// Two games saving into one high-score table at once both keep their entries, each entry
// once; an entry is on disk as soon as it is entered, before QUIT.
#include <gtest/gtest.h>

#include <allegro.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_game.h"

namespace {

namespace fs = std::filesystem;

// The demo's game scores this and enters a name.
constexpr uint32_t kDemoScore = 27500;

// The scores of the table file at path (ten rows of a 64-byte name and a little-endian score).
std::vector<uint32_t> table_scores(const std::string &path)
{
    static bool started = install_allegro(SYSTEM_NONE, &errno, atexit) == 0;
    EXPECT_TRUE(started);
    std::vector<uint32_t> scores;
    PACKFILE *f = pack_fopen(path.c_str(), "rp");
    if (!f)
        return scores;
    unsigned char row[68];
    while (pack_fread(row, sizeof row, f) == sizeof row)
        scores.push_back(row[64] | row[65] << 8 | row[66] << 16 | static_cast<uint32_t>(row[67]) << 24);
    pack_fclose(f);
    return scores;
}

// Writes a table file at path: these rows first, "ZIXA" 0 below.
void write_table(const std::string &path, const std::vector<std::pair<std::string, uint32_t>> &rows)
{
    table_scores(path);  // starts the library
    PACKFILE *f = pack_fopen(path.c_str(), "wp");
    ASSERT_NE(f, nullptr);
    for (size_t i = 0; i < 10; i++) {
        unsigned char row[68] = {};
        const std::string name = i < rows.size() ? rows[i].first : "ZIXA";
        const uint32_t score = i < rows.size() ? rows[i].second : 0;
        std::memcpy(row, name.c_str(), name.size());
        for (int b = 0; b < 4; b++)
            row[64 + b] = static_cast<unsigned char>(score >> (8 * b));
        pack_fwrite(row, sizeof row, f);
    }
    pack_fclose(f);
}

long count_of(const std::vector<uint32_t> &scores, uint32_t score)
{
    long n = 0;
    for (uint32_t s : scores)
        n += s == score;
    return n;
}

// Other processes that have the file at path open (a game waiting for the lock keeps the
// lock file open between its tries).
int processes_with_open(const std::string &path)
{
    const std::string self = std::to_string(getpid());
    int n = 0;
    std::error_code ec;
    for (const fs::directory_entry &p : fs::directory_iterator("/proc", ec)) {
        const std::string pid = p.path().filename();
        if (pid == self || pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::error_code fd_ec;
        for (const fs::directory_entry &fd : fs::directory_iterator(p.path() / "fd", fd_ec)) {
            std::error_code link_ec;
            if (fs::read_symlink(fd.path(), link_ec) == path) {
                n++;
                break;
            }
        }
    }
    return n;
}

// A program folder of its own: the game linked in with its settings, and data/ for the table.
std::string program_folder()
{
    const std::string bin = make_temp_dir() + "/bin";
    fs::create_directories(bin + "/data");
    fs::create_symlink(game_binary(), bin + "/zixa");
    fs::copy_file(build_dir() + "/zixa.cfg", bin + "/zixa.cfg");
    return bin;
}

TEST(ScoreMerge, TwoGamesSavingAtOnceBothKeepTheirEntries)
{
    const std::string bin = program_folder();
    const std::string table = bin + "/data/zixa.hi";
    // Hold the table's lock until both games wait for it at their save (a few seconds at
    // most): each has read the table (none) at its start, so a save that did not read it
    // again would lose the other's.
    const std::string lock_path = table + ".lock";
    const int lock = open(lock_path.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);

    GameRun runs[2];
    std::vector<std::thread> games;
    for (GameRun &run : runs) {
        games.emplace_back([&run, &bin] {
            RunOptions o;
            o.args = {"--autoplay"};
            o.binary = bin + "/zixa";
            o.timeout_seconds = 120;
            run = run_game(o);
        });
    }
    int waiting = 0;
    for (int i = 0; i < 6000 && waiting < 2; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        waiting = processes_with_open(lock_path);
    }
    EXPECT_EQ(waiting, 2) << "the games did not both wait for the table's lock";
    flock(lock, LOCK_UN);
    close(lock);
    for (std::thread &g : games)
        g.join();

    for (const GameRun &run : runs) {
        EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
        EXPECT_NE(run.first_screen("name"), nullptr) << "the demo's game did not reach the name entry";
    }
    const std::vector<uint32_t> scores = table_scores(table);
    ASSERT_EQ(scores.size(), 10u);
    EXPECT_EQ(count_of(scores, kDemoScore), 2) << "each game's entry once";
    EXPECT_EQ(scores[0], kDemoScore);
    EXPECT_EQ(scores[1], kDemoScore);
    EXPECT_FALSE(fs::exists(table + ".new"));
}

TEST(ScoreMerge, AnEntryIsSavedAsSoonAsItIsEntered)
{
    // The demo's run up to its score screen, ended there by --frames (which saves nothing).
    GameRun whole = run_game("", {"--autoplay"});
    const TraceRecord *name = whole.first_screen("name");
    ASSERT_NE(name, nullptr);
    const TraceRecord *scores = whole.first_screen("scores", name->frame);
    ASSERT_NE(scores, nullptr);

    GameRun cut = run_game("", {"--autoplay", "--frames", std::to_string(scores->frame + 5)});
    EXPECT_EQ(cut.exit_code, 0) << cut.stderr_text;
    EXPECT_EQ(cut.frames().back()->screen, "scores");
    const std::vector<uint32_t> saved = table_scores(cut.score_file());
    ASSERT_EQ(saved.size(), 10u) << "no table after the name entry";
    EXPECT_EQ(count_of(saved, kDemoScore), 1);
}

TEST(ScoreMerge, AnEntrySavedInTheFallBackPlaceIsKeptByTheNextSave)
{
    // The game folder's table, and the player's own one that a save had to fall back to
    // (holding the game folder's rows and one more).
    const std::string bin = program_folder();
    const std::string table = bin + "/data/zixa.hi";
    const std::string xdg = make_temp_dir();
    fs::create_directories(xdg + "/zixa");
    write_table(table, {{"OTHER", 900}});
    write_table(xdg + "/zixa/zixa.hi", {{"AWAY", 30000}, {"OTHER", 900}});

    RunOptions o;
    o.args = {"--autoplay"};
    o.binary = bin + "/zixa";
    o.xdg_data_home = xdg;
    GameRun run = run_game(o);
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    const std::vector<uint32_t> scores = table_scores(table);
    ASSERT_EQ(scores.size(), 10u);
    EXPECT_EQ(count_of(scores, 30000), 1) << "the fall-back place's entry was dropped";
    EXPECT_EQ(count_of(scores, kDemoScore), 1);
    EXPECT_EQ(count_of(scores, 900), 1) << "a row held in both places is one entry";
    EXPECT_EQ(scores[0], 30000u);
}

TEST(ScoreMerge, ALockHeldByAnotherGameIsWaitedForAFewSecondsThenTheOtherPlace)
{
    const std::string bin = program_folder();
    const std::string table = bin + "/data/zixa.hi";
    const std::string lock = table + ".lock";
    // Another program holds the table's lock all the time this game plays (flock(1)).
    const pid_t holder = fork();
    if (holder == 0) {
        setpgid(0, 0);
        execlp("flock", "flock", lock.c_str(), "sleep", "600", static_cast<char *>(nullptr));
        _exit(127);
    }
    bool held = false;
    for (int i = 0; i < 500 && !held; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const int fd = open(lock.c_str(), O_RDONLY);
        if (fd >= 0) {
            held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            close(fd);
        }
    }
    RunOptions o;
    o.args = {"--autoplay"};
    o.binary = bin + "/zixa";
    o.timeout_seconds = 120;
    GameRun run = held ? run_game(o) : GameRun{};
    kill(-holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    ASSERT_TRUE(held) << "flock(1) did not take the lock";

    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("another game has held the lock " + lock), std::string::npos) << run.stderr_text;
    EXPECT_FALSE(fs::exists(table)) << "the table was written under another game's lock";
    const std::vector<uint32_t> scores = table_scores(run.player_score_file());
    ASSERT_EQ(scores.size(), 10u) << "the entry was not saved in the other place\n" << run.stderr_text;
    EXPECT_EQ(count_of(scores, kDemoScore), 1);
}

}  // namespace
