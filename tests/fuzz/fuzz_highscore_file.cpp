// The high-score loader on any bytes as the file: it never reads past the table, and every
// name it leaves ends inside its field.
#include <cstring>

#include "fuzz_common.h"
#include "highscores.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    fuzz_start_allegro();
    const std::string path = fuzz_scratch_dir() + "/raw.hi";
    fuzz_write_file(path, data, size);
    HighScoreTable t;
    std::memset(&t, 0x41, sizeof t);
    HighScoreTable before = t;
    int r = load_high_scores(&t, path.c_str());
    FUZZ_CHECK(r == 0 || r == 1);
    if (r == 0) {
        FUZZ_CHECK(std::memcmp(&t, &before, sizeof t) == 0);
        return 0;
    }
    for (const HighScoreEntry &row : t.rows)
        FUZZ_CHECK(memchr(row.name, '\0', sizeof row.name) != nullptr);
    return 0;
}
