// Capture PNGs through libpng's simplified reader.
#include "captures.h"

#include <png.h>

#include <cstdio>
#include <cstring>

// Decodes a PNG into packed 8-bit RGB rows and measures the share of one exact colour; a file that
// cannot be opened gives a 0 by 0 picture, whose share is 0.
double Capture::share_of(uint32_t colour) const
{
    if (w == 0 || h == 0)
        return 0.0;
    long n = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            n += at(x, y) == colour ? 1 : 0;
    return static_cast<double>(n) / (static_cast<double>(w) * h);
}

Capture read_capture(const std::string &path)
{
    Capture c;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return c;
    image.format = PNG_FORMAT_RGB;
    c.w = static_cast<int>(image.width);
    c.h = static_cast<int>(image.height);
    c.rgb.resize(PNG_IMAGE_SIZE(image));
    // The size is already set when decoding fails here, so callers must test read before using the
    // pixels.
    c.read = png_image_finish_read(&image, nullptr, c.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return c;
}

Capture read_capture(const std::string &dir, long n)
{
    // Just fits the longest 64-bit long: 7 + 20 + 4 characters and the terminator.
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06ld.png", n);
    return read_capture(dir + name);
}
