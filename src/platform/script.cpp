// Reading, applying and recording input scripts.
#include "script.h"

#include <allegro.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files.h"
#include "keys.h"

namespace {

// One table serves both directions: script_key_code looks up by name, script_key_name by code, so
// a key added here can be both read from a script and recorded.
struct KeyName {
    const char *name;
    int key;
};
// clang-format off
const KeyName named_keys[] = {
    {"UP", KEY_UP},       {"DOWN", KEY_DOWN},   {"LEFT", KEY_LEFT},       {"RIGHT", KEY_RIGHT},
    {"ESC", KEY_ESC},     {"ENTER", KEY_ENTER}, {"SPACE", KEY_SPACE},     {"LCTRL", KEY_LCONTROL},
    {"RCTRL", KEY_RCONTROL},
};
// clang-format on
const char *const letter_names[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

// The keys --record watches, in the order their changes are written.
int recorded_key(int i)
{
    constexpr int named = sizeof named_keys / sizeof named_keys[0];
    // The 9 named keys come first, then the letters: i = 9 gives KEY_A and i = 34 gives KEY_Z.
    // This relies on the letter codes being consecutive.
    return i < named ? named_keys[i].key : KEY_A + (i - named);
}
constexpr int kRecordedKeys = sizeof named_keys / sizeof named_keys[0] + 26;

}  // namespace

int script_key_code(const char *name)
{
    for (const KeyName &k : named_keys)
        if (!std::strcmp(k.name, name))
            return k.key;
    // An empty name fails the range test on name[0], so name[1] is never read past its end.
    // Lower-case names match nothing.
    if (name[0] >= 'A' && name[0] <= 'Z' && name[1] == '\0')
        return KEY_A + (name[0] - 'A');
    return 0;
}

const char *script_key_name(int code)
{
    for (const KeyName &k : named_keys)
        if (k.key == code)
            return k.name;
    if (code >= KEY_A && code <= KEY_Z)
        return letter_names[code - KEY_A];
    return nullptr;
}

namespace {

// The longest word a script line may hold; longer ones are refused, never split.
constexpr size_t kMaxScriptWord = 63;
// The longest script file read: a recording of days of play stays far below it.
constexpr long long kMaxScriptBytes = 16LL << 20;

// Counting '\r' as a blank lets files with CRLF line endings parse; '\n' is absent because the
// lines are already cut there.
bool is_script_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A view into the script text, not zero-terminated and valid only as long as that text.
struct Word {
    const char *at;
    size_t len;
    bool is(const char *text) const { return std::strlen(text) == len && std::memcmp(at, text, len) == 0; }
};

// A frame number: digits only, 1 or more, no larger than a long holds.
bool read_frame(const Word &w, long *frame)
{
    long v = 0;
    for (size_t i = 0; i < w.len; i++) {
        if (w.at[i] < '0' || w.at[i] > '9')
            return false;
        int d = w.at[i] - '0';
        // Tests before multiplying, since signed overflow is undefined. With a 64-bit long and v =
        // 922337203685477580, the digit 7 still passes, but 8 lowers the limit to
        // 922337203685477579 and is refused.
        if (v > (LONG_MAX - d) / 10)
            return false;
        v = v * 10 + d;
    }
    *frame = v;
    return w.len > 0 && v >= 1;
}

}  // namespace

// Stops at the first bad line. The events of the lines before it stay in s, so a script that
// returned -1 is only partly filled.
int parse_script(Script *s, const char *text, size_t n, const char *name, char *err, size_t errlen)
{
    s->events.clear();
    s->next = 0;
    s->tapped.clear();
    long last_frame = 0;
    int line_no = 0;
    const char *p = text, *end = text + n;
    while (p < end) {
        const char *eol = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char *line_end = eol ? eol : end;
        const char *line = p;
        // Moves on before the line is examined, so that the continue for blank lines cannot loop
        // on the same one.
        p = eol ? eol + 1 : end;
        line_no++;
        auto fail = [&](const char *what) {
            std::snprintf(err, errlen, "%s:%d: %s", name, line_no, what);
            return -1;
        };
        // Checked before the comment is cut off, so a NUL inside a comment is refused too.
        if (std::memchr(line, '\0', static_cast<size_t>(line_end - line)))
            return fail("the line holds a NUL byte");
        const char *hash = static_cast<const char *>(std::memchr(line, '#', static_cast<size_t>(line_end - line)));
        if (hash)
            line_end = hash;
        // The words of the line, split on blanks; a fourth word only shows there is one too many.
        Word words[4];
        int count = 0;
        for (const char *q = line; q < line_end && count < 4;) {
            while (q < line_end && is_script_space(*q))
                q++;
            if (q == line_end)
                break;
            const char *start = q;
            while (q < line_end && !is_script_space(*q))
                q++;
            // This limit is also what keeps the copy into key_text within its 64 bytes.
            if (static_cast<size_t>(q - start) > kMaxScriptWord)
                return fail("a word is longer than 63 characters");
            words[count++] = Word{start, static_cast<size_t>(q - start)};
        }
        if (count == 0)
            continue;  // blank or comment only
        if (count != 3)
            return fail("expected 'frame action key'");
        long frame = 0;
        if (!read_frame(words[0], &frame))
            return fail("the frame must be a whole number from 1 to 9223372036854775807");
        // Equal frames are fine and apply in file order. apply_script_events stops at the first
        // later event, so a smaller frame after it would be reached too late.
        if (frame < last_frame)
            return fail("frames must not decrease from line to line");
        ScriptEvent e{frame, ScriptAction::Down, 0};
        if (words[1].is("down"))
            e.action = ScriptAction::Down;
        else if (words[1].is("up"))
            e.action = ScriptAction::Up;
        else if (words[1].is("tap"))
            e.action = ScriptAction::Tap;
        else
            return fail("the action must be down, up or tap");
        char key_text[kMaxScriptWord + 1];
        std::memcpy(key_text, words[2].at, words[2].len);
        key_text[words[2].len] = '\0';
        e.key = script_key_code(key_text);
        if (!e.key)
            return fail("unknown key (UP DOWN LEFT RIGHT A-Z ESC ENTER SPACE LCTRL RCTRL)");
        s->events.push_back(e);
        last_frame = frame;
    }
    // One frame can tap at most as many keys as there are events, so apply_script_events never has
    // to grow this vector during play.
    s->tapped.reserve(s->events.size() < 64 ? 64 : s->events.size());
    return 0;
}

int parse_script(Script *s, const char *text, const char *name, char *err, size_t errlen)
{
    return parse_script(s, text, std::strlen(text), name, err, errlen);
}

int read_script(Script *s, std::FILE *f, long long size, const char *name, char *err, size_t errlen)
{
    std::string text;
    bool grew = false;
    if (int why = read_opened_file(f, size, &text, &grew)) {
        std::snprintf(err, errlen, "Cannot read the script %s: %s", name, file_error_text(why));
        return -1;
    }
    // Half a line of a file still being written could read as another event ("300 up L"
    // of "300 up LEFT"): only whole lines count.
    if (grew && !text.empty() && text.back() != '\n') {
        // "1 down UP\n300 up L" has its last newline at index 9 and is cut to 10 bytes, leaving
        // one event. Without any newline the text becomes empty, which parses as a script with no
        // events.
        const size_t last = text.rfind('\n');
        text.resize(last == std::string::npos ? 0 : last + 1);
    }
    return parse_script(s, text.data(), text.size(), name, err, errlen);
}

int load_script(Script *s, const char *path, char *err, size_t errlen)
{
    long long size = 0;
    std::FILE *f = fopen_regular_file(path, kMaxScriptBytes, &size);
    if (!f) {
        std::snprintf(err, errlen, "Cannot read the script %s: %s", path, file_error_text(errno));
        return -1;
    }
    // read_script leaves the file open, so it is closed here whether or not the reading succeeded.
    const int rc = read_script(s, f, size, path, err, errlen);
    std::fclose(f);
    return rc;
}

void apply_script_events(Script *s, long frame)
{
    // Releases come before the new events, so a key tapped in frames 10 and 11 goes up and down
    // again in the call for 11, and a "down" right after a tap stays held.
    for (int k : s->tapped)
        set_key(k, false);
    s->tapped.clear();
    while (s->next < s->events.size() && s->events[s->next].frame <= frame) {
        const ScriptEvent &e = s->events[s->next++];
        // Skipped events still advance next, so they are dropped for good: if the first call is
        // for frame 5, an event of frame 3 never touches a key.
        if (e.frame < frame)
            continue;  // an event for a frame the program never built (it ended first)
        set_key(e.key, e.action != ScriptAction::Up);
        if (e.action == ScriptAction::Tap)
            s->tapped.push_back(e.key);
    }
}

void record_key_changes(RecordState *r, FILE *out, long frame)
{
    for (int i = 0; i < kRecordedKeys; i++) {
        int k = recorded_key(i);
        char now = key_down(k) ? 1 : 0;
        // Only a difference from the last call is written: A held during frames 10 to 12 gives "10
        // down A" and "13 up A". Calls with rising frames therefore produce lines in the order
        // parse_script demands.
        if (now != r->down[k]) {
            std::fprintf(out, "%ld %s %s\n", frame, now ? "down" : "up", script_key_name(k));
            r->down[k] = now;
        }
    }
}
