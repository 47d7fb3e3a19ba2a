// The high-score table: ordering, qualification and the file.
#include <allegro.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixture.h"
#include "full_disk.h"
#include "highscores.h"
#include "param_names.h"

namespace {

// The entry starts zeroed, so the bytes after the name are zero too. A name longer than 63
// characters is cut to leave room for the terminator. The score keeps its bits when stored signed:
// 0x80000000 becomes a negative number.
HighScoreEntry entry(const char *name, uint32_t score)
{
    HighScoreEntry e{};
    std::snprintf(e.name, sizeof e.name, "%s", name);
    e.score = static_cast<int32_t>(score);
    return e;
}

// Each row is named after its starting place, R0 to R9, so that rows with equal scores can still
// be told apart once the table is sorted.
HighScoreTable table_of(const uint32_t (&scores)[10])
{
    HighScoreTable t{};
    for (int i = 0; i < 10; i++) {
        char name[8];
        std::snprintf(name, sizeof name, "R%d", i);
        t.rows[i] = entry(name, scores[i]);
    }
    return t;
}

// One table, given from best to worst, and one new score to put through qualifying, replacing and
// sorting.
struct OrderingCase {
    const char *what;
    uint32_t scores[10];
    uint32_t new_score;
    int qualifies;
    int new_row;  // where the new entry ends after replace + sort; -1: nowhere
    int dropped;  // the old row that falls out; -1: none
};

// In the first case 500 takes the place of row 9, which holds 100, and sorts to row 6, below the
// two rows of 500. In the second, 100 replaces row 8, the first of two equal rows, and the old row
// 9 stays under it. On an empty table row 0 is the first of ten zeros, so it is the one that goes.
const OrderingCase ordering_cases[] = {
    {"equal to a middle score goes below the rows holding it",
     {900, 800, 700, 600, 500, 500, 400, 300, 200, 100},
     500,
     1,
     6,
     9},
    {"equal to the lowest replaces the first row holding it",
     {900, 800, 700, 600, 500, 400, 300, 200, 100, 100},
     100,
     1,
     8,
     8},
    {"below the lowest does not qualify", {9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1500, 1000}, 999, 0, -1, -1},
    {"zero never qualifies, even on an empty table", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, -1, -1},
    {"any score above zero enters an empty table at the top", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, 0, 0},
    {"a new best score goes first", {900, 800, 700, 600, 500, 400, 300, 200, 100, 50}, 5000, 1, 0, 9},
    {"scores compare unsigned: the top bit set is a huge score",
     {900, 800, 700, 600, 500, 400, 300, 200, 100, 50},
     0x80000000u,
     1,
     0,
     9},
};

class HighScoreOrdering : public GameTest, public ::testing::WithParamInterface<OrderingCase> {};

// The three calls run in the order a new score needs: replacing overwrites a row where it stands,
// and only the sort moves the entry to its place. Comparing names, not only scores, also shows
// that the sort keeps equal rows in their old order.
TEST_P(HighScoreOrdering, QualifyReplaceAndSort)
{
    const OrderingCase &c = GetParam();
    HighScoreTable t = table_of(c.scores);
    HighScoreTable before = t;
    HighScoreEntry e = entry("NEW", c.new_score);
    ASSERT_EQ(score_qualifies(&t, e), c.qualifies);
    // A refused score ends the test here, so the -1 of new_row is not used as an index.
    if (!c.qualifies)
        return;
    replace_lowest_score(&t, e);
    sort_high_scores(&t);
    EXPECT_STREQ(t.rows[c.new_row].name, "NEW");
    EXPECT_EQ(static_cast<uint32_t>(t.rows[c.new_row].score), c.new_score);
    // Every other old row is still there, in its old order, and the table is sorted.
    int old = 0;
    // Two indexes walk the tables: i skips the new entry and old skips the dropped row. With
    // new_row 6 and dropped 9, rows 0 to 5 must be R0 to R5 and rows 7 to 9 must be R6 to R8.
    for (int i = 0; i < 10; i++) {
        if (i == c.new_row)
            continue;
        if (old == c.dropped)
            old++;
        EXPECT_STREQ(t.rows[i].name, before.rows[old].name) << "row " << i;
        old++;
        // Both sides are compared unsigned; read as signed, a score of 0x80000000 on top would
        // look lower than every row below it.
        if (i > 0) {
            EXPECT_GE(static_cast<uint32_t>(t.rows[i - 1].score), static_cast<uint32_t>(t.rows[i].score));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HighScoreOrdering, ::testing::ValuesIn(ordering_cases),
                         NameFrom<&OrderingCase::what>());

// Qualifying and replacing follow different rules: 20000000 beats ten rows of 10000000 and
// qualifies, yet the replacement finds no row below its ceiling and must leave all the bytes as
// they were.
TEST_F(GameTest, RowsAtTheReplaceCeilingAreNeverReplaced)
{
    uint32_t scores[10];
    for (uint32_t &s : scores)
        s = 10000000;
    HighScoreTable t = table_of(scores);
    HighScoreTable before = t;
    HighScoreEntry e = entry("NEW", 20000000);
    EXPECT_EQ(score_qualifies(&t, e), 1);
    replace_lowest_score(&t, e);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);

    // One row just below the ceiling is the one replaced.
    t.rows[7].score = 9999999;
    // 9999999 is one under the ceiling, which makes row 7 the only row that may be replaced.
    replace_lowest_score(&t, e);
    EXPECT_STREQ(t.rows[7].name, "NEW");
}

TEST_F(GameTest, DefaultTable)
{
    HighScoreTable t;
    // The table is filled with a non-zero pattern first, so that a byte the fill leaves out shows
    // up instead of passing as a zero.
    std::memset(&t, 0x55, sizeof t);
    fill_default_scores(&t, "ZIXA", 0, 0);
    for (const HighScoreEntry &row : t.rows) {
        EXPECT_STREQ(row.name, "ZIXA");
        EXPECT_EQ(row.score, 0);
        // The whole field is written: nothing that stood there before reaches the file.
        for (size_t i = std::strlen("ZIXA"); i < sizeof row.name; i++)
            EXPECT_EQ(row.name[i], '\0') << "byte " << i;
    }
    // With all rows at zero, 0 is refused and 1 is enough, so the default table takes any real
    // score.
    EXPECT_EQ(score_qualifies(&t, entry("", 0)), 0);
    EXPECT_EQ(score_qualifies(&t, entry("", 1)), 1);

    // With a range the step is cut toward zero: (1000 - 5) / 10 = 99.
    fill_default_scores(&t, "AB", 1000, 5);
    // The last row gets 1000 - 99 * 9 = 109, not the low end of 5: the cut step is not made up for
    // at the end.
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(t.rows[i].score, 1000 - 99 * i);
}

// Files in a fresh temporary folder.
class HighScoreFile : public GameTest {
protected:
    // The folder of the running test, without a slash at its end; path() puts names under it and
    // TearDown removes it.
    std::string dir;
    void SetUp() override
    {
        GameTest::SetUp();
        std::string tmpl = (std::filesystem::temp_directory_path() / "zixa-hi-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in the string it is given, so tmpl holds the
        // real folder afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        // Write permission is given back first, since a folder without it cannot be emptied. The
        // semicolon lets the removal run even if chmod fails, and the result checked below is that
        // of rm.
        std::string cmd = "chmod -R u+w '" + dir + "' 2>/dev/null; rm -rf '" + dir + "'";
        if (std::system(cmd.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << dir;
    }
    std::string path(const char *name) const { return dir + "/" + name; }

    // Writes raw bytes through a packed packfile, as a file of the game's format.
    static void write_packed(const std::string &p, const void *bytes, long n)
    {
        // The p in the mode asks Allegro for its packed format. Writes are buffered, so the result
        // of closing counts as much as that of writing.
        PACKFILE *f = pack_fopen(p.c_str(), "wp");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(pack_fwrite(bytes, n, f), n);
        ASSERT_EQ(pack_fclose(f), 0);
    }
    // Returns the number of bytes unpacked, or -1 when the file cannot be opened. Asking for more
    // than the file should hold lets a caller prove its exact length from the short count.
    static long read_packed(const std::string &p, void *bytes, long n)
    {
        PACKFILE *f = pack_fopen(p.c_str(), "rp");
        if (!f)
            return -1;
        long got = pack_fread(bytes, n, f);
        pack_fclose(f);
        return got;
    }
    // A folder counts as there too, which the rename test relies on; a link counts only when its
    // target exists.
    static bool file_there(const std::string &p) { return access(p.c_str(), F_OK) == 0; }
    // Every name ends inside its 64-byte field.
    static void expect_names_bounded(const HighScoreTable &t)
    {
        // strnlen gives the full field size when it meets no terminator, so a smaller result
        // proves that there is one.
        for (const HighScoreEntry &row : t.rows)
            EXPECT_LT(strnlen(row.name, sizeof row.name), sizeof row.name);
    }
};

// A table in which nearly every byte is different from its neighbours, so that bytes lost, moved
// or cleared on the way to the file and back are noticed. Its 680 bytes are ten rows of 68: a
// 64-byte name and a 4-byte score.
HighScoreTable varied_table()
{
    HighScoreTable t;
    for (int i = 0; i < 680; i++)
        reinterpret_cast<unsigned char *>(&t)[i] = static_cast<unsigned char>(i * 37 + 11);
    // The scores run from the largest unsigned value down to zero, so the top bit and all four
    // bytes of a score are put to use.
    const uint32_t scores[10] = {0xFFFFFFFFu, 123456789, 70000, 4242, 999, 500, 42, 7, 1, 0};
    for (int i = 0; i < 10; i++) {
        // Short names with meaningless bytes after the terminator, which are kept as they are.
        std::memcpy(t.rows[i].name, "ZIXA", 4);
        // The names come out as ZIXA, ZIX, ZI and Z in turn. Each is ended inside its field, so
        // loading has no name to cut and the round trip can be compared byte for byte.
        t.rows[i].name[4 - i % 4] = '\0';
        t.rows[i].score = static_cast<int32_t>(scores[i]);
    }
    return t;
}

TEST_F(HighScoreFile, RoundTripIsByteIdenticalAndLittleEndian)
{
    HighScoreTable t = varied_table();
    std::string p = path("zixa.hi");
    ASSERT_TRUE(save_high_scores(&t, p.c_str()).ok);
    // The table is written under the .new name and then renamed, so nothing may be left under that
    // name after a good save.
    EXPECT_FALSE(file_there(p + ".new"));

    HighScoreTable back{};
    ASSERT_EQ(load_high_scores(&back, p.c_str()), 1);
    EXPECT_EQ(std::memcmp(&back, &t, sizeof t), 0);

    // The file itself: exactly 680 bytes once unpacked, scores little-endian.
    unsigned char raw[700];
    // 700 bytes are asked for and 680 must come back, which shows that nothing follows the table.
    ASSERT_EQ(read_packed(p, raw, sizeof raw), 680);
    // 123456789 is 0x075BCD15, stored with the low byte first.
    const unsigned char score1[4] = {0x15, 0xCD, 0x5B, 0x07};  // 123456789
    // Row 1 starts at byte 68 and its score follows the 64-byte name, at byte 132.
    EXPECT_EQ(std::memcmp(raw + 68 + 64, score1, 4), 0);
    // Saved again over the existing file: the same bytes.
    ASSERT_TRUE(save_high_scores(&back, p.c_str()).ok);
    unsigned char raw2[700];
    ASSERT_EQ(read_packed(p, raw2, sizeof raw2), 680);
    EXPECT_EQ(std::memcmp(raw, raw2, 680), 0);
}

TEST_F(HighScoreFile, MissingFileLeavesTheTableUntouched)
{
    HighScoreTable t = varied_table();
    HighScoreTable before = t;
    // The result 0 means that nothing was loaded; the patterned table would show even a single
    // byte written.
    EXPECT_EQ(load_high_scores(&t, path("none.hi").c_str()), 0);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

TEST_F(HighScoreFile, ShortFileReplacesOnlyTheStart)
{
    HighScoreTable file_table{};
    fill_default_scores(&file_table, "SHORT", 77, 77);
    std::string p = path("short.hi");
    // 100 bytes hold row 0 whole, 68 bytes, and the first 32 bytes of row 1's name.
    write_packed(p, &file_table, 100);

    HighScoreTable t = varied_table();
    HighScoreTable before = t;
    // A short file still counts as loaded.
    EXPECT_EQ(load_high_scores(&t, p.c_str()), 1);
    EXPECT_EQ(std::memcmp(&t, &file_table, 100), 0);
    // The remaining 580 bytes keep their old values, so row 1 ends up with the file's name and its
    // own old score.
    EXPECT_EQ(std::memcmp(reinterpret_cast<char *>(&t) + 100, reinterpret_cast<char *>(&before) + 100, 580), 0);
    EXPECT_STREQ(t.rows[0].name, "SHORT");
    EXPECT_EQ(t.rows[0].score, 77);
}

TEST_F(HighScoreFile, GarbageFileIsEitherRefusedOrBounded)
{
    std::string p = path("garbage.hi");
    FILE *f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The bytes follow a formula, so each run tries the same garbage.
    for (int i = 0; i < 2000; i++)
        std::fputc((i * 131 + 7) & 0xFF, f);
    std::fclose(f);

    HighScoreTable t = varied_table();
    HighScoreTable before = t;
    int r = load_high_scores(&t, p.c_str());
    // Either outcome is accepted, but not a mix: a refusal must leave the table whole, and a load
    // must return 1. The names must be bounded in both cases.
    if (r == 0) {
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
    } else {
        EXPECT_EQ(r, 1);
    }
    expect_names_bounded(t);
}

TEST_F(HighScoreFile, UnterminatedNamesAreEndedInsideTheirField)
{
    unsigned char bytes[680];
    // No byte is zero, so none of the ten names has an end of its own.
    std::memset(bytes, 'X', sizeof bytes);
    std::string p = path("noterm.hi");
    write_packed(p, bytes, sizeof bytes);

    // This goes into the game's own table instead of a local one, because the scores screen is run
    // further down.
    ASSERT_EQ(load_high_scores(&high_scores, p.c_str()), 1);
    expect_names_bounded(high_scores);
    // Only the last byte of the 64 is given up for the terminator, so 63 letters are left.
    EXPECT_EQ(strnlen(high_scores.rows[0].name, 64), 63u);
    // The score bytes are not touched by the fix.
    EXPECT_EQ(static_cast<uint32_t>(high_scores.rows[0].score), 0x58585858u);

    // The screen draws every row with the names as they are now, and is left with Esc.
    use_test_script("3 tap ESC\n");
    open_scores(world, ScoresFrom::Menu);
    play_screen(Screen::Scores);
    EXPECT_EQ(frames_since_reset(), 3);
}

TEST_F(HighScoreFile, SaveFailuresLeaveNothingBehind)
{
    HighScoreTable t = varied_table();

    // No such folder.
    std::string missing = path("nodir/zixa.hi");
    HighScoreSave r = save_high_scores(&t, missing.c_str());
    EXPECT_EQ(r.ok, 0);
    // The reason names the .new file, since that is the one the save tried to make, together with
    // the system's own words.
    EXPECT_NE(std::strstr(r.reason, "nodir/zixa.hi.new"), nullptr) << r.reason;
    EXPECT_NE(std::strstr(r.reason, "No such file or directory"), nullptr) << r.reason;
    EXPECT_FALSE(file_there(missing));
    EXPECT_FALSE(file_there(missing + ".new"));

    // The "folder" is a file.
    std::string blocker = path("plain");
    std::FILE *f = std::fopen(blocker.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // A path that goes through a plain file cannot be opened, so this save fails before anything
    // is written.
    EXPECT_EQ(save_high_scores(&t, (blocker + "/zixa.hi").c_str()).ok, 0);
}

TEST_F(HighScoreFile, FailedSaveKeepsTheOldFile)
{
    HighScoreTable old_table{};
    fill_default_scores(&old_table, "OLD", 500, 0);
    std::string p = path("zixa.hi");
    ASSERT_TRUE(save_high_scores(&old_table, p.c_str()).ok);

    // The new file cannot be made: a folder stands where it would go (this holds for root too).
    ASSERT_EQ(mkdir((p + ".new").c_str(), 0755), 0);
    HighScoreTable t = varied_table();
    EXPECT_EQ(save_high_scores(&t, p.c_str()).ok, 0);
    struct stat st;
    ASSERT_EQ(stat((p + ".new").c_str(), &st), 0);
    // The clean-up after a failed save may remove only a file that the save made itself.
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << "the folder in the way is not removed";

    HighScoreTable back{};
    // The old table is read back from the file, not from memory, to show that the failed save did
    // not touch it.
    ASSERT_EQ(load_high_scores(&back, p.c_str()), 1);
    EXPECT_EQ(std::memcmp(&back, &old_table, sizeof back), 0);
}

TEST_F(HighScoreFile, ALinkPlantedAtTheNewFileIsNeverWrittenThrough)
{
    std::string victim = path("victim");
    std::FILE *f = std::fopen(victim.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("precious", f);
    std::fclose(f);
    std::string p = path("zixa.hi");
    // Opening the .new name in the plain way would follow this link and empty the victim file. The
    // save must get round the link and still succeed.
    ASSERT_EQ(symlink(victim.c_str(), (p + ".new").c_str()), 0);

    HighScoreTable t = varied_table();
    ASSERT_TRUE(save_high_scores(&t, p.c_str()).ok);
    struct stat st;
    // lstat looks at the entry itself; stat would follow a link and report its target as a regular
    // file, hiding the very mistake looked for.
    ASSERT_EQ(lstat(p.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the table is a file of its own, not a link";
    ASSERT_EQ(stat(victim.c_str(), &st), 0);
    // The word written above is 8 bytes long.
    EXPECT_EQ(st.st_size, 8) << "the link's target keeps its bytes";
    HighScoreTable back{};
    ASSERT_EQ(load_high_scores(&back, p.c_str()), 1);
    EXPECT_EQ(std::memcmp(&back, &t, sizeof t), 0);
}

TEST_F(HighScoreFile, WhatIsNotARegularFileIsNotReadAndDoesNotHang)
{
    const std::string fifo = path("fifo.hi");
    // Opening a fifo for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string folder = path("folder.hi");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    for (const std::string &p : {fifo, folder}) {
        HighScoreTable t = varied_table();
        HighScoreTable before = t;
        EXPECT_EQ(load_high_scores(&t, p.c_str()), 0) << p;
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << p;
    }
}

TEST_F(HighScoreFile, FailedRenameRemovesTheNewFile)
{
    // The target is a folder with something in it: the rename fails.
    std::string p = path("taken");
    ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((p + "/inside").c_str(), 0755), 0);
    HighScoreTable t = varied_table();
    // Here the new file can be made and written, and only the last step fails. That makes it the
    // case in which the save has a file of its own to remove.
    HighScoreSave r = save_high_scores(&t, p.c_str());
    EXPECT_EQ(r.ok, 0);
    EXPECT_NE(std::strstr(r.reason, "rename"), nullptr) << r.reason;
    EXPECT_FALSE(file_there(p + ".new"));
    // What stood at the target must survive the failed rename.
    EXPECT_TRUE(file_there(p + "/inside"));
}

// The save's read-back takes the file only when it holds the table's bytes exactly.
struct ReadBackCase {
    const char *what;
    int change_at;  // byte changed (-1: none)
    long length;    // bytes written
    int holds;
    long agreeing;  // bytes that agree before the first difference
};
// The count of agreeing bytes stops at the first difference or at the end of the shorter side: a
// file of 679 bytes agrees for 679, and one of 681 for 680. Agreement over the whole table is
// therefore not enough; the length must match too.
const ReadBackCase read_back_cases[] = {
    {"the same bytes", -1, 680, 1, 680},         {"one byte changed", 300, 680, 0, 300},
    {"the last byte changed", 679, 680, 0, 679}, {"one byte short", -1, 679, 0, 679},
    {"one byte long", -1, 681, 0, 680},
};

TEST_F(HighScoreFile, TheReadBackTakesOnlyTheSameBytes)
{
    HighScoreTable t = varied_table();
    std::string saved = path("saved.hi");
    ASSERT_TRUE(save_high_scores(&t, saved.c_str()).ok);
    // One byte more than the table: the zero at the end is what the case that is one byte long
    // writes after the real bytes.
    unsigned char raw[681] = {};
    ASSERT_EQ(read_packed(saved, raw, 680), 680);
    for (const ReadBackCase &c : read_back_cases) {
        SCOPED_TRACE(c.what);
        unsigned char bytes[681];
        std::memcpy(bytes, raw, sizeof bytes);
        // Flipping one bit makes the byte differ whatever its value was.
        if (c.change_at >= 0)
            bytes[c.change_at] ^= 0x01;
        std::string p = path("back.hi");
        write_packed(p, bytes, c.length);
        // Starting from -1, which no case expects, shows that the count was really set.
        long got = -1;
        EXPECT_EQ(high_score_file_holds(p.c_str(), &t, &got), c.holds);
        EXPECT_EQ(got, c.agreeing);
    }
}

// A disk that fills up while the new table is written: the save says so, the old file is
// whole, no new file is left. Where this process may not mount a tmpfs, a file-size limit of
// 0 makes the new file's writes fail (EFBIG) just as silently inside the packfile layer.
struct FullDiskCase {
    const char *what;
    bool tmpfs;          // a filled 64 KiB tmpfs; else RLIMIT_FSIZE 0 while saving
    const char *reason;  // the system's words the save must give
};
// The cases meet the same fault in two ways, so one of them still runs where mounting is not
// allowed.
const FullDiskCase full_disk_cases[] = {{"filled_tmpfs", true, "No space left on device"},
                                        {"file_size_limit", false, "File too large"}};

class HighScoreFullDisk : public HighScoreFile, public ::testing::WithParamInterface<FullDiskCase> {
protected:
    // Set only by a mount that worked, so that TearDown does not unmount a folder that was never
    // mounted.
    bool mounted = false;
    void TearDown() override
    {
        // Unmounting comes before the base class removes the folder, because a mount point in use
        // cannot be removed.
        if (mounted)
            unmount_tmpfs(dir);
        HighScoreFile::TearDown();
    }
};

TEST_P(HighScoreFullDisk, FailedSaveKeepsTheOldTableAndSaysWhy)
{
    if (GetParam().tmpfs) {
        // The mount comes before the first save, so that the old table lies on the small disk as
        // well.
        mounted = mount_small_tmpfs(dir);
        if (!mounted)
            GTEST_SKIP() << "this process may not mount a tmpfs; the file-size limit case covers the fault";
    }
    HighScoreTable old_table{};
    fill_default_scores(&old_table, "OLD", 500, 0);
    std::string p = path("zixa.hi");
    ASSERT_TRUE(save_high_scores(&old_table, p.c_str()).ok);

    HighScoreTable t = varied_table();
    HighScoreSave r;
    if (GetParam().tmpfs) {
        // The disk is filled only now, after the old table has been saved on it.
        fill_disk(dir);
        r = save_high_scores(&t, p.c_str());
    } else {
        struct rlimit was;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
        struct rlimit none = was;
        // Only the soft limit is lowered. The hard limit stays as it was, so a process without
        // privileges can raise the soft one again.
        none.rlim_cur = 0;
        // A write past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write fail with EFBIG, so this must come before the limit is set.
        void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
        r = save_high_scores(&t, p.c_str());
        // The limit holds for the whole process, including test output sent to a file, so it is
        // lifted right after the save and before the old handler returns.
        setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, old_handler);
    }
    EXPECT_EQ(r.ok, 0);
    EXPECT_NE(std::strstr(r.reason, "zixa.hi.new"), nullptr) << r.reason;
    EXPECT_NE(std::strstr(r.reason, GetParam().reason), nullptr) << r.reason;
    EXPECT_FALSE(file_there(p + ".new"));
    HighScoreTable back{};
    // Loading must find the old table under its own name, byte for byte, while the disk is still
    // full in the tmpfs case.
    ASSERT_EQ(load_high_scores(&back, p.c_str()), 1);
    EXPECT_EQ(std::memcmp(&back, &old_table, sizeof back), 0);
}

// These case names contain only letters and underscores, so they can serve as test names
// unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, HighScoreFullDisk, ::testing::ValuesIn(full_disk_cases),
                         [](const auto &c) { return std::string(c.param.what); });

}  // namespace
