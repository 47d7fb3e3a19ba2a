// Reads the game's --capture PNGs back as pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Capture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;  // w * h * 3, row by row
    bool read = false;

    uint32_t at(int x, int y) const
    {
        const uint8_t *p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    // Share of the picture's pixels that are exactly 0xRRGGBB.
    double share_of(uint32_t colour) const;
};

Capture read_capture(const std::string &path);
// The capture of frame n in `dir` (frame-NNNNNN.png).
Capture read_capture(const std::string &dir, long n);
