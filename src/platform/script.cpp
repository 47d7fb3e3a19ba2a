// Reading, applying and recording input scripts.
#include "script.h"

#include <allegro.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "keys.h"

namespace {

struct KeyName {
    const char *name;
    int key;
};
const KeyName named_keys[] = {
    {"UP", KEY_UP},       {"DOWN", KEY_DOWN},   {"LEFT", KEY_LEFT},       {"RIGHT", KEY_RIGHT},
    {"ESC", KEY_ESC},     {"ENTER", KEY_ENTER}, {"SPACE", KEY_SPACE},     {"LCTRL", KEY_LCONTROL},
    {"RCTRL", KEY_RCONTROL},
};
const char *const letter_names[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

// The keys --record watches, in the order their changes are written.
int recorded_key(int i)
{
    constexpr int named = sizeof named_keys / sizeof named_keys[0];
    return i < named ? named_keys[i].key : KEY_A + (i - named);
}
constexpr int kRecordedKeys = sizeof named_keys / sizeof named_keys[0] + 26;

}  // namespace

int script_key_code(const char *name)
{
    for (const KeyName &k : named_keys)
        if (!std::strcmp(k.name, name))
            return k.key;
    if (name[0] >= 'A' && name[0] <= 'Z' && name[1] == '\0')
        return KEY_A + (name[0] - 'A');
    return 0;
}

const char *script_key_name(int key)
{
    for (const KeyName &k : named_keys)
        if (k.key == key)
            return k.name;
    if (key >= KEY_A && key <= KEY_Z)
        return letter_names[key - KEY_A];
    return nullptr;
}

int parse_script(Script *s, const char *text, const char *name, char *err, size_t errlen)
{
    s->events.clear();
    s->next = 0;
    s->tapped.clear();
    long last_frame = 0;
    int line_no = 0;
    const char *p = text;
    while (*p) {
        const char *eol = std::strchr(p, '\n');
        std::string line(p, eol ? static_cast<size_t>(eol - p) : std::strlen(p));
        p = eol ? eol + 1 : p + line.size();
        line_no++;
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        char frame_text[64], action_text[64], key_text[64], extra[8];
        int n = std::sscanf(line.c_str(), "%63s %63s %63s %7s", frame_text, action_text, key_text, extra);
        if (n <= 0)
            continue;  // blank or comment only
        auto fail = [&](const char *what) {
            std::snprintf(err, errlen, "%s:%d: %s", name, line_no, what);
            return -1;
        };
        if (n != 3)
            return fail("expected 'frame action key'");
        char *end = nullptr;
        long frame = std::strtol(frame_text, &end, 10);
        if (*end != '\0' || frame < 1)
            return fail("the frame must be a whole number of 1 or more");
        if (frame < last_frame)
            return fail("frames must not decrease from line to line");
        ScriptEvent e{frame, ScriptAction::Down, 0};
        if (!std::strcmp(action_text, "down"))
            e.action = ScriptAction::Down;
        else if (!std::strcmp(action_text, "up"))
            e.action = ScriptAction::Up;
        else if (!std::strcmp(action_text, "tap"))
            e.action = ScriptAction::Tap;
        else
            return fail("the action must be down, up or tap");
        e.key = script_key_code(key_text);
        if (!e.key)
            return fail("unknown key (UP DOWN LEFT RIGHT A-Z ESC ENTER SPACE LCTRL RCTRL)");
        s->events.push_back(e);
        last_frame = frame;
    }
    s->tapped.reserve(s->events.size() < 64 ? 64 : s->events.size());
    return 0;
}

int load_script(Script *s, const char *path, char *err, size_t errlen)
{
    FILE *f = std::fopen(path, "rb");
    if (!f) {
        std::snprintf(err, errlen, "Cannot read the script %s: %s", path, std::strerror(errno));
        return -1;
    }
    std::string text;
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, got);
    std::fclose(f);
    return parse_script(s, text.c_str(), path, err, errlen);
}

void apply_script_events(Script *s, long frame)
{
    for (int k : s->tapped)
        set_key(k, false);
    s->tapped.clear();
    while (s->next < s->events.size() && s->events[s->next].frame <= frame) {
        const ScriptEvent &e = s->events[s->next++];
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
        if (now != r->down[k]) {
            std::fprintf(out, "%ld %s %s\n", frame, now ? "down" : "up", script_key_name(k));
            r->down[k] = now;
        }
    }
}
