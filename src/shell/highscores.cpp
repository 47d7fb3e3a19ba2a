// The high-score table and its file: a packed packfile holding the ten 68-byte rows,
// scores little-endian.
#include "highscores.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

HighScoreTable high_scores;

namespace {

constexpr int kRows = 10;
constexpr int kNameSize = sizeof(HighScoreEntry::name);
constexpr int kRowSize = sizeof(HighScoreEntry);
constexpr int kTableSize = sizeof(HighScoreTable);
// A row holding this score or more is never replaced.
constexpr uint32_t kReplaceCeiling = 10000000u;

// The longest path the saver handles, and the suffix of the file it writes first.
constexpr size_t kMaxPath = 1024;
constexpr const char *kNewSuffix = ".new";

uint32_t score_of(const HighScoreEntry &e) { return static_cast<uint32_t>(e.score); }

// The table as the bytes of the file: names as they stand, scores little-endian.
void encode_table(const HighScoreTable *table, unsigned char *out)
{
    for (int i = 0; i < kRows; i++) {
        unsigned char *row = out + i * kRowSize;
        std::memcpy(row, table->rows[i].name, kNameSize);
        uint32_t s = score_of(table->rows[i]);
        for (int b = 0; b < 4; b++)
            row[kNameSize + b] = static_cast<unsigned char>(s >> (8 * b));
    }
}

void decode_table(const unsigned char *in, HighScoreTable *table)
{
    for (int i = 0; i < kRows; i++) {
        const unsigned char *row = in + i * kRowSize;
        std::memcpy(table->rows[i].name, row, kNameSize);
        uint32_t s = 0;
        for (int b = 0; b < 4; b++)
            s |= static_cast<uint32_t>(row[kNameSize + b]) << (8 * b);
        table->rows[i].score = static_cast<int32_t>(s);
    }
}

// A name read from a file may lack its terminator: end it inside its field.
void terminate_names(HighScoreTable *table)
{
    for (HighScoreEntry &row : table->rows)
        if (!std::memchr(row.name, '\0', kNameSize))
            row.name[kNameSize - 1] = '\0';
}

// Pushes a written file to the disk before it replaces the old one.
bool flush_to_disk(const char *path)
{
#if defined(__unix__) || defined(__APPLE__)
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
#else
    (void)path;
    return true;
#endif
}

}  // namespace

int load_high_scores(HighScoreTable *table, const char *path)
{
    PACKFILE *f = pack_fopen(path, "rp");
    if (!f)
        return 0;
    // A short file replaces only the start: the rest keeps what the table held.
    unsigned char bytes[kTableSize];
    encode_table(table, bytes);
    pack_fread(bytes, kTableSize, f);
    pack_fclose(f);
    decode_table(bytes, table);
    terminate_names(table);
    return 1;
}

int save_high_scores(const HighScoreTable *table, const char *path)
{
    // Written beside the target and renamed over it only once complete, so a failed
    // write leaves the old table as it was.
    char new_path[kMaxPath + 8];
    size_t len = std::strlen(path);
    if (len + std::strlen(kNewSuffix) >= sizeof new_path)
        return 0;
    std::memcpy(new_path, path, len);
    std::strcpy(new_path + len, kNewSuffix);

    unsigned char bytes[kTableSize];
    encode_table(table, bytes);

    PACKFILE *f = pack_fopen(new_path, "wp");
    if (!f) {
        // Drop whatever the failed open may have made (never a directory in the way).
        if (exists(new_path))
            std::remove(new_path);
        return 0;
    }
    bool ok = pack_fwrite(bytes, kTableSize, f) == kTableSize;
    ok = pack_fclose(f) == 0 && ok;
    ok = ok && flush_to_disk(new_path);
    if (!ok || std::rename(new_path, path) != 0) {
        std::remove(new_path);
        return 0;
    }
    return 1;
}

void fill_default_scores(HighScoreTable *table, const char *name, int32_t top, int32_t bottom)
{
    int32_t step = (top - bottom) / 10;
    size_t len = strnlen(name, kNameSize - 1);
    for (int i = 0; i < kRows; i++) {
        std::memcpy(table->rows[i].name, name, len);
        table->rows[i].name[len] = '\0';
        table->rows[i].score = top - i * step;
    }
}

int score_qualifies(const HighScoreTable *table, HighScoreEntry entry)
{
    if (entry.score == 0)
        return 0;
    for (const HighScoreEntry &row : table->rows)
        if (score_of(entry) >= score_of(row))
            return 1;
    return 0;
}

void replace_lowest_score(HighScoreTable *table, HighScoreEntry entry)
{
    uint32_t best = kReplaceCeiling;
    HighScoreEntry *lowest = nullptr;
    for (HighScoreEntry &row : table->rows) {
        if (score_of(row) < best) {
            best = score_of(row);
            lowest = &row;
        }
    }
    if (lowest)
        std::memcpy(lowest, &entry, sizeof entry);
}

void sort_high_scores(HighScoreTable *table)
{
    // Insertion sort, highest first; equal scores keep their order.
    for (int i = 1; i < kRows; i++) {
        HighScoreEntry moving = table->rows[i];
        int j = i;
        while (j > 0 && score_of(table->rows[j - 1]) < score_of(moving)) {
            table->rows[j] = table->rows[j - 1];
            j--;
        }
        table->rows[j] = moving;
    }
}
