// The block readers give exactly what Allegro's own readers give: every sample and every
// bitmap of both forged archives, loaded both ways and compared.
#include <allegro.h>

#include <cstring>

#include "archive_readers.h"
#include "fixture.h"
#include "same_objects.h"

namespace {

// Loads one archive with the chosen readers. Readers and password are process-wide, so the block
// readers are registered again and the password cleared whether or not the load worked. Returns
// null on failure, and the caller unloads the result.
DATAFILE *load_with(bool block_readers, const char *path, const char *password)
{
    if (block_readers)
        register_block_readers();
    else
        register_stock_readers();
    packfile_password(password);
    DATAFILE *d = load_datafile(path);
    packfile_password(nullptr);
    register_block_readers();
    return d;
}

// Compares the fields first, so both buffers have the same size by the time memcmp runs.
bool same_sample(const SAMPLE *a, const SAMPLE *b)
{
    if (a->bits != b->bits || a->stereo != b->stereo || a->freq != b->freq || a->priority != b->priority ||
        a->len != b->len || a->loop_start != b->loop_start || a->loop_end != b->loop_end || a->param != b->param)
        return false;
    // len counts sample frames, not bytes: 1000 frames of 16-bit stereo take 1000 * 2 * 2 = 4000.
    const size_t bytes = static_cast<size_t>(a->len) * (a->stereo ? 2 : 1) * (a->bits == 8 ? 1 : 2);
    return std::memcmp(a->data, b->data, bytes) == 0;
}

class ArchiveReaders : public GameTest {};

TEST_F(ArchiveReaders, GiveTheSameSamplesAndBitmapsAsAllegros)
{
    set_config_file("zixa.cfg");
    char password[256];
    // Copied out because the string belongs to Allegro's config and is needed for four loads.
    std::snprintf(password, sizeof password, "%s", get_config_string("zixa", "archive_password", ""));
    for (const char *path : {"data/zixa.dat", "data/snd.dat"}) {
        DATAFILE *stock = load_with(false, path, password);
        DATAFILE *block = load_with(true, path, password);
        ASSERT_TRUE(stock && block) << path;
        int compared = 0;
        for (int n = 0; stock[n].type != DAT_END; n++) {
            // Stops before the casts below, and before running past the end of a shorter block
            // archive.
            ASSERT_EQ(stock[n].type, block[n].type) << path << " object " << n;
            if (stock[n].type == DAT_BITMAP) {
                EXPECT_TRUE(same_bitmap(static_cast<BITMAP *>(stock[n].dat), static_cast<BITMAP *>(block[n].dat)))
                    << path << " bitmap " << n;
                compared++;
            }
            if (stock[n].type == DAT_SAMPLE) {
                EXPECT_TRUE(same_sample(static_cast<SAMPLE *>(stock[n].dat), static_cast<SAMPLE *>(block[n].dat)))
                    << path << " sample " << n;
                compared++;
            }
        }
        // Without this, archives holding no bitmaps or samples would pass with nothing compared.
        EXPECT_GT(compared, 20) << path;
        unload_datafile(stock);
        unload_datafile(block);
    }
}

}  // namespace
