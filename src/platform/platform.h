// The platform layer: the only code that touches the display, keyboard, timer and sound
// drivers. Live mode runs a real screen and keyboard; headless mode draws into memory
// bitmaps, takes its input from a script and plays no sound.
#pragma once

#include <cstddef>
#include <cstdio>

struct BITMAP;

// The screens that present frames; the name is written to the trace. None stands for "no
// screen yet" (the input of frame 1) and never presents a frame.
enum class Screen : int { Title, Menu, Help, Scores, Name, GetReady, GameOver, Street, Boss, None };
const char *screen_name(Screen s);

constexpr int kMaxCaptureFrames = 64;
// The window size multipliers the display takes; the setting 0 means as large as fits.
constexpr int kFitScale = 0;
constexpr int kMinScale = 1;
constexpr int kMaxScale = 4;
// The sound volume setting: 0 (silent) to this.
constexpr int kMaxVolume = 255;

struct PlatformOptions {
    int headless;                        // --headless
    int windowed;                        // -1: from the settings; 0: --fullscreen; 1: --windowed
    int scale;                           // 0: from the settings; else 1..4 (--scale N)
    const char *script;                  // --script FILE
    const char *record;                  // --record FILE
    long frames;                         // --frames N (0: no limit)
    const char *trace;                   // --trace FILE ("-" is standard output)
    const char *capture_dir;             // --capture DIR
    long capture_at[kMaxCaptureFrames];  // --capture-at N,N,...
    int capture_count;
    int timedemo;  // --timedemo
    int autoplay;  // --autoplay
    int help;      // --help, -h: print the options and end
    int version;   // --version: print the version and end
};
extern PlatformOptions platform_options;

// Parses the command line into platform_options. Returns 0, or 2 with a message in err.
int parse_command_line(int argc, char **argv, char *err, size_t errlen);

// Writes the usage line and one line per option of the command line (--help).
void print_command_line_help(FILE *out);
// The same rows as roff for the manual page's OPTIONS section (one .TP paragraph each).
void print_command_line_manual(FILE *out);

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Shows a failure to the player: always on standard error, and live also in a message box
// (allegro_message). The program ends after every one: live, the graphics mode is left
// first, so that the box gets the keyboard also after full screen.
void platform_message(const char *fmt, ...);

// Tells the player of something the game plays on without: on standard error, and in a
// live run where the system gives no other way to see it (Windows) in a message box too.
void platform_notice(const char *fmt, ...);

// A command line the game does not take (err from parse_command_line): on standard error
// with the pointer to --help, and in a message box as platform_notice's unless the command
// line asks for --headless (a shortcut's bad option would show nothing otherwise).
void report_command_line_error(int argc, char **argv, const char *err);

// Starts the library and its drivers for the chosen mode: live: system driver, keyboard,
// timer; headless: SYSTEM_NONE with the 5-6-5 layout of 16-bit colour. Opens the script,
// record and trace files. Returns 0, or kExitFailure / kExitUsage after a message.
int platform_start(const char *argv0);

// Starts the library without a display and sets the 5-6-5 layout of 16-bit colour, so that
// bitmaps loaded afterwards have exactly the colours of a real 16-bit screen. Returns 0, or
// -1 with the library's text in allegro_error. (platform_start does this for --headless;
// the tools call it directly.)
int start_allegro_headless();

// Sets the 320 x 240 16-bit display (full screen or window per the settings); headless:
// a memory bitmap. windowed / scale come from the settings unless the command line set them.
int platform_set_graphics(int windowed, int scale);

// Sets the game's sound volume (0..kMaxVolume), used once the sound driver runs; M mutes
// and unmutes it live.
void set_sound_volume(int volume);

// Starts the sound driver (live only; headless does nothing and succeeds). Returns 0, or
// -1 with the library's text in allegro_error.
int platform_start_sound(const char *config_path);

// Ends a frame: copies the back buffer to the screen, rests 10 ms (live), counts the
// frame, writes the trace line and the capture. Ends the program (exit code 0, no save)
// after the frame named by --frames, and calls the quit handler when the player closes
// the window.
void present_frame(Screen s);

// Takes the input of the next frame, right after a frame that `ran` presented: the
// script's events, then the frame hook, then the frame's key states (and the recording).
void take_frame_input(Screen ran);

// Applies the input of frame 1; called once, right before the first frame is built.
void platform_prepare_first_frame();

// Frames presented so far.
long frames_presented();

// The back buffer that present_frame copies (set once by the start-up).
void set_present_source(BITMAP *back_buffer);

// Writes "F text" to the trace (F: the frame being built), for events of the program that
// a script's reader wants to see, such as the attract demo starting and ending.
void trace_note(const char *text);

// Values written into every frame record of the trace.
struct TraceFields {
    int level, lf, score, lives, energy, pose, phase, live, outcome, cursor, tphase, bf, bphase, lane;
};
void set_trace_source(void (*fill)(TraceFields *));

// Called when the window is closed; it acts as QUIT (saves and ends the program).
void set_quit_handler(void (*handler)());

// Called by take_frame_input, after the next frame's scripted input has been applied and
// before the keys are taken for it: the demo player and the tests set
// keys here. `ran` is the screen that presented the frame just ended (None before frame 1).
void set_frame_hook(void (*hook)(long next_frame, Screen ran));

// Called by present_frame with every finished frame's number and picture, before the
// trace line: the frame checksum tool watches the pictures through it.
void set_frame_observer(void (*observer)(long frame, BITMAP *picture));

// Writes the exit record and the timedemo line, closes the files; returns code.
int platform_finish(int code);
