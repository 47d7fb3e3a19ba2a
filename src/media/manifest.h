// Archive manifests: beside every asset archive the forge writes ARCHIVE.manifest, which
// holds the archive's length and CRC-32. The game checks an archive against it before the
// library's loader reads a byte, since that loader trusts the file and crashes on damage.
#pragma once

#include <cstddef>
#include <cstdint>

struct ArchiveManifest {
    unsigned long long length;  // bytes
    uint32_t crc;               // zlib's CRC-32 of the whole file
};

// The manifest's name: the archive's path with ".manifest" added. Returns 0, or -1 when it
// does not fit in size.
int manifest_path_of(const char *archive, char *out, size_t size);

// The manifest as text: "zixa archive manifest\nlength N\ncrc32 XXXXXXXX\n". Returns the
// number of characters written (always under 64).
int format_manifest(const ArchiveManifest &m, char *out, size_t size);
// Reads manifest text (exactly the lines format_manifest writes). Returns 0, or -1.
int parse_manifest(const char *text, size_t n, ArchiveManifest *m);

// The length and CRC-32 of n bytes, and of the file at path (0, or -1 when it cannot be read).
ArchiveManifest measure_bytes(const unsigned char *data, size_t n);
int measure_file(const char *path, ArchiveManifest *m);

// Checks the archive at path against its manifest. Returns 0, or -1 with a message in err
// that names the archive and says what is wrong (manifest missing or unreadable, length or
// checksum different) and how to rebuild.
int check_archive_manifest(const char *path, char *err, size_t errlen);

// Writes the manifest of the archive at path (the forge calls it). Returns 0, or -1 with
// a message in err.
int write_archive_manifest(const char *path, char *err, size_t errlen);
