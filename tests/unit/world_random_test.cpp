// The game's generator gives the numbers of the GNU C library's rand() after srand(seed),
// whatever C library the game is built with. The expected values were printed by glibc.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "param_names.h"
#include "random.h"

namespace {

struct RandomCase {
    const char *name;
    unsigned seed;
    // May differ in length from row to row, since the test draws as many numbers as are listed; it
    // must stay under 100000 entries for the later count to hold.
    std::vector<int> first;  // the first outputs
    // Counted from 1, with the outputs in `first` included.
    int hundred_thousandth;  // the 100000th output
};

const RandomCase kRandomCases[] = {
    {"the game's seed 10",
     10,
     {1215069295, 1311962008, 1086128678, 385788725, 1753820418, 394002377, 1255532675, 906573271, 54404747, 679162307,
      131589623, 179656373},
     1398071978},
    {"seed 1, the C library's default",
     1,
     {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335, 719885386, 1649760492},
     660658275},
    {"seed 0, taken as 1",
     0,
     {1804289383, 846930886, 1681692777, 1714636915, 1957747793, 424238335, 719885386, 1649760492},
     660658275},
    {"seed 77",
     77,
     {164215730, 618066554, 1684787909, 1344374482, 1927109293, 1031797530, 584378508, 1480613980},
     947660836},
    {"the largest seed",
     4294967295u,
     {254925627, 1205188300, 366127624, 1401405153, 76053476, 1604170158, 1302235366, 362229243},
     2125453799},
};

class RandomSequence : public ::testing::TestWithParam<RandomCase> {};

TEST_P(RandomSequence, GivesTheCLibrarysNumbers)
{
    const RandomCase &c = GetParam();
    Random r;
    seed_random(r, c.seed);
    std::vector<int> got;
    for (size_t i = 0; i < c.first.size(); i++)
        got.push_back(next_random(r));
    EXPECT_EQ(got, c.first);
    // The draws above count towards the total: after the 12 listed for seed 10, this discards
    // 99988 more, so 99999 are gone and the next is the 100000th.
    for (size_t i = c.first.size(); i < 99999; i++)
        next_random(r);
    EXPECT_EQ(next_random(r), c.hundred_thousandth);
}

// The index goes in with the name because googletest needs each case name to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomSequence, ::testing::ValuesIn(kRandomCases),
                         [](const auto &c) { return readable_test_name(c.param.name, c.index); });

TEST(Random, ACopyDrawsTheSameNumbersWithoutMovingTheOriginal)
{
    Random a;
    seed_random(a, kGameSeed);
    next_random(a);
    // Copied after one draw, so the copy has to carry a position within the sequence, not just the
    // seed.
    Random b = a;
    const int from_copy = next_random(b);
    // The copy has already drawn its second number; if the two shared state, the original would
    // give the third here.
    EXPECT_EQ(next_random(a), from_copy);
    EXPECT_EQ(next_random(a), next_random(b));
}

}  // namespace
