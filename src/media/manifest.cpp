// Archive manifests: the length and zlib's CRC-32 of an archive, written by the forge and
// checked by the game before the archive is loaded.
#include "manifest.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "archive_file.h"
#include "data_files.h"
#include "files.h"

namespace {

// Measures an archive as a byte count plus a CRC-32, stores the pair as a small text beside it,
// and later compares the two. Writing measures the file, formats the text and moves it into place
// through a temporary name; checking parses the stored text first, then measures the archive and
// compares. Both directions share the same path builder and file measurement. The parser accepts
// only the exact form the formatter produces, so a change to one needs the same change in the
// other.
constexpr const char *kManifestSuffix = ".manifest";
constexpr const char *kHeader = "zixa archive manifest\n";
// The longest manifest text: the header, 20 length digits, 8 hex digits and the keywords.
constexpr size_t kMaxManifestText = 128;
constexpr const char *kRebuild = "rebuild the archives: remove them and run make build (see README)";

// What to do about an archive that fails its check: the developer rebuilds it, a player
// unpacks or installs the game again.
const char *repair_advice() { return runs_from_build_folder() ? kRebuild : data_repair_advice(); }

// Reads a whole number of digits from p (decimal or hex) up to a newline; false on no digit,
// a character that is no digit, or overflow of max.
bool read_number(const char *&p, const char *end, int base, unsigned long long max, unsigned long long *out)
{
    // On failure p may already have moved past some digits, so a caller must give up rather than
    // try another reading from p.
    unsigned long long v = 0;
    const char *start = p;
    while (p < end && *p != '\n') {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (base == 16 && *p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else
            return false;
        // Tested before multiplying, so v cannot wrap. With base 16 and max 0xFFFFFFFF the limit
        // for d = 0 is 0x0FFFFFFF: a v of 0x10000000 is refused, since a ninth digit would pass
        // max.
        if (v > (max - static_cast<unsigned long long>(d)) / static_cast<unsigned long long>(base))
            return false;
        v = v * static_cast<unsigned long long>(base) + static_cast<unsigned long long>(d);
        p++;
    }
    if (p == start || p == end)
        return false;  // no digits, or no newline after them
    p++;
    *out = v;
    return true;
}

bool read_word(const char *&p, const char *end, const char *word)
{
    size_t n = std::strlen(word);
    // The text has no terminator, so the bytes left are counted before memcmp touches them. p
    // moves only on a match.
    if (static_cast<size_t>(end - p) < n || std::memcmp(p, word, n) != 0)
        return false;
    p += n;
    return true;
}

}  // namespace

int manifest_path_of(const char *archive, char *out, size_t size)
{
    int n = std::snprintf(out, size, "%s%s", archive, kManifestSuffix);
    // snprintf returns the length it wanted, without the terminator, so n equal to size already
    // means a cut-off path.
    return n >= 0 && static_cast<size_t>(n) < size ? 0 : -1;
}

int format_manifest(const ArchiveManifest &m, char *out, size_t size)
{
    // The zero padding matters: a CRC of 0x1a2b is written as 00001a2b, and the parser refuses
    // fewer than eight digits.
    return std::snprintf(out, size, "%slength %llu\ncrc32 %08x\n", kHeader, m.length, static_cast<unsigned>(m.crc));
}

int parse_manifest(const char *text, size_t n, ArchiveManifest *m)
{
    const char *p = text, *end = text + n;
    unsigned long long length = 0, crc = 0;
    if (!read_word(p, end, kHeader) || !read_word(p, end, "length "))
        return -1;
    // The length as the forge writes it: no leading zero.
    const char *length_start = p;
    // p now stands after the newline, so "0\n" spans 2 and passes as a plain zero, while "07\n"
    // spans 3 and is refused.
    if (!read_number(p, end, 10, ~0ull, &length) || (*length_start == '0' && p - length_start > 2) ||
        !read_word(p, end, "crc32 "))
        return -1;
    const char *crc_start = p;
    // Nine is eight digits plus their newline. Requiring p to equal end refuses anything after the
    // last line.
    if (!read_number(p, end, 16, 0xFFFFFFFFull, &crc) || p - crc_start != 9 || p != end)
        return -1;
    // Stored only after every test has passed, so a failed parse leaves *m untouched.
    m->length = length;
    m->crc = static_cast<uint32_t>(crc);
    return 0;
}

ArchiveManifest measure_bytes(const unsigned char *data, size_t n)
{
    ArchiveManifest m{n, static_cast<uint32_t>(crc32_z(crc32_z(0, nullptr, 0), data, n))};
    return m;
}

int measure_file(const char *path, ArchiveManifest *m)
{
    FILE *f = fopen_regular_file(path, kMaxArchiveFileBytes);
    if (!f)
        return -1;
    uLong crc = crc32_z(0, nullptr, 0);
    unsigned long long length = 0;
    unsigned char block[65536];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, f)) > 0) {
        // Each block continues from the previous CRC, which gives the same value as one pass over
        // the whole file, without holding it in memory.
        crc = crc32_z(crc, block, got);
        length += got;
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart, and must be asked
    // before the stream is closed.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        return -1;
    m->length = length;
    m->crc = static_cast<uint32_t>(crc);
    return 0;
}

int check_archive_manifest(const char *path, char *err, size_t errlen)
{
    char manifest_path[1100];
    if (manifest_path_of(path, manifest_path, sizeof manifest_path) != 0) {
        std::snprintf(err, errlen, "The asset archive path %s is too long", path);
        return -1;
    }
    FILE *f = fopen_regular_file(manifest_path, kMaxManifestText + 1);
    if (!f) {
        std::snprintf(err, errlen, "Cannot check the asset archive %s: its manifest %s cannot be read (%s); %s", path,
                      manifest_path, file_error_text(errno), repair_advice());
        return -1;
    }
    // The extra byte exposes an overlong file: reading 129 bytes makes n exceed the limit of 128,
    // instead of passing a cut-off text to the parser.
    char text[kMaxManifestText + 1];
    size_t n = std::fread(text, 1, sizeof text, f);
    std::fclose(f);
    ArchiveManifest want{};
    if (n > kMaxManifestText || parse_manifest(text, n, &want) != 0) {
        std::snprintf(err, errlen, "Cannot check the asset archive %s: its manifest %s is not one; %s", path,
                      manifest_path, repair_advice());
        return -1;
    }
    ArchiveManifest have{};
    if (measure_file(path, &have) != 0) {
        std::snprintf(err, errlen, "Cannot read the asset archive %s: %s", path, file_error_text(errno));
        return -1;
    }
    // Length goes first, so a truncated archive is reported by its sizes rather than by two
    // differing checksums.
    if (have.length != want.length) {
        std::snprintf(err, errlen,
                      "Cannot load the asset archive %s: it is damaged (%llu bytes, its manifest says %llu); %s", path,
                      have.length, want.length, repair_advice());
        return -1;
    }
    if (have.crc != want.crc) {
        std::snprintf(err, errlen,
                      "Cannot load the asset archive %s: it is damaged (CRC-32 %08x, its manifest says %08x); %s", path,
                      static_cast<unsigned>(have.crc), static_cast<unsigned>(want.crc), repair_advice());
        return -1;
    }
    return 0;
}

int write_archive_manifest(const char *path, char *err, size_t errlen)
{
    char manifest_path[1100], tmp_path[1110];
    ArchiveManifest m{};
    if (manifest_path_of(path, manifest_path, sizeof manifest_path) != 0 ||
        std::snprintf(tmp_path, sizeof tmp_path, "%s.tmp", manifest_path) >= static_cast<int>(sizeof tmp_path)) {
        std::snprintf(err, errlen, "the archive path %s is too long", path);
        return -1;
    }
    if (measure_file(path, &m) != 0) {
        std::snprintf(err, errlen, "cannot read %s: %s", path, std::strerror(errno));
        return -1;
    }
    char text[kMaxManifestText];
    int len = format_manifest(m, text, sizeof text);
    // The text goes to the temporary name first, so a failed write leaves an existing manifest as
    // it was.
    FILE *f = std::fopen(tmp_path, "wb");
    bool ok = f && std::fwrite(text, 1, static_cast<size_t>(len), f) == static_cast<size_t>(len);
    // fclose comes before ok in the test so that the stream is closed even after a short write.
    // Its result counts because buffered bytes may only fail to reach the file here.
    if (f)
        ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(tmp_path, manifest_path) == 0;
    if (!ok) {
        std::snprintf(err, errlen, "cannot write %s: %s", manifest_path, std::strerror(errno));
        std::remove(tmp_path);
        return -1;
    }
    return 0;
}
