// The script parser on any bytes: it accepts or names a line; what it accepts has frames
// of 1 or more that never fall and keys a script can name, and written out again as
// script text it parses to the same events.
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    Script s;
    char err[256] = "";
    int r = parse_script(&s, reinterpret_cast<const char *>(data), size, "f", err, sizeof err);
    if (r != 0) {
        FUZZ_CHECK(r == -1);
        FUZZ_CHECK(std::strncmp(err, "f:", 2) == 0);
        return 0;
    }
    static const char *const actions[] = {"down", "up", "tap"};
    std::string text;
    long last = 1;
    for (const ScriptEvent &e : s.events) {
        FUZZ_CHECK(e.frame >= last);
        last = e.frame;
        const char *name = script_key_name(e.key);
        FUZZ_CHECK(name != nullptr);
        text += std::to_string(e.frame) + " " + actions[static_cast<int>(e.action)] + " " + name + "\n";
    }
    Script again;
    FUZZ_CHECK(parse_script(&again, text.data(), text.size(), "again", err, sizeof err) == 0);
    FUZZ_CHECK(again.events.size() == s.events.size());
    for (size_t i = 0; i < s.events.size(); i++) {
        FUZZ_CHECK(again.events[i].frame == s.events[i].frame);
        FUZZ_CHECK(again.events[i].action == s.events[i].action);
        FUZZ_CHECK(again.events[i].key == s.events[i].key);
    }
    return 0;
}
