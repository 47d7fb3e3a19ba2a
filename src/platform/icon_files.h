// The game's icon files, painted by the asset forge into data/icons/, read for the window
// and installed for the desktop: icons/zixa-N.png for each size N (ZIXA_ICON_SIZES, from
// the build).
#pragma once

#include <cstddef>
#include <cstdio>

constexpr int kIconSizes[] = {ZIXA_ICON_SIZES};

// The folder of the icons in the data folder.
constexpr const char *kIconFolder = "icons";

// The window manager is given the sizes up to this one.
constexpr int kLargestWindowIcon = 128;

// The file name of one size: "zixa-N.png".
inline void icon_file_name(char *buffer, size_t size, int pixels)
{
    std::snprintf(buffer, size, "zixa-%d.png", pixels);
}
