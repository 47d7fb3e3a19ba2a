// The command line as parsed: the capture options, whose values are used as they stand.
#include <string>
#include <vector>

#include "fixture.h"
#include "platform.h"

namespace {

// Parses an argument list into platform_options and puts the test binary's own back after.
class CommandLineParse : public ::testing::Test {
protected:
    PlatformOptions saved;
    void SetUp() override { saved = platform_options; }
    void TearDown() override { platform_options = saved; }

    int parse(std::vector<std::string> args, std::string *err_out = nullptr)
    {
        args.insert(args.begin(), "zixa");
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        char err[512] = "";
        int rc = parse_command_line(static_cast<int>(argv.size()), argv.data(), err, sizeof err);
        if (err_out)
            *err_out = err;
        return rc;
    }
};

TEST_F(CommandLineParse, ALongCaptureListIsReadToItsLastFrame)
{
    // 64 frames written with leading zeros: more than a thousand characters.
    std::string list;
    for (int i = 1; i <= kMaxCaptureFrames; i++) {
        std::string n = std::to_string(i);
        list += (list.empty() ? "" : ",") + std::string(18 - n.size(), '0') + n;
    }
    ASSERT_GT(list.size(), 1100u);
    std::string err;
    ASSERT_EQ(parse({"--headless", "--capture", "shots", "--capture-at", list}, &err), 0) << err;
    ASSERT_EQ(platform_options.capture_count, kMaxCaptureFrames);
    for (int i = 0; i < kMaxCaptureFrames; i++)
        EXPECT_EQ(platform_options.capture_at[i], i + 1);
}

TEST_F(CommandLineParse, BadCaptureValuesAreRefused)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--capture", "shots", "--capture-at", "3,,4"},
        {"--capture", "shots", "--capture-at", "3,"},
        {"--capture", "shots", "--capture-at", "3,-4"},
        {"--capture", std::string(2000, 'd'), "--capture-at", "3"},   // no room for the file name
    };
    for (const auto &c : cases) {
        std::string err;
        EXPECT_EQ(parse(c, &err), kExitUsage) << c[1].substr(0, 20) << " " << c[3];
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
