// Saving the table where it may be kept: a file system that does not lock, a lock another game
// holds, a table that cannot be read or is damaged, a table in the fall-back place, a linked
// table, a missing home folder.
#include <allegro.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "file_lock.h"
#include "fixture.h"
#include "param_names.h"
#include "score_file.h"

namespace {

namespace fs = std::filesystem;

HighScoreEntry entry(const char *name, uint32_t score)
{
    HighScoreEntry e{};
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.score = static_cast<int32_t>(score);
    return e;
}

// The table with these first rows, "ZIXA" 0 below.
HighScoreTable table_with(std::initializer_list<HighScoreEntry> rows)
{
    HighScoreTable t;
    fill_default_scores(&t, "ZIXA", 0, 0);
    int i = 0;
    for (const HighScoreEntry &e : rows)
        t.rows[i++] = e;
    return t;
}

// How many rows of the table file at path hold name with score (-1: the file is not read).
int rows_holding(const std::string &path, const char *name, uint32_t score)
{
    HighScoreTable t;
    fill_default_scores(&t, "ZIXA", 0, 0);
    if (read_high_scores(&t, path.c_str()).found != TableFile::Read)
        return -1;
    int n = 0;
    for (const HighScoreEntry &row : t.rows)
        n += static_cast<uint32_t>(row.score) == score && !std::strcmp(row.name, name);
    return n;
}

std::string bytes_of(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void write_bytes(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A game folder and a player's folder of their own in a fresh folder, HOME and XDG_DATA_HOME
// pointing there, the lock call as the system's; everything put back afterwards.
class ScorePlacesTest : public ::testing::Test {
protected:
    std::string root, first, second;
    ScorePlaces places{};
    std::string saved_home, saved_xdg;
    bool had_home = false, had_xdg = false;

    void SetUp() override
    {
        char name[] = "/tmp/zixa-places-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root = name;
        fs::create_directories(root + "/game/data");
        fs::create_directories(root + "/home");
        if (const char *v = std::getenv("HOME"))
            had_home = true, saved_home = v;
        if (const char *v = std::getenv("XDG_DATA_HOME"))
            had_xdg = true, saved_xdg = v;
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/home/share").c_str(), 1);
        first = root + "/game/data/zixa.hi";
        second = root + "/home/share/zixa/zixa.hi";
        std::snprintf(places.first, sizeof places.first, "%s", first.c_str());
        std::snprintf(places.second, sizeof places.second, "%s", second.c_str());
    }
    void TearDown() override
    {
        set_lock_call(nullptr);
        restore("HOME", had_home, saved_home);
        restore("XDG_DATA_HOME", had_xdg, saved_xdg);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void restore(const char *name, bool had, const std::string &value)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }

    // Saves MINE 500 as a game's new entry; what the save said on standard error in *said.
    int save_mine(std::string *said)
    {
        NewScores fresh{};
        add_new_score(&fresh, entry("MINE", 500));
        HighScoreTable shown = table_with({});
        ::testing::internal::CaptureStderr();
        const int r = save_scores_to_places(&shown, &fresh, &places);
        *said = ::testing::internal::GetCapturedStderr();
        return r;
    }
};

// --- The lock: a file system that does not lock, a lock another game holds.

int lock_error_to_give;
int failing_lock(int, int)
{
    errno = lock_error_to_give;
    return -1;
}

struct LockCase {
    const char *what;
    int error;         // what the lock call fails with; 0: a lock held by another game
    bool saved_first;  // else in the fall-back place
    const char *said;  // on standard error
};

const LockCase lock_cases[] = {
    {"no lock daemon (ENOLCK) saves without the lock", ENOLCK, true, "cannot be locked (No locks available)"},
    {"a file system without locks (EOPNOTSUPP) saves without the lock", EOPNOTSUPP, true,
     "cannot be locked (Operation not supported)"},
    {"no lock call (ENOSYS) saves without the lock", ENOSYS, true, "cannot be locked (Function not implemented)"},
    {"a lock file that cannot be opened (EACCES) saves without the lock", EACCES, true,
     "cannot be locked (Permission denied)"},
    {"a lock another game holds is waited for a few seconds, then the other place", 0, false,
     "another game has held the lock"},
};

class ScoreLock : public ScorePlacesTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(ScoreLock, TheEntryIsSavedAndWhyIsSaid)
{
    const LockCase &c = GetParam();
    const HighScoreTable other = table_with({entry("OTHER", 900)});
    ASSERT_TRUE(save_high_scores(&other, first.c_str()).ok);
    const std::string before = bytes_of(first);
    int held = -1;
    if (c.error) {
        lock_error_to_give = c.error;
        set_lock_call(failing_lock);
    } else {
        held = open((first + ".lock").c_str(), O_RDONLY | O_CREAT, 0644);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
    }
    std::string said;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(save_mine(&said), 1) << said;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A guard against waiting for ever, far above the few seconds allowed.
    EXPECT_LT(seconds, 30.0) << "the save waited for the lock";
    const std::string &saved = c.saved_first ? first : second;
    EXPECT_EQ(rows_holding(saved, "MINE", 500), 1) << said;
    EXPECT_EQ(rows_holding(saved, "OTHER", 900), 1) << "the table on disk was not merged\n" << said;
    if (!c.saved_first) {
        EXPECT_EQ(bytes_of(first), before) << "the locked table was written";
    }
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // Said once a run: a second save says nothing more of the lock.
    if (c.error) {
        std::string again;
        EXPECT_EQ(save_mine(&again), 1) << again;
        EXPECT_EQ(again.find("cannot be locked"), std::string::npos) << again;
    }
    if (held >= 0)
        close(held);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreLock, ::testing::ValuesIn(lock_cases), NameFrom<&LockCase::what>());

// The lock file takes the table's mode, so that every player who may write the table may lock
// it: a group's shared table (0664) gets a lock file of 0664, not one only its maker can open.
TEST_F(ScorePlacesTest, TheLockFileTakesTheTablesMode)
{
    const HighScoreTable other = table_with({entry("OTHER", 900)});
    ASSERT_TRUE(save_high_scores(&other, first.c_str()).ok);
    ASSERT_EQ(chmod(first.c_str(), 0664), 0);
    const mode_t was = umask(002);
    std::string said;
    EXPECT_EQ(save_mine(&said), 1) << said;
    umask(was);
    struct stat st;
    ASSERT_EQ(stat((first + ".lock").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

// Another player's lock file, readable but not writable by this one, can be locked: a player
// without the right to write it takes the lock for reading. Run as another user (root's
// permissions would pass any check), skipped where this process cannot become one.
TEST_F(ScorePlacesTest, AnotherPlayersLockFileCanBeLocked)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of one user and lock it as another";
    const std::string lock = root + "/game/data/shared.lock";
    write_bytes(lock, "");
    ASSERT_EQ(chmod(lock.c_str(), 0644), 0);
    ASSERT_EQ(chmod(root.c_str(), 0755), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        const intptr_t h = lock_file(lock.c_str(), 0644);
        _exit(h >= 0 ? 0 : errno);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "cannot become the user nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "lock_file failed: " << std::strerror(WEXITSTATUS(status));
}

// --- A table that stands at the first place but cannot be read, or is damaged.

enum class Standing { Folder, TooLarge, Damaged };
struct StandingCase {
    const char *what;
    Standing standing;
    bool saved_first;  // else in the fall-back place, the file left as it was
    const char *said;
};

const StandingCase standing_cases[] = {
    {"a folder in the table's place is left, the entry saved in the other place", Standing::Folder, false,
     "cannot be read (not a regular file) and is left as it is"},
    {"a file too large to be a table is left, the entry saved in the other place", Standing::TooLarge, false,
     "cannot be read (too large) and is left as it is"},
    {"a damaged table is kept as zixa.hi.bad, a new one written", Standing::Damaged, true,
     "the damaged high-score table"},
};

class ScoreStanding : public ScorePlacesTest, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(ScoreStanding, IsNeverReplacedUnseen)
{
    const StandingCase &c = GetParam();
    std::string garbage;
    switch (c.standing) {
    case Standing::Folder:
        fs::create_directories(first + "/inside");
        break;
    case Standing::TooLarge:
        garbage.assign(70000, 'x'), write_bytes(first, garbage);
        break;
    case Standing::Damaged:
        for (int i = 0; i < 700; i++)
            garbage += static_cast<char>((i * 131 + 7) & 0xFF);
        write_bytes(first, garbage);
        break;
    }
    std::string said;
    EXPECT_EQ(save_mine(&said), 1) << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    if (c.saved_first) {
        EXPECT_EQ(rows_holding(first, "MINE", 500), 1) << said;
        EXPECT_EQ(bytes_of(first + ".bad"), garbage) << "the damaged table was not kept beside";
        EXPECT_FALSE(fs::exists(second));
    } else {
        EXPECT_EQ(rows_holding(second, "MINE", 500), 1) << said;
        if (c.standing == Standing::Folder) {
            EXPECT_TRUE(fs::is_directory(first + "/inside"));
        } else {
            EXPECT_EQ(bytes_of(first), garbage) << "the table that could not be read was replaced";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreStanding, ::testing::ValuesIn(standing_cases), NameFrom<&StandingCase::what>());

// Another player's table that this one may not read, in a folder this one may write: left as
// it is, the entry saved in the player's own place. Run as another user (root reads every
// file), skipped where this process cannot become one.
TEST_F(ScorePlacesTest, AnotherPlayersUnreadableTableIsNeverReplaced)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of one user and read it as another";
    const HighScoreTable other = table_with({entry("OTHER", 900)});
    ASSERT_TRUE(save_high_scores(&other, first.c_str()).ok);
    ASSERT_EQ(chmod(first.c_str(), 0600), 0);
    const std::string before = bytes_of(first);
    for (const std::string &folder : {root, root + "/game", root + "/game/data", root + "/home"})
        ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(100);
        std::string said;
        _exit(save_mine(&said) == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "cannot become the user nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the entry was not saved";
    EXPECT_EQ(bytes_of(first), before) << "the table that could not be read was replaced";
    EXPECT_EQ(rows_holding(second, "MINE", 500), 1);
}

TEST_F(ScorePlacesTest, ADamagedTableIsNamedAsSuchAtStart)
{
    std::string garbage;
    for (int i = 0; i < 700; i++)
        garbage += static_cast<char>((i * 131 + 7) & 0xFF);
    write_bytes(first, garbage);
    HighScoreTable t = table_with({});
    ::testing::internal::CaptureStderr();
    load_scores_from_places(&t, &places);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("is not read: it is damaged (not a high-score table)"), std::string::npos) << said;
    EXPECT_EQ(said.find("Numerical argument"), std::string::npos) << said;
}

// --- One table wherever it was saved.

TEST_F(ScorePlacesTest, AnEntryInTheFallBackPlaceIsShownAndKeptByTheNextSave)
{
    // The first place's table, and the one saved to the fall-back place while the first could
    // not be written: that one holds the first's rows too.
    const HighScoreTable before = table_with({entry("OTHER", 900)});
    ASSERT_TRUE(save_high_scores(&before, first.c_str()).ok);
    fs::create_directories(root + "/home/share/zixa");
    const HighScoreTable fallen = table_with({entry("OTHER", 900), entry("AWAY", 700)});
    ASSERT_TRUE(save_high_scores(&fallen, second.c_str()).ok);

    HighScoreTable shown = table_with({});
    ASSERT_NE(load_scores_from_places(&shown, &places), nullptr);
    const HighScoreTable expected = table_with({entry("OTHER", 900), entry("AWAY", 700)});
    EXPECT_EQ(std::memcmp(&shown, &expected, sizeof shown), 0) << "each entry once, the fall-back one shown";

    std::string said;
    EXPECT_EQ(save_mine(&said), 1) << said;
    EXPECT_EQ(rows_holding(first, "OTHER", 900), 1);
    EXPECT_EQ(rows_holding(first, "AWAY", 700), 1) << "the next save dropped the fall-back place's entry";
    EXPECT_EQ(rows_holding(first, "MINE", 500), 1);
}

// --- A linked table, a missing home folder.

TEST_F(ScorePlacesTest, ALinkedTableIsWrittenBesideItsTargetTheLinkKept)
{
    fs::create_directories(root + "/dotfiles");
    const std::string target = root + "/dotfiles/scores.hi";
    const HighScoreTable other = table_with({entry("OTHER", 900)});
    ASSERT_TRUE(save_high_scores(&other, target.c_str()).ok);
    ASSERT_EQ(symlink("../../dotfiles/scores.hi", first.c_str()), 0);
    char program[kPathBufferSize];
    std::snprintf(program, sizeof program, "%s", program_dir);
    std::snprintf(program_dir, sizeof program_dir, "%s/game/", root.c_str());
    ASSERT_EQ(choose_score_places(&places), 0);
    std::snprintf(program_dir, sizeof program_dir, "%s", program);

    std::string said;
    EXPECT_EQ(save_mine(&said), 1) << said;
    EXPECT_TRUE(fs::is_symlink(first)) << "the link was replaced by a file";
    EXPECT_EQ(rows_holding(target, "MINE", 500), 1) << said;
    EXPECT_EQ(rows_holding(target, "OTHER", 900), 1) << said;
    EXPECT_TRUE(fs::exists(target + ".lock")) << "the lock was not taken beside the table";
    EXPECT_FALSE(fs::exists(first + ".lock")) << "the lock was taken beside the link";
}

TEST_F(ScorePlacesTest, AMissingHomeFolderIsNeverMade)
{
    const std::string home = root + "/nonexistent";
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    char player[kPathBufferSize];
    ASSERT_STREQ(player_score_path(player), (home + "/.local/share/zixa/zixa.hi").c_str());
    std::snprintf(places.first, sizeof places.first, "%s", player);
    places.second[0] = '\0';
    std::string said;
    EXPECT_EQ(save_mine(&said), 0);
    EXPECT_FALSE(fs::exists(home)) << "the missing home folder was made";
    EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
    EXPECT_NE(said.find(home + "/.local/share/zixa/"), std::string::npos) << said;
}

}  // namespace
