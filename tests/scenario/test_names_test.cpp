// Every parameterised scenario test is named by its cases.
#include <gtest/gtest.h>

#include "param_names.h"

namespace {

TEST(TestNames, EveryParameterisedScenarioNamesItsCases)
{
    EXPECT_EQ(unnamed_parameterised_tests(), std::vector<std::string>{});
}

}  // namespace
