// The steps that keep a file whole on disk, seen from outside: fsync and fdatasync are
// taken over in this program (every call noted, then made), and write can be made to lose
// a file's last byte while it reports them all written.
#include <gtest/gtest.h>

#include <allegro.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "highscores.h"
#include "score_file.h"
#include "settings_file.h"

namespace {

// Device and inode together identify a file whatever it is called, so a flush made under a
// temporary name still matches after a rename to the final one.
struct Flushed {
    dev_t dev;
    ino_t ino;
    bool folder;
};
std::vector<Flushed> flushed;
// Turned on just around the call under test, so flushes made during set-up can't satisfy a check.
bool noting;
// While set, a write to a regular file under this folder loses its last byte.
std::string losing_last_byte_under;

// Runs before the real flush, so an entry shows that a flush was asked for, not that it succeeded.
void note_flush(int fd)
{
    struct stat st;
    if (noting && fstat(fd, &st) == 0)
        flushed.push_back({st.st_dev, st.st_ino, S_ISDIR(st.st_mode)});
}

std::string path_of(int fd)
{
    // readlink adds no terminating NUL, so the string is built from the returned length; a failed
    // lookup gives "", which matches no folder prefix.
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : "";
}

}  // namespace

// A definition in the program takes the place of the C library's at link time. The kernel is
// reached through syscall because calling fsync by name here would recurse.
extern "C" int fsync(int fd)
{
    note_flush(fd);
    return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    note_flush(fd);
    return static_cast<int>(syscall(SYS_fdatasync, fd));
}

extern "C" ssize_t write(int fd, const void *buf, size_t n)
{
    // rfind from position 0 is a starts-with test, and n > 0 keeps n - 1 from wrapping round.
    if (!losing_last_byte_under.empty() && n > 0 && path_of(fd).rfind(losing_last_byte_under, 0) == 0) {
        const ssize_t done = syscall(SYS_write, fd, buf, n - 1);
        // A 10-byte write stores 9 bytes and reports 10. An error or a genuinely shorter write is
        // passed on unchanged. Each call loses its own last byte, so text sent in several writes
        // has several gaps.
        return done == static_cast<ssize_t>(n - 1) ? static_cast<ssize_t>(n) : done;
    }
    return syscall(SYS_write, fd, buf, n);
}

namespace {

class FileSteps : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char name[] = "/tmp/zixa-steps-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
        // The list outlives each test, and a deleted file's inode number can be reused, so an old
        // entry could match a new file.
        flushed.clear();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body early, so both switches are reset here for the next
        // test.
        noting = false;
        losing_last_byte_under.clear();
        std::filesystem::remove_all(dir);
    }
    std::string put(const std::string &name, const std::string &text)
    {
        const std::string p = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    static std::string read(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Whether path (a file or folder as it is now) was flushed.
    static bool was_flushed(const std::string &path, bool folder)
    {
        // Looks up what the path leads to now: a flush of a file since replaced doesn't count, nor
        // does a missing path.
        struct stat st;
        if (stat(path.c_str(), &st) != 0)
            return false;
        for (const Flushed &f : flushed)
            if (f.dev == st.st_dev && f.ino == st.st_ino && f.folder == folder)
                return true;
        return false;
    }
};

TEST_F(FileSteps, AKeptSettingIsFlushedWithItsFolder)
{
    const std::string shipped = put("shipped.cfg", "[zixa]\nwindowed = 0\n");
    const std::string player = put("player.cfg", "[zixa]\nscale = 2\n");
    char err[512] = "";
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), 0) << err;
    noting = true;
    ASSERT_EQ(keep_setting("zixa", "windowed", "1"), 1);
    noting = false;
    EXPECT_EQ(read(player), "[zixa]\nscale = 2\nwindowed = 1\n");
    EXPECT_TRUE(was_flushed(player, false)) << "the new settings file was not flushed";
    // A file's name is an entry in its folder, so flushing the file alone doesn't secure a new
    // name or a rename.
    EXPECT_TRUE(was_flushed(dir, true)) << "the settings file's folder was not flushed";
}

TEST_F(FileSteps, ASettingWrittenShortIsNotKept)
{
    const char *before = "[zixa]\nscale = 2\n";
    const std::string shipped = put("shipped.cfg", "[zixa]\nwindowed = 0\n");
    const std::string player = put("player.cfg", before);
    char err[512] = "";
    ASSERT_EQ(open_settings(shipped.c_str(), player.c_str(), err, sizeof err), 0) << err;
    // Set once both files are written and opened, so they start whole. The trailing slash keeps
    // out sibling folders whose names begin the same way.
    losing_last_byte_under = dir + "/";
    testing::internal::CaptureStderr();
    EXPECT_EQ(keep_setting("zixa", "windowed", "1"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    losing_last_byte_under.clear();
    EXPECT_EQ(read(player), before) << "the player's file was replaced by a cut one";
    EXPECT_NE(said.find("cannot read back"), std::string::npos) << said;
    // The failed attempt must also leave no temporary file beside the player's own.
    EXPECT_FALSE(std::filesystem::exists(player + ".new"));
}

TEST_F(FileSteps, ASavedTableIsFlushedWithItsFolder)
{
    HighScoreTable t{};
    fill_starting_scores(&t);
    const std::string path = dir + "/zixa.hi";
    noting = true;
    ASSERT_TRUE(save_high_scores(&t, path.c_str()).ok);
    noting = false;
    EXPECT_TRUE(was_flushed(path, false)) << "the new table was not flushed";
    EXPECT_TRUE(was_flushed(dir, true)) << "the table's folder was not flushed";
}

}  // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // SYSTEM_NONE starts the library without a display or input drivers, and the null last
    // argument registers no exit handler.
    if (install_allegro(SYSTEM_NONE, &errno, nullptr) != 0)
        return 1;
    return RUN_ALL_TESTS();
}
