// Loading the asset archives and checking them against the catalogue.
#include "assets.h"

#include <cstdio>
#include <cstring>

#include "archive_file.h"
#include "archive_readers.h"
#include "data_files.h"
#include "drawing.h"
#include "files.h"
#include "manifest.h"
#include "masks.h"
#include "settings_file.h"
#include "web_page.h"

// Brings the two archives into the shared assets global in two stages. The first creates the back
// buffer, loads and checks the graphics, and only tests that the sound archive opens, keeping its
// path and the password. The second uses both to load the samples, then makes the run-length
// copies from the graphics, so it needs a successful first stage. Masked drawing goes from a
// bitmap's address to its object number and on to that copy.
Assets assets;

namespace {

// Checks object n of the graphics archive against its catalogue row.
bool check_graphics_object(int n, char *err, size_t errlen)
{
    if (n == GfxSpare)
        return true;  // unused: it may hold anything
    const GraphicsEntry &e = graphics_entry(n);
    if (assets.graphics[n].type != e.dat_type) {
        std::snprintf(err, errlen, "Object %d of data/zixa.dat is of the wrong kind", n);
        return false;
    }
    if (e.dat_type != DAT_BITMAP)
        return true;
    BITMAP *b = gfx(n);
    if (b->w >= e.min_w && b->w <= e.max_w && b->h >= e.min_h && b->h <= e.max_h)
        return true;
    if (e.min_w == e.max_w && e.min_h == e.max_h)
        std::snprintf(err, errlen, "Object %d of data/zixa.dat is %dx%d, not %dx%d", n, b->w, b->h, e.min_w, e.min_h);
    else
        std::snprintf(err, errlen, "Object %d of data/zixa.dat is %dx%d, not %d..%d x %d..%d", n, b->w, b->h, e.min_w,
                      e.max_w, e.min_h, e.max_h);
    return false;
}

void say_archive_missing(const char *path, char *err, size_t errlen)
{
    if (installed_files_only()) {
        std::snprintf(err, errlen, "Cannot find the asset archive %s (the game's data are not installed)", path);
        return;
    }
    if (runs_from_build_folder()) {
        std::snprintf(err, errlen,
                      "Cannot find the asset archive %s (run from the folder that holds data/, "
                      "or install the game: the installed data folder %s has none)",
                      path, installed_data_dir[0] ? installed_data_dir : "is unknown and");
        return;
    }
    std::snprintf(err, errlen, "Cannot find the asset archive %s (the game's data folder %s has none either): %s", path,
                  installed_data_dir[0] ? installed_data_dir : "is unknown and", data_repair_advice());
}

DATAFILE *load_archive(const char *path, const char *password, ArchiveKind kind, char *err, size_t errlen)
{
    // The page fetches the sound archive after the first frame: it is waited for here.
    page_wait_for_file(path);
    if (nothing_at(path)) {
        say_archive_missing(path, err, errlen);
        return nullptr;
    }
    if (check_archive_manifest(path, err, errlen) != 0)
        return nullptr;
    return read_asset_archive(path, password, kind, err, errlen);
}

// An archive loaded later is checked now: it is there and opens with the password.
int check_archive_opens(const char *path, const char *password, char *err, size_t errlen)
{
    // An archive the page fetches after the first frame is checked when it is loaded.
    if (page_file_arriving(path))
        return 0;
    if (nothing_at(path)) {
        say_archive_missing(path, err, errlen);
        return -1;
    }
    PACKFILE *f = open_asset_archive(path, password, err, errlen);
    if (!f)
        return -1;
    const bool ok = pack_mgetl(f) == DAT_MAGIC;
    pack_fclose(f);
    if (!ok) {
        say_archive_unreadable(path, err, errlen);
        return -1;
    }
    return 0;
}

// Where the sound archive was found, for the second part of the loading.
char sound_archive[kPathBufferSize];

// The password, kept from the first part of the loading to the second, then wiped.
char kept_password[256];
// Set on entry to the second stage and cleared by the first, so repeated calls of the second do
// the work once.
bool remaining_loaded;

}  // namespace

int count_objects(const DATAFILE *d)
{
    // DAT_END is the only bound of this walk, so d must be non-null and ended by one; the end
    // entry is not counted.
    int n = 0;
    while (d[n].type != DAT_END)
        n++;
    return n;
}

int read_archive_password(const char *path, char *out, size_t outlen, char *err, size_t errlen)
{
    if (open_settings(path, nullptr, err, errlen) != 0)
        return -1;
    return take_archive_password(out, outlen, err, errlen);
}

int take_archive_password(char *out, size_t outlen, char *err, size_t errlen)
{
    const char *password = get_config_string("zixa", "archive_password", nullptr);
    // Named as the file the line is in: the player's file may have one too.
    if (!password || !*password) {
        std::snprintf(err, errlen, "The settings file %s has no archive_password in its [zixa] section",
                      setting_source("zixa", "archive_password"));
        return -1;
    }
    if (std::strlen(password) >= outlen) {
        std::snprintf(err, errlen, "The archive_password in %s is too long",
                      setting_source("zixa", "archive_password"));
        return -1;
    }
    std::snprintf(out, outlen, "%s", password);
    return 0;
}

int load_first_frame_assets(const char *password, char *err, size_t errlen)
{
    remaining_loaded = false;
    if (std::strlen(password) >= sizeof kept_password) {
        std::snprintf(err, errlen, "The archive password is too long");
        return -1;
    }
    assets.back_buffer = create_bitmap(320, 240);
    if (!assets.back_buffer) {
        std::snprintf(err, errlen, "Cannot create the 320x240 back buffer");
        return -1;
    }
    char path[kPathBufferSize];
    register_block_readers();
    assets.graphics = load_archive(data_file_path(path, "zixa.dat"), password, ArchiveKind::graphics, err, errlen);
    if (!assets.graphics)
        return -1;
    if (check_archive_opens(data_file_path(sound_archive, "snd.dat"), password, err, errlen) != 0)
        return -1;
    std::snprintf(kept_password, sizeof kept_password, "%s", password);

    // The checks below index up to GfxCount - 1, so the count comes first; extra objects at the
    // end are accepted.
    if (count_objects(assets.graphics) < GfxCount) {
        std::snprintf(err, errlen, "The asset archive data/zixa.dat holds %d objects, not %d",
                      count_objects(assets.graphics), static_cast<int>(GfxCount));
        return -1;
    }
    for (int n = 0; n < GfxCount; n++)
        if (!check_graphics_object(n, err, errlen))
            return -1;

    // The street poses must stay consecutive in the catalogue, in pose order.
    for (int p = 0; p < kHeroStreetPoses; p++)
        assets.hero_frames[p] = gfx(GfxHeroFirst + p);
    assets.hero_frames[kHeroStreetPoses] = gfx(GfxHeroBoss);  // the boss-stage pose follows the street poses
    assets.large_font = static_cast<FONT *>(assets.graphics[GfxLargeFont].dat);
    assets.small_font = static_cast<FONT *>(assets.graphics[GfxSmallFont].dat);
    set_palette(static_cast<RGB *>(assets.graphics[GfxPalette].dat));
    for (RLE_SPRITE *&r : assets.rle)
        r = nullptr;
    // Indexes the addresses of the loaded bitmaps for object_number, so it must follow the loading
    // and be repeated after a new one.
    if (prepare_drawing() != 0) {
        std::snprintf(err, errlen, "Cannot reserve the storage of the rotated pictures");
        return -1;
    }
    return 0;
}

int load_remaining_assets(char *err, size_t errlen)
{
    if (remaining_loaded)
        return 0;
    remaining_loaded = true;
    assets.sounds = load_archive(sound_archive, kept_password, ArchiveKind::sounds, err, errlen);
    // Wiped even when the loading failed, so another attempt has to begin with
    // load_first_frame_assets.
    std::memset(kept_password, 0, sizeof kept_password);
    if (!assets.sounds)
        return -1;
    if (count_objects(assets.sounds) < SndCount) {
        std::snprintf(err, errlen, "The sound archive data/snd.dat holds %d samples, not %d",
                      count_objects(assets.sounds), static_cast<int>(SndCount));
        return -1;
    }
    for (int n = 0; n < SndCount; n++) {
        if (assets.sounds[n].type != DAT_SAMPLE) {
            std::snprintf(err, errlen, "Entry %d of data/snd.dat is not a sample", n);
            return -1;
        }
    }

    // Every picture drawn masked gets its run-length copy (until then draw_masked uses
    // draw_sprite, with the same pixels); the backgrounds are copied opaque, and the
    // falling foe and its explosions are drawn rotated.
    for (int n = 0; n < GfxCount; n++) {
        // Relies on the catalogue's order: objects numbered below GfxBoss get no copy here.
        bool masked = n >= GfxBoss && !drawn_rotated(n);
        if (masked && assets.graphics[n].type == DAT_BITMAP) {
            assets.rle[n] = get_rle_sprite(gfx(n));
            if (!assets.rle[n]) {
                std::snprintf(err, errlen, "Cannot prepare object %d of data/zixa.dat for drawing", n);
                return -1;
            }
        }
    }
    build_fill_tables();
    return 0;
}

int load_assets(const char *password, char *err, size_t errlen)
{
    if (load_first_frame_assets(password, err, errlen) != 0)
        return -1;
    return load_remaining_assets(err, errlen);
}

void draw_masked(BITMAP *dst, BITMAP *sprite, int x, int y)
{
    // A bitmap that is not in the picture index gives -1, which must be tested before it is used
    // as an index into rle.
    int n = object_number(sprite);
    if (n >= 0 && assets.rle[n])
        draw_runs(dst, assets.rle[n], x, y);
    else
        draw_sprite(dst, sprite, x, y);
}

void unload_assets()
{
    // Each pointer is nulled once its copy is freed, so a second call finds nothing to free here.
    for (RLE_SPRITE *&r : assets.rle) {
        if (r)
            destroy_rle_sprite(r);
        r = nullptr;
    }
    if (assets.graphics)
        unload_datafile(assets.graphics);
    assets.graphics = nullptr;
}
