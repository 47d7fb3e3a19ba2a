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
#include "platform.h"

namespace {

// The graphics object mask slot k is built from: the hero's street frames in pose order,
// then the alien and the heart.
int source_object(int k)
{
    if (k == kAlienMask)
        return GfxAlienWalkA;
    if (k == kHeartMask)
        return GfxHeartA;
    return GfxHeroFirst + (k - kHeroMaskFirst);
}
static_assert(kAlienMask - kHeroMaskFirst == kHeroStreetPoses && kMaskFiles == kHeartMask + 1);

int fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "maskbuild: %s%s%s\n", what, detail ? ": " : "", detail ? detail : "");
    return 1;
}

}  // namespace

int main()
{
    if (start_allegro_headless() != 0)
        return fail("cannot start the Allegro library", allegro_error);
    set_color_depth(16);

    char password[256], err[512];
    if (read_archive_password("zixa.cfg", password, sizeof password, err, sizeof err) != 0)
        return fail(err, nullptr);

    if (!exists("data/zixa.dat"))
        return fail("cannot find data/zixa.dat in the working directory", nullptr);
    packfile_password(password);
    DATAFILE *graphics = load_datafile("data/zixa.dat");
    packfile_password(nullptr);
    if (!graphics)
        return fail("cannot load data/zixa.dat (damaged, or locked with another password)", nullptr);
    if (count_objects(graphics) < GfxCount) {
        unload_datafile(graphics);
        return fail("data/zixa.dat holds too few objects", nullptr);
    }

    clear_masks();
    for (int k = 0; k < kMaskFiles; k++) {
        const int object = source_object(k);
        if (graphics[object].type != DAT_BITMAP) {
            std::fprintf(stderr, "maskbuild: object %d of data/zixa.dat is not a bitmap\n", object);
            unload_datafile(graphics);
            return 1;
        }
        char name[32];
        std::snprintf(name, sizeof name, "data/mask%d", k);
        std::remove(name);
        build_mask(static_cast<BITMAP *>(graphics[object].dat), k);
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
