// Archive manifests: the text the forge writes is the only text the check accepts, and a
// file is measured as its bytes are.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "manifest.h"
#include "param_names.h"

namespace {

// Checks the manifest code from both ends: a table of texts goes through the parser, and real
// files go through measuring, writing and checking. Accepted texts are also formatted again and
// must come back unchanged. The file tests use the forged archives and a nine-byte temporary file
// that is changed after its manifest is written.
struct ManifestText {
    const char *what;
    const char *text;
    bool accepted;
    unsigned long long length;
    uint32_t crc;
};

// Rows that are refused carry zeros for length and crc, which the test does not read. The two long
// lengths straddle the 64-bit limit: 18446744073709551615 fits, and one more must be refused
// rather than wrap to 0.
const ManifestText manifest_texts[] = {
    {"as the forge writes it", "zixa archive manifest\nlength 319290\ncrc32 950684d4\n", true, 319290, 0x950684d4},
    {"largest length", "zixa archive manifest\nlength 18446744073709551615\ncrc32 ffffffff\n", true,
     18446744073709551615ull, 0xffffffff},
    {"length overflows", "zixa archive manifest\nlength 18446744073709551616\ncrc32 00000000\n", false, 0, 0},
    {"empty", "", false, 0, 0},
    {"no header", "length 5\ncrc32 00000000\n", false, 0, 0},
    {"crc too short", "zixa archive manifest\nlength 5\ncrc32 0000000\n", false, 0, 0},
    {"crc too long", "zixa archive manifest\nlength 5\ncrc32 000000000\n", false, 0, 0},
    {"crc in capitals", "zixa archive manifest\nlength 5\ncrc32 ABCDEF01\n", false, 0, 0},
    {"no final newline", "zixa archive manifest\nlength 5\ncrc32 00000000", false, 0, 0},
    {"text after the end", "zixa archive manifest\nlength 5\ncrc32 00000000\nx", false, 0, 0},
    {"zero length", "zixa archive manifest\nlength 0\ncrc32 00000000\n", true, 0, 0},
    {"leading zero on the length", "zixa archive manifest\nlength 05\ncrc32 00000000\n", false, 0, 0},
    {"sign on the length", "zixa archive manifest\nlength -5\ncrc32 00000000\n", false, 0, 0},
    {"no length digits", "zixa archive manifest\nlength \ncrc32 00000000\n", false, 0, 0},
};

class ManifestParse : public ::testing::TestWithParam<ManifestText> {};

TEST_P(ManifestParse, AcceptsOnlyTheForgesForm)
{
    const ManifestText &c = GetParam();
    // Starts at 7, a value no row expects, so a parser that reports success without filling both
    // fields is caught, even on the zero-length row.
    ArchiveManifest m{7, 7};
    int r = parse_manifest(c.text, std::strlen(c.text), &m);
    ASSERT_EQ(r == 0, c.accepted) << c.what;
    if (c.accepted) {
        EXPECT_EQ(m.length, c.length);
        EXPECT_EQ(m.crc, c.crc);
        // The longest form, with a 20-digit length, takes 65 characters and a terminator, well
        // within this buffer.
        char again[128];
        format_manifest(m, again, sizeof again);
        EXPECT_STREQ(again, c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ManifestParse, ::testing::ValuesIn(manifest_texts), NameFrom<&ManifestText::what>());

TEST(Manifest, TheForgedArchivesMatchTheirManifests)
{
    // The paths are relative, so the working directory must hold the data folder.
    char err[1200];
    EXPECT_EQ(check_archive_manifest("data/zixa.dat", err, sizeof err), 0) << err;
    EXPECT_EQ(check_archive_manifest("data/snd.dat", err, sizeof err), 0) << err;
}

TEST(Manifest, AFileIsMeasuredAsItsBytes)
{
    // zlib's CRC-32 of "123456789" is the standard check value.
    const char *digits = "123456789";
    // The count of 9 leaves out the string's terminating zero.
    ArchiveManifest m = measure_bytes(reinterpret_cast<const unsigned char *>(digits), 9);
    EXPECT_EQ(m.length, 9u);
    EXPECT_EQ(m.crc, 0xCBF43926u);
    std::string path = testing::TempDir() + "zixa-manifest-digits";
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // fputs writes neither the terminator nor a newline, so the file holds the same nine bytes as
    // the array measured above.
    std::fputs(digits, f);
    std::fclose(f);
    ArchiveManifest file{};
    ASSERT_EQ(measure_file(path.c_str(), &file), 0);
    EXPECT_EQ(file.length, 9u);
    EXPECT_EQ(file.crc, 0xCBF43926u);

    char err[1200];
    ASSERT_EQ(write_archive_manifest(path.c_str(), err, sizeof err), 0) << err;
    EXPECT_EQ(check_archive_manifest(path.c_str(), err, sizeof err), 0) << err;
    // Appending after the manifest was written makes the two disagree: the file now has 10 bytes
    // while the manifest still records 9. The message must name both numbers, so failing for some
    // other reason does not pass.
    f = std::fopen(path.c_str(), "ab");
    std::fputc('0', f);
    std::fclose(f);
    EXPECT_NE(check_archive_manifest(path.c_str(), err, sizeof err), 0);
    EXPECT_NE(std::strstr(err, "10 bytes, its manifest says 9"), nullptr) << err;
    std::remove(path.c_str());
    // The manifest lies beside the measured file, under its full name with .manifest added.
    std::remove((path + ".manifest").c_str());
}

}  // namespace
