// Two games saving into one high-score table at once both keep their entries, each entry
// once; an entry is on disk as soon as it is entered, before QUIT.
#include <gtest/gtest.h>

#include <allegro.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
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

long count_of(const std::vector<uint32_t> &scores, uint32_t score)
{
    long n = 0;
    for (uint32_t s : scores)
        n += s == score;
    return n;
}

// Processes waiting for a lock on the file with this inode (Linux: /proc/locks marks a
// waiter with "->").
int lock_waiters(ino_t inode)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    int n = 0;
    const std::string tail = ":" + std::to_string(inode) + " ";
    while (std::getline(locks, line))
        if (line.find("->") != std::string::npos && line.find(tail) != std::string::npos)
            n++;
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
    // Hold the table's lock until both games wait for it at their save: each has read the
    // table (none) at its start, so a save that did not read it again would lose the other's.
    const int lock = open((table + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    struct stat st {};
    ASSERT_EQ(fstat(lock, &st), 0);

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
    for (int i = 0; i < 600 && waiting < 2; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        waiting = lock_waiters(st.st_ino);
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

}  // namespace
