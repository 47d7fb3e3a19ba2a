// The mask builder: writes data/mask0..9 from the sprites of the graphics archive.
//
// Run it in the folder that holds zixa.cfg and data/zixa.dat (the build folder). It starts
// the library without a display, opens the archive with the password of the settings file,
// and builds one mask per slot with the game's own masks module.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "assets.h"
#include "masks.h"

namespace {

// Which graphics object each mask slot is built from.
struct MaskSource {
    int slot, object;
};
const MaskSource mask_sources[] = {
    {0, GfxHeroFirst + 0}, {1, GfxHeroFirst + 1}, {2, GfxHeroFirst + 2}, {3, GfxHeroFirst + 3},
    {4, GfxHeroFirst + 4}, {5, GfxHeroFirst + 5}, {6, GfxHeroFirst + 6}, {7, GfxHeroFirst + 7},
    {kAlienMask, GfxAlienWalkA},
    {kHeartMask, GfxHeartA},
};

int fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "maskbuild: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    return 1;
}

int object_count(const DATAFILE *d)
{
    int n = 0;
    while (d[n].type != DAT_END)
        n++;
    return n;
}

}  // namespace

int main()
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return fail("cannot start the Allegro library", allegro_error);
    // The 5-6-5 layout of a real 16-bit screen, before anything is loaded.
    _rgb_r_shift_16 = 11;
    _rgb_g_shift_16 = 5;
    _rgb_b_shift_16 = 0;
    set_color_depth(16);

    if (!exists("zixa.cfg"))
        return fail("cannot find zixa.cfg in the working directory", nullptr);
    set_config_file("zixa.cfg");
    const char *password = get_config_string("zixa", "archive_password", nullptr);
    if (!password || !*password)
        return fail("zixa.cfg has no archive_password in its [zixa] section", nullptr);

    if (!exists("data/zixa.dat"))
        return fail("cannot find data/zixa.dat in the working directory", nullptr);
    packfile_password(password);
    DATAFILE *graphics = load_datafile("data/zixa.dat");
    packfile_password(nullptr);
    if (!graphics)
        return fail("cannot load data/zixa.dat (damaged, or locked with another password)", nullptr);
    if (object_count(graphics) < kGraphicsObjects) {
        unload_datafile(graphics);
        return fail("data/zixa.dat holds too few objects", nullptr);
    }

    clear_masks();
    for (const MaskSource &m : mask_sources) {
        if (graphics[m.object].type != DAT_BITMAP) {
            std::fprintf(stderr, "maskbuild: object %d of data/zixa.dat is not a bitmap\n", m.object);
            unload_datafile(graphics);
            return 1;
        }
        char name[32];
        std::snprintf(name, sizeof name, "data/mask%d", m.slot);
        std::remove(name);
        build_mask(static_cast<BITMAP *>(graphics[m.object].dat), m.slot);
        // build_mask says nothing when it cannot write: check that the file is there.
        if (!exists(name)) {
            std::fprintf(stderr, "maskbuild: cannot write %s\n", name);
            unload_datafile(graphics);
            return 1;
        }
    }
    unload_datafile(graphics);
    return 0;
}
END_OF_MAIN()
