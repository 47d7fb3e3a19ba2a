// The game's icon: a chrome "Z" in the logo's colours, with its maroon shadow and gold
// outline, on a rounded night-blue tile. Painted from shapes in unit coordinates at every
// size (4 x 4 samples a pixel), so each size is sharp rather than a shrunk copy.
#include <allegro.h>
#include <loadpng.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "forge.h"
#include "icon_files.h"

namespace {

// The letter's outline, clockwise, in unit coordinates of the tile.
constexpr float kLetter[][2] = {
    {0.20f, 0.18f}, {0.82f, 0.18f}, {0.82f, 0.33f}, {0.45f, 0.67f}, {0.82f, 0.67f},
    {0.82f, 0.82f}, {0.18f, 0.82f}, {0.18f, 0.67f}, {0.55f, 0.33f}, {0.20f, 0.33f},
};
constexpr int kLetterPoints = static_cast<int>(sizeof kLetter / sizeof kLetter[0]);

constexpr float kCorner = 0.18f;    // radius of the tile's corners
constexpr float kShadow = 0.045f;   // the shadow's offset, down and right
constexpr float kOutline = 0.022f;  // width of the gold outline
constexpr int kSamples = 4;         // samples a pixel, each way

bool in_letter(float u, float v)
{
    bool in = false;
    for (int i = 0, j = kLetterPoints - 1; i < kLetterPoints; j = i++) {
        const float xi = kLetter[i][0], yi = kLetter[i][1], xj = kLetter[j][0], yj = kLetter[j][1];
        if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

// Near the letter: inside it moved by up to the outline's width in eight directions.
bool near_letter(float u, float v)
{
    for (int k = 0; k < 8; k++) {
        const float a = static_cast<float>(k) * 0.785398f;
        if (in_letter(u + std::cos(a) * kOutline, v + std::sin(a) * kOutline))
            return true;
    }
    return false;
}

bool in_tile(float u, float v)
{
    const float cx = std::clamp(u, kCorner, 1.0f - kCorner), cy = std::clamp(v, kCorner, 1.0f - kCorner);
    const float dx = u - cx, dy = v - cy;
    return u >= 0 && v >= 0 && u < 1 && v < 1 && dx * dx + dy * dy <= kCorner * kCorner;
}

struct Rgba {
    float r, g, b, a;
};

Rgba lerp(const int32_t a[3], const int32_t b[3], float t)
{
    return Rgba{a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, 1};
}

// The colour of one sample.
Rgba sample(float u, float v)
{
    if (!in_tile(u, v))
        return Rgba{0, 0, 0, 0};
    if (in_letter(u, v)) {
        // Chrome: a pale sky above the middle line, a glowing orange below it.
        static const int32_t sky_top[3] = {40, 70, 200}, sky_low[3] = {225, 235, 255};
        static const int32_t sun_top[3] = {255, 190, 90}, sun_low[3] = {205, 85, 40};
        const float t = (v - 0.18f) / 0.64f;
        return t < 0.5f ? lerp(sky_top, sky_low, t * 2) : lerp(sun_top, sun_low, (t - 0.5f) * 2);
    }
    if (near_letter(u, v))
        return Rgba{250, 225, 90, 1};
    if (in_letter(u - kShadow, v - kShadow))
        return Rgba{110, 20, 45, 1};
    // The tile: night blue at the top to dark violet, a thin lighter rim.
    static const int32_t night[3] = {18, 22, 58}, violet[3] = {58, 18, 70};
    Rgba c = lerp(night, violet, v);
    if (!in_tile((u - 0.5f) * 1.06f + 0.5f, (v - 0.5f) * 1.06f + 0.5f)) {
        c.r += 50;
        c.g += 50;
        c.b += 70;
    }
    return c;
}

// The icon at size x size: a 32-bit bitmap with an alpha channel.
BITMAP *paint_icon(int size)
{
    BITMAP *b = create_bitmap_ex(32, size, size);
    if (!b)
        return nullptr;
    const float step = 1.0f / static_cast<float>(size * kSamples);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            // Colours weighted by coverage, so the edges blend into transparency.
            float r = 0, g = 0, bl = 0, a = 0;
            for (int sy = 0; sy < kSamples; sy++)
                for (int sx = 0; sx < kSamples; sx++) {
                    const Rgba s = sample((x * kSamples + sx + 0.5f) * step, (y * kSamples + sy + 0.5f) * step);
                    r += s.r * s.a, g += s.g * s.a, bl += s.b * s.a, a += s.a;
                }
            const int alpha = static_cast<int>(std::lround(a * 255.0f / (kSamples * kSamples)));
            const auto channel = [&](float sum) {
                return a > 0 ? std::clamp(static_cast<int>(std::lround(sum / a)), 0, 255) : 0;
            };
            putpixel(b, x, y, makeacol32(channel(r), channel(g), channel(bl), alpha));
        }
    return b;
}

}  // namespace

bool forge_icons(const std::string &icon_dir)
{
    for (int size : kIconSizes) {
        BITMAP *b = paint_icon(size);
        if (!b)
            return false;
        char name[64];
        icon_file_name(name, sizeof name, size);
        const bool ok = save_png((icon_dir + "/" + name).c_str(), b, nullptr) == 0;
        destroy_bitmap(b);
        if (!ok)
            return false;
    }
    return true;
}
