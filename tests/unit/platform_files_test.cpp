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
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "files.h"
#include "param_names.h"

namespace {

// Gives each test a new folder under /tmp, so the files, links and FIFOs it makes meet nothing
// from another test. write_text and read_text go through plain stdio and not through the functions
// under test, so they can check those independently.
class FilesTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/zixa-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char *name) const { return dir + "/" + name; }
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // goes on.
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

class OpenForReading : public FilesTest, public ::testing::WithParamInterface<ReadCase> {};

// Puts one kind of entry at the name, opens it with a limit of 16 bytes, then checks either the
// error in errno or the size and the descriptor. The limit itself is allowed: 16 bytes open, 17
// give kErrorFileTooLarge.
TEST_P(OpenForReading, OnlyRegularFilesWithinTheLimit)
{
    const ReadCase &c = GetParam();
    std::string p = path("it");
    switch (c.standing) {
    case Standing::regular:
        write_text(p, "hello");
        break;
    case Standing::regular_at_limit:
        write_text(p, "0123456789abcdef");
        break;
    case Standing::regular_too_large:
        write_text(p, "0123456789abcdefg");
        break;
    case Standing::link_to_regular:
        write_text(path("target"), "hello");
        ASSERT_EQ(symlink(path("target").c_str(), p.c_str()), 0);
        break;
    case Standing::folder:
        ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
        break;
    case Standing::fifo:
        // Opening a FIFO for reading normally waits until something opens it for writing. Nothing
        // does so here, so an open that blocked would hang the test instead of failing it.
        ASSERT_EQ(mkfifo(p.c_str(), 0644), 0);
        break;
    case Standing::device:
        p = "/dev/zero";
        break;
    case Standing::missing:
        break;
    }
    // Neither start value matches an expected one, so a size or an errno that the call did not set
    // cannot pass by chance.
    long long size = -1;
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
    EXPECT_EQ(read(fd, buf, sizeof buf), c.size);
    close(fd);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenForReading, ::testing::ValuesIn(read_cases), NameFrom<&ReadCase::what>());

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
    int error;  // 0: created
};

const CreateCase create_cases[] = {
    {"a free name is created", Before::nothing, 0},
    {"a stale file is replaced by a new empty one", Before::stale_file, 0},
    {"a link planted at the name is removed, its target untouched", Before::link_to_victim, 0},
    {"a dangling link is removed, nothing made at its target", Before::dangling_link, 0},
    {"a folder in the way stays and fails", Before::folder, EISDIR},
};

class CreateNew : public FilesTest, public ::testing::WithParamInterface<CreateCase> {};

// Whatever stands at the name is removed and a new file made, except for a folder, which stays and
// gives EISDIR. The file is then written through the returned stream, so a link followed by
// mistake would show as changed or newly made text at victim.
TEST_P(CreateNew, NeverFollowsOrReusesWhatStandsThere)
{
    const CreateCase &c = GetParam();
    std::string p = path("new");
    std::string victim = path("victim");
    switch (c.before) {
    case Before::nothing:
        break;
    case Before::stale_file:
        write_text(p, "stale");
        break;
    case Before::link_to_victim:
        write_text(victim, "precious");
        ASSERT_EQ(symlink(victim.c_str(), p.c_str()), 0);
        break;
    case Before::dangling_link:
        ASSERT_EQ(symlink(victim.c_str(), p.c_str()), 0);
        break;
    case Before::folder:
        ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
        break;
    }
    errno = 0;
    std::FILE *f = fcreate_new_file(p.c_str(), 0600);
    if (c.error) {
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(errno, c.error);
        struct stat st;
        ASSERT_EQ(lstat(p.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        return;
    }
    ASSERT_NE(f, nullptr) << std::strerror(errno);
    std::fputs("table", f);
    ASSERT_EQ(std::fclose(f), 0);
    struct stat st;
    ASSERT_EQ(lstat(p.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The stale file was made by fopen, which under a usual umask of 022 gives mode 0644. Finding
    // exactly 0600 then shows that the mode passed in was applied and the old file not simply
    // reused.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(read_text(p), "table");
    if (c.before == Before::link_to_victim) {
        EXPECT_EQ(read_text(victim), "precious");
    }
    if (c.before == Before::dangling_link) {
        EXPECT_EQ(read_text(victim), "<none>");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CreateNew, ::testing::ValuesIn(create_cases), NameFrom<&CreateCase::what>());

TEST_F(FilesTest, ReplaceAndSameFile)
{
    write_text(path("a.new"), "new");
    write_text(path("a"), "old");
    // The replacement takes over the old name, and its own name is gone afterwards. Errors come
    // back as the return value, so a missing source gives ENOENT directly.
    EXPECT_EQ(replace_file(path("a.new").c_str(), path("a").c_str()), 0);
    EXPECT_EQ(read_text(path("a")), "new");
    EXPECT_EQ(read_text(path("a.new")), "<none>");
    EXPECT_EQ(replace_file(path("gone").c_str(), path("a").c_str()), ENOENT);

    ASSERT_EQ(symlink(path("a").c_str(), path("link").c_str()), 0);
    write_text(path("b"), "old");
    // The comparison is of the files reached, not the spellings: a link and a path with an extra
    // "/./" both count as the same file. A name with no file behind it gives false.
    EXPECT_TRUE(same_file(path("a").c_str(), path("link").c_str()));
    EXPECT_TRUE(same_file(path("a").c_str(), (dir + "/./a").c_str()));
    EXPECT_FALSE(same_file(path("a").c_str(), path("b").c_str()));
    EXPECT_FALSE(same_file(path("a").c_str(), path("missing").c_str()));
}

// Reading an opened file: the bytes seen at open and no more, and a failing read is an
// error even where nothing was expected (a file that says it is empty).
struct ReadOpenedCase {
    const char *what;
    const char *held;  // what the stream gives ("" with folder: a folder opened as a file)
    long long size_at_open;
    bool folder;
    const char *read;  // what is read
    int error;
};
// The first line with its newline is 8 bytes. With 24 bytes held and a size of 8, only that line
// is read; with 5 held, the 5 are given and the shortfall is no error.
const ReadOpenedCase read_opened_cases[] = {
    {"the whole file when it has not changed", "1 tap A\n", 8, false, "1 tap A\n", 0},
    {"a file that grew is read to its size at open", "1 tap A\n2 tap B\n3 tap C\n", 8, false, "1 tap A\n", 0},
    {"a file that shrank gives what it holds", "1 tap", 8, false, "1 tap", 0},
    {"an empty file is empty", "", 0, false, "", 0},
    {"a read that fails is an error though the size was 0", "", 0, true, "", EISDIR},
};

class ReadOpened : public FilesTest, public ::testing::WithParamInterface<ReadOpenedCase> {};

TEST_P(ReadOpened, ReadsNoFurtherThanTheSizeAtOpen)
{
    const ReadOpenedCase &c = GetParam();
    std::string held = c.held;
    // On Linux fopen opens a folder for reading and the first read then fails with EISDIR, which
    // gives a stream with a failing read. The other cases read straight from held, so it must
    // outlive f. An empty held becomes a null buffer of size 1, because fmemopen may refuse a size
    // of 0.
    std::FILE *f = c.folder ? std::fopen(dir.c_str(), "rb")
                            : fmemopen(held.empty() ? nullptr : &held[0], held.empty() ? 1 : held.size(), "rb");
    ASSERT_NE(f, nullptr) << std::strerror(errno);
    std::string out = "left over";
    EXPECT_EQ(read_opened_file(f, c.size_at_open, &out), c.error);
    EXPECT_EQ(out, c.read);
    std::fclose(f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOpened, ::testing::ValuesIn(read_opened_cases), NameFrom<&ReadOpenedCase::what>());

// What stands at an output's name, and what opening it for the output does.
enum class AtOutput { nothing, old_file, link_to_victim, dangling_link, folder };
struct OutputCase {
    const char *what;
    AtOutput at;
    int error;  // 0: opened, and "out" written into the file at the name
};
const OutputCase output_cases[] = {
    {"a free name is made", AtOutput::nothing, 0},
    {"an old output is emptied and written", AtOutput::old_file, 0},
    {"a link is refused, its target untouched", AtOutput::link_to_victim, kErrorSymbolicLink},
    {"a dangling link is refused, nothing made at its target", AtOutput::dangling_link, kErrorSymbolicLink},
    {"a folder is refused", AtOutput::folder, EISDIR},
};

class OpenOutput : public FilesTest, public ::testing::WithParamInterface<OutputCase> {};

// Unlike fcreate_new_file, this opener works with what stands there: an old regular file is
// emptied and written, and a link is refused with kErrorSymbolicLink, not replaced by a new file.
TEST_P(OpenOutput, NeverFollowsALinkAtTheName)
{
    const OutputCase &c = GetParam();
    const std::string p = path("trace"), victim = path("victim");
    switch (c.at) {
    case AtOutput::nothing:
        break;
    case AtOutput::old_file:
        // Has to be longer than "out": if the file were not emptied, the end of the old text would
        // remain after the new and the final comparison would fail.
        write_text(p, "an older and longer trace");
        break;
    case AtOutput::link_to_victim:
        write_text(victim, "precious");
        ASSERT_EQ(symlink(victim.c_str(), p.c_str()), 0);
        break;
    case AtOutput::dangling_link:
        ASSERT_EQ(symlink(victim.c_str(), p.c_str()), 0);
        break;
    case AtOutput::folder:
        ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
        break;
    }
    errno = 0;
    std::FILE *f = fopen_output_file(p.c_str(), 0644);
    if (c.error) {
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(errno, c.error) << file_error_text(errno);
        EXPECT_EQ(read_text(victim), c.at == AtOutput::link_to_victim ? "precious" : "<none>");
        return;
    }
    ASSERT_NE(f, nullptr) << file_error_text(errno);
    std::fputs("out", f);
    ASSERT_EQ(std::fclose(f), 0);
    EXPECT_EQ(read_text(p), "out");
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenOutput, ::testing::ValuesIn(output_cases), NameFrom<&OutputCase::what>());

// Where a chain of links ends: the file to replace so that the links stay.
struct LinkCase {
    const char *what;
    std::vector<std::pair<const char *, const char *>> links;  // name -> what it points to
    const char *start;
    const char *ends;  // nullptr: the chain does not end
};
// The expected names are compared as text: sub/link pointing to ../real gives sub/../real, the
// link's folder with the target put after it and the dots left in. A missing last target still
// counts as an end, and the loop of a and b has to be given up.
const LinkCase link_cases[] = {
    {"a file that is no link is itself", {}, "real", "real"},
    {"a link ends in its target", {{"link", "@real"}}, "link", "real"},
    {"a relative target is seen from the link's folder", {{"sub/link", "../real"}}, "sub/link", "sub/../real"},
    {"a chain of links ends in the last target", {{"a", "@b"}, {"b", "@real"}}, "a", "real"},
    {"a link to a missing file ends in that name", {{"link", "@missing"}}, "link", "missing"},
    {"a loop does not end", {{"a", "@b"}, {"b", "@a"}}, "a", nullptr},
};

class FinalLinkTarget : public FilesTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(FinalLinkTarget, FollowsTheWholeChain)
{
    const LinkCase &c = GetParam();
    // real and sub are there for every case, and sub must exist before the link sub/link can be
    // made in it.
    write_text(path("real"), "x");
    ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
    // "@name": an absolute target in the test's folder; anything else is written as it is.
    for (const auto &[name, to] : c.links) {
        const std::string target = to[0] == '@' ? path(to + 1) : to;
        ASSERT_EQ(symlink(target.c_str(), path(name).c_str()), 0);
    }
    std::string out;
    const bool ended = final_link_target(path(c.start).c_str(), &out);
    EXPECT_EQ(ended, c.ends != nullptr);
    if (c.ends) {
        EXPECT_EQ(out, path(c.ends));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FinalLinkTarget, ::testing::ValuesIn(link_cases), NameFrom<&LinkCase::what>());

// Two names of one place for a file, whether it exists yet or not.
TEST_F(FilesTest, SamePlaceAlsoForFilesNotMadeYet)
{
    write_text(path("a"), "x");
    ASSERT_EQ(mkdir(path("sub").c_str(), 0755), 0);
    ASSERT_EQ(symlink(path("a").c_str(), path("link").c_str()), 0);
    struct Case {
        std::string a, b;
        bool same;
    };
    // new does not exist, so there is no file to compare it by, and the answer depends on where
    // the names lead: sub/.. comes back to the test's folder, sub/new does not. a exists and b
    // does not, which makes them different.
    const Case cases[] = {
        {path("a"), path("link"), true},          {path("new"), path("new"), true},
        {path("new"), dir + "/sub/../new", true}, {path("new"), path("sub/new"), false},
        {path("new"), path("other"), false},      {path("a"), path("b"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(same_place(c.a.c_str(), c.b.c_str()) != 0, c.same) << c.a << " " << c.b;
}

}  // namespace
