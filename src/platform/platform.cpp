// Display, timer, keyboard and the headless runner: present_frame and what it drives.
#include "platform.h"

#include <allegro.h>
#include <loadpng.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

#include "controls.h"
#include "display.h"
#include "files.h"
#include "folders.h"
#include "keys.h"
#include "platform_internal.h"
#include "script.h"
#include "signals.h"
#include "sound.h"
#include "web_page.h"
#include "window_system.h"

PlatformOptions platform_options;

namespace {

BITMAP *present_source;   // the back buffer
BITMAP *headless_screen;  // stands in for the screen in headless mode
bool sound_live;
long frame_count;
FILE *trace_file;
FILE *record_file;
timespec started_at;
void (*fill_trace)(TraceFields *);
void (*quit_handler)();
void (*frame_hook)(long, Screen);
void (*frame_observer)(long, BITMAP *);
std::atomic<int> close_requested;  // set by the library's X thread

Script script;
RecordState record_state;

void on_close_button() { close_requested.store(1); }

bool captures_frame(long n)
{
    for (int i = 0; i < platform_options.capture_count; i++)
        if (platform_options.capture_at[i] == n)
            return true;
    return false;
}

// Allegro's volume per voice: each step halves every voice (its default is 1).
constexpr int kMixVoiceScale = 2;

// The longest --capture folder: its frame file names always fit capture()'s path.
constexpr size_t kMaxCaptureDir = 1024;

// Output files are made as fopen makes them: read and write for all, less the umask.
constexpr unsigned kOutputFileMode = 0666;

// The file of frame n in the capture folder.
const char *capture_path(char *buffer, size_t size, long n)
{
    std::snprintf(buffer, size, "%s/frame-%06ld.png", platform_options.capture_dir, n);
    return buffer;
}

// Saves frame n into the capture folder; a frame that cannot be saved ends the run with
// exit code 1, since the captures asked for would be missing.
void capture(long n)
{
    char path[kMaxCaptureDir + 32];
    capture_path(path, sizeof path, n);
    const int fd = open_output_file(path, kOutputFileMode);
    if (fd < 0) {
        platform_message("Cannot write the capture %s: %s\n", path, file_error_text(errno));
        std::exit(platform_finish(kExitFailure));
    }
    // The picture library takes only names: it writes and reads back the file opened here
    // through the descriptor's own name, so a link put at the name meanwhile is not followed.
    char own_name[64];
    const char *name = descriptor_name(fd, own_name, sizeof own_name);
    if (!name)
        name = path;
    PALETTE pal;
    get_palette(pal);
    errno = 0;
    if (save_png(name, present_source, pal) == 0) {
        // The packfile layer under save_png hides a failed last write (a full disk): the
        // picture counts as saved only when it reads back.
        BITMAP *back = load_png(name, nullptr);
        close_descriptor(fd);
        if (back) {
            const bool whole = back->w == present_source->w && back->h == present_source->h;
            destroy_bitmap(back);
            if (whole)
                return;
        }
        platform_message("Cannot write the capture %s: the file written does not read back (is the disk full?)\n",
                         path);
        std::exit(platform_finish(kExitFailure));
    }
    const int why = errno;
    close_descriptor(fd);
    platform_message("Cannot write the capture %s: %s\n", path,
                     why ? std::strerror(why) : "the picture could not be saved");
    std::exit(platform_finish(kExitFailure));
}

double seconds_since(const timespec &t)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (now.tv_sec - t.tv_sec) + (now.tv_nsec - t.tv_nsec) / 1e9;
}

// Time spent in the frame hook (the demo player, with --autoplay), for --timedemo.
double hook_seconds;

// Input for frame `next`: the script's events, then the hook, then the frame's key states.
void prepare_input(long next, Screen ran)
{
    apply_script_events(&script, next);
    if (frame_hook) {
        // The timedemo also tells how much of its time the hook took.
        timespec t{};
        if (platform_options.timedemo)
            clock_gettime(CLOCK_MONOTONIC, &t);
        frame_hook(next, ran);
        if (platform_options.timedemo)
            hook_seconds += seconds_since(t);
    }
    latch_frame_keys();
    adjust_frame_keys();
    if (record_file)
        record_key_changes(&record_state, record_file, next);
}

// A decimal number written as digits alone, with a '-' before them at most (strtol alone
// would also take leading spaces and a '+').
long parse_long(const char *s, bool *ok)
{
    char *end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    const char *digits = s[0] == '-' ? s + 1 : s;
    *ok = std::isdigit(static_cast<unsigned char>(digits[0])) && end && *end == '\0' && errno == 0;
    return v;
}

// Flushes and closes an output file (standard output is only flushed). False after a
// message when any write to it failed.
bool close_output(FILE **f, const char *what, const char *name)
{
    errno = 0;
    bool ok = std::fflush(*f) == 0 && !std::ferror(*f);
    int why = errno;
    if (*f != stdout && std::fclose(*f) != 0 && ok) {
        ok = false;
        why = errno;
    }
    *f = nullptr;
    if (!ok)
        platform_message("Cannot write the %s file %s: %s\n", what, name, why ? std::strerror(why) : "a write failed");
    return ok;
}

}  // namespace

const char *screen_name(Screen s)
{
    // clang-format off
    static const char *const names[] = {"title", "menu",     "help",     "scores", "name",
                                        "getready", "gameover", "street", "boss", "none"};
    // clang-format on
    return names[static_cast<int>(s)];
}

void trace_printf(const char *fmt, ...)
{
    if (!trace_file)
        return;
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(trace_file, fmt, ap);
    va_end(ap);
}

void trace_note(const char *text) { trace_printf("%ld %s\n", frame_count + 1, text); }

bool sound_is_live() { return sound_live; }
bool close_is_requested() { return close_requested.load() != 0 || ending_signal() != 0; }

namespace {

// Stores an option's value (null for an option without one) into o; false after writing
// the reason for refusing the value into err.
using TakeOption = bool (*)(PlatformOptions &o, const char *value, char *err, size_t errlen);

struct CommandOption {
    const char *name;
    bool takes_value;
    TakeOption take;
    const char *value_name;  // shown after the name by --help ("" for none)
    const char *meaning;     // --help's text; nullptr: another spelling of the row above
};

bool take_frame_list(PlatformOptions &o, const char *v, char *err, size_t errlen)
{
    // Read in place: every comma-separated item must be a frame number.
    for (const char *item = v;;) {
        const char *comma = std::strchr(item, ',');
        std::string tok(item, comma ? static_cast<size_t>(comma - item) : std::strlen(item));
        bool ok = true;
        long n = parse_long(tok.c_str(), &ok);
        if (!ok || n < 1) {
            std::snprintf(err, errlen, "--capture-at takes frame numbers of 1 or more, not '%s'", tok.c_str());
            return false;
        }
        if (o.capture_count >= kMaxCaptureFrames) {
            std::snprintf(err, errlen, "--capture-at takes at most %d frames", kMaxCaptureFrames);
            return false;
        }
        o.capture_at[o.capture_count++] = n;
        if (!comma)
            return true;
        item = comma + 1;
    }
}

// The command line: one row per option (the contract is design.md's option table).
// clang-format off
const CommandOption command_options[] = {
    {"--headless", false, [](PlatformOptions &o, const char *, char *, size_t) { o.headless = 1; return true; },
     "", "no display, keyboard or sound: input from a script, sound calls traced only"},
    {"--windowed", false, [](PlatformOptions &o, const char *, char *, size_t) { o.windowed = 1; return true; },
     "", "play in a window (overrides the settings file)"},
    {"--fullscreen", false, [](PlatformOptions &o, const char *, char *, size_t) { o.windowed = 0; return true; },
     "", "play full screen (overrides the settings file)"},
    {"--timedemo", false, [](PlatformOptions &o, const char *, char *, size_t) { o.timedemo = 1; return true; },
     "",
     "with --headless: print timedemo frames=N seconds=S fps=F at the end, and the demo player's "
     "share with --autoplay"},
    {"--autoplay", false, [](PlatformOptions &o, const char *, char *, size_t) { o.autoplay = 1; return true; },
     "", "the game plays itself (the arcade demo)"},
    {"--scale", true,
     [](PlatformOptions &o, const char *v, char *err, size_t errlen) {
         bool ok = true;
         long n = parse_long(v, &ok);
         if (!ok || n < kMinScale || n > kMaxScale) {
             std::snprintf(err, errlen, "--scale takes a whole number from 1 to 4, not '%s'", v);
             return false;
         }
         o.scale = static_cast<int>(n);
         return true;
     },
     "N",
     "the window is 320 x 240 times N, 1 to 4, and full screen scales the picture no further "
     "(overrides the settings file)"},
    {"--frames", true,
     [](PlatformOptions &o, const char *v, char *err, size_t errlen) {
         bool ok = true;
         long n = parse_long(v, &ok);
         if (!ok || n < 1) {
             std::snprintf(err, errlen, "--frames takes a frame count of 1 or more, not '%s'", v);
             return false;
         }
         o.frames = n;
         return true;
     },
     "N", "end right after frame N has been shown (exit code 0, nothing saved)"},
    {"--script", true, [](PlatformOptions &o, const char *v, char *, size_t) { o.script = v; return true; },
     "FILE", "the run's input comes from FILE"},
    {"--record", true, [](PlatformOptions &o, const char *v, char *, size_t) { o.record = v; return true; },
     "FILE", "write the run's input to FILE in the script format"},
    {"--trace", true, [](PlatformOptions &o, const char *v, char *, size_t) { o.trace = v; return true; },
     "FILE", "write the trace to FILE (- is standard output)"},
    {"--capture", true, [](PlatformOptions &o, const char *v, char *, size_t) { o.capture_dir = v; return true; },
     "DIR", "save the frames of --capture-at as DIR/frame-NNNNNN.png (DIR is made when missing)"},
    {"--capture-at", true, take_frame_list, "N,N,...", "the frames --capture saves"},
    {"--help", false, [](PlatformOptions &o, const char *, char *, size_t) { o.help = 1; return true; },
     "", "print these options and end (also -h)"},
    {"-h", false, [](PlatformOptions &o, const char *, char *, size_t) { o.help = 1; return true; }, "", nullptr},
    {"--version", false, [](PlatformOptions &o, const char *, char *, size_t) { o.version = 1; return true; },
     "", "print the version and end"},
};
// clang-format on

const CommandOption *find_option(const char *name)
{
    for (const CommandOption &opt : command_options)
        if (!std::strcmp(opt.name, name))
            return &opt;
    return nullptr;
}

}  // namespace

void print_command_line_help(FILE *out)
{
    std::fprintf(out, "usage: zixa [OPTION]...\n"
                      "ZIXA, an arcade fighting game. Options:\n");
    for (const CommandOption &opt : command_options) {
        if (!opt.meaning)
            continue;
        char left[64];
        std::snprintf(left, sizeof left, "%s%s%s", opt.name, opt.value_name[0] ? " " : "", opt.value_name);
        std::fprintf(out, "  %-24s %s\n", left, opt.meaning);
    }
}

void print_command_line_manual(FILE *out)
{
    // roff: a hyphen is written \- so that it is not taken for a breakable dash.
    auto put = [out](const char *text) {
        for (const char *p = text; *p; p++) {
            if (*p == '-')
                std::fputs("\\-", out);
            else
                std::fputc(*p, out);
        }
    };
    for (const CommandOption &opt : command_options) {
        if (!opt.meaning)
            continue;
        std::fputs(".TP\n\\fB", out);
        put(opt.name);
        std::fputs("\\fR", out);
        if (opt.value_name[0]) {
            std::fputs(" \\fI", out);
            put(opt.value_name);
            std::fputs("\\fR", out);
        }
        std::fputs("\n", out);
        put(opt.meaning);
        std::fputs("\n", out);
    }
}

int parse_command_line(int argc, char **argv, char *err, size_t errlen)
{
    PlatformOptions &o = platform_options;
    o = PlatformOptions{};
    o.windowed = -1;
    for (int i = 1; i < argc; i++) {
        const char *a = argv[i];
        const CommandOption *opt = find_option(a);
        if (!opt) {
            std::snprintf(err, errlen, "unknown option '%s'", a);
            return kExitUsage;
        }
        const char *value = nullptr;
        if (opt->takes_value) {
            if (i + 1 >= argc) {
                std::snprintf(err, errlen, "%s needs a value", a);
                return kExitUsage;
            }
            value = argv[++i];
        }
        if (!opt->take(o, value, err, errlen))
            return kExitUsage;
    }
    if (o.capture_count > 0 && !o.capture_dir) {
        std::snprintf(err, errlen, "--capture-at needs --capture DIR");
        return kExitUsage;
    }
    if (o.capture_dir && !o.capture_dir[0]) {
        std::snprintf(err, errlen, "--capture needs a folder name");
        return kExitUsage;
    }
    if (o.capture_dir && std::strlen(o.capture_dir) > kMaxCaptureDir) {
        std::snprintf(err, errlen, "--capture takes a folder of at most %zu characters", kMaxCaptureDir);
        return kExitUsage;
    }
    if (o.capture_dir && o.capture_count == 0) {
        std::snprintf(err, errlen, "--capture needs --capture-at N,N,...");
        return kExitUsage;
    }
    if (o.timedemo && !o.headless) {
        std::snprintf(err, errlen, "--timedemo runs only with --headless");
        return kExitUsage;
    }
    if (o.script && o.autoplay) {
        std::snprintf(err, errlen, "--script and --autoplay cannot be used together");
        return kExitUsage;
    }
    return 0;
}

namespace {

// The longest message shown.
constexpr size_t kMaxMessage = 2048;

// Formats a message into text (kMaxMessage characters) and writes it on standard error,
// always, so that an unattended run sees every one.
void write_message(char *text, const char *fmt, va_list ap)
{
    std::vsnprintf(text, kMaxMessage, fmt, ap);
    std::fputs(text, stderr);
    std::fflush(stderr);
}

}  // namespace

void platform_message(const char *fmt, ...)
{
    char text[kMaxMessage];
    va_list ap;
    va_start(ap, fmt);
    write_message(text, fmt, ap);
    va_end(ap);
    // Live, a message box as well (headless runs have no system driver that could show one).
    // Every message ends the program: the screen is given back first.
    if (!platform_options.headless && system_driver) {
        leave_display_mode();
        allegro_message("%s", text);
    }
}

void platform_notice(const char *fmt, ...)
{
    char text[kMaxMessage];
    va_list ap;
    va_start(ap, fmt);
    write_message(text, fmt, ap);
    va_end(ap);
    if (!platform_options.headless)
        show_message_box(text);
}

void report_command_line_error(int argc, char **argv, const char *err)
{
    platform_options.headless = 0;
    for (int i = 1; i < argc; i++)
        if (!std::strcmp(argv[i], "--headless"))
            platform_options.headless = 1;
    platform_notice("zixa: %s\n(zixa --help lists the options)\n", err);
}

int start_allegro_headless()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return -1;
    // Without a display the 16-bit layout must be set by hand: 5-6-5, as on a real screen.
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;
    return 0;
}

namespace {

// A file the run reads or writes by name, with its option.
struct RunFile {
    const char *option;
    const char *path;  // nullptr: not given (or standard output)
};

// Two of the run's files that are one: refused after a message, since the one would be
// written over the other (or the script before it is read).
bool clash(const RunFile &a, const RunFile &b)
{
    if (!a.path || !b.path || !same_place(a.path, b.path))
        return false;
    if (!std::strcmp(a.option, "script"))
        platform_message("--script and --%s name the same file %s: %s\n", b.option, b.path,
                         std::strcmp(b.option, "capture") ? "it would be overwritten before it is read"
                                                          : "the capture would be written over it");
    else
        platform_message("--%s and --%s name the same file %s: the one would be written over the other\n", a.option,
                         b.option, b.path);
    return true;
}

// Exit code 2 after a message when the script, the trace, the recording and the captures
// are not all different files; 0 when they are.
int refuse_files_that_clash()
{
    const PlatformOptions &o = platform_options;
    const RunFile named[] = {
        {"script", o.script},
        {"trace", o.trace && std::strcmp(o.trace, "-") != 0 ? o.trace : nullptr},
        {"record", o.record},
    };
    for (size_t i = 0; i < std::size(named); i++)
        for (size_t j = i + 1; j < std::size(named); j++)
            if (clash(named[i], named[j]))
                return kExitUsage;
    for (int c = 0; o.capture_dir && c < o.capture_count; c++) {
        char path[kMaxCaptureDir + 32];
        const RunFile frame{"capture", capture_path(path, sizeof path, o.capture_at[c])};
        for (const RunFile &f : named)
            if (clash(f, frame))
                return kExitUsage;
    }
    return 0;
}

}  // namespace

int platform_start(const char *argv0)
{
    clock_gettime(CLOCK_MONOTONIC, &started_at);
    keep_first_signal_actions();
    const PlatformOptions &o = platform_options;

#ifdef SIGPIPE
    // A reader that has gone (--trace - | head -1) makes the next write fail, and the run
    // ends with the message and exit code 1 as for any failed output, not by the signal.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    if (int code = refuse_files_that_clash())
        return code;
    if (o.trace) {
        // Binary: the same bytes on every system (no CR before each newline on Windows).
        trace_file = !std::strcmp(o.trace, "-") ? binary_stdout() : fopen_output_file(o.trace, kOutputFileMode);
        if (!trace_file) {
            platform_message("Cannot write the trace file %s: %s\n", o.trace, file_error_text(errno));
            return kExitUsage;
        }
    }
    if (o.script) {
        char err[512];
        if (load_script(&script, o.script, err, sizeof err) != 0) {
            platform_message("%s\n", err);
            return kExitUsage;
        }
        // The run's input comes from the script alone, also when a keyboard is present.
        take_keys_from_keyboard(false);
    }
    if (o.capture_dir && make_folders(o.capture_dir, 0755) != 0) {
        platform_message("Cannot make the capture folder %s: %s\n", o.capture_dir, std::strerror(errno));
        return kExitFailure;
    }
    if (o.record) {
        record_file = fopen_output_file(o.record, kOutputFileMode);
        if (!record_file) {
            platform_message("Cannot write the record file %s: %s\n", o.record, file_error_text(errno));
            return kExitUsage;
        }
        std::fprintf(record_file, "# zixa input recording: frame action key\n");
    }

    if (o.headless) {
        if (start_allegro_headless() != 0) {
            platform_message("Cannot start the Allegro library: %s\n", allegro_error);
            return kExitFailure;
        }
        catch_ending_signals();
        return 0;
    }

    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) {
        platform_message("Cannot start the Allegro library%s%s: no display could be opened "
                         "(is DISPLAY set?).\nRun with --headless to play without a screen.\n",
                         allegro_error[0] ? ": " : "", allegro_error);
        return kExitFailure;
    }
    catch_ending_signals();
    if (install_keyboard() != 0) {
        platform_message("Cannot start the keyboard driver: %s\n", allegro_error);
        return kExitFailure;
    }
    if (install_timer() != 0) {
        platform_message("Cannot start the timer driver: %s\n", allegro_error);
        return kExitFailure;
    }
    install_mouse();  // nothing reads the mouse; a failure does not matter
    set_window_title("ZIXA");
    (void)argv0;
    return 0;
}

int platform_set_graphics(int windowed, int scale)
{
    set_color_depth(16);
    if (platform_options.headless) {
        headless_screen = create_bitmap(320, 240);
        if (!headless_screen) {
            platform_message("Cannot create the 320x240 headless screen\n");
            return kExitFailure;
        }
        return 0;
    }
    if (platform_options.windowed >= 0)
        windowed = platform_options.windowed;
    if (platform_options.scale > 0)
        scale = platform_options.scale;
    if (scale < kFitScale || scale > kMaxScale) {
        platform_message("The setting scale must be 0 (as large as fits) to 4, not %d\n", scale);
        return kExitFailure;
    }
    if (set_display_mode(windowed, scale) != 0) {
        platform_message("Cannot set a graphics mode: %s\n", allegro_error);
        return kExitFailure;
    }
    // After the mode: the pause label is drawn in the game's 16-bit layout.
    if (start_controls() != 0)
        return kExitFailure;
    watch_focus();
    set_close_button_callback(on_close_button);
    return 0;
}

int platform_start_sound(const char *config_path)
{
    if (platform_options.headless)
        return 0;
    // Headroom in the mixer: each voice at a quarter of full scale, so that four samples
    // at full volume in one moment (the music, a double hit, the splat and an arrival)
    // still sum below full scale instead of clipping. The game's own volumes stay as
    // they are; the player's volume setting scales the whole mix.
    set_volume_per_voice(kMixVoiceScale);
    choose_sound_buffer();
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, config_path) != 0)
        return -1;
    report_sound_device();
    sound_live = digi_driver && digi_driver->id != DIGI_NONE;
    apply_volume();
    return 0;
}

void set_present_source(BITMAP *back_buffer) { present_source = back_buffer; }
void set_trace_source(void (*fill)(TraceFields *)) { fill_trace = fill; }
void set_quit_handler(void (*handler)()) { quit_handler = handler; }
void set_frame_hook(void (*hook)(long, Screen)) { frame_hook = hook; }
void set_frame_observer(void (*observer)(long, BITMAP *)) { frame_observer = observer; }
long frames_presented() { return frame_count; }

void platform_prepare_first_frame()
{
    release_all_keys();
    prepare_input(1, Screen::None);
}

void present_frame(Screen s)
{
    if (platform_options.headless) {
        blit(present_source, headless_screen, 0, 0, 0, 0, 320, 240);
    } else {
        display_picture(picture_with_signs(present_source));
        rest(10);
        poll_platform_keys(present_source);
    }
    long n = ++frame_count;
    page_frame_presented(n, platform_options.headless);
    if (frame_observer)
        frame_observer(n, present_source);

    if (trace_file) {
        TraceFields f{};
        if (fill_trace)
            fill_trace(&f);
        std::fprintf(trace_file,
                     "%ld frame %s level=%d lf=%d score=%d lives=%d energy=%d pose=%d phase=%d live=%d "
                     "outcome=%d cursor=%d tphase=%d bf=%d bphase=%d lane=%d\n",
                     n, screen_name(s), f.level, f.lf, f.score, f.lives, f.energy, f.pose, f.phase, f.live, f.outcome,
                     f.cursor, f.tphase, f.bf, f.bphase, f.lane);
        // A live run's trace can be followed while it runs (a pause shows as no new lines):
        // written out with every frame, as no system's line buffering is the same (the
        // Windows C library has none).
        if (!platform_options.headless)
            std::fflush(trace_file);
    }
    if (platform_options.capture_dir && captures_frame(n))
        capture(n);
    if (platform_options.frames > 0 && n >= platform_options.frames)
        std::exit(platform_finish(kExitOk));
    if (close_is_requested() && quit_handler) {
        if (int sig = ending_signal())
            std::fprintf(stderr, "zixa: ended by signal %d: the game ends as at QUIT\n", sig);
        close_requested.store(0);
        quit_handler();
    }
}

void take_frame_input(Screen ran) { prepare_input(frame_count + 1, ran); }

int platform_finish(int code)
{
    if (!platform_options.headless)
        display_wait();
    trace_printf("%ld exit %d\n", frame_count + 1, code);
    // A trace or recording that lost a write is no record of the run: the run fails.
    if (trace_file && !close_output(&trace_file, "trace", platform_options.trace) && code == kExitOk)
        code = kExitFailure;
    if (record_file && !close_output(&record_file, "record", platform_options.record) && code == kExitOk)
        code = kExitFailure;
    if (platform_options.timedemo) {
        double seconds = seconds_since(started_at);
        std::printf("timedemo frames=%ld seconds=%.3f fps=%.1f\n", frame_count, seconds,
                    seconds > 0 ? frame_count / seconds : 0.0);
        if (platform_options.autoplay)
            std::printf("timedemo demo_player seconds=%.3f share=%.1f%%\n", hook_seconds,
                        seconds > 0 ? 100.0 * hook_seconds / seconds : 0.0);
        std::fflush(stdout);
    }
    page_program_ends(code);
    return code;
}
