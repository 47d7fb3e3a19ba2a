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

#ifdef ZIXA_ICONS_FROM_DATA
// An installed game's icon of one size, where the installation puts it for the desktop
// (share/icons/hicolor/NxN/apps/zixa.png), seen from the installed data folder data_dir.
// False when the path does not fit.
inline bool installed_icon_path(char *buffer, size_t size, const char *data_dir, int pixels)
{
    const int n = std::snprintf(buffer, size, "%s%s/%dx%d/apps/%s.png", data_dir, ZIXA_ICONS_FROM_DATA, pixels, pixels,
                                ZIXA_ICON_NAME);
    return n >= 0 && static_cast<size_t>(n) < size;
}
#endif
