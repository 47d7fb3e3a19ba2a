// The forge's pictures as they show in play: aliens that stand out from every street, the
// slimes from level 5's road, light text legible over the pictures behind it, and sprites
// whole inside their frames.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>

#include "paint_common.h"

namespace {

class AllegroEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
        set_color_depth(32);
    }
};
const testing::Environment *const kAllegro = testing::AddGlobalTestEnvironment(new AllegroEnvironment);

struct Picture {
    BITMAP *b;
    explicit Picture(int n) : b(paint_picture(n)) {}
    ~Picture() { destroy_bitmap(b); }
};

// The game shows pictures in 16-bit colour: colours equal there look the same on screen.
int32_t as_565(int32_t c) { return ((getr32(c) >> 3) << 11) | ((getg32(c) >> 2) << 5) | (getb32(c) >> 3); }

std::set<int32_t> alien_body_colours()
{
    std::set<int32_t> s;
    for (int32_t i = 0; i < kAlienPurple.count; i++)
        s.insert(as_565(ramp_colour(kAlienPurple, i)));
    return s;
}

constexpr int kBackgrounds[] = {GfxStreetFirst, GfxStreetFirst + 1, GfxStreetFirst + 2, GfxStreetFirst + 3,
                                GfxStreetFirst + 4};
constexpr int kAlienWalk[] = {GfxAlienWalkA, GfxAlienWalkB};

// Sprites: every object drawn over a street or the boss stage. The hero's frames and the
// slimes stand on the bottom row of their canvas. The stars are points of light a
// few pixels wide whose rays end at their canvas's edge by design: not sprites with a body.
struct SpriteRun {
    int first, last;
    bool stands_on_bottom;
};
constexpr SpriteRun kSprites[] = {
    {GfxHeroFirst, GfxHeroSpecial, true},
    {GfxAlienWalkA, GfxHeartA - 1, false},
    {GfxHeartA, GfxHeartB, false},
    {GfxSlimeLeft, GfxSlimeRight, true},
    {GfxHeroBoss, GfxHeroBoss, false},
    {GfxBlastFirst, GfxWipe - 1, false},
    {GfxFoe, GfxFoe, false},
};

// Outlines and rims are near-black; anything brighter is a sprite's inside.
bool is_inside_colour(int32_t c)
{
    return c != mask_pink() && 30 * getr32(c) + 59 * getg32(c) + 11 * getb32(c) > 48 * 100;
}

// Brightness as the eye weighs the channels (Rec. 601), 0..255.
int luma(int32_t c) { return (299 * getr32(c) + 587 * getg32(c) + 114 * getb32(c)) / 1000; }

// Green as the slimes are: green well over red, and not under blue.
bool is_slime_green(int32_t c) { return getg32(c) > getr32(c) + 24 && getg32(c) >= getb32(c); }

// Share of the pixels of [x0, x1) x [y0, y1) that are not transparent and pass `test`.
template <typename Test>
double share_of(const Picture &p, int x0, int y0, int x1, int y1, Test test)
{
    int n = 0, hits = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            const int32_t c = get(p.b, x, y);
            if (c == mask_pink())
                continue;
            n++;
            hits += test(c) ? 1 : 0;
        }
    return n ? static_cast<double>(hits) / n : 0.0;
}

}  // namespace

// The small font's light rows (white to light blue inside a dark rim) read over a ground
// darker than their fill. The title picture stands at (93, 32) under the menu's level number
// (left edge 214, top 132) and under the high-score table's best score and name (centred on
// 160, tops 190 and 202); these boxes are those places in the picture's own pixels.
TEST(ForgeArt, LightTextHasADarkerGroundOnTheTitlePicture)
{
    struct Place {
        const char *what;
        int x0, y0, x1, y1;
        int max_luma;
    };
    const Place kPlaces[] = {
        {"the menu's level number", 121, 100, 134, 110, 150},
        {"the best score and its name", 43, 158, 91, 180, 200},
    };
    Picture title(GfxTitle);
    for (const Place &place : kPlaces) {
        const double light = share_of(title, place.x0, place.y0, place.x1, place.y1,
                                      [&](int32_t c) { return luma(c) > place.max_luma; });
        EXPECT_EQ(light, 0.0) << place.what << ": " << 100 * light << "% of the ground is lighter than "
                              << place.max_luma;
    }
}

// The backdrops bounce under every row of the high-score table: nearly all of each is dark.
TEST(ForgeArt, TheBouncingBackdropsHaveNoLightPatches)
{
    for (int n : {GfxBackdropA, GfxBackdropB}) {
        Picture p(n);
        const double light = share_of(p, 0, 0, p.b->w, p.b->h, [](int32_t c) { return luma(c) > 150; });
        EXPECT_LE(light, 0.01) << "backdrop " << n << ": " << 100 * light << "% light";
    }
}

// The slimes stand on the bottom rows of the screen; on level 5 that ground is not green.
TEST(ForgeArt, LevelFivesRoadIsNotAsGreenAsTheSlimes)
{
    for (int n : {GfxSlimeLeft, GfxSlimeRight}) {
        Picture p(n);
        EXPECT_GT(share_of(p, 0, 0, p.b->w, p.b->h, is_slime_green), 0.5) << "slime " << n;
    }
    Picture road(GfxStreetFirst + 4);
    const double green = share_of(road, 0, 190, road.b->w, road.b->h, is_slime_green);
    EXPECT_LE(green, 0.01) << 100 * green << "% of level 5's road is slime green";
}

TEST(ForgeArt, NoStreetBackgroundUsesTheAliensBodyColours)
{
    const std::set<int32_t> body = alien_body_colours();
    // The aliens are painted in these colours, or this check would guard nothing.
    for (int n : kAlienWalk) {
        Picture p(n);
        int used = 0;
        for (int y = 0; y < p.b->h; y++)
            for (int x = 0; x < p.b->w; x++)
                used += body.count(as_565(get(p.b, x, y))) ? 1 : 0;
        EXPECT_GT(used, p.b->w * p.b->h / 4) << "alien frame " << n;
    }
    for (int n : kBackgrounds) {
        Picture p(n);
        int shared = 0, first_x = -1, first_y = -1;
        for (int y = 0; y < p.b->h; y++)
            for (int x = 0; x < p.b->w; x++)
                if (body.count(as_565(get(p.b, x, y)))) {
                    if (shared++ == 0)
                        first_x = x, first_y = y;
                }
        EXPECT_EQ(shared, 0) << "background " << n << " has " << shared << " pixels in the aliens' colours, first at "
                             << first_x << "," << first_y;
    }
}

TEST(ForgeArt, NoSpriteHasAnInsideColourOnItsCanvasEdge)
{
    for (const SpriteRun &run : kSprites)
        for (int n = run.first; n <= run.last; n++) {
            Picture p(n);
            ASSERT_NE(p.b, nullptr) << n;
            const int w = p.b->w, h = p.b->h;
            std::string where;
            int count = 0;
            auto check = [&](int x, int y, const char *edge) {
                if (!is_inside_colour(get(p.b, x, y)))
                    return;
                if (count++ < 4)
                    where += std::string(" ") + edge + "(" + std::to_string(x) + "," + std::to_string(y) + ")";
            };
            for (int x = 0; x < w; x++) {
                check(x, 0, "top");
                if (!run.stands_on_bottom)
                    check(x, h - 1, "bottom");
            }
            for (int y = 0; y < h; y++) {
                check(0, y, "left");
                check(w - 1, y, "right");
            }
            EXPECT_EQ(count, 0) << "object " << n << " has " << count << " inside pixels on its edge:" << where;
        }
}
