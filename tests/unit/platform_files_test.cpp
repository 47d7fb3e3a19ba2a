// Opening, creating and replacing files: what stands at a name never leads the game astray.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files.h"
#include "param_names.h"

namespace {

// Gives each test a fresh folder of its own under /tmp, so the files, links and FIFOs one test
// leaves at a name are not met by another.
class FilesTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        // mkdtemp writes the name it picked over the six X's, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/zixa-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    // remove_all deletes a symbolic link itself and does not go through it, so the links the tests
    // plant are harmless here.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char *name) const { return dir + "/" + name; }
    // A failed ASSERT only leaves this helper, not the test that called it. Such assertions need a
    // void function, which is why the file is not returned.
    static void write_text(const std::string &p, const char *text)
    {
        std::FILE *f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
    static std::string read_text(const std::string &p)
    {
        std::FILE *f = std::fopen(p.c_str(), "rb");
        if (!f)
            return "<none>";
        char buf[256] = {};
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        return std::string(buf, n);
    }
};

// What stands at the name, and what opening it for reading (limit 16 bytes) gives.
enum class Standing { regular, regular_too_large, regular_at_limit, link_to_regular, folder, fifo, device, missing };
struct ReadCase {
    const char *what;
    Standing standing;
    // Holds either a system errno value or one of the project's own kError codes; both are
    // reported through errno.
    int error;       // 0: opened
    long long size;  // when opened
};

const ReadCase read_cases[] = {
    {"a regular file opens with its size", Standing::regular, 0, 5},
    {"a file of exactly the limit opens", Standing::regular_at_limit, 0, 16},
    {"a file one byte over the limit is too large", Standing::regular_too_large, kErrorFileTooLarge, 0},
    {"a link to a regular file is read through", Standing::link_to_regular, 0, 5},
    {"a folder is not a regular file", Standing::folder, kErrorNotRegularFile, 0},
    {"a FIFO with no writer is refused at once", Standing::fifo, kErrorNotRegularFile, 0},
    {"a device is not a regular file", Standing::device, kErrorNotRegularFile, 0},
    {"a missing file says so", Standing::missing, ENOENT, 0},
};

// FilesTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OpenForReading : public FilesTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(OpenForReading, OnlyRegularFilesWithinTheLimit)
{
    const ReadCase &c = GetParam();
    std::string p = path("it");
    switch (c.standing) {
    case Standing::regular: write_text(p, "hello"); break;
    case Standing::regular_at_limit: write_text(p, "0123456789abcdef"); break;
    // Seventeen bytes, one more than the limit of 16 passed below; the case above has exactly
    // sixteen.
    case Standing::regular_too_large: write_text(p, "0123456789abcdefg"); break;
    case Standing::link_to_regular:
        write_text(path("target"), "hello");
        ASSERT_EQ(symlink(path("target").c_str(), p.c_str()), 0);
        break;
    case Standing::folder: ASSERT_EQ(mkdir(p.c_str(), 0755), 0); break;
    // A plain blocking open for reading would wait here until a writer came, so an opener that
    // blocks would hang the test instead of failing it.
    case Standing::fifo: ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); break;
    // Leaves the test's folder for a device that exists on the system. Reading it never ends, so
    // it has to be refused by its kind.
    case Standing::device: p = "/dev/zero"; break;
    case Standing::missing: break;
    }
    long long size = -1;
    // Cleared so that a value left over from setting up the case cannot pass for the opener's own
    // error.
    errno = 0;
    int fd = open_regular_file(p.c_str(), 16, &size);
    if (c.error) {
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(errno, c.error) << file_error_text(errno);
        return;
    }
    ASSERT_GE(fd, 0) << file_error_text(errno);
    EXPECT_EQ(size, c.size);
    // The descriptor reads normally (no longer non-blocking).
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    char buf[32];
    // The buffer is larger than the limit, so one read shows the file's real length, 5 or 16
    // bytes, and it must agree with the size reported.
    EXPECT_EQ(read(fd, buf, sizeof buf), c.size);
    close(fd);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenForReading, ::testing::ValuesIn(read_cases), NameFrom<&ReadCase::what>());

// The project's own codes need texts of their own, since the system knows nothing of them; other
// values give the system's wording.
TEST(FileErrorText, NamesTheChecksAndTheSystemsReasons)
{
    EXPECT_STREQ(file_error_text(kErrorNotRegularFile), "not a regular file");
    EXPECT_STREQ(file_error_text(kErrorFileTooLarge), "too large");
    EXPECT_STREQ(file_error_text(ENOENT), "No such file or directory");
}

// What stands at the name before a new file is created there.
enum class Before { nothing, stale_file, link_to_victim, dangling_link, folder };
struct CreateCase {
    const char *what;
    Before before;
    int error;   // 0: created
};

const CreateCase create_cases[] = {
    {"a free name is created", Before::nothing, 0},
    {"a stale file is replaced by a new empty one", Before::stale_file, 0},
    {"a link planted at the name is removed, its target untouched", Before::link_to_victim, 0},
    {"a dangling link is removed, nothing made at its target", Before::dangling_link, 0},
    {"a folder in the way stays and fails", Before::folder, EISDIR},
};

class CreateNew : public FilesTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateNew, NeverFollowsOrReusesWhatStandsThere)
{
    const CreateCase &c = GetParam();
    std::string p = path("new");
    // Used by the two link cases only. One writes "precious" here first; the other leaves it
    // missing, so that its link dangles.
    std::string victim = path("victim");
    switch (c.before) {
    case Before::nothing: break;
    case Before::stale_file: write_text(p, "stale"); break;
    case Before::link_to_victim:
        write_text(victim, "precious");
        ASSERT_EQ(symlink(victim.c_str(), p.c_str()), 0);
        break;
    case Before::dangling_link: ASSERT_EQ(symlink(victim.c_str(), p.c_str()), 0); break;
    case Before::folder: ASSERT_EQ(mkdir(p.c_str(), 0755), 0); break;
    }
    errno = 0;
    std::FILE *f = fcreate_new_file(p.c_str(), 0600);
    if (c.error) {
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(errno, c.error);
        struct stat st;
        // lstat looks at the name itself and not through a link, so this proves the folder is
        // still there after the failure.
        ASSERT_EQ(lstat(p.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        return;
    }
    ASSERT_NE(f, nullptr) << std::strerror(errno);
    std::fputs("table", f);
    // Closing flushes the buffered text, so it must come before the file is read back through a
    // second handle.
    ASSERT_EQ(std::fclose(f), 0);
    struct stat st;
    ASSERT_EQ(lstat(p.c_str(), &st), 0);
    // With lstat, a planted link that survived would show up as a link and fail here, even if its
    // target were a regular file.
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // 0600 has no group or other bits, so the common umask of 022 takes nothing away and the mode
    // can be compared exactly.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(read_text(p), "table");
    if (c.before == Before::link_to_victim) {
        EXPECT_EQ(read_text(victim), "precious");
    }
    if (c.before == Before::dangling_link) {
        // Had the link been followed, the file would have been made at its target and would read
        // "table".
        EXPECT_EQ(read_text(victim), "<none>");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CreateNew, ::testing::ValuesIn(create_cases), NameFrom<&CreateCase::what>());

TEST_F(FilesTest, ReplaceAndSameFile)
{
    write_text(path("a.new"), "new");
    write_text(path("a"), "old");
    EXPECT_EQ(replace_file(path("a.new").c_str(), path("a").c_str()), 0);
    EXPECT_EQ(read_text(path("a")), "new");
    EXPECT_EQ(read_text(path("a.new")), "<none>");
    // replace_file returns the error number itself, with 0 for success. After this failed call "a"
    // must still exist, because the link below points to it.
    EXPECT_EQ(replace_file(path("gone").c_str(), path("a").c_str()), ENOENT);

    ASSERT_EQ(symlink(path("a").c_str(), path("link").c_str()), 0);
    write_text(path("b"), "old");
    // Paths count as the same by the file they reach, not by spelling: through a link or with
    // "/./" in the middle. A missing file matches nothing and simply gives false.
    EXPECT_TRUE(same_file(path("a").c_str(), path("link").c_str()));
    EXPECT_TRUE(same_file(path("a").c_str(), (dir + "/./a").c_str()));
    EXPECT_FALSE(same_file(path("a").c_str(), path("b").c_str()));
    EXPECT_FALSE(same_file(path("a").c_str(), path("missing").c_str()));
}

}  // namespace
