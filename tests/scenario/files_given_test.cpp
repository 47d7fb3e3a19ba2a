// The files named on the command line: a script that is no regular file, a script that is
// also the trace or the recording, and outputs that cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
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
    const char *option;  // the output option given the script's file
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
    GameRun run =
        run_bare({"--headless", "--frames", "20", "--script", script, c.option, c.through_link ? link : script});
    EXPECT_EQ(run.exit_code, 2) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("name the same file"), std::string::npos) << run.stderr_text;
    EXPECT_EQ(read_file(script), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptGivenAsOutput, ::testing::ValuesIn(same_file_cases),
                         NameFrom<&SameFileCase::what>());

// A script that is no regular file is refused at once (a device or a FIFO is never read).
struct OddScriptCase {
    const char *what;
    const char *path;  // "" for a folder, "fifo" for a FIFO of the test's own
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
    {"a recording on a full device",
     {"--record", "/dev/full"},
     "Cannot write the record file /dev/full: No space left on device"},
    {"a trace on a full device",
     {"--trace", "/dev/full"},
     "Cannot write the trace file /dev/full: No space left on device"},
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

// A script that cannot be read to its end is refused, not played as far as it went.
TEST(ScriptReadError, IsRefusedWithTheSystemsReason)
{
    GameRun run = run_bare({"--headless", "--frames", "20", "--script", "/proc/self/mem"}, 20);
    EXPECT_EQ(run.exit_code, 2) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("Cannot read the script /proc/self/mem: Input/output error"), std::string::npos)
        << run.stderr_text;
}

// An output whose name is a link (planted in a folder others can write): refused with a
// message, the file the link points to left as it was.
struct LinkedOutputCase {
    const char *what;
    const char *option;  // given NAME (the link); --capture is given the folder
    int exit_code;
    const char *link_name;
};
const LinkedOutputCase linked_output_cases[] = {
    {"the trace", "--trace", 2, "out"},
    {"the recording", "--record", 2, "out"},
    {"a capture", "--capture", 1, "frame-000003.png"},
};

class OutputThroughALink : public ::testing::TestWithParam<LinkedOutputCase> {};

TEST_P(OutputThroughALink, IsRefusedAndItsTargetKept)
{
    const LinkedOutputCase &c = GetParam();
    const std::string dir = make_temp_dir(), victim = make_temp_dir() + "/player-file";
    std::ofstream(victim) << "the player's own words\n";
    const std::string link = dir + "/" + c.link_name;
    ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
    std::vector<std::string> args = {"--headless", "--frames", "5", c.option};
    args.push_back(std::string(c.option) == "--capture" ? dir : link);
    if (std::string(c.option) == "--capture")
        args.insert(args.end(), {"--capture-at", "3"});
    GameRun run = run_bare(args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(link + ": a symbolic link, which is not followed"), std::string::npos)
        << run.stderr_text;
    EXPECT_EQ(read_file(victim), "the player's own words\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputThroughALink, ::testing::ValuesIn(linked_output_cases),
                         NameFrom<&LinkedOutputCase::what>());

// Two of the run's files given one name (in any spelling, made yet or not): refused with
// exit 2 before anything is written.
struct OneFileCase {
    const char *what;
    std::vector<std::string> args;  // DIR stands for the test's folder
    const char *says;
};
const OneFileCase one_file_cases[] = {
    {"the trace and the recording",
     {"--trace", "DIR/out", "--record", "DIR/out"},
     "--trace and --record name the same file DIR/out"},
    {"the trace and the recording spelt differently",
     {"--trace", "DIR/out", "--record", "DIR/./out"},
     "--trace and --record name the same file DIR/./out"},
    {"the trace and a capture",
     {"--trace", "DIR/frame-000003.png", "--capture", "DIR", "--capture-at", "3"},
     "--trace and --capture name the same file DIR/frame-000003.png"},
    {"the recording and a capture",
     {"--record", "DIR/frame-000004.png", "--capture", "DIR", "--capture-at", "2,4"},
     "--record and --capture name the same file DIR/frame-000004.png"},
};

class OutputsThatAreOneFile : public ::testing::TestWithParam<OneFileCase> {};

TEST_P(OutputsThatAreOneFile, AreRefusedBeforeAnythingIsWritten)
{
    const OneFileCase &c = GetParam();
    const std::string dir = make_temp_dir();
    auto in_dir = [&dir](std::string text) {
        for (size_t at; (at = text.find("DIR")) != std::string::npos;)
            text.replace(at, 3, dir);
        return text;
    };
    std::vector<std::string> args = {"--headless", "--frames", "5"};
    for (const std::string &a : c.args)
        args.push_back(in_dir(a));
    GameRun run = run_bare(args);
    EXPECT_EQ(run.exit_code, 2) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(in_dir(c.says)), std::string::npos) << run.stderr_text;
    EXPECT_TRUE(fs::is_empty(dir)) << "a file was written before the refusal";
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputsThatAreOneFile, ::testing::ValuesIn(one_file_cases),
                         NameFrom<&OneFileCase::what>());

// A script that a capture would write over: refused, the script kept.
TEST(ScriptGivenAsCapture, IsRefusedAndTheScriptKept)
{
    const std::string dir = make_temp_dir(), script = dir + "/frame-000003.png";
    std::ofstream(script) << "2 tap ENTER\n";
    GameRun run = run_bare({"--headless", "--frames", "5", "--script", script, "--capture", dir, "--capture-at", "3"});
    EXPECT_EQ(run.exit_code, 2) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find("--script and --capture name the same file " + script), std::string::npos)
        << run.stderr_text;
    EXPECT_EQ(read_file(script), "2 tap ENTER\n");
}

// The trace on standard output, read by a reader that has gone (`--trace - | head -1`):
// the failed write is said and the run ends with exit code 1, not killed by SIGPIPE.
TEST(TraceToAClosedPipe, EndsWithOneAndSaysSo)
{
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    close(pipe_ends[0]);
    const std::string err_path = make_temp_dir() + "/stderr.txt";
    const std::string binary = game_binary(), cwd = build_dir();
    pid_t pid = fork();
    if (pid == 0) {
        // As a shell starts the game: SIGPIPE as the system sets it.
        signal(SIGPIPE, SIG_DFL);
        dup2(pipe_ends[1], 1);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        if (chdir(cwd.c_str()) != 0)
            _exit(127);
        execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "300", "--trace", "-", nullptr);
        _exit(127);
    }
    close(pipe_ends[1]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::string said = read_file(err_path);
    EXPECT_EQ(code, 1) << said;
    EXPECT_NE(said.find("Cannot write the trace file -: Broken pipe"), std::string::npos) << said;
}

// An archive that cannot be read as a file (a FIFO, a folder, a file the player may not
// read) is named as such, at once, never as damaged or locked with another password.
enum class ArchiveStanding { fifo, folder, unreadable };
struct OddArchiveCase {
    const char *what;
    const char *archive;
    ArchiveStanding standing;
    const char *says;
};
const OddArchiveCase odd_archive_cases[] = {
    {"the sounds as a FIFO", "snd.dat", ArchiveStanding::fifo,
     "Cannot load the asset archive data/snd.dat: not a regular file"},
    {"the sounds as a folder", "snd.dat", ArchiveStanding::folder,
     "Cannot load the asset archive data/snd.dat: not a regular file"},
    {"the sounds unreadable", "snd.dat", ArchiveStanding::unreadable,
     "Cannot load the asset archive data/snd.dat: Permission denied"},
    {"the pictures as a FIFO", "zixa.dat", ArchiveStanding::fifo,
     "Cannot read the asset archive data/zixa.dat: not a regular file"},
    {"the pictures unreadable", "zixa.dat", ArchiveStanding::unreadable, "data/zixa.dat: Permission denied"},
};

class OddArchive : public ::testing::TestWithParam<OddArchiveCase> {};

TEST_P(OddArchive, IsNamedForWhatItIs)
{
    const OddArchiveCase &c = GetParam();
    // A data folder of its own: the build's files, but for the archive in question.
    const std::string dir = make_temp_dir();
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    fs::create_directory(dir + "/data");
    for (const fs::directory_entry &e : fs::directory_iterator(build_dir() + "/data"))
        if (e.path().filename() != c.archive && e.is_regular_file())
            fs::create_symlink(e.path(), dir + "/data/" + e.path().filename().string());
    const std::string archive = dir + "/data/" + c.archive;
    switch (c.standing) {
    case ArchiveStanding::fifo:
        ASSERT_EQ(mkfifo(archive.c_str(), 0644), 0);
        break;
    case ArchiveStanding::folder:
        fs::create_directory(archive);
        break;
    case ArchiveStanding::unreadable:
        fs::copy_file(build_dir() + "/data/" + c.archive, archive);
        ASSERT_EQ(chmod(archive.c_str(), 0), 0);
        break;
    }
    RunOptions o;
    o.bare = true;
    o.cwd = dir;
    o.timeout_seconds = 20;
    o.args = {"--headless", "--frames", "3"};
    if (c.standing == ArchiveStanding::unreadable && geteuid() == 0) {
        // Root reads every file: the game runs as nobody, from the build's folder.
        if (access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "no setpriv to run the game as nobody";
        o.binary = "/usr/bin/setpriv";
        o.args.insert(o.args.begin(), {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "env",
                                       "HOME=/nonexistent", "XDG_CONFIG_HOME=", game_binary()});
    }
    GameRun run = run_game(o);
    if (run.stderr_text.find("setpriv: ") != std::string::npos || run.stderr_text.find("env: ") != std::string::npos)
        GTEST_SKIP() << "nobody cannot run the game here: " << run.stderr_text;
    EXPECT_EQ(run.exit_code, 1) << run.stderr_text;
    EXPECT_NE(run.stderr_text.find(c.says), std::string::npos) << run.stderr_text;
}

INSTANTIATE_TEST_SUITE_P(Cases, OddArchive, ::testing::ValuesIn(odd_archive_cases), NameFrom<&OddArchiveCase::what>());

}  // namespace
