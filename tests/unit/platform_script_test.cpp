// Input scripts: parsing, errors with their line numbers, and how events reach the keys.
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "keys.h"
#include "param_names.h"
#include "script.h"

namespace {

struct BadScript {
    const char *text;
    const char *where;  // "name:line"
};

TEST(ScriptParse, RejectsBadLinesWithTheirLineNumber)
{
    const BadScript cases[] = {
        {"10 tap ENTER\n12 press ENTER\n", "s:2:"},
        {"# comment\n\n5 down NOSUCHKEY\n", "s:3:"},
        {"20 down UP\n10 up UP\n", "s:2:"},  // frames decrease
        {"0 down UP\n", "s:1:"},             // frames count from 1
        {"x down UP\n", "s:1:"},
        {"5 down\n", "s:1:"},
        {"5 down UP extra\n", "s:1:"},
        {"5 down up\n", "s:1:"},  // key names are upper case
    };
    for (const BadScript &c : cases) {
        Script s;
        char err[256] = "";
        EXPECT_EQ(parse_script(&s, c.text, "s", err, sizeof err), -1) << c.text;
        EXPECT_EQ(std::strncmp(err, c.where, std::strlen(c.where)), 0) << c.text << " -> " << err;
    }
}

// Words are split on blanks by the parser itself: a long word is refused, never cut into
// two; frames must fit a long; a NUL byte ends nothing silently.
struct WordCase {
    const char *what;
    std::string text;
    const char *error;  // nullptr: accepted
    long frame;         // the first event's frame when accepted
};

const WordCase word_cases[] = {
    {"60 zeros before 239tap", std::string(60, '0') + "239tap ENTER\n", "s:1: a word is longer than 63", 0},
    {"a key name of 64 letters", "5 tap " + std::string(64, 'A') + "\n", "s:1: a word is longer than 63", 0},
    {"63 digits with leading zeros", std::string(60, '0') + "239 tap ENTER\n", nullptr, 239},
    {"20-digit frame", "99999999999999999999 tap ENTER\n", "s:1: the frame must be", 0},
    {"one past the largest long", "9223372036854775808 tap ENTER\n", "s:1: the frame must be", 0},
    {"the largest long", "9223372036854775807 tap ENTER\n", nullptr, 9223372036854775807L},
    {"a sign before the frame", "+5 tap ENTER\n", "s:1: the frame must be", 0},
    {"a NUL byte inside a line", std::string("5 tap ENTER\n6 tap\0 ENTER\n", 25), "s:2: the line holds a NUL", 0},
    {"a NUL byte in a comment", std::string("5 tap ENTER # \0\n", 17), "s:1: the line holds a NUL", 0},
    {"a NUL byte after the last line", std::string("5 tap ENTER\n\0", 13), "s:2: the line holds a NUL", 0},
    {"tabs and CRLF line ends", "\t7\ttap  ENTER\r\n8 tap ESC\r\n", nullptr, 7},
    {"no final newline", "9 down UP", nullptr, 9},
};

class ScriptWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(ScriptWords, SplitAndCheckedWhole)
{
    const WordCase &c = GetParam();
    Script s;
    char err[256] = "";
    int r = parse_script(&s, c.text.data(), c.text.size(), "s", err, sizeof err);
    if (c.error) {
        EXPECT_EQ(r, -1) << c.what;
        EXPECT_EQ(std::strncmp(err, c.error, std::strlen(c.error)), 0) << c.what << " -> " << err;
    } else {
        ASSERT_EQ(r, 0) << c.what << " -> " << err;
        ASSERT_FALSE(s.events.empty());
        EXPECT_EQ(s.events[0].frame, c.frame) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptWords, ::testing::ValuesIn(word_cases), NameFrom<&WordCase::what>());

TEST(ScriptParse, AcceptsEveryNamedKeyAndComments)
{
    Script s;
    char err[256];
    const char *text = "# a comment\n"
                       "\n"
                       "1 down UP   # trailing comment\n"
                       "1 down DOWN\n2 tap LEFT\n2 tap RIGHT\n3 down A\n3 down S\n3 down ESC\n4 down ENTER\n"
                       "4 down SPACE\n4 down LCTRL\n4 down RCTRL\n5 down B\n5 down Z\n5 up Z\n";
    ASSERT_EQ(parse_script(&s, text, "s", err, sizeof err), 0) << err;
    ASSERT_EQ(s.events.size(), 14u);
    EXPECT_EQ(s.events[0].key, KEY_UP);
    EXPECT_EQ(s.events[2].action, ScriptAction::Tap);
    EXPECT_EQ(s.events[9].key, KEY_LCONTROL);
    EXPECT_EQ(s.events[10].key, KEY_RCONTROL);
    EXPECT_EQ(s.events[12].key, KEY_Z);
    EXPECT_EQ(s.events[13].action, ScriptAction::Up);
}

TEST(ScriptKeys, NamesAndCodesRoundTrip)
{
    const char *names[] = {"UP",    "DOWN",  "LEFT",  "RIGHT", "A", "S", "ESC",
                           "ENTER", "SPACE", "LCTRL", "RCTRL", "B", "Q", "Z"};
    for (const char *n : names) {
        int k = script_key_code(n);
        ASSERT_NE(k, 0) << n;
        EXPECT_STREQ(script_key_name(k), n);
    }
    EXPECT_EQ(script_key_code("TAB"), 0);
    EXPECT_EQ(script_key_name(KEY_TAB), nullptr);
}

// A script read from a file that is still being written (a recording in progress): what it
// held at open, to its last whole line, so that half a line never reads as another event.
struct GrowingScriptCase {
    const char *what;
    long long size_at_open;  // of "1 tap A\n300 up LEFT\n" (21 bytes), which the file holds by the read
    std::vector<int> keys;   // the events' keys read
};
const GrowingScriptCase growing_script_cases[] = {
    {"a whole file", 21, {KEY_A, KEY_LEFT}},
    {"open after a whole line", 8, {KEY_A}},
    {"open in the middle of a key name", 16, {KEY_A}},
    {"open in the middle of the first line", 4, {}},
};

class GrowingScript : public ::testing::TestWithParam<GrowingScriptCase> {};

TEST_P(GrowingScript, CountsToItsLastWholeLineAtOpen)
{
    const GrowingScriptCase &c = GetParam();
    char text[] = "1 tap A\n300 up LEFT\n";
    std::FILE *f = fmemopen(text, std::strlen(text), "rb");
    ASSERT_NE(f, nullptr);
    Script s{};
    char err[256] = "";
    ASSERT_EQ(read_script(&s, f, c.size_at_open, "rec", err, sizeof err), 0) << err;
    std::fclose(f);
    std::vector<int> keys;
    for (const ScriptEvent &e : s.events)
        keys.push_back(e.key);
    EXPECT_EQ(keys, c.keys);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrowingScript, ::testing::ValuesIn(growing_script_cases),
                         NameFrom<&GrowingScriptCase::what>());

class ScriptApply : public GameTest {};

// A tap holds its key for exactly its own frame; down/up hold from one frame to the one before.
TEST_F(ScriptApply, TapHoldsOneFrameAndDownHoldsUntilUp)
{
    Script s;
    char err[256];
    ASSERT_EQ(parse_script(&s, "3 tap ENTER\n4 down LEFT\n6 up LEFT\n", "s", err, sizeof err), 0);
    struct Expect {
        long frame;
        bool enter, left;
    };
    const Expect table[] = {{1, false, false}, {2, false, false}, {3, true, false}, {4, false, true},
                            {5, false, true},  {6, false, false}, {7, false, false}};
    for (const Expect &e : table) {
        apply_script_events(&s, e.frame);
        latch_frame_keys();
        EXPECT_EQ(key_down(KEY_ENTER), e.enter) << "frame " << e.frame;
        EXPECT_EQ(key_down(KEY_LEFT), e.left) << "frame " << e.frame;
    }
}

// The recorder writes only changes, in the script format, so a recording replays exactly.
TEST_F(ScriptApply, RecordingWritesChangesThatParseBack)
{
    char buf[4096] = "";
    FILE *out = fmemopen(buf, sizeof buf, "w");
    ASSERT_NE(out, nullptr);
    RecordState r{};
    struct Step {
        long frame;
        int key;
        bool down;
    };
    const Step steps[] = {{2, KEY_UP, true}, {5, KEY_UP, false}, {5, KEY_SPACE, true}, {9, KEY_SPACE, false}};
    long frame = 1;
    for (const Step &st : steps) {
        for (; frame < st.frame; frame++) {
            latch_frame_keys();
            record_key_changes(&r, out, frame);
        }
        set_key(st.key, st.down);
    }
    latch_frame_keys();
    record_key_changes(&r, out, frame);
    std::fclose(out);
    EXPECT_STREQ(buf, "2 down UP\n5 up UP\n5 down SPACE\n9 up SPACE\n");
    Script s;
    char err[256];
    EXPECT_EQ(parse_script(&s, buf, "rec", err, sizeof err), 0) << err;
}

// A scripted run does not see the keyboard: a key the driver presses is ignored, and a key
// the script holds stays down even when the driver releases it (as on a lost focus).
class KeyboardOff : public GameTest {
protected:
    void TearDown() override
    {
        take_keys_from_keyboard(true);
        release_all_keys();
    }
};

TEST_F(KeyboardOff, OnlyTheScriptsKeysReachTheFrame)
{
    take_keys_from_keyboard(false);
    set_key(KEY_ENTER, true);
    key[KEY_ESC] = 1;
    key[KEY_ENTER] = 0;
    latch_frame_keys();
    EXPECT_FALSE(key_down(KEY_ESC));
    EXPECT_TRUE(key_down(KEY_ENTER));
    set_key(KEY_ENTER, false);
    latch_frame_keys();
    EXPECT_FALSE(key_down(KEY_ENTER));

    // With the keyboard on, the driver's key array is what counts.
    take_keys_from_keyboard(true);
    key[KEY_ESC] = 1;
    latch_frame_keys();
    EXPECT_TRUE(key_down(KEY_ESC));
}

}  // namespace
