// Runs the game binary and parses its trace.
#include "run_game.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

// Starts the game in a temporary folder, waits for it to end and turns what it wrote into a
// GameRun. The options form of run_game builds the arguments and forks; the child redirects its
// output and becomes the game, while the parent polls for its exit, a signal to send and the time
// limit. Only after the child has ended are the output files read and the trace parsed. The
// GameRun lookups then scan those records in file order and return pointers into the run's own
// trace, which must outlive them.
std::string build_dir() { return ZIXA_BUILD_DIR; }

std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    // For a file that did not open nothing is copied, and the result is an empty string.
    ss << f.rdbuf();
    return ss.str();
}

bool file_has_content(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}
std::string game_binary() { return ZIXA_BINARY; }

namespace {

// The folders made for this test process, removed with everything in them when it ends
// (the links they hold are removed, not what they point to).
struct TempDirs {
    std::vector<std::string> paths;
    ~TempDirs()
    {
        for (const std::string &p : paths) {
            // With an error code remove_all reports failure without throwing, which matters in a
            // destructor; one folder that cannot be removed does not keep the others.
            std::error_code ec;
            std::filesystem::remove_all(p, ec);
        }
    }
};
TempDirs temp_dirs;

}  // namespace

std::string make_temp_dir()
{
    // mkdtemp replaces the six X's in place, so it needs a writable string, and tmpl then holds
    // the real name.
    std::string tmpl = (std::filesystem::temp_directory_path() / "zixa-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        return "";
    temp_dirs.paths.push_back(tmpl);
    return tmpl;
}

namespace {

void parse_trace(GameRun *run)
{
    std::istringstream in(run->trace_text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        TraceRecord r;
        // Every record starts with frame number and kind; the kind decides how the rest of the
        // line is read.
        ls >> r.frame >> r.kind;
        if (r.kind == "frame") {
            ls >> r.screen;
            std::string kv;
            while (ls >> kv) {
                size_t eq = kv.find('=');
                if (eq == std::string::npos)
                    continue;
                std::string k = kv.substr(0, eq);
                // For "score=27500" the key is "score" and the number is read from just after the
                // sign.
                int v = std::atoi(kv.c_str() + eq + 1);
                struct F {
                    const char *name;
                    int TraceRecord::*field;
                };
                // Maps each key to the field it fills. A key without a row is ignored, so a new
                // trace value needs a row here and a field in TraceRecord.
                static const F fields[] = {
                    {"level", &TraceRecord::level},     {"lf", &TraceRecord::lf},
                    {"score", &TraceRecord::score},     {"lives", &TraceRecord::lives},
                    {"energy", &TraceRecord::energy},   {"pose", &TraceRecord::pose},
                    {"phase", &TraceRecord::phase},     {"live", &TraceRecord::live},
                    {"outcome", &TraceRecord::outcome}, {"cursor", &TraceRecord::cursor},
                    {"tphase", &TraceRecord::tphase},   {"bf", &TraceRecord::bf},
                    {"bphase", &TraceRecord::bphase},   {"lane", &TraceRecord::lane},
                };
                for (const F &f : fields)
                    if (k == f.name)
                        r.*(f.field) = v;
            }
        } else if (r.kind == "play") {
            ls >> r.sample >> r.vol >> r.pan >> r.freq >> r.loop;
        } else if (r.kind == "stop" || r.kind == "exit") {
            // An exit record's code goes into sample, the same field that holds a sound's number.
            ls >> r.sample;
        }
        run->trace.push_back(r);
    }
}

// The number of the last frame record in the trace file so far (0 before the first): read
// from the file's last few lines only, as the file grows while the game runs.
long last_traced_frame(const std::string &path)
{
    // Opened at the end, so tellg gives the size. Of a 10000-byte file only the part from 5904 on
    // is read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return 0;
    const std::streamoff size = in.tellg();
    const std::streamoff tail = size < 4096 ? size : 4096;
    in.seekg(size - tail);
    std::string text(static_cast<size_t>(tail), '\0');
    in.read(text.data(), tail);
    long last = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        long n = 0;
        char kind[8] = {};
        // good() is false when the line ended without a newline, so a record the game is still
        // writing is not counted. A later frame line replaces an earlier number, which also covers
        // a first line cut by the seek.
        if (lines.good() && std::sscanf(line.c_str(), "%ld %7s", &n, kind) == 2 && !std::strcmp(kind, "frame"))
            last = n;
    }
    return last;
}

}  // namespace

std::vector<const TraceRecord *> GameRun::frames() const
{
    std::vector<const TraceRecord *> out;
    for (const TraceRecord &r : trace)
        if (r.kind == "frame")
            out.push_back(&r);
    return out;
}

const TraceRecord *GameRun::frame(long n) const
{
    for (const TraceRecord &r : trace)
        if (r.kind == "frame" && r.frame == n)
            return &r;
    return nullptr;
}

std::vector<const TraceRecord *> GameRun::sounds(int sample) const
{
    std::vector<const TraceRecord *> out;
    // The kind has to be checked as well: an exit with code 1 would otherwise pass for sound 1.
    for (const TraceRecord &r : trace)
        if ((r.kind == "play" || r.kind == "stop") && r.sample == sample)
            out.push_back(&r);
    return out;
}

const TraceRecord *GameRun::first_screen(const std::string &name, long from) const
{
    for (const TraceRecord &r : trace)
        if (r.kind == "frame" && r.frame >= from && r.screen == name)
            return &r;
    return nullptr;
}

GameRun run_game(const RunOptions &o)
{
    GameRun run;
    run.workdir = make_temp_dir();
    std::string trace_path = run.workdir + "/trace.txt";
    std::string err_path = run.workdir + "/stderr.txt";
    std::string out_path = run.workdir + "/stdout.txt";
    std::string binary = o.binary;
    if (binary.empty()) {
        // A program of its own per run: the high-score file lands beside it, not in the build.
        std::string bin = run.workdir + "/bin";
        mkdir(bin.c_str(), 0755);
        mkdir((bin + "/data").c_str(), 0755);
        binary = bin + "/zixa";
        if (symlink(game_binary().c_str(), binary.c_str()) != 0 ||
            symlink((build_dir() + "/zixa.cfg").c_str(), (bin + "/zixa.cfg").c_str()) != 0)
            ADD_FAILURE() << "cannot link the game into " << bin;
    }
    std::vector<std::string> args{binary};
    if (!o.bare) {
        args.push_back("--trace");
        args.push_back(trace_path);
        // Goes in right after the program path, which must stay first as argv[0].
        if (o.headless)
            args.insert(args.begin() + 1, "--headless");
    }
    if (!o.script.empty()) {
        std::string script_path = run.workdir + "/input.script";
        // The unnamed stream is closed at the end of this statement, so the script is complete on
        // disk before the game starts.
        std::ofstream(script_path) << o.script;
        args.push_back("--script");
        args.push_back(script_path);
    }
    for (const std::string &a : o.args)
        args.push_back(a);

    pid_t pid = fork();
    if (pid == 0) {
        std::string cwd = o.cwd.empty() ? build_dir() : o.cwd;
        // Relative paths in the arguments are resolved against this folder. _exit skips static
        // destructors; a plain exit would run the child's copy of TempDirs and delete the parent's
        // folders.
        if (chdir(cwd.c_str()) != 0)
            _exit(127);
        int fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            // The game inherits descriptor 2 across execv, so its error output lands in the file;
            // the extra descriptor is no longer needed.
            dup2(fd, 2);
            close(fd);
        }
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            close(out);
        }
        if (!o.headless)
            unsetenv("DISPLAY");
        // The player's data folder of the run, never the one of whoever runs the tests.
        setenv("XDG_DATA_HOME", (o.xdg_data_home.empty() ? run.workdir + "/xdg-data" : o.xdg_data_home).c_str(), 1);
        // Applied last, so a test's own values override the DISPLAY and XDG_DATA_HOME set above.
        for (const auto &[name, value] : o.env)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        // execv finds the end of the list by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed; the parent then sees exit code 127.
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(o.timeout_seconds);
    // Starts as true when no signal is wanted, which spares reading the trace on each poll.
    bool signal_sent = o.send_signal == 0;
    int status = 0;
    for (;;) {
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            break;
        // The trace is polled, so the signal arrives at the asked frame or somewhat later, and
        // only once.
        if (!signal_sent && last_traced_frame(trace_path) >= o.signal_at_frame) {
            kill(pid, o.send_signal);
            signal_sent = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Collects the killed child, so no zombie stays and status is filled for the exit code
            // below.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the game ran longer than " << o.timeout_seconds << " s and was stopped";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A game ended by a signal gets 128 plus its number, as in a shell: SIGKILL, 9, gives 137.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.trace_text = read_file(trace_path);
    run.stderr_text = read_file(err_path);
    run.stdout_text = read_file(out_path);
    parse_trace(&run);
    return run;
}

GameRun run_game(const std::string &script, const std::vector<std::string> &args)
{
    RunOptions o;
    o.script = script;
    o.args = args;
    return run_game(o);
}
