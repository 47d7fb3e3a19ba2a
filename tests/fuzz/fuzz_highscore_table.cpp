// A packed 680-byte table, then an entry: the table loads as its bytes (names ended inside
// their fields), the entry goes in as the rules say, and saving then loading again gives
// the table held in memory, byte for byte.
#include <cstdint>
#include <cstring>

#include "fuzz_common.h"
#include "highscores.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    if (size < sizeof(HighScoreTable) + sizeof(HighScoreEntry))
        return 0;
    fuzz_start_allegro();
    const std::string path = fuzz_scratch_dir() + "/table.hi";
    {
        PACKFILE *f = pack_fopen(path.c_str(), "wp");
        FUZZ_CHECK(f);
        FUZZ_CHECK(pack_fwrite(data, sizeof(HighScoreTable), f) == static_cast<long>(sizeof(HighScoreTable)));
        FUZZ_CHECK(pack_fclose(f) == 0);
    }
    HighScoreTable t{};
    FUZZ_CHECK(load_high_scores(&t, path.c_str()) == 1);
    for (int i = 0; i < 10; i++) {
        const unsigned char *row = data + i * 68;
        const HighScoreEntry &e = t.rows[i];
        FUZZ_CHECK(memchr(e.name, '\0', sizeof e.name) != nullptr);
        size_t len = strnlen(reinterpret_cast<const char *>(row), 64);
        if (len < 64)
            FUZZ_CHECK(std::memcmp(e.name, row, 64) == 0);
        else
            FUZZ_CHECK(std::memcmp(e.name, row, 63) == 0 && e.name[63] == '\0');
        uint32_t s = row[64] | (row[65] << 8) | (row[66] << 16) | (static_cast<uint32_t>(row[67]) << 24);
        FUZZ_CHECK(static_cast<uint32_t>(e.score) == s);
    }

    HighScoreEntry entry;
    std::memcpy(&entry, data + sizeof(HighScoreTable), sizeof entry);
    entry.name[63] = '\0';
    if (score_qualifies(&t, entry)) {
        HighScoreTable before = t;
        replace_lowest_score(&t, entry);
        sort_high_scores(&t);
        // Sorted highest first, as unsigned numbers.
        for (int i = 1; i < 10; i++)
            FUZZ_CHECK(static_cast<uint32_t>(t.rows[i - 1].score) >= static_cast<uint32_t>(t.rows[i].score));
        // Rows only move: every row now is the entry or one of the old rows.
        for (const HighScoreEntry &row : t.rows) {
            bool known = std::memcmp(&row, &entry, sizeof row) == 0;
            for (const HighScoreEntry &old : before.rows)
                known = known || std::memcmp(&row, &old, sizeof row) == 0;
            FUZZ_CHECK(known);
        }
    }
    HighScoreSave saved = save_high_scores(&t, path.c_str());
    FUZZ_CHECK(saved.ok);
    HighScoreTable back;
    std::memset(&back, 0x5A, sizeof back);
    FUZZ_CHECK(load_high_scores(&back, path.c_str()) == 1);
    FUZZ_CHECK(std::memcmp(&back, &t, sizeof t) == 0);
    return 0;
}
