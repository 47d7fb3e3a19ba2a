// Readable names for parameterised tests, made from each case's own description:
// "Esc at once gives five spaces" is shown as Esc_at_once_gives_five_spaces.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// Names for symbols that stand alone between spaces ("then <"), so that cases told
// apart by one symbol keep apart names.
struct SymbolName {
    char symbol;
    const char *name;
};
inline constexpr SymbolName kSymbolNames[] = {
    {'<', "lt"},   {'>', "gt"},    {'.', "dot"}, {',', "comma"}, {'!', "bang"},
    {'+', "plus"}, {'-', "minus"}, {'&', "and"}, {'=', "eq"},    {'?', "what"},
};

// The text with letters and digits kept, a lone symbol named, and every other run of
// characters turned into one '_'; "case_N" when nothing is left, "value_N" for digits alone.
inline std::string readable_test_name(const char *text, size_t index)
{
    std::string out;
    const size_t len = std::strlen(text);
    for (size_t i = 0; i < len; i++) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            out += static_cast<char>(c);
            continue;
        }
        const bool alone = (i == 0 || text[i - 1] == ' ') && (i + 1 == len || text[i + 1] == ' ');
        const char *word = nullptr;
        for (const SymbolName &s : kSymbolNames)
            if (alone && s.symbol == static_cast<char>(c))
                word = s.name;
        if (!out.empty() && out.back() != '_')
            out += '_';
        if (word) {
            out += word;
            out += '_';
        }
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    if (out.empty())
        return "case_" + std::to_string(index);
    // Digits alone would read as the case's number.
    if (out.find_first_not_of("0123456789") == std::string::npos)
        return "value_" + out;
    return out;
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases described by the text field
// Field, e.g. NameFrom<&WheelCase::what>().
template <auto Field>
struct NameFrom {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return readable_test_name(info.param.*Field, info.index);
    }
};

// The parameterised tests of this program whose names end in the case's bare number: they
// were instantiated without a name generator.
inline std::vector<std::string> unnamed_parameterised_tests()
{
    std::vector<std::string> out;
    const ::testing::UnitTest &all = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); s++) {
        const ::testing::TestSuite &suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); t++) {
            const ::testing::TestInfo &test = *suite.GetTestInfo(t);
            if (!test.value_param())
                continue;
            const std::string name = test.name();
            const size_t slash = name.rfind('/');
            const std::string last = name.substr(slash == std::string::npos ? 0 : slash + 1);
            if (last.find_first_not_of("0123456789") == std::string::npos)
                out.push_back(std::string(suite.name()) + "." + name);
        }
    }
    return out;
}
