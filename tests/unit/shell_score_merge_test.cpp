// The entries of one game merged into the table on disk as that game would enter them:
// only those that qualify, each in the place of the lowest row, equal scores in the order
// they were entered.
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "param_names.h"
#include "score_file.h"

namespace {

// Each case builds a table as it stands on disk, collects one game's entries with add_new_score in
// the order they were made, and hands both to merge_new_scores. The merged table and the expected
// one are then turned into text and compared whole. Cases list only the rows that matter, since
// table_of fills the rest.
struct Row {
    const char *name;
    uint32_t score;
};

struct MergeCase {
    const char *what;
    std::vector<Row> on_disk;   // the first rows; the rest "ZIXA" 0
    std::vector<Row> new_ones;  // in the order entered
    std::vector<Row> expected;  // the first rows after the merge; the rest "ZIXA" 0
};

// clang-format off
const MergeCase merge_cases[] = {
    {"a new entry into the default table goes to the top", {}, {{"MINE", 27500}}, {{"MINE", 27500}}},
    {"an equal score saved by another game stays above", {{"OTHER", 27500}}, {{"MINE", 27500}},
     {{"OTHER", 27500}, {"MINE", 27500}}},
    {"a higher score of another game stays above", {{"OTHER", 30000}}, {{"MINE", 27500}},
     {{"OTHER", 30000}, {"MINE", 27500}}},
    {"two entries of one game keep their order", {}, {{"FIRST", 300}, {"NEXT", 300}}, {{"FIRST", 300}, {"NEXT", 300}}},
    {"a lower later entry goes below",
     {}, {{"LOW", 100}, {"HIGH", 900}}, {{"HIGH", 900}, {"LOW", 100}}},
    {"an entry that no longer qualifies is left out",
     {{"A", 900}, {"B", 900}, {"C", 900}, {"D", 900}, {"E", 900}, {"F", 900}, {"G", 900}, {"H", 900}, {"I", 900},
      {"J", 900}},
     {{"MINE", 500}},
     {{"A", 900}, {"B", 900}, {"C", 900}, {"D", 900}, {"E", 900}, {"F", 900}, {"G", 900}, {"H", 900}, {"I", 900},
      {"J", 900}}},
    {"an entry equal to the lowest full row takes its place",
     {{"A", 900}, {"B", 900}, {"C", 900}, {"D", 900}, {"E", 900}, {"F", 900}, {"G", 900}, {"H", 900}, {"I", 900},
      {"J", 500}},
     {{"MINE", 500}},
     {{"A", 900}, {"B", 900}, {"C", 900}, {"D", 900}, {"E", 900}, {"F", 900}, {"G", 900}, {"H", 900}, {"I", 900},
      {"MINE", 500}}},
    {"no new entry leaves the table as it is", {{"OTHER", 700}}, {}, {{"OTHER", 700}}},
};
// clang-format on

HighScoreTable table_of(const std::vector<Row> &rows)
{
    HighScoreTable t{};
    for (int i = 0; i < 10; i++) {
        // With only OTHER 700 given, row 0 is OTHER and rows 1 to 9 become ZIXA 0. Rows past the
        // tenth would be dropped.
        const Row r = i < static_cast<int>(rows.size()) ? rows[i] : Row{"ZIXA", 0};
        // The name and its terminator must fit the entry's array, as strcpy checks no length.
        std::strcpy(t.rows[i].name, r.name);
        t.rows[i].score = static_cast<int32_t>(r.score);
    }
    return t;
}

// As text, a failed comparison prints both tables row by row. The cast back to unsigned keeps
// scores from 2^31 up positive.
std::string shown(const HighScoreTable &t)
{
    std::string s;
    for (const HighScoreEntry &e : t.rows)
        s += std::string(e.name) + " " + std::to_string(static_cast<uint32_t>(e.score)) + "\n";
    return s;
}

class ScoreMergeCases : public ::testing::TestWithParam<MergeCase> {};

TEST_P(ScoreMergeCases, EntersTheNewEntriesAsOneGameWould)
{
    const MergeCase &c = GetParam();
    HighScoreTable table = table_of(c.on_disk);
    // Starts zeroed, so nothing but this case's entries reaches the merge.
    NewScores fresh{};
    for (const Row &r : c.new_ones) {
        HighScoreEntry e{};
        std::strcpy(e.name, r.name);
        e.score = static_cast<int32_t>(r.score);
        add_new_score(&fresh, e);
    }
    merge_new_scores(&table, &fresh);
    // The expected rows pass through table_of too, so the filler rows are compared as well.
    EXPECT_EQ(shown(table), shown(table_of(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreMergeCases, ::testing::ValuesIn(merge_cases), NameFrom<&MergeCase::what>());

}  // namespace
