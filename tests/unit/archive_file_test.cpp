// The game's own archive reader: the forged archives read as Allegro reads them, and crafted
// ones (fields set to impossible values, cuts, changed bytes) are refused with a message
// naming what is wrong, never a crash.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_file.h"
#include "archive_readers.h"
#include "fixture.h"
#include "param_names.h"
#include "same_objects.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Looks the password up afresh on each call, making zixa.cfg the current config file first because
// get_config_string reads from whichever file is current. The result goes into a std::string, so
// callers hold their own copy and not a pointer into Allegro's config data. The path is relative,
// like those of forged_path, so the tests must run from the directory that holds both.
std::string archive_password()
{
    set_config_file("zixa.cfg");
    return get_config_string("zixa", "archive_password", "");
}

const char *forged_path(ArchiveKind kind) { return kind == ArchiveKind::sounds ? "data/snd.dat" : "data/zixa.dat"; }

// Gives the bytes exactly as they lie on disk, still locked, whereas plain_stream gives them after
// the packfile layer. A file that cannot be opened comes back as an empty vector, so callers check
// the size before they index into it.
Bytes file_bytes(const std::string &path)
{
    Bytes b;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF)
            b.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return b;
}

// Must return void, since a failing ASSERT_ macro returns from the function it stands in. It
// leaves only this helper: the calling test records the failure and carries on.
void write_file(const std::string &path, const Bytes &b)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // A cut to 0 bytes comes through here with an empty vector, whose data() may be null. Skipping
    // fwrite still leaves an empty file on disk, because fopen with "wb" has already created it.
    if (!b.empty()) {
        ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size());
    }
    std::fclose(f);
}

// The archive's stream as the packfile layer gives it (unlocked, unpacked).
Bytes plain_stream(const char *path)
{
    // The packfile password is one global setting in Allegro, so it has to be in place before the
    // open and is cleared afterwards, or later packfile opens would use it too.
    packfile_password(archive_password().c_str());
    Bytes b;
    // Opening in this mode consumes the packfile's own 4-byte magic, so the stream starts with the
    // datafile magic at offset 0 and the object count at offset 4, which object_places relies on.
    if (PACKFILE *f = pack_fopen(path, F_READ_PACKED)) {
        int c;
        while ((c = pack_getc(f)) != EOF)
            b.push_back(static_cast<unsigned char>(c));
        pack_fclose(f);
    }
    packfile_password(nullptr);
    return b;
}

// Writes a stream as an archive of the game's kind (locked with the password, stored).
void write_archive(const std::string &path, const Bytes &stream)
{
    packfile_password(archive_password().c_str());
    // This mode writes the packfile magic itself, so the stream goes in without one, just as
    // plain_stream returned it.
    PACKFILE *f = pack_fopen(path.c_str(), F_WRITE_NOPACK);
    ASSERT_NE(f, nullptr);
    pack_fwrite(stream.data(), static_cast<long>(stream.size()), f);
    pack_fclose(f);
    packfile_password(nullptr);
}

// Needs four bytes from the offset on, as nothing is checked here. The bytes are widened to
// uint32_t before the shift because a plain unsigned char would become a signed int, and a top
// byte of 0x80 or more shifted by 24 would not fit it.
uint32_t be32_at(const Bytes &b, size_t at)
{
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
// Overwrites bytes in place, highest first, and never changes the length of the stream. Bits above
// the given width are dropped: -16 cast to uint32_t and written in 2 bytes gives FF F0, the same
// field a signed 16-bit -16 has.
void put_be(Bytes &b, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        b[at + i] = static_cast<unsigned char>(v >> (8 * (bytes - 1 - i)));
}

// Where object n's fields are in a stream: its first property (or its type when it has
// none), its type, and its contents.
struct ObjectPlace {
    // Offsets into the stream as it was when measured. A craft that inserts or erases bytes makes
    // the places of later objects stale, so it may afterwards use only those in front of the
    // change.
    size_t start, type, contents;
};
// Walks the objects by their own size fields without checking bounds, so it must run on the intact
// stream, before any craft. An object without properties at offset 8 with a stored size of 100
// gets start 8, type 8 and contents 20, and the next one starts at 120.
std::vector<ObjectPlace> object_places(const Bytes &s)
{
    std::vector<ObjectPlace> out;
    size_t at = 8;
    for (uint32_t n = 0; n < be32_at(s, 4); n++) {
        ObjectPlace p{at, 0, 0};
        // A property is a 4-byte marker, a 4-byte name and a 4-byte length, then its text. The 12
        // skips the three fields, and the loop ends at the first word that is not the marker,
        // which is the object's type.
        while (be32_at(s, at) == static_cast<uint32_t>(DAT_PROPERTY))
            at += 12 + be32_at(s, at + 8);
        p.type = at;
        p.contents = at + 12;
        at = p.contents + be32_at(s, at + 4);
        out.push_back(p);
    }
    return out;
}

class ArchiveFile : public GameTest {
protected:
    std::string dir;
    void SetUp() override
    {
        GameTest::SetUp();
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/zixa-archive-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Reads the file as the game does; the message when it is refused.
    static DATAFILE *read(const std::string &path, ArchiveKind kind, std::string *message)
    {
        // Starts empty so that a refusal that sets no text shows up as an empty message, which the
        // changed-byte test checks for. An archive that is returned belongs to the caller, who
        // must unload it.
        char err[512] = "";
        DATAFILE *d = read_asset_archive(path.c_str(), archive_password().c_str(), kind, err, sizeof err);
        *message = err;
        return d;
    }
};

// ---- the forged archives ----

// A font's look: every character from ' ' to '~' drawn in a row.
std::vector<int> font_look(FONT *f)
{
    // The 95 characters from 32 to 126 plus the terminator, which lands at index 126 - 32 + 1 =
    // 95.
    char text[96];
    for (int c = ' '; c <= '~'; c++)
        text[c - ' '] = static_cast<char>(c);
    text['~' - ' ' + 1] = '\0';
    BITMAP *b = create_bitmap_ex(16, text_length(f, text), text_height(f));
    clear_to_color(b, bitmap_mask_color(b));
    textout_ex(b, f, text, 0, 0, -1, -1);
    // Width and height lead the list so that two looks with the same pixels in a different shape,
    // say 10x20 and 20x10, still compare as different.
    std::vector<int> px{b->w, b->h};
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            px.push_back(getpixel(b, x, y));
    destroy_bitmap(b);
    return px;
}

TEST_F(ArchiveFile, ForgedArchivesReadAsAllegroReadsThem)
{
    for (ArchiveKind kind : {ArchiveKind::graphics, ArchiveKind::sounds}) {
        std::string message;
        DATAFILE *ours = read(forged_path(kind), kind, &message);
        ASSERT_NE(ours, nullptr) << message;
        register_stock_readers();
        packfile_password(archive_password().c_str());
        DATAFILE *stock = load_datafile(forged_path(kind));
        packfile_password(nullptr);
        // Comes before the check on stock, as does clearing the password: a failed ASSERT leaves
        // the test at once, and both settings would carry over into later tests.
        register_block_readers();
        ASSERT_NE(stock, nullptr);
        int n = 0;
        for (; stock[n].type != DAT_END; n++) {
            // Has to stop the test, not just record a failure: if our list ended early, its end
            // marker would differ here, and going on would read past it.
            ASSERT_EQ(ours[n].type, stock[n].type) << forged_path(kind) << " object " << n;
            EXPECT_EQ(ours[n].size, stock[n].size) << n;
            switch (stock[n].type) {
            case DAT_BITMAP:
                EXPECT_TRUE(same_bitmap(static_cast<BITMAP *>(ours[n].dat), static_cast<BITMAP *>(stock[n].dat))) << n;
                break;
            case DAT_PALETTE:
                EXPECT_EQ(std::memcmp(ours[n].dat, stock[n].dat, sizeof(PALETTE)), 0) << n;
                break;
            case DAT_FONT:
                EXPECT_EQ(font_look(static_cast<FONT *>(ours[n].dat)), font_look(static_cast<FONT *>(stock[n].dat)))
                    << n;
                break;
            case DAT_SAMPLE: {
                const SAMPLE *a = static_cast<SAMPLE *>(ours[n].dat), *b = static_cast<SAMPLE *>(stock[n].dat);
                // Equal lengths are required before the memcmp below, which takes its byte count
                // from our sample alone. The length counts samples, not bytes, so 1000 samples of
                // 16 bits are 2000 bytes.
                ASSERT_EQ(a->len, b->len) << n;
                EXPECT_EQ(a->freq, b->freq) << n;
                EXPECT_EQ(std::memcmp(a->data, b->data, a->len * (a->bits / 8)), 0) << n;
                break;
            }
            default:
                ADD_FAILURE() << "object " << n << " of a kind the archives do not hold";
            }
        }
        EXPECT_EQ(ours[n].type, DAT_END);
        EXPECT_EQ(n, kind == ArchiveKind::sounds ? 26 : 48);
        unload_datafile(ours);
        unload_datafile(stock);
    }
}

// ---- crafted fields ----

struct CraftCase {
    const char *what;
    ArchiveKind kind;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer.
    void (*craft)(Bytes &stream, const std::vector<ObjectPlace> &at);
    const char *message;  // a text the refusal must hold
};

// Offsets count from an object's contents. Pictures hold bits at 0, width at 2 and height at 4;
// fonts hold the range count at 2, then the first range's bits at 4, its last code at 9 and its
// first character's width at 13; samples hold bits at 0 and length at 4. A negative second size
// marks an object compressed on its own: 153606 is 6 bytes of picture header plus 320 x 240 x 2.
const CraftCase craft_cases[] = {
    {"one object short", ArchiveKind::graphics, [](Bytes &s, const auto &) { put_be(s, 4, 47, 4); },
     "data/zixa.dat holds 47 objects, not 48"},
    {"a count of two thousand million objects", ArchiveKind::graphics,
     [](Bytes &s, const auto &) { put_be(s, 4, 0x7FFFFFFF, 4); }, "holds 2147483647 objects, not 48"},
    {"no sample at all", ArchiveKind::sounds, [](Bytes &s, const auto &) { put_be(s, 4, 0, 4); },
     "data/snd.dat holds 0 objects, not 26"},
    {"a property four gigabytes long", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[0].start + 8, 0xFFFFFFFF, 4); },
     "Object 0 of data/zixa.dat has too many or too long properties"},
    {"the palette stored as a picture", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[12].type, DAT_BITMAP, 4); },
     "Object 12 of data/zixa.dat is of the wrong kind"},
    {"a font where a sample belongs", ArchiveKind::sounds,
     [](Bytes &s, const auto &at) { put_be(s, at[3].type, DAT_FONT, 4); }, "Entry 3 of data/snd.dat is not a sample"},
    {"a size beyond the archive", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) {
         // Both size fields get the same value, so the size itself is what is impossible and not a
         // disagreement between the two, which the next case covers.
         put_be(s, at[0].type + 4, 0x7FFFFFF0, 4);
         put_be(s, at[0].type + 8, 0x7FFFFFF0, 4);
     },
     "Object 0 of data/zixa.dat has an impossible size"},
    {"stored and unpacked sizes that differ", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[1].type + 8, 1000, 4); },
     "Object 1 of data/zixa.dat has an impossible size"},
    {"an object compressed on its own", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[2].type + 8, static_cast<uint32_t>(-153606), 4); },
     "Object 2 of data/zixa.dat is compressed on its own"},
    {"a background 0 pixels wide", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[0].contents + 2, 0, 2); },
     "Object 0 of data/zixa.dat is 0x240, not 320x240"},
    {"a star of 65535 x 65535 pixels", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) {
         put_be(s, at[45].contents + 2, 0xFFFF, 2);
         put_be(s, at[45].contents + 4, 0xFFFF, 2);
     },
     "Object 45 of data/zixa.dat is 65535x65535, not 3..7 x 3..7"},
    {"a picture of 8 bits", ArchiveKind::graphics, [](Bytes &s, const auto &at) { put_be(s, at[7].contents, 8, 2); },
     "Object 7 of data/zixa.dat is a picture of 8 bits, not 16"},
    {"a star 6 high in the bytes of one 3 high", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[45].contents + 4, 6, 2); },
     "Object 45 of data/zixa.dat holds 18 bytes of pixels, not 36"},
    {"a star with two bytes after its pixels", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) {
         // The pixels take 3 x 3 x 2 = 18 bytes. Two more go in behind them and both size fields
         // grow by 2, so the following objects are still found where they should be and only the
         // pixel count is wrong.
         const uint32_t size = be32_at(s, at[45].type + 4);
         s.insert(s.begin() + static_cast<long>(at[45].contents + size), 2, 0);
         put_be(s, at[45].type + 4, size + 2, 4);
         put_be(s, at[45].type + 8, size + 2, 4);
     },
     "Object 45 of data/zixa.dat holds 20 bytes of pixels, not 18"},
    {"a font of the old fixed format", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[6].contents, 8, 2); },
     "Object 6 of data/zixa.dat is a font of an old format"},
    {"a font of 65535 character ranges", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[6].contents + 2, 0xFFFF, 2); },
     "Object 6 of data/zixa.dat has no usable count of character ranges"},
    {"a font of characters of 7 bits", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[11].contents + 4, 7, 1); },
     "Object 11 of data/zixa.dat has characters of 7 bits"},
    {"a character range up to the largest code", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[6].contents + 9, 0x7FFFFFFF, 4); },
     "Object 6 of data/zixa.dat has a character range out of bounds"},
    {"a character range that ends before it starts", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[6].contents + 9, 0x1F, 4); },
     "Object 6 of data/zixa.dat has a character range out of bounds"},
    {"a character 0 pixels wide", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) { put_be(s, at[6].contents + 13, 0, 2); },
     "Object 6 of data/zixa.dat has a character of 0x"},
    {"a font one byte short of its last character", ArchiveKind::graphics,
     [](Bytes &s, const auto &at) {
         // Both sizes shrink along with the data, so the archive's layout stays consistent and the
         // shortage can only be noticed while reading the font's characters.
         const uint32_t size = be32_at(s, at[6].type + 4);
         s.erase(s.begin() + static_cast<long>(at[6].contents + size - 1));
         put_be(s, at[6].type + 4, size - 1, 4);
         put_be(s, at[6].type + 8, size - 1, 4);
     },
     "Object 6 of data/zixa.dat ends inside a character"},
    {"a palette level of 64", ArchiveKind::graphics, [](Bytes &s, const auto &at) { s[at[12].contents + 5] = 64; },
     "Object 12 of data/zixa.dat has a colour level above 63"},
    {"a sample of twelve bits", ArchiveKind::sounds, [](Bytes &s, const auto &at) { put_be(s, at[0].contents, 12, 2); },
     "Object 0 of data/snd.dat is a sample of 12 bits"},
    {"a sample four thousand million long", ArchiveKind::sounds,
     [](Bytes &s, const auto &at) { put_be(s, at[0].contents + 4, 0xFFFFFFFF, 4); }, "Object 0 of data/snd.dat holds"},
    {"a sample of no length", ArchiveKind::sounds,
     [](Bytes &s, const auto &at) { put_be(s, at[1].contents + 4, 0, 4); },
     "Object 1 of data/snd.dat has no frequency or no length"},
    {"a stereo sample in mono bytes", ArchiveKind::sounds,
     [](Bytes &s, const auto &at) { put_be(s, at[2].contents, static_cast<uint32_t>(-16), 2); },
     "Object 2 of data/snd.dat holds"},
    {"bytes after the last object", ArchiveKind::graphics, [](Bytes &s, const auto &) { s.push_back(0); },
     "data/zixa.dat holds more than its 48 objects"},
};

class CraftedArchive : public ArchiveFile, public ::testing::WithParamInterface<CraftCase> {};

TEST_P(CraftedArchive, IsRefusedNamingWhatIsWrong)
{
    const CraftCase &c = GetParam();
    Bytes stream = plain_stream(forged_path(c.kind));
    ASSERT_GT(stream.size(), 8u);
    const std::vector<ObjectPlace> places = object_places(stream);
    // The crafts index this list directly, up to object 45, so a wrong count has to end the test
    // before one of them runs.
    ASSERT_EQ(places.size(), c.kind == ArchiveKind::sounds ? 26u : 48u);
    c.craft(stream, places);
    const std::string path = dir + "/crafted.dat";
    write_archive(path, stream);
    std::string message;
    DATAFILE *d = read(path, c.kind, &message);
    EXPECT_EQ(d, nullptr);
    if (d)
        unload_datafile(d);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, CraftedArchive, ::testing::ValuesIn(craft_cases), NameFrom<&CraftCase::what>());

// ---- cuts and changed bytes of the files themselves ----

struct DamageCase {
    const char *what;
    ArchiveKind kind;
    int cuts;     // lengths spread over the file, every one refused
    int changes;  // one byte changed at places spread over the file: read or refused
};

const DamageCase damage_cases[] = {
    {"graphics archive", ArchiveKind::graphics, 11, 264},
    {"sound archive", ArchiveKind::sounds, 8, 15},
};

class DamagedArchive : public ArchiveFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedArchive, CutsAreRefusedAndNoChangedByteCrashes)
{
    const DamageCase &c = GetParam();
    const Bytes whole = file_bytes(forged_path(c.kind));
    // Catches a missing file, which file_bytes returns as empty, and keeps the spread cuts beyond
    // the fixed header cuts: even 1001 bytes give a first spread cut of 1001 * 4 / 11 = 364.
    ASSERT_GT(whole.size(), 1000u);
    const std::string path = dir + "/damaged.dat";
    for (int i = 0; i < c.cuts; i++) {
        // Inside the file's header first, then spread over the file, the last one byte short.
        const size_t header_cuts[] = {0, 4, 8, 12};
        // With 11 cuts of an 11000-byte file, i = 4 keeps 4000 bytes, i = 9 keeps 9000 and i = 10
        // keeps 10999. The last-cut rule applies only when a case asks for more than four cuts.
        const size_t len = i < 4 ? header_cuts[i] : i == c.cuts - 1 ? whole.size() - 1 : whole.size() * i / c.cuts;
        write_file(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(len)));
        std::string message;
        DATAFILE *d = read(path, c.kind, &message);
        EXPECT_EQ(d, nullptr) << "cut to " << len << " bytes";
        if (d)
            unload_datafile(d);
        // A refusal may name either the path it was given or the archive's display name, so both
        // are accepted.
        const bool named =
            message.find(path) != std::string::npos || message.find(archive_display_name(c.kind)) != std::string::npos;
        EXPECT_TRUE(named) << "cut to " << len << ": " << message;
    }
    int refused = 0;
    for (int i = 0; i < c.changes; i++) {
        Bytes changed = whole;
        // Multiplying before dividing spreads the places evenly from byte 0 and keeps the last one
        // inside the file: 26400 bytes and 264 changes give every 100th byte, ending at 26300.
        const size_t at = whole.size() * static_cast<size_t>(i) / static_cast<size_t>(c.changes);
        changed[at] = static_cast<unsigned char>(changed[at] ^ (0x5A + i));
        write_file(path, changed);
        std::string message;
        DATAFILE *d = read(path, c.kind, &message);
        if (d)
            unload_datafile(d);
        else
            refused++;
        // A changed byte may still leave a readable archive, for instance when it falls on a
        // pixel, so either outcome passes, but a refusal has to come with a message.
        EXPECT_TRUE(d || !message.empty()) << "byte " << at;
    }
    // The start of the file (magic, count, first object's header) is among the places.
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedArchive, ::testing::ValuesIn(damage_cases), NameFrom<&DamageCase::what>());

TEST_F(ArchiveFile, WhatIsNotARegularFileIsNamed)
{
    std::string message;
    // Passes the fixture's own directory, which exists, so the refusal is about what the path is
    // and not about its absence.
    EXPECT_EQ(read(dir, ArchiveKind::graphics, &message), nullptr);
    EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
}

}  // namespace
