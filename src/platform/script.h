// Input scripts: "frame action key" lines, read for --script and written for --record.
#pragma once

#include <cstdio>
#include <vector>

enum class ScriptAction { Down, Up, Tap };

struct ScriptEvent {
    long frame;
    ScriptAction action;
    int key;  // a KEY_... constant
};

struct Script {
    std::vector<ScriptEvent> events;  // read once at start-up
    size_t next;                      // first event not yet applied
    std::vector<int> tapped;          // keys tapped in the frame just applied
};

// Reads a script file as it is at open. Returns 0, or -1 with "FILE:LINE: what" in err.
int load_script(Script *s, const char *path, char *err, size_t errlen);
// Reads the script from an opened file of size bytes (at open), named name in messages: a
// file that grew meanwhile (a recording still being written) counts to its last whole line
// within that size. Returns 0, or -1 with the reason in err.
int read_script(Script *s, std::FILE *f, long long size, const char *name, char *err, size_t errlen);
// Parses n bytes of script text (the same rules): words split on blanks, none longer than
// 63 characters, frames of digits that fit a long, no NUL byte. Returns 0, or -1 with
// "NAME:LINE: what" in err.
int parse_script(Script *s, const char *text, size_t n, const char *name, char *err, size_t errlen);
// The same for zero-terminated text.
int parse_script(Script *s, const char *text, const char *name, char *err, size_t errlen);

// Applies the events of frame `frame` to the key array: first releases the keys tapped in
// the previous frame, then sets this frame's downs, ups and taps.
void apply_script_events(Script *s, long frame);

// Script key names: UP DOWN LEFT RIGHT A..Z ESC ENTER SPACE LCTRL RCTRL.
int script_key_code(const char *name);  // KEY_... or 0
const char *script_key_name(int key);   // nullptr for keys a script cannot name

// Remembers the keys of the last frame so that --record writes only changes.
struct RecordState {
    char down[128];  // indexed by KEY_... (KEY_MAX is 127 in 4.4)
};
void record_key_changes(RecordState *r, FILE *out, long frame);
