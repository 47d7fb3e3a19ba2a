// The command line as parsed: every option lands in its own field, and the capture
// options' values are used as they stand.
#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "platform.h"

namespace {

// Parses an argument list into platform_options and puts the test binary's own back after.
class CommandLineParse : public ::testing::Test {
protected:
    // The whole global options, copied before each test and put back after: parse_command_line
    // leaves its results in platform_options, so without this one test's arguments would still be
    // set in the next.
    PlatformOptions saved;
    void SetUp() override { saved = platform_options; }
    void TearDown() override { platform_options = saved; }

    // The options point into the arguments, so they are kept until the next parse.
    std::vector<std::string> args;

    // Takes the arguments without a program name and returns parse_command_line's own result: 0 on
    // success, kExitUsage in the refused cases below. The message goes to err_out when the caller
    // passes one.
    int parse(std::vector<std::string> given, std::string *err_out = nullptr)
    {
        args = std::move(given);
        // The program name has to go in before any pointer is taken: inserting at the front moves
        // the strings, and a pointer taken earlier would no longer lead to the right text.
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

// What a parse left in the options, written as one line to compare.
std::string fields(const PlatformOptions &o)
{
    auto text = [](const char *v) { return std::string(v ? v : "-"); };
    // The capture frames are shown by their count alone: "5,6" appears as at=2.
    return "headless=" + std::to_string(o.headless) + " windowed=" + std::to_string(o.windowed) +
           " scale=" + std::to_string(o.scale) + " script=" + text(o.script) + " record=" + text(o.record) +
           " frames=" + std::to_string(o.frames) + " trace=" + text(o.trace) + " capture=" + text(o.capture_dir) +
           " at=" + std::to_string(o.capture_count) + " timedemo=" + std::to_string(o.timedemo) +
           " autoplay=" + std::to_string(o.autoplay);
}

TEST_F(CommandLineParse, EachOptionSetsItsOwnField)
{
    struct Case {
        std::vector<std::string> args;
        const char *want;
    };
    const std::string none = "headless=0 windowed=-1 scale=0 script=- record=- frames=0 trace=- capture=- at=0 "
                             "timedemo=0 autoplay=0";
    const Case cases[] = {
        {{}, none.c_str()},
        {{"--headless", "--timedemo"},
         "headless=1 windowed=-1 scale=0 script=- record=- frames=0 trace=- capture=- "
         "at=0 timedemo=1 autoplay=0"},
        {{"--windowed", "--scale", "3"},
         "headless=0 windowed=1 scale=3 script=- record=- frames=0 trace=- "
         "capture=- at=0 timedemo=0 autoplay=0"},
        {{"--fullscreen", "--frames", "12"},
         "headless=0 windowed=0 scale=0 script=- record=- frames=12 trace=- "
         "capture=- at=0 timedemo=0 autoplay=0"},
        {{"--script", "in.txt", "--record", "rec.txt", "--trace", "-"},
         "headless=0 windowed=-1 scale=0 script=in.txt record=rec.txt frames=0 trace=- capture=- at=0 timedemo=0 "
         "autoplay=0"},
        {{"--trace", "t.txt", "--autoplay", "--capture", "shots", "--capture-at", "5,6"},
         "headless=0 windowed=-1 scale=0 script=- record=- frames=0 trace=t.txt capture=shots at=2 timedemo=0 "
         "autoplay=1"},
    };
    // All cases run inside one test, with no restore between them. The second sets headless=1 and
    // the third expects headless=0, so each parse has to begin from the defaults and not from what
    // the last one left.
    for (const Case &c : cases) {
        std::string err;
        ASSERT_EQ(parse(c.args, &err), 0) << err;
        EXPECT_EQ(fields(platform_options), c.want);
    }
}

TEST_F(CommandLineParse, AnOptionWithoutItsValueOrUnknownIsNamed)
{
    // The texts are compared whole. strtol alone would let ' 5' and '+5' through, since it skips
    // leading spaces and takes a sign, so a plain conversion is not enough; '5 ' must fail for
    // what follows the number.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--record"}, "--record needs a value"},
        {{"--headless", "--capture-at"}, "--capture-at needs a value"},
        {{"--scripts", "x"}, "unknown option '--scripts'"},
        {{"-headless"}, "unknown option '-headless'"},
        {{"--frames", " 5"}, "--frames takes a frame count of 1 or more, not ' 5'"},
        {{"--frames", "+5"}, "--frames takes a frame count of 1 or more, not '+5'"},
        {{"--frames", "5 "}, "--frames takes a frame count of 1 or more, not '5 '"},
        {{"--capture", "shots", "--capture-at", "+3"}, "--capture-at takes frame numbers of 1 or more, not '+3'"},
        // Frame 1 is the first frame presented: there is no frame 0.
        {{"--capture", "shots", "--capture-at", "0"}, "--capture-at takes frame numbers of 1 or more, not '0'"},
        {{"--capture", "", "--capture-at", "3"}, "--capture needs a folder name"},
    };
    for (const auto &[given, want] : cases) {
        std::string err;
        EXPECT_EQ(parse(given, &err), kExitUsage) << want;
        EXPECT_EQ(err, want);
    }
}

TEST_F(CommandLineParse, ALongCaptureListIsReadToItsLastFrame)
{
    // 64 frames written with leading zeros: more than a thousand characters.
    std::string list;
    // Each number is padded to 18 characters, so frame 7 is seventeen zeros and a 7. With 64
    // frames that makes 64 * 18 digits and 63 commas, 1215 characters in all.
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
    // An empty entry in the middle, an empty entry at the end and a signed number each refuse the
    // whole list, even though it starts with a good 3. Every case has the folder at c[1] and the
    // list at c[3], which the failure message relies on.
    const std::vector<std::vector<std::string>> cases = {
        {"--capture", "shots", "--capture-at", "3,,4"},
        {"--capture", "shots", "--capture-at", "3,"},
        {"--capture", "shots", "--capture-at", "3,-4"},
        {"--capture", std::string(2000, 'd'), "--capture-at", "3"},  // no room for the file name
    };
    for (const auto &c : cases) {
        std::string err;
        EXPECT_EQ(parse(c, &err), kExitUsage) << c[1].substr(0, 20) << " " << c[3];
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
