// The manifest check on any manifest text and archive bytes (the first byte gives the
// text's length): the check passes exactly when the text is a manifest whose length and
// CRC-32 are the archive's, and a manifest it reads is written back as the same text.
#include <cstring>
#include <string>

#include "fuzz_common.h"
#include "manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    if (size < 1)
        return 0;
    size_t text_len = data[0] < size - 1 ? data[0] : size - 1;
    const char *text = reinterpret_cast<const char *>(data + 1);
    const unsigned char *archive = data + 1 + text_len;
    size_t archive_len = size - 1 - text_len;

    ArchiveManifest m{};
    bool parsed = parse_manifest(text, text_len, &m) == 0;
    if (parsed) {
        char again[128];
        int n = format_manifest(m, again, sizeof again);
        FUZZ_CHECK(static_cast<size_t>(n) == text_len && std::memcmp(again, text, text_len) == 0);
    }
    ArchiveManifest have = measure_bytes(archive, archive_len);

    const std::string path = fuzz_scratch_dir() + "/archive.dat";
    fuzz_write_file(path, archive, archive_len);
    fuzz_write_file(path + ".manifest", data + 1, text_len);
    char err[1200] = "";
    int r = check_archive_manifest(path.c_str(), err, sizeof err);
    bool should_pass = parsed && m.length == have.length && m.crc == have.crc;
    FUZZ_CHECK((r == 0) == should_pass);
    if (r != 0)
        FUZZ_CHECK(std::strstr(err, path.c_str()) != nullptr);
    return 0;
}
