// The forge's pictures as they show in play: aliens that stand out from every street, and
// sprites whole inside their frames.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>

#include "paint_common.h"

namespace {

class AllegroEnvironment : public testing::Environment {
 public:
  void SetUp() override {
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

std::set<int32_t> alien_body_colours() {
  std::set<int32_t> s;
  for (int32_t i = 0; i < kAlienPurple.count; i++) s.insert(as_565(ramp_colour(kAlienPurple, i)));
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
bool is_inside_colour(int32_t c) {
  return c != mask_pink() && 30 * getr32(c) + 59 * getg32(c) + 11 * getb32(c) > 48 * 100;
}

}  // namespace

TEST(ForgeArt, NoStreetBackgroundUsesTheAliensBodyColours) {
  const std::set<int32_t> body = alien_body_colours();
  // The aliens are painted in these colours, or this check would guard nothing.
  for (int n : kAlienWalk) {
    Picture p(n);
    int used = 0;
    for (int y = 0; y < p.b->h; y++)
      for (int x = 0; x < p.b->w; x++) used += body.count(as_565(get(p.b, x, y))) ? 1 : 0;
    EXPECT_GT(used, p.b->w * p.b->h / 4) << "alien frame " << n;
  }
  for (int n : kBackgrounds) {
    Picture p(n);
    int shared = 0, first_x = -1, first_y = -1;
    for (int y = 0; y < p.b->h; y++)
      for (int x = 0; x < p.b->w; x++)
        if (body.count(as_565(get(p.b, x, y)))) {
          if (shared++ == 0) first_x = x, first_y = y;
        }
    EXPECT_EQ(shared, 0) << "background " << n << " has " << shared << " pixels in the aliens' colours, first at "
                         << first_x << "," << first_y;
  }
}

TEST(ForgeArt, NoSpriteHasAnInsideColourOnItsCanvasEdge) {
  for (const SpriteRun &run : kSprites)
    for (int n = run.first; n <= run.last; n++) {
      Picture p(n);
      ASSERT_NE(p.b, nullptr) << n;
      const int w = p.b->w, h = p.b->h;
      std::string where;
      int count = 0;
      auto check = [&](int x, int y, const char *edge) {
        if (!is_inside_colour(get(p.b, x, y))) return;
        if (count++ < 4) where += std::string(" ") + edge + "(" + std::to_string(x) + "," + std::to_string(y) + ")";
      };
      for (int x = 0; x < w; x++) {
        check(x, 0, "top");
        if (!run.stands_on_bottom) check(x, h - 1, "bottom");
      }
      for (int y = 0; y < h; y++) {
        check(0, y, "left");
        check(w - 1, y, "right");
      }
      EXPECT_EQ(count, 0) << "object " << n << " has " << count << " inside pixels on its edge:" << where;
    }
}
