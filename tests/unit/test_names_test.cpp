// Every parameterised test is named by its cases, not by their numbers or bytes.
#include <gtest/gtest.h>

#include "param_names.h"

namespace {

TEST(TestNames, EveryParameterisedTestNamesItsCases)
{
    EXPECT_EQ(unnamed_parameterised_tests(), std::vector<std::string>{});
}

TEST(TestNames, CasesApartByOneSymbolKeepApartNames)
{
    EXPECT_EQ(readable_test_name("then <", 0), "then_lt");
    EXPECT_EQ(readable_test_name("then .", 1), "then_dot");
    EXPECT_EQ(readable_test_name("Blast 'em hard!", 2), "Blast_em_hard");
    EXPECT_EQ(readable_test_name("8", 3), "value_8");
    EXPECT_EQ(readable_test_name(":", 4), "case_4");
}

}  // namespace
