// The asset forge's driver.
//
//   assetgen DATA_DIR WORK_DIR PASSWORD [DAT_PROGRAM]
//
// Paints every graphics object and synthesises every sample into WORK_DIR as BMP and WAV
// files, packs them in catalogue order with Allegro's dat tool into zixa.dat and snd.dat
// locked with PASSWORD, loads both archives back to check every object's kind and size,
// and only then moves them into DATA_DIR, each with its manifest (length and CRC-32),
// together with contact_sheet.png: every graphics
// object with its number, the fonts as sample text and the palette as swatches. The game's
// icon goes into DATA_DIR/icons/ in every installed size.
#include <allegro.h>
#include <fcntl.h>
#include <loadpng.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets.h"
#include "forge.h"
#include "icon_files.h"
#include "manifest.h"
#include "platform.h"

extern char **environ;

namespace {

int fail(const char *fmt, const char *a = "", const char *b = "")
{
    std::fprintf(stderr, "assetgen: ");
    std::fprintf(stderr, fmt, a, b);
    std::fprintf(stderr, "\n");
    return 1;
}

std::string object_path(const std::string &work, char prefix, int n, const char *ext)
{
    char name[32];
    std::snprintf(name, sizeof name, "%c%02d.%s", prefix, n, ext);
    return work + "/" + name;
}

bool make_dirs(const std::string &path)
{
    for (size_t i = 1; i <= path.size(); i++) {
        if (i == path.size() || path[i] == '/') {
            const std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    return true;
}

// Runs the dat tool with `args` (no shell), its output going to `log`. Returns true when
// it ran and exited with status 0.
bool run_dat(const std::string &dat, const std::vector<std::string> &args, const std::string &log)
{
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(dat.c_str()));
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid;
    const int err = posix_spawnp(&pid, dat.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        std::fprintf(stderr, "assetgen: cannot start %s: %s\n", dat.c_str(), std::strerror(err));
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "assetgen: %s failed (status %d); its output is in %s\n", dat.c_str(),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1, log.c_str());
        return false;
    }
    return true;
}

// One dat call per run of objects of the same kind keeps the archive in catalogue order.
// -s1 strips the grabber's dates and source paths, so the archive depends only on content.
bool pack(const std::string &dat, const std::string &archive, const std::string &password, const char *type,
          const std::vector<std::string> &files, const std::string &log, const char *compression = "-c2")
{
    std::vector<std::string> args = {"-007", password, "-n0", "-s1", compression};
    if (std::strcmp(type, "BMP") == 0) {
        args.push_back("-bpp");
        args.push_back("16");
    }
    args.push_back("-t");
    args.push_back(type);
    args.push_back("-a");
    args.push_back(archive);
    args.insert(args.end(), files.begin(), files.end());
    return run_dat(dat, args, log);
}

// The dat tool's name of an archive object kind.
// Packs `files` into a new archive twice, compressed (-c2) and stored (-c0), and keeps the
// smaller: LZSS makes sampled sound larger than it is, and a stored archive is read much
// faster. The password locks both alike.
bool pack_smallest(const std::string &dat, const std::string &archive, const std::string &password, const char *type,
                   const std::vector<std::string> &files, const std::string &log)
{
    const std::string stored = archive + ".stored";
    std::remove(archive.c_str());
    std::remove(stored.c_str());
    if (!pack(dat, archive, password, type, files, log, "-c2") || !pack(dat, stored, password, type, files, log, "-c0"))
        return false;
    struct stat packed_info, stored_info;
    if (stat(archive.c_str(), &packed_info) != 0 || stat(stored.c_str(), &stored_info) != 0)
        return false;
    if (stored_info.st_size < packed_info.st_size)
        return std::rename(stored.c_str(), archive.c_str()) == 0;
    return std::remove(stored.c_str()) == 0;
}

const char *dat_type(int type) { return type == DAT_FONT ? "FONT" : type == DAT_PALETTE ? "PAL" : "BMP"; }

// Writes object n of the graphics archive into the work folder.
bool forge_graphics_object(int n, const std::string &path)
{
    const GraphicsEntry &r = graphics_entry(n);
    if (r.dat_type == DAT_PALETTE) {
        PALETTE pal;
        make_palette(pal);
        BITMAP *swatch = create_bitmap_ex(8, 16, 16);
        for (int i = 0; i < PAL_SIZE; i++)
            putpixel(swatch, i % 16, i / 16, i);
        const bool ok = save_bitmap(path.c_str(), swatch, pal) == 0;
        destroy_bitmap(swatch);
        return ok;
    }
    BITMAP *bmp = r.dat_type == DAT_FONT ? paint_font_grid(n) : paint_picture(n);
    if (!bmp) {
        std::fprintf(stderr, "assetgen: object %d was not painted\n", n);
        return false;
    }
    if (r.dat_type == DAT_BITMAP && (bmp->w < r.min_w || bmp->w > r.max_w || bmp->h < r.min_h || bmp->h > r.max_h)) {
        std::fprintf(stderr, "assetgen: object %d is %d x %d; the game needs %d..%d x %d..%d\n", n, bmp->w, bmp->h,
                     r.min_w, r.max_w, r.min_h, r.max_h);
        destroy_bitmap(bmp);
        return false;
    }
    const bool ok = save_bitmap(path.c_str(), bmp, nullptr) == 0;
    destroy_bitmap(bmp);
    return ok;
}

uint32_t be32(const std::vector<unsigned char> &b, size_t at)
{
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// dat leaves the fourth (filler) byte of every palette entry as it found it in memory,
// which differs from run to run. Rewrites the archive with those bytes cleared, so that
// the same sources always give the same file. Needs the whole-file compression of -c2,
// which leaves the objects themselves unpacked inside the packed stream.
bool clear_palette_fillers(const std::string &archive, const std::string &password)
{
    packfile_password(password.c_str());
    std::vector<unsigned char> bytes;
    PACKFILE *in = pack_fopen(archive.c_str(), F_READ_PACKED);
    if (in) {
        int c;
        while ((c = pack_getc(in)) != EOF)
            bytes.push_back(static_cast<unsigned char>(c));
        pack_fclose(in);
    }
    bool ok = bytes.size() >= 8 && be32(bytes, 0) == static_cast<uint32_t>(DAT_MAGIC);
    size_t at = 8;
    const uint32_t count = ok ? be32(bytes, 4) : 0;
    for (uint32_t n = 0; ok && n < count; n++) {
        while (ok && at + 12 <= bytes.size() && be32(bytes, at) == static_cast<uint32_t>(DAT_PROPERTY))
            at += 12 + be32(bytes, at + 8);
        ok = at + 12 <= bytes.size();
        if (!ok)
            break;
        const uint32_t type = be32(bytes, at), stored = be32(bytes, at + 4), size = be32(bytes, at + 8);
        at += 12;
        ok = at + stored <= bytes.size();
        if (ok && type == static_cast<uint32_t>(DAT_PALETTE)) {
            ok = stored == size && size == PAL_SIZE * 4;
            for (size_t i = 0; ok && i < PAL_SIZE; i++)
                bytes[at + i * 4 + 3] = 0;
        }
        at += stored;
    }
    if (ok) {
        const std::string tmp = archive + ".tmp";
        PACKFILE *out = pack_fopen(tmp.c_str(), F_WRITE_PACKED);
        ok = out && pack_fwrite(bytes.data(), static_cast<long>(bytes.size()), out) == static_cast<long>(bytes.size());
        if (out)
            ok = pack_fclose(out) == 0 && ok;
        ok = ok && std::rename(tmp.c_str(), archive.c_str()) == 0;
    }
    packfile_password(nullptr);
    if (!ok)
        std::fprintf(stderr, "assetgen: cannot rewrite %s\n", archive.c_str());
    return ok;
}

// Checks the archives as the game will load them: 16-bit colour, 5-6-5.
bool verify_graphics(const DATAFILE *g)
{
    if (count_objects(g) != GfxCount) {
        std::fprintf(stderr, "assetgen: zixa.dat holds %d objects, not %d\n", count_objects(g),
                     static_cast<int>(GfxCount));
        return false;
    }
    for (int n = 0; n < GfxCount; n++) {
        const GraphicsEntry &r = graphics_entry(n);
        if (g[n].type != r.dat_type) {
            std::fprintf(stderr, "assetgen: object %d of zixa.dat has the wrong kind\n", n);
            return false;
        }
        if (r.dat_type == DAT_FONT && !is_color_font(static_cast<FONT *>(g[n].dat))) {
            std::fprintf(stderr, "assetgen: font %d is not a colour font\n", n);
            return false;
        }
        if (r.dat_type == DAT_BITMAP) {
            const BITMAP *b = static_cast<const BITMAP *>(g[n].dat);
            if (bitmap_color_depth(const_cast<BITMAP *>(b)) != 16 || b->w < r.min_w || b->w > r.max_w ||
                b->h < r.min_h || b->h > r.max_h) {
                std::fprintf(stderr, "assetgen: bitmap %d of zixa.dat is %d x %d x %d\n", n, b->w, b->h,
                             bitmap_color_depth(const_cast<BITMAP *>(b)));
                return false;
            }
        }
    }
    return true;
}

bool verify_sounds(const DATAFILE *s)
{
    if (count_objects(s) != SndCount) {
        std::fprintf(stderr, "assetgen: snd.dat holds %d objects, not %d\n", count_objects(s),
                     static_cast<int>(SndCount));
        return false;
    }
    for (int n = 0; n < SndCount; n++) {
        const SAMPLE *smp = static_cast<const SAMPLE *>(s[n].dat);
        if (s[n].type != DAT_SAMPLE || smp->stereo || smp->freq != static_cast<const SAMPLE *>(s[0].dat)->freq ||
            smp->len == 0) {
            std::fprintf(stderr, "assetgen: sample %d of snd.dat is not a mono sample at the common rate\n", n);
            return false;
        }
    }
    return true;
}

// ---- the contact sheet ----
constexpr int kSheetWidth = 1280;
constexpr int kPad = 8;
constexpr int kLabel = 12;

const char *const kFontLines[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",           "abcdefghijklmnopqrstuvwxyz", "0123456789 !\"%&'()*+,-./:;=>?@",
    "[\\]^_`{|}~  life # $  wheel . < ' '", "2X SLIME BONUS 3000!",
};

void tile_size(const DATAFILE &obj, int *w, int *h)
{
    if (obj.type == DAT_BITMAP) {
        const BITMAP *b = static_cast<const BITMAP *>(obj.dat);
        *w = b->w;
        *h = b->h;
    } else if (obj.type == DAT_FONT) {
        FONT *f = static_cast<FONT *>(obj.dat);
        *w = 0;
        for (const char *line : kFontLines)
            if (text_length(f, line) > *w)
                *w = text_length(f, line);
        *h = static_cast<int>(sizeof kFontLines / sizeof kFontLines[0]) * (text_height(f) + 4);
    } else {
        *w = 16 * 10;
        *h = 16 * 10;
    }
    if (*w < 88)
        *w = 88;  // room for the label
    *h += kLabel;
}

// Lays the tiles out in shelves; draws them when `sheet` is given. Returns the height.
int lay_out_sheet(const DATAFILE *g, BITMAP *sheet, const PALETTE pal)
{
    int x = kPad, y = kPad, shelf = 0;
    for (int n = 0; n < GfxCount; n++) {
        int w, h;
        tile_size(g[n], &w, &h);
        if (x + w + kPad > kSheetWidth) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        if (sheet) {
            if (g[n].type == DAT_BITMAP) {
                const BITMAP *b = static_cast<const BITMAP *>(g[n].dat);
                textprintf_ex(sheet, font, x, y, makecol(255, 255, 255), -1, "%d %dx%d", n, b->w, b->h);
            } else {
                textprintf_ex(sheet, font, x, y, makecol(255, 255, 255), -1, "%d %s", n,
                              g[n].type == DAT_FONT ? "font" : "palette");
            }
            const int top = y + kLabel;
            for (int cy = top; cy < y + h; cy += 8)
                for (int cx = x; cx < x + w; cx += 8)
                    rectfill(sheet, cx, cy, cx + 7, cy + 7,
                             ((cx + cy) / 8) % 2 ? makecol(70, 70, 82) : makecol(56, 56, 66));
            if (g[n].type == DAT_BITMAP) {
                draw_sprite(sheet, static_cast<BITMAP *>(g[n].dat), x, top);
            } else if (g[n].type == DAT_FONT) {
                FONT *f = static_cast<FONT *>(g[n].dat);
                int ty = top + 2;
                for (const char *line : kFontLines) {
                    textout_ex(sheet, f, line, x, ty, -1, -1);
                    ty += text_height(f) + 4;
                }
            } else {
                for (int i = 0; i < PAL_SIZE; i++) {
                    const int sx = x + (i % 16) * 10, sy = top + (i / 16) * 10;
                    rectfill(sheet, sx, sy, sx + 8, sy + 8,
                             makecol(pal[i].r * 255 / 63, pal[i].g * 255 / 63, pal[i].b * 255 / 63));
                }
            }
        }
        x += w + kPad;
        if (h > shelf)
            shelf = h;
    }
    return y + shelf + kPad;
}

bool write_contact_sheet(const DATAFILE *g, const std::string &path)
{
    const RGB *pal = static_cast<const RGB *>(g[GfxPalette].dat);
    const int height = lay_out_sheet(g, nullptr, pal);
    BITMAP *sheet = create_bitmap_ex(16, kSheetWidth, height);
    clear_to_color(sheet, makecol(30, 30, 40));
    lay_out_sheet(g, sheet, pal);
    const bool ok = save_png(path.c_str(), sheet, nullptr) == 0;
    destroy_bitmap(sheet);
    return ok;
}

bool move_file(const std::string &from, const std::string &to) { return std::rename(from.c_str(), to.c_str()) == 0; }

// Beside each archive in its final place, the manifest the game checks it against.
bool write_manifests(const std::string &data_dir)
{
    for (const char *name : {"zixa.dat", "snd.dat"}) {
        char err[1200];
        if (write_archive_manifest((data_dir + "/" + name).c_str(), err, sizeof err) != 0) {
            std::fprintf(stderr, "assetgen: %s\n", err);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: assetgen DATA_DIR WORK_DIR PASSWORD [DAT_PROGRAM]\n");
        return 2;
    }
    const std::string data_dir = argv[1], work = argv[2], password = argv[3];
    const std::string dat = argc == 5 ? argv[4] : "dat";
    // The archives are read back as the game reads them: 16-bit colour in the 5-6-5 layout.
    if (start_allegro_headless() != 0)
        return fail("cannot start Allegro");
    set_color_conversion(COLORCONV_NONE);
    if (!make_dirs(work) || !make_dirs(data_dir))
        return fail("cannot create %s or %s", work.c_str(), data_dir.c_str());

    const std::string gfx_dat = work + "/zixa.dat", snd_dat = work + "/snd.dat", log = work + "/dat.log";
    std::remove(gfx_dat.c_str());
    std::remove(snd_dat.c_str());
    std::remove(log.c_str());

    // Graphics, in runs of the same kind.
    set_color_depth(32);
    std::vector<std::string> run;
    for (int n = 0; n < GfxCount; n++) {
        const int type = graphics_entry(n).dat_type;
        const std::string path = object_path(work, 'g', n, "bmp");
        if (!forge_graphics_object(n, path))
            return fail("cannot write %s", path.c_str());
        run.push_back(path);
        if (n + 1 == GfxCount || graphics_entry(n + 1).dat_type != type) {
            if (!pack(dat, gfx_dat, password, dat_type(type), run, log))
                return fail("packing zixa.dat failed");
            run.clear();
        }
    }

    // Sounds.
    for (int n = 0; n < SndCount; n++) {
        const std::string path = object_path(work, 's', n, "wav");
        if (write_sample_wav(n, path.c_str()) != 0)
            return fail("cannot write %s", path.c_str());
        run.push_back(path);
    }
    if (!pack_smallest(dat, snd_dat, password, "SAMP", run, log))
        return fail("packing snd.dat failed");
    if (!clear_palette_fillers(gfx_dat, password))
        return fail("cannot settle the palette of zixa.dat");

    // Read both back as the game does.
    set_color_depth(16);
    packfile_password(password.c_str());
    DATAFILE *graphics = load_datafile(gfx_dat.c_str());
    DATAFILE *sounds = load_datafile(snd_dat.c_str());
    packfile_password(nullptr);
    if (!graphics || !sounds)
        return fail("cannot load the packed archives back");
    if (!verify_graphics(graphics) || !verify_sounds(sounds))
        return fail("the packed archives do not match the catalogue");

    const std::string sheet_tmp = work + "/contact_sheet.png";
    if (!write_contact_sheet(graphics, sheet_tmp))
        return fail("cannot write %s", sheet_tmp.c_str());
    unload_datafile(graphics);
    unload_datafile(sounds);

    if (!move_file(gfx_dat, data_dir + "/zixa.dat") || !move_file(snd_dat, data_dir + "/snd.dat") ||
        !move_file(sheet_tmp, data_dir + "/contact_sheet.png"))
        return fail("cannot move the archives into %s", data_dir.c_str());
    if (!write_manifests(data_dir))
        return fail("cannot write the manifests in %s", data_dir.c_str());
    const std::string icon_dir = data_dir + "/" + kIconFolder;
    if (!make_dirs(icon_dir) || !forge_icons(icon_dir))
        return fail("cannot write the icons into %s", icon_dir.c_str());
    return 0;
}
