// The forged archives as the game loads them: every object of the kind and size the game
// code takes for granted, fonts that fit the screen layouts, and samples that play right.
#include <allegro.h>
#include <loadpng.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "assets.h"
#include "fixture.h"
#include "param_names.h"

namespace {

// ---- graphics catalogue ----

class GraphicsCatalogue : public ::testing::TestWithParam<GraphicsEntry> {};

TEST_P(GraphicsCatalogue, ObjectsHaveTheirKindAndSize)
{
    const GraphicsEntry &c = GetParam();
    ASSERT_GE(count_objects(assets.graphics), c.last + 1);
    for (int n = c.first; n <= c.last; n++) {
        ASSERT_EQ(assets.graphics[n].type, c.dat_type) << "object " << n << ": " << c.name;
        if (c.dat_type != DAT_BITMAP)
            continue;
        BITMAP *b = gfx(n);
        EXPECT_EQ(bitmap_color_depth(b), 16) << "object " << n;
        EXPECT_GE(b->w, c.min_w) << "object " << n << ": " << c.name;
        EXPECT_LE(b->w, c.max_w) << "object " << n << ": " << c.name;
        EXPECT_GE(b->h, c.min_h) << "object " << n << ": " << c.name;
        EXPECT_LE(b->h, c.max_h) << "object " << n << ": " << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Archive, GraphicsCatalogue, ::testing::ValuesIn(kGraphicsCatalogue),
                         NameFrom<&GraphicsEntry::name>());

TEST(Archive, HoldsExactlyTheCatalogue)
{
    EXPECT_EQ(count_objects(assets.graphics), GfxCount);
    EXPECT_EQ(count_objects(assets.sounds), SndCount);
    // The spare object is unused but must be present so that the later objects keep their places.
    EXPECT_NE(assets.graphics[GfxSpare].dat, nullptr);
}

TEST(Archive, StreetHeroStandsOnTheBottomRow)
{
    // Every street frame is drawn at the same y, so the figure must reach the bottom row.
    for (int n = GfxHeroFirst; n <= GfxHeroSpecial; n++) {
        BITMAP *b = gfx(n);
        bool ink = false;
        for (int x = 0; x < b->w && !ink; x++)
            ink = getpixel(b, x, b->h - 1) != bitmap_mask_color(b);
        EXPECT_TRUE(ink) << "hero frame " << n << " floats above its bottom row";
    }
}

// ---- fonts ----

FONT *large() { return static_cast<FONT *>(assets.graphics[GfxLargeFont].dat); }
FONT *small() { return static_cast<FONT *>(assets.graphics[GfxSmallFont].dat); }

// The pixels a text leaves on a bitmap cleared to the mask colour.
std::vector<int> rendered(FONT *f, const char *text, int *w = nullptr)
{
    const int tw = text_length(f, text), th = text_height(f);
    if (w)
        *w = tw;
    BITMAP *b = create_bitmap_ex(16, tw > 0 ? tw : 1, th);
    clear_to_color(b, bitmap_mask_color(b));
    textout_ex(b, f, text, 0, 0, -1, -1);
    std::vector<int> px;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            px.push_back(getpixel(b, x, y));
    destroy_bitmap(b);
    return px;
}

int ink_count(const std::vector<int> &px)
{
    int n = 0;
    for (int p : px)
        n += p != MASK_COLOR_16;
    return n;
}

TEST(Fonts, BothAreColourFontsOfTheirHeights)
{
    ASSERT_EQ(assets.graphics[GfxSmallFont].type, DAT_FONT);
    ASSERT_EQ(assets.graphics[GfxLargeFont].type, DAT_FONT);
    EXPECT_TRUE(is_color_font(small()));
    EXPECT_TRUE(is_color_font(large()));
    // Large lines sit 22 pixels apart beside an 18-pixel marker; small rows 12 apart.
    EXPECT_LE(text_height(large()), 18);
    EXPECT_GE(text_height(large()), 12);
    EXPECT_LE(text_height(small()), 12);
    EXPECT_GE(text_height(small()), 7);
    // A colour font draws in its own colours: more than one of them.
    std::vector<int> px = rendered(large(), "A");
    int first = -1;
    bool several = false;
    for (int p : px) {
        if (p == MASK_COLOR_16)
            continue;
        if (first < 0)
            first = p;
        else if (p != first)
            several = true;
    }
    EXPECT_TRUE(several);
}

TEST(Fonts, WheelAndLifeGlyphsArePresent)
{
    for (const char *g : {"#", "$", ".", "<", "A", "Z"}) {
        int w = 0;
        const std::vector<int> px = rendered(large(), g, &w);
        EXPECT_GT(w, 0) << "large glyph " << g;
        EXPECT_GT(ink_count(px), 0) << "large glyph " << g << " draws nothing";
    }
    for (const char *g : {".", "<", ":", "(", ")", "-"})
        EXPECT_GT(ink_count(rendered(small(), g)), 0) << "small glyph " << g << " draws nothing";
}

TEST(Fonts, FullLifeCoversTheEmptySlot)
{
    int wempty = 0, wfull = 0;
    const std::vector<int> empty = rendered(large(), "#", &wempty);
    const std::vector<int> full = rendered(large(), "$", &wfull);
    ASSERT_EQ(wempty, wfull) << "the full icon is drawn exactly over the empty one";
    // Slots are 30 pixels apart.
    EXPECT_GE(wempty, 16);
    EXPECT_LE(wempty, 30);
    EXPECT_NE(empty, full);
    for (size_t i = 0; i < empty.size(); i++) {
        if (empty[i] != MASK_COLOR_16) {
            ASSERT_NE(full[i], MASK_COLOR_16) << "the empty slot shows through the full icon at pixel " << i;
        }
    }
}

struct FitCase {
    bool large_font;
    const char *text;
    int max_width;
};

const FitCase kFits[] = {
    {true, "2X SLIME BONUS 3000!", 320},
    {true, "Special Charged!", 320},
    {true, "Blast 'em hard", 320},
    {true, "BOSS NEARBY!", 320},
    {false, "kick - CTRL + left & right (or A & S)", 320},
    {false, "Charge special power & energy with", 320},
    {false, "score:", 155 - 104},  // the score digits start at x 155
    {false, "energy:", 155 - 94},  // the gauge starts at x 155
    {false, "0", 10},              // score digits sit 10 pixels apart
    {false, "8", 10},
    {false, "(delete)", 320 - 214},
};

class FontFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(FontFit, TextFitsItsPlace)
{
    const FitCase &c = GetParam();
    EXPECT_LE(text_length(c.large_font ? large() : small(), c.text), c.max_width) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontFit, ::testing::ValuesIn(kFits), NameFrom<&FitCase::text>());

// ---- samples ----

const SAMPLE *sample(int n) { return static_cast<const SAMPLE *>(assets.sounds[n].dat); }

// Sample value n as a signed level; Allegro keeps samples unsigned.
int level(const SAMPLE *s, unsigned long i)
{
    if (s->bits == 8)
        return (static_cast<const uint8_t *>(s->data)[i] - 128) * 256;
    return static_cast<const uint16_t *>(s->data)[i] - 32768;
}

TEST(Samples, AllMonoAtOneRateAndUnclipped)
{
    for (int n = 0; n < SndCount; n++) {
        ASSERT_EQ(assets.sounds[n].type, DAT_SAMPLE) << kSampleNames[n];
        const SAMPLE *s = sample(n);
        EXPECT_EQ(s->stereo, 0) << "sample " << n;
        EXPECT_EQ(s->freq, sample(0)->freq) << "sample " << n;
        EXPECT_EQ(s->bits, sample(0)->bits) << "sample " << n;
        ASSERT_GT(s->len, 0u) << "sample " << n;
        int peak = 0;
        for (unsigned long i = 0; i < s->len; i++)
            peak = std::max(peak, std::abs(level(s, i)));
        EXPECT_LT(peak, 32767) << kSampleNames[n] << " clips";
        EXPECT_GT(peak, 4000) << kSampleNames[n] << " is nearly silent";
    }
}

struct LoopCase {
    int sample;
    const char *what;
};

const LoopCase kLoops[] = {
    {SndFinalMusic, "boss music, final part"}, {SndBossMusic, "boss music"}, {SndAlarm, "boss-stage alarm"},
    {SndNameMusic, "name-entry music"},        {SndMenuMusic, "menu music"},
};

class SampleLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(SampleLoop, LoopsWithoutAClick)
{
    const SAMPLE *s = sample(GetParam().sample);
    ASSERT_GT(s->len, 2u);
    // The step from the last sample back to the first is no bigger than a small step
    // inside the music, and the loop carries no offset.
    EXPECT_LE(std::abs(level(s, 0) - level(s, s->len - 1)), 1000) << GetParam().what;
    double mean = 0;
    for (unsigned long i = 0; i < s->len; i++)
        mean += level(s, i);
    mean /= s->len;
    EXPECT_LT(std::abs(mean), 100.0) << GetParam().what;
    // Several bars, not a blip.
    EXPECT_GE(s->len, static_cast<unsigned long>(s->freq) * 2) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleLoop, ::testing::ValuesIn(kLoops), NameFrom<&LoopCase::what>());

TEST(Samples, TitleZoomLastsThroughTheZoom)
{
    // The zoom runs 190 frames of at least 10 ms; the title stops the sound itself.
    const SAMPLE *s = sample(SndTitleZoom);
    EXPECT_GE(s->len, static_cast<unsigned long>(s->freq) * 190 / 100);
}

TEST(Samples, EffectsAreShort)
{
    // Effects are one-shot sounds: none may drone on like the loops.
    for (int n : {SndFoeHit, SndShot, SndKill, SndAlienArrives, SndHeart, SndJump, SndHurt, SndPunch, SndSlimeAlien,
                  SndSlimeSpit, SndKick, SndDoubleHit, SndBlipDown, SndRefusal, SndConfirm, SndBlipUp})
        EXPECT_LT(sample(n)->len, static_cast<unsigned long>(sample(n)->freq)) << kSampleNames[n];
}

// ---- contact sheet ----

TEST(Archive, ContactSheetWasWritten)
{
    PALETTE pal;
    BITMAP *sheet = load_png("data/contact_sheet.png", pal);
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(sheet->w, 320);
    EXPECT_GT(sheet->h, 240);
    destroy_bitmap(sheet);
}

}  // namespace
