// The files named on the command line: a script that is no regular file, a script that is
// also the trace or the recording, and outputs that cannot be written.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "param_names.h"
#include "run_game.h"

namespace {

namespace fs = std::filesystem;

GameRun run_bare(const std::vector<std::string> &args, int timeout_seconds = 60)
{
    RunOptions o;
    o.args = args;
    o.bare = true;
    o.timeout_seconds = timeout_seconds;
    return run_game(o);
}

// --script, --trace and --record given one file (by its name or through a link): refused
// with exit 2 before anything is written, the script as it was.
struct SameFileCase {
    const char *what;
    const char *option;   // the output option given the script's file
    bool through_link;
};
const SameFileCase same_file_cases[] = {
    {"the trace is the script", "--trace", false},
    {"the trace is a link to the script", "--trace", true},
    {"the recording is the script", "--record", false},
};

class ScriptGivenAsOutput : public ::testing::TestWithParam<SameFileCase> {};

TEST_P(ScriptGivenAsOutput, IsRefusedAndTheScriptKept)
{
    const SameFileCase &c = GetParam();
    const std::string dir = make_temp_dir();
    const std::string script = dir + "/play.script", link = dir + "/link.script";
    const std::string text = "5 tap ENTER\n";
    std::ofstream(script) << text;
    ASSERT_EQ(symlink(script.c_str(), link.c_str()), 0);
    GameRun run = run_bare({"--headless", "--frames", "20", "--script", script, c.option, c.through_link ? link : script});
    EXPECT_EQ(run.exit_code, 2) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("name the same file"), std::string::npos) << run.stderr_text;
    EXPECT_EQ(read_file(script), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptGivenAsOutput, ::testing::ValuesIn(same_file_cases),
                         NameFrom<&SameFileCase::what>());

// A script that is no regular file is refused at once (a device or a FIFO is never read).
struct OddScriptCase {
    const char *what;
    const char *path;   // "" for a folder, "fifo" for a FIFO of the test's own
};
const OddScriptCase odd_script_cases[] = {
    {"an endless device", "/dev/zero"},
    {"a folder", ""},
    {"a FIFO with no writer", "fifo"},
};

class OddScript : public ::testing::TestWithParam<OddScriptCase> {};

TEST_P(OddScript, IsRefusedAtOnceAsNotARegularFile)
{
    const OddScriptCase &c = GetParam();
    std::string path = c.path;
    const std::string dir = make_temp_dir();
    if (path.empty())
        path = dir;
    if (path == "fifo") {
        path = dir + "/fifo";
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    }
    const auto start = std::chrono::steady_clock::now();
    GameRun run = run_bare({"--headless", "--frames", "20", "--script", path}, 20);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(run.exit_code, 2) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("Cannot read the script " + path + ": not a regular file"), std::string::npos)
        << run.stderr_text;
    EXPECT_LT(seconds, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, OddScript, ::testing::ValuesIn(odd_script_cases), NameFrom<&OddScriptCase::what>());

// A trace or a recording that cannot be written ends the run with a message and exit 1.
struct OutputCase {
    const char *what;
    std::vector<std::string> args;
    const char *says;
};
const OutputCase output_cases[] = {
    {"a recording on a full device", {"--record", "/dev/full"}, "Cannot write the record file /dev/full: No space left on device"},
    {"a trace on a full device", {"--trace", "/dev/full"}, "Cannot write the trace file /dev/full: No space left on device"},
};

class OutputCannotBeWritten : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputCannotBeWritten, EndsWithOneAndSaysSo)
{
    const OutputCase &c = GetParam();
    std::vector<std::string> args = {"--headless", "--frames", "30"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    GameRun run = run_bare(args);
    EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(c.says), std::string::npos) << run.stderr_text;
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputCannotBeWritten, ::testing::ValuesIn(output_cases),
                         NameFrom<&OutputCase::what>());

// Captures on a disk that is full (a 64 KiB tmpfs, where this process may mount one): the
// run ends with exit 1 naming the capture instead of leaving a cut picture.
TEST(CaptureOnAFullDisk, EndsWithOneNamingTheCapture)
{
    const std::string dir = make_temp_dir();
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "this process may not mount a tmpfs";
    struct Unmount {
        std::string dir;
        ~Unmount() { umount2(dir.c_str(), MNT_DETACH); }
    } unmount{dir};
    // Fill it but for a few bytes.
    {
        std::ofstream filler(dir + "/filler", std::ios::binary);
        const std::string block(512, 'x');
        while (filler.write(block.data(), block.size()))
            filler.flush();
    }
    GameRun run = run_game("", {"--frames", "6", "--capture", dir, "--capture-at", "3"});
    EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("Cannot write the capture " + dir + "/frame-000003.png"), std::string::npos)
        << run.stderr_text;
}

}  // namespace
