// The high-score table and its file: a packed packfile holding the ten 68-byte rows,
// scores little-endian.
#include "highscores.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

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
// A packed table is a few hundred bytes; anything this large is not one.
constexpr long long kMaxTableFile = 64 * 1024;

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

// The folder part of path ("." when it has none).
void folder_of(const char *path, char *out, size_t size)
{
    const char *slash = std::strrchr(path, '/');
    if (!slash)
        std::snprintf(out, size, ".");
    else if (slash == path)
        std::snprintf(out, size, "/");
    else
        std::snprintf(out, size, "%.*s", static_cast<int>(slash - path), path);
}

// Reads the packed file at path back: 1 when it holds exactly `bytes`. got is the number
// of bytes it held up to the first difference.
int reads_back_as(const char *path, const unsigned char *bytes, long *got)
{
    *got = 0;
    PACKFILE *f = pack_open_regular_file(path, kMaxTableFile, "rp");
    if (!f)
        return 0;
    unsigned char back[kTableSize];
    long n = pack_fread(back, kTableSize, f);
    bool longer = n == kTableSize && pack_getc(f) != EOF;
    pack_fclose(f);
    while (*got < n && back[*got] == bytes[*got])
        (*got)++;
    return n == kTableSize && *got == kTableSize && !longer;
}

// The packfile layer does not keep the errno of a failed write. Writing the same amount
// again straight to the file learns it (ENOSPC on a full disk); 0 when that write succeeds.
int write_error_of(const char *path, const unsigned char *bytes, long n)
{
#if defined(__unix__) || defined(__APPLE__)
    int fd = open(path, O_WRONLY | O_TRUNC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    int err = 0;
    if (write(fd, bytes, static_cast<size_t>(n)) != n || fsync(fd) != 0)
        err = errno ? errno : EIO;
    close(fd);
    return err;
#else
    (void)path, (void)bytes, (void)n;
    return 0;
#endif
}

HighScoreSave failed(const char *fmt, const char *file, const char *why)
{
    HighScoreSave r{};
    r.ok = 0;
    std::snprintf(r.reason, sizeof r.reason, fmt, file, why);
    return r;
}

}  // namespace

TableRead read_high_scores(HighScoreTable *table, const char *path)
{
    errno = 0;
    PACKFILE *f = pack_open_regular_file(path, kMaxTableFile, "rp");
    if (!f) {
        const int why = errno;
        if (why == ENOENT)
            return {TableFile::Missing, 0};
        // The packfile layer says EDOM for a file that does not start as a packed file does.
        if (why == EDOM)
            return {TableFile::Damaged, 0};
        return {TableFile::Unreadable, why ? why : EIO};
    }
    // A short file replaces only the start: the rest keeps what the table held.
    unsigned char bytes[kTableSize];
    encode_table(table, bytes);
    pack_fread(bytes, kTableSize, f);
    pack_fclose(f);
    decode_table(bytes, table);
    terminate_names(table);
    return {TableFile::Read, 0};
}

const char *table_read_text(TableRead r)
{
    switch (r.found) {
    case TableFile::Damaged:
        return "it is damaged (not a high-score table)";
    case TableFile::Unreadable:
        return file_error_text(r.error);
    default:
        return "";
    }
}

int load_high_scores(HighScoreTable *table, const char *path)
{
    const TableRead r = read_high_scores(table, path);
    // No file is the usual first start; anything else standing there is worth a word.
    if (r.found == TableFile::Unreadable || r.found == TableFile::Damaged)
        std::fprintf(stderr, "zixa: the high-score table %s is not read: %s\n", path, table_read_text(r));
    return r.found == TableFile::Read;
}

HighScoreSave save_high_scores(const HighScoreTable *table, const char *path)
{
    // Written beside the target and renamed over it only once read back whole, so a failed
    // write (a full disk among them) leaves the old table as it was.
    char new_path[kMaxPath + 8];
    size_t len = std::strlen(path);
    if (len + std::strlen(kNewSuffix) >= sizeof new_path)
        return failed("the path %s is too long%s", path, "");
    std::memcpy(new_path, path, len);
    std::strcpy(new_path + len, kNewSuffix);

    unsigned char bytes[kTableSize];
    encode_table(table, bytes);

    // The packfile layer's close returns 0 even when its last buffered write failed, so the
    // read-back is what decides.
    // A stale new file, or a link planted at its name, is removed and never written through.
    errno = 0;
    PACKFILE *f = pack_create_new_file(new_path, kTableFileMode, "wp");
    if (!f) {
        int err = errno;
        return failed("cannot create %s: %s", new_path, err ? std::strerror(err) : "unknown error");
    }
    pack_fwrite(bytes, kTableSize, f);
    pack_fclose(f);
    long got = 0;
    if (!high_score_file_holds(new_path, table, &got)) {
        int err = write_error_of(new_path, bytes, kTableSize);
        std::remove(new_path);
        if (err)
            return failed("cannot write %s: %s", new_path, std::strerror(err));
        char why[64];
        std::snprintf(why, sizeof why, "%ld of %d bytes", got, kTableSize);
        return failed("the written file %s reads back only %s right", new_path, why);
    }
    if (int err = flush_to_disk(new_path)) {
        std::remove(new_path);
        return failed("cannot flush %s to the disk: %s", new_path, std::strerror(err));
    }
    if (int err = replace_file(new_path, path)) {
        std::remove(new_path);
        return failed("cannot rename the new table over %s: %s", path, std::strerror(err));
    }
    char folder[kMaxPath + 8];
    folder_of(path, folder, sizeof folder);
    if (int err = flush_to_disk(folder))
        return failed("cannot flush the folder %s to the disk: %s", folder, std::strerror(err));
    HighScoreSave r{};
    r.ok = 1;
    return r;
}

int high_score_file_holds(const char *path, const HighScoreTable *table, long *got)
{
    unsigned char bytes[kTableSize];
    encode_table(table, bytes);
    return reads_back_as(path, bytes, got);
}

void fill_default_scores(HighScoreTable *table, const char *name, int32_t top, int32_t bottom)
{
    int32_t step = (top - bottom) / 10;
    size_t len = strnlen(name, kNameSize - 1);
    for (int i = 0; i < kRows; i++) {
        // The whole field, so that the file holds no bytes of what stood there before.
        std::memset(table->rows[i].name, 0, kNameSize);
        std::memcpy(table->rows[i].name, name, len);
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
