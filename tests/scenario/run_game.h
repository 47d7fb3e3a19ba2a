// Runs the game binary headless with a script and reads back its trace.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct TraceRecord {
    long frame = 0;
    std::string kind;    // "frame", "play", "stop", "exit"
    std::string screen;  // for frame records
    // frame records: level lf score lives energy pose phase live outcome cursor tphase bf bphase lane
    int level = 0, lf = 0, score = 0, lives = 0, energy = 0, pose = 0, phase = 0, live = 0, outcome = 0, cursor = 0,
        tphase = 0, bf = 0, bphase = 0, lane = 0;
    // play records: sample vol pan freq loop; stop records: sample; exit records: code in sample
    int sample = 0, vol = 0, pan = 0, freq = 0, loop = 0;
};

struct GameRun {
    int exit_code = -1;
    std::vector<TraceRecord> trace;
    std::string trace_text;
    std::string stderr_text;
    std::string stdout_text;
    std::string workdir;  // the folder the run used (holds the script, trace, captures)
    std::string score_file() const { return workdir + "/bin/data/zixa.hi"; }
    // The player's own score file: every run has its own XDG_DATA_HOME, WORKDIR/xdg-data.
    std::string player_score_file() const { return workdir + "/xdg-data/zixa/zixa.hi"; }

    // Frame records only.
    std::vector<const TraceRecord *> frames() const;
    // The frame record of frame n, or nullptr.
    const TraceRecord *frame(long n) const;
    // Play/stop records of sample n.
    std::vector<const TraceRecord *> sounds(int sample) const;
    // The first frame record with this screen at or after frame `from`, or nullptr.
    const TraceRecord *first_screen(const std::string &name, long from = 1) const;
};

struct RunOptions {
    std::string script;             // script text (empty: no --script)
    std::vector<std::string> args;  // extra arguments (e.g. "--frames", "500")
    std::string binary;             // default: the built game, linked into WORKDIR/bin/ with
                                    // zixa.cfg, so data/zixa.hi is written to WORKDIR/bin/data/
    std::string cwd;                // default: the build folder (holds data/)
    int timeout_seconds = 240;
    bool headless = true;                                  // false: the live program, started with no DISPLAY
    bool bare = false;                                     // true: only the given arguments (no --headless, --trace)
    std::string xdg_data_home;                             // default: WORKDIR/xdg-data
    std::vector<std::pair<std::string, std::string>> env;  // set for the run, over the test's own
    int send_signal = 0;                                   // sent to the game once its trace has reached this frame
    long signal_at_frame = 0;
};

// Runs the game with --headless --trace FILE and the given script; waits at most the
// timeout (the run is killed and the test fails beyond it).
GameRun run_game(const RunOptions &o);
// The same with only a script and extra arguments.
GameRun run_game(const std::string &script, const std::vector<std::string> &args);

// The whole content of a file ("" when it cannot be read), and whether it holds anything.
std::string read_file(const std::string &path);
bool file_has_content(const std::string &path);

// A fresh empty temporary folder, removed when the test process ends.
std::string make_temp_dir();

std::string build_dir();
std::string game_binary();
