// The game's archive reader on any bytes as a whole archive file (seeded with the forged
// archives): it never crashes, and what it accepts is exactly the catalogue, each object of
// its kind and, for pictures, of its size.
#include "archive_file.h"
#include "catalogue.h"
#include "fuzz_common.h"

namespace {

void check_archive(const DATAFILE *d, ArchiveKind kind)
{
    const int count = kind == ArchiveKind::sounds ? int{SndCount} : int{GfxCount};
    for (int n = 0; n < count; n++) {
        FUZZ_CHECK(d[n].dat != nullptr);
        if (kind == ArchiveKind::sounds) {
            FUZZ_CHECK(d[n].type == DAT_SAMPLE);
            FUZZ_CHECK(static_cast<const SAMPLE *>(d[n].dat)->len > 0);
            continue;
        }
        const GraphicsEntry &e = graphics_entry(n);
        FUZZ_CHECK(d[n].type == e.dat_type);
        if (e.dat_type == DAT_BITMAP) {
            const BITMAP *b = static_cast<const BITMAP *>(d[n].dat);
            FUZZ_CHECK(b->w >= e.min_w && b->w <= e.max_w && b->h >= e.min_h && b->h <= e.max_h);
        }
    }
    FUZZ_CHECK(d[count].type == DAT_END);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    fuzz_start_allegro();
    const std::string path = fuzz_scratch_dir() + "/archive.dat";
    fuzz_write_file(path, data, size);
    for (ArchiveKind kind : {ArchiveKind::graphics, ArchiveKind::sounds}) {
        char err[512] = "";
        DATAFILE *d = read_asset_archive(path.c_str(), ZIXA_ARCHIVE_PASSWORD, kind, err, sizeof err);
        if (!d) {
            FUZZ_CHECK(err[0] != '\0');
            continue;
        }
        check_archive(d, kind);
        unload_datafile(d);
    }
    return 0;
}
