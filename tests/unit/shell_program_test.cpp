// The program directory and the paths joined to it.
#include <cstring>
#include <string>

#include "data_files.h"
#include "fixture.h"
#include "program.h"

namespace {

// Checks how the program's directory is taken from its path and joined to a file name.
// set_program_dir leaves everything up to the last slash in the global program_dir, and
// join_program_path puts that before the name in the caller's buffer. The fixture saves the whole
// global buffer and puts it back after each test, even a failed one, so that no made-up directory
// reaches a later test.
class ProgramPath : public ::testing::Test {
protected:
    char saved[kPathBufferSize];
    void SetUp() override { std::memcpy(saved, program_dir, sizeof saved); }
    void TearDown() override { std::memcpy(program_dir, saved, sizeof saved); }
};

// A buffer with guard bytes after its 1024 characters.
struct GuardedBuffer {
    char data[kPathBufferSize];
    char guard[64];
};

TEST_F(ProgramPath, JoinFitsExactlyAndRefusesOneMore)
{
    const char *name = "data/zixa.hi";
    size_t name_len = std::strlen(name);
    // The name has 12 characters, so the directories have 1011, which fits, then 1012 and 1019,
    // which do not; 1019 and "zixa" make 1023, which with its terminator still fills 1024 exactly.
    struct Case {
        size_t dir_len;
        bool fits;
    };
    // dir + name + terminator == 1024 fits; one character more does not.
    for (Case c : {Case{kPathBufferSize - 1 - name_len, true}, Case{kPathBufferSize - name_len, false},
                   Case{kPathBufferSize - 5, false}}) {
        std::string dir(c.dir_len - 1, 'd');
        dir += '/';
        ASSERT_EQ(set_program_dir((dir + "zixa").c_str()), 0);
        ASSERT_EQ(std::strlen(program_dir), c.dir_len);

        GuardedBuffer b;
        // No byte starts as zero, so a terminator found below was written by the join.
        std::memset(&b, 'G', sizeof b);
        char *r = join_program_path(b.data, name);
        if (c.fits) {
            ASSERT_EQ(r, b.data);
            EXPECT_EQ(std::string(b.data), dir + name);
            EXPECT_EQ(b.data[kPathBufferSize - 1], '\0');
        } else {
            EXPECT_EQ(r, nullptr) << "dir of " << c.dir_len;
            EXPECT_EQ(b.data[0], '\0');
        }
        for (char g : b.guard)
            ASSERT_EQ(g, 'G') << "written past the buffer";
    }
}

TEST_F(ProgramPath, ProgramDirKeepsItsSeparator)
{
    struct Case {
        const char *argv0;
        const char *dir;
        const char *joined;
    };
    const Case cases[] = {
        {"zixa", "", "data/zixa.hi"},
        {"/opt/games/zixa", "/opt/games/", "/opt/games/data/zixa.hi"},
        {"./zixa", "./", "./data/zixa.hi"},
        {"bin/zixa", "bin/", "bin/data/zixa.hi"},
        // Folder names are bytes, not necessarily UTF-8.
        {"/opt/z\377/z\377\377/zixa", "/opt/z\377/z\377\377/", "/opt/z\377/z\377\377/data/zixa.hi"},
        {"/a\200/zixa", "/a\200/", "/a\200/data/zixa.hi"},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(set_program_dir(c.argv0), 0);
        EXPECT_STREQ(program_dir, c.dir) << c.argv0;
        char buf[kPathBufferSize];
        ASSERT_NE(join_program_path(buf, "data/zixa.hi"), nullptr);
        EXPECT_STREQ(buf, c.joined);
    }
}

TEST_F(ProgramPath, TooLongAProgramPathIsRefused)
{
    // Without a slash the directory would be empty, so the refusal comes from the length of the
    // whole argument.
    std::string argv0(kPathBufferSize, 'x');
    EXPECT_EQ(set_program_dir(argv0.c_str()), -1);
    EXPECT_STREQ(program_dir, "");
}

}  // namespace
