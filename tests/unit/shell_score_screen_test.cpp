// Scores are unsigned: from 2^31 up they print as the large numbers they are, on the score
// table and on the game-over screen.
#include "fixture.h"

#include <allegro.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "assets.h"
#include "highscores.h"
#include "param_names.h"
#include "score_screen.h"
#include "screens.h"
#include "street.h"

namespace {

enum class Align { Right, Centre };

// Whether `text` is drawn on the back buffer with its right edge (or centre) at x and its
// top at some row y: drawing it once more there changes no pixel. Returns that row or -1.
int row_showing(FONT *f, const char *text, int x, Align align)
{
    BITMAP *bb = assets.back_buffer;
    BITMAP *copy = create_bitmap(bb->w, bb->h);
    const int w = text_length(f, text), h = text_height(f);
    const int left = align == Align::Right ? x - w : x - w / 2;
    int found = -1;
    for (int y = 0; y + h <= bb->h && found < 0; y++) {
        blit(bb, copy, 0, 0, 0, 0, bb->w, bb->h);
        int inked = 0;
        for (int yy = y; yy < y + h; yy++)
            for (int xx = left; xx < left + w; xx++)
                inked += getpixel(bb, xx, yy) != 0 ? 1 : 0;
        if (inked == 0)
            continue;
        if (align == Align::Right)
            textout_right_ex(copy, f, text, x, y, -1, -1);
        else
            textout_centre_ex(copy, f, text, x, y, -1, -1);
        bool same = true;
        for (int yy = y; yy < y + h && same; yy++)
            for (int xx = left; xx < left + w && same; xx++)
                same = getpixel(copy, xx, yy) == getpixel(bb, xx, yy);
        if (same)
            found = y;
    }
    destroy_bitmap(copy);
    return found;
}

class UnsignedScores : public GameTest {};

TEST_F(UnsignedScores, TheScoreTablePrintsScoresFrom2To31Up)
{
    fill_default_scores(&high_scores, "ZIXA", 0, 0);
    high_scores.rows[0].score = static_cast<int32_t>(4294967295u);
    high_scores.rows[1].score = static_cast<int32_t>(2147483648u);
    high_scores.rows[2].score = 42;
    use_test_script("3 tap ESC\n");
    open_scores(world, ScoresFrom::Menu);
    play_screen(Screen::Scores);
    EXPECT_GE(row_showing(assets.small_font, "4294967295", 225, Align::Right), 0);
    EXPECT_GE(row_showing(assets.small_font, "2147483648", 225, Align::Right), 0);
    EXPECT_LT(row_showing(assets.small_font, "-2147483648", 225, Align::Right), 0) << "signed";
    EXPECT_GE(row_showing(assets.small_font, "00042", 225, Align::Right), 0);
    EXPECT_EQ(row_showing(assets.small_font, "4294967295", 160, Align::Centre), 190);  // the best, below
}

TEST_F(UnsignedScores, TheGameOverScreenPrintsScoresFrom2To31Up)
{
    struct Case {
        uint32_t score;
        const char *line;
    };
    const Case cases[] = {{1234560u, "score: 1234560"}, {3000000000u, "score: 3000000000"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        reset_program_state();
        game.score = static_cast<int32_t>(c.score);
        use_test_script("42 tap ESC\n");
        open_game_over(world, WaitCause::BossLife);
        play_screen(Screen::GameOver);
        tick_wait(world, frame_keys());  // its end, before the next frame is presented
        EXPECT_EQ(row_showing(assets.large_font, c.line, 160, Align::Centre), 100);
    }
}

// Names from a crafted table: what the score screen shows of them.
struct ShownNameCase {
    const char *what;
    const char *name;
    const char *fit;  // a text whose width is the room given ("": room for 63 letters)
    const char *shown;
};
const ShownNameCase shown_name_cases[] = {
    {"a name that fits is shown as it is", "ZIXA", "", "ZIXA"},
    {"control bytes are shown as question marks",
     "A\x01"
     "B\x7f"
     "C\t",
     "", "A?B?C?"},
    {"an escape byte is a question mark too", "\x1b[2J", "", "?[2J"},
    {"bytes past the font are question marks", "\xc3\xa9t\xc3\xa9", "", "?\?t??"},
    {"a long name is cut to the room", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "MMMMM",
     "MMMMM"},
    {"a cut never splits a letter", "MMMMMMMM", "MMMMMM.", "MMMMMM"},
    {"no room shows nothing", "ZIXA", "-", ""},
};

class ShownScoreName : public GameTest, public ::testing::WithParamInterface<ShownNameCase> {};

TEST_P(ShownScoreName, IsCutToItsRoomWithUnprintableBytesAsQuestionMarks)
{
    const ShownNameCase &c = GetParam();
    FONT *f = assets.small_font;
    const int room = !c.fit[0] ? 1000 : std::string(c.fit) == "-" ? 0 : text_length(f, c.fit);
    char shown[64];
    std::memset(shown, 'x', sizeof shown);
    shown_score_name(c.name, f, room, shown);
    EXPECT_STREQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownScoreName, ::testing::ValuesIn(shown_name_cases),
                         NameFrom<&ShownNameCase::what>());

TEST_F(UnsignedScores, ALongNameLeavesItsScoreWhole)
{
    fill_default_scores(&high_scores, "ZIXA", 0, 0);
    std::memset(high_scores.rows[0].name, 'M', 63);
    high_scores.rows[0].name[63] = '\0';
    high_scores.rows[0].score = 12345;
    use_test_script("3 tap ESC\n");
    open_scores(world, ScoresFrom::Menu);
    play_screen(Screen::Scores);
    // The score right of the name and the best's line below are drawn over by nothing.
    EXPECT_EQ(row_showing(assets.small_font, "12345", 225, Align::Right), 60);
    EXPECT_EQ(row_showing(assets.small_font, "12345", 160, Align::Centre), 190);
    // Nothing right of the score column on the name's row.
    BITMAP *bb = assets.back_buffer;
    int inked = 0;
    for (int y = 60; y < 60 + text_height(assets.small_font); y++)
        for (int x = 226; x < 320; x++)
            inked += getpixel(bb, x, y) != 0 ? 1 : 0;
    EXPECT_EQ(inked, 0);
}

}  // namespace
