// The game's own reader of its asset archives (see archive_file.h). The stream is read one
// object at a time into a buffer whose size the catalogue bounds; the object's bytes are
// checked field by field, and only then handed to the reader of its kind, which reads
// them from memory.
#include "archive_file.h"

#include <allegro/internal/aintern.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive_readers.h"
#include "catalogue.h"
#include "files.h"

namespace {

// Limits no archive of the game comes near: anything beyond them is damage.
constexpr int kMaxProperties = 16;  // per object
// This is also the size of the stack buffer that read_objects skips property bodies into, so
// raising it uses more stack.
constexpr long kMaxPropertyBytes = 1024;
constexpr long kMaxFontBytes = 1L << 20;
constexpr long kMaxSampleDataBytes = 64L << 20;
constexpr long kMaxFontRanges = 8;
constexpr long kMaxRangeGlyphs = 1024;
constexpr long kMaxGlyphSide = 128;
constexpr long kBitmapHeaderBytes = 6;  // bits, width, height
constexpr long kSampleHeaderBytes = 8;  // bits, frequency, length
// PAL_SIZE is 256 and each entry takes four bytes, red, green, blue and a filler, so a palette is
// exactly 1024 bytes.
constexpr long kPaletteBytes = PAL_SIZE * 4;
constexpr int kPaletteMaxLevel = 63;
constexpr int kPictureBits = 16;  // every picture of the archive

// What object n of an archive must be.
struct ObjectRule {
    int type;
    int min_w, max_w, min_h, max_h;  // pictures only
};

// n must be below catalogue_count(kind). Sounds get zeros for the picture bounds, which are read
// only for DAT_BITMAP.
ObjectRule rule_of(ArchiveKind kind, int n)
{
    if (kind == ArchiveKind::sounds)
        return {DAT_SAMPLE, 0, 0, 0, 0};
    const GraphicsEntry &e = graphics_entry(n);
    return {e.dat_type, e.min_w, e.max_w, e.min_h, e.max_h};
}

int catalogue_count(ArchiveKind kind) { return kind == ArchiveKind::sounds ? int{SndCount} : int{GfxCount}; }

// The most bytes an object of the rule can hold.
long max_object_bytes(const ObjectRule &r)
{
    // clang-format off
    switch (r.type) {
    // Two bytes a pixel go with kPictureBits. A picture of at most 320x200 may take 6 + 128000 =
    // 128006 bytes; check_bitmap later demands the exact size.
    case DAT_BITMAP: return kBitmapHeaderBytes + 2L * r.max_w * r.max_h;
    case DAT_SAMPLE: return kSampleHeaderBytes + kMaxSampleDataBytes;
    case DAT_FONT: return kMaxFontBytes;
    case DAT_PALETTE: return kPaletteBytes;
    // With a bound of 0, an object of another kind that holds bytes is refused before the buffer
    // grows, and an empty one falls to the default case of the check in read_objects.
    default: return 0;
    }
    // clang-format on
}

// Reads big-endian fields from an object's bytes; reading past the end marks it short.
class Fields {
public:
    // The bytes are borrowed, not copied, so they must outlive the Fields.
    Fields(const unsigned char *p, long n) : p_(p), n_(n) {}
    // The first byte ends up highest: 0x01 0x40 gives 0x0140, or 320. A short read returns 0 and
    // moves to the end, so the fields after it fail as well and a caller can take several before
    // asking short_read once. More than four bytes would push the first ones out of v.
    uint32_t take(int bytes)
    {
        if (!has(bytes)) {
            short_ = true;
            at_ = n_;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < bytes; i++)
            v = (v << 8) | p_[at_++];
        return v;
    }
    // Reads the two bytes as two's complement: 0xFFF0 gives -16, which is how a sample header
    // marks 16-bit stereo.
    int16_t take_signed16() { return static_cast<int16_t>(take(2)); }
    void skip(long bytes)
    {
        if (!has(bytes)) {
            short_ = true;
            at_ = n_;
            return;
        }
        at_ += bytes;
    }
    // Compares with what is left instead of adding to at_, so a huge count cannot overflow, and a
    // negative one is refused so that skip never moves backwards.
    bool has(long bytes) const { return bytes >= 0 && bytes <= n_ - at_; }
    long left() const { return n_ - at_; }
    bool short_read() const { return short_; }

private:
    const unsigned char *p_;
    long n_;
    long at_ = 0;
    bool short_ = false;
};

// Each check returns nullptr for bytes its reader can take, else what is wrong, in why.
const char *check_bitmap(const unsigned char *p, long n, const ObjectRule &r, char *why, size_t size)
{
    Fields f(p, n);
    const int bits = f.take_signed16();
    const int w = static_cast<int>(f.take(2)), h = static_cast<int>(f.take(2));
    if (f.short_read())
        return "ends inside its header";
    if (bits != kPictureBits) {
        std::snprintf(why, size, "is a picture of %d bits, not %d", bits, kPictureBits);
        return why;
    }
    // Must come before the pixel count below: each side can be up to 65535 in the header, and
    // these bounds keep 2 * w * h to the size the catalogue allows.
    if (w < r.min_w || w > r.max_w || h < r.min_h || h > r.max_h) {
        // A picture with only one permitted size gets the shorter message without ranges.
        if (r.min_w == r.max_w && r.min_h == r.max_h)
            std::snprintf(why, size, "is %dx%d, not %dx%d", w, h, r.min_w, r.min_h);
        else
            std::snprintf(why, size, "is %dx%d, not %d..%d x %d..%d", w, h, r.min_w, r.max_w, r.min_h, r.max_h);
        return why;
    }
    if (f.left() != 2L * w * h) {
        std::snprintf(why, size, "holds %ld bytes of pixels, not %ld", f.left(), 2L * w * h);
        return why;
    }
    return nullptr;
}

const char *check_sample(const unsigned char *p, long n, char *why, size_t size)
{
    Fields f(p, n);
    const int bits = f.take_signed16();
    const uint32_t freq = f.take(2), len = f.take(4);
    if (f.short_read())
        return "ends inside its header";
    // The sign of bits carries the channels and its magnitude the depth: -16 is 16-bit stereo, 8
    // is 8-bit mono.
    const int channels = bits < 0 ? 2 : 1;
    const int depth = bits < 0 ? -bits : bits;
    if (depth != 8 && depth != 16) {
        std::snprintf(why, size, "is a sample of %d bits", depth);
        return why;
    }
    if (freq == 0 || len == 0)
        return "has no frequency or no length";
    // len counts sample frames, not bytes: 1000 frames of 16-bit stereo need 1000 * 2 * 2 = 4000
    // bytes. The product is taken in long long because len can fill 32 bits and is multiplied by
    // up to 4.
    const long long want = static_cast<long long>(len) * channels * (depth / 8);
    if (f.left() != want) {
        std::snprintf(why, size, "holds %ld bytes of sound, not %lld", f.left(), want);
        return why;
    }
    return nullptr;
}

// A font: the current format (size field 0), ranges all of one kind, every glyph's size
// and bytes inside the object.
const char *check_font(const unsigned char *p, long n, char *why, size_t size)
{
    Fields f(p, n);
    // An object too short for this field yields 0 and passes here; the short_read test after the
    // range count catches it.
    if (f.take_signed16() != 0)
        return "is a font of an old format";
    const long ranges = f.take(2);
    if (f.short_read() || ranges < 1 || ranges > kMaxFontRanges)
        return "has no usable count of character ranges";
    // Stays -1 until the first range sets it; every later range must then match.
    int kind = -1;  // 1: mono, else colour
    for (long r = 0; r < ranges; r++) {
        const int depth = static_cast<int>(f.take(1));
        const int32_t begin = static_cast<int32_t>(f.take(4)), end = static_cast<int32_t>(f.take(4));
        if (f.short_read())
            return "ends inside a character range";
        const bool mono = depth == 1 || depth == 255;
        // Bytes a pixel takes in a coloured character; 0 after the switch means a depth that is
        // not accepted, unless the range is mono.
        int pixel_bytes = 0;
        // clang-format off
        switch (depth) {
        case 0: case 8: pixel_bytes = 1; break;
        case 15: case 16: pixel_bytes = 2; break;
        case 24: case 32: pixel_bytes = 3; break;
        default: break;
        }
        // clang-format on
        if (!mono && !pixel_bytes) {
            std::snprintf(why, size, "has characters of %d bits", depth);
            return why;
        }
        if (kind >= 0 && kind != (mono ? 1 : 0))
            return "mixes one-colour and coloured characters";
        kind = mono ? 1 : 0;
        // Both ends belong to the range, so 32 to 127 is 96 characters.
        if (begin < 0 || end < begin || static_cast<long>(end) - begin + 1 > kMaxRangeGlyphs)
            return "has a character range out of bounds";
        for (long g = 0; g <= static_cast<long>(end) - begin; g++) {
            const long w = f.take(2), h = f.take(2);
            if (f.short_read())
                return "ends inside a character";
            if (w < 1 || h < 1 || w > kMaxGlyphSide || h > kMaxGlyphSide) {
                std::snprintf(why, size, "has a character of %ldx%ld", w, h);
                return why;
            }
            // Mono rows are padded to whole bytes: a 9x8 character takes 2 * 8 = 16 bytes, while
            // at 16 bits it takes 9 * 8 * 2 = 144. The side limit above keeps the product small.
            f.skip(mono ? (w + 7) / 8 * h : w * h * pixel_bytes);
            if (f.short_read())
                return "ends inside a character";
        }
    }
    // The walk must end exactly at the object's last byte, so the sizes of all characters together
    // account for the whole object.
    if (f.left() != 0)
        return "has bytes after its last character";
    return nullptr;
}

const char *check_palette(const unsigned char *p, long n)
{
    if (n != kPaletteBytes)
        return "is not a palette of 256 colours";
    // Every fourth byte is the filler and may hold anything; the three before it are levels from 0
    // to 63.
    for (long i = 0; i < n; i++)
        if (i % 4 != 3 && p[i] > kPaletteMaxLevel)
            return "has a colour level above 63";
    return nullptr;
}

// A packfile over bytes in memory, for the readers of Allegro's kinds.
struct Memory {
    const unsigned char *p;
    // at stays between 0 and n; every function below keeps it there.
    long n, at;
    // Set once a read asks for more than is left, and never cleared; merely standing at the end
    // does not set it.
    bool past_end;
};
Memory &memory_of(void *u) { return *static_cast<Memory *>(u); }
// Nothing to release: the Memory is a local of make_object and the bytes belong to its caller.
int memory_close(void *) { return 0; }
int memory_getc(void *u)
{
    Memory &m = memory_of(u);
    if (m.at >= m.n) {
        m.past_end = true;
        return EOF;
    }
    return m.p[m.at++];
}
// Only steps back one byte and does not store c, so it is right only for the byte just read. At
// the start it does nothing.
int memory_ungetc(int c, void *u)
{
    Memory &m = memory_of(u);
    if (m.at > 0)
        m.at--;
    return c;
}
long memory_read(void *out, long k, void *u)
{
    Memory &m = memory_of(u);
    // Cuts the request to what is left: with n 10, at 8 and k 4 it copies 2 bytes, moves at to 10
    // and sets past_end. A negative k copies nothing and is not marked.
    const long got = k < 0 ? 0 : (k < m.n - m.at ? k : m.n - m.at);
    std::memcpy(out, m.p + m.at, static_cast<size_t>(got));
    m.at += got;
    m.past_end = m.past_end || got < k;
    return got;
}
int memory_putc(int, void *) { return EOF; }
long memory_write(const void *, long, void *) { return 0; }
// The offset counts from the current position and only forwards; a step beyond the end fails and
// leaves the position as it was.
int memory_seek(void *u, int offset)
{
    Memory &m = memory_of(u);
    if (offset < 0 || offset > m.n - m.at)
        return -1;
    m.at += offset;
    return 0;
}
// True as soon as the last byte has been taken, before any read fails; memory_error is the one
// that reports a failed read.
int memory_eof(void *u) { return memory_of(u).at >= memory_of(u).n; }
int memory_error(void *u) { return memory_of(u).past_end; }
// The entries are matched by position, so their order must stay that of PACKFILE_VTABLE.
const PACKFILE_VTABLE kMemoryVtable = {memory_close, memory_getc, memory_ungetc, memory_read, memory_putc,
                                       memory_write, memory_seek, memory_eof,    memory_error};

// The loader Allegro has registered for a kind (fonts).
void *(*registered_loader(int type))(PACKFILE *, long)
{
    // Takes the first entry of Allegro's table with this type; with no match the caller gets
    // nullptr and makes no object.
    for (int i = 0; i < MAX_DATAFILE_TYPES; i++)
        if (_datafile_type[i].type == type)
            return _datafile_type[i].load;
    return nullptr;
}

// Builds the object from its checked bytes.
void *make_object(int type, const unsigned char *p, long n)
{
    // A palette is stored just as it is used in memory, so it needs no reader, only a copy that
    // outlives the shared read buffer.
    if (type == DAT_PALETTE) {
        void *pal = std::malloc(static_cast<size_t>(n));
        if (pal)
            std::memcpy(pal, p, static_cast<size_t>(n));
        return pal;
    }
    // The packfile points at this local, so it must be closed before the function returns.
    Memory m{p, n, 0, false};
    PACKFILE *f = pack_fopen_vtable(&kMemoryVtable, &m);
    if (!f)
        return nullptr;
    void *obj = nullptr;
    if (type == DAT_BITMAP)
        obj = read_bitmap_block(f, n);
    else if (type == DAT_SAMPLE)
        obj = read_sample_block(f, n);
    else if (auto load = registered_loader(type))
        obj = load(f, n);
    pack_fclose(f);
    return obj;
}

bool read_be32(PACKFILE *f, uint32_t *v)
{
    unsigned char b[4];
    // On a short read *v keeps its old value; callers set it beforehand where they use it after a
    // failure.
    if (pack_fread(b, 4, f) != 4)
        return false;
    *v = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    return true;
}

// The objects of an opened archive into d (count + 1 entries, all DAT_END). Returns false
// with the message in err.
bool read_objects(PACKFILE *f, ArchiveKind kind, DATAFILE *d, char *err, size_t errlen)
{
    const char *name = archive_display_name(kind);
    const int count = catalogue_count(kind);
    // One buffer serves all objects in turn, so nothing built from it may keep pointing into it.
    std::vector<unsigned char> bytes;
    unsigned char skipped[kMaxPropertyBytes];
    char why[160];
    for (int n = 0; n < count; n++) {
        const ObjectRule rule = rule_of(kind, n);
        uint32_t type = 0;
        int properties = 0;
        // whole turns false at the first short read and stops the reads chained after it, so one
        // message below covers every place where the header can end.
        bool whole = read_be32(f, &type);
        // Properties come before their object, each as a DAT_PROPERTY word, a type, a size and a
        // body. The word after the body is either another property or the object's own type.
        while (whole && type == static_cast<uint32_t>(DAT_PROPERTY)) {
            uint32_t prop_type, prop_size;
            whole = read_be32(f, &prop_type) && read_be32(f, &prop_size);
            // The size must be checked before the body is read, since the body goes into the fixed
            // buffer skipped.
            if (whole && (++properties > kMaxProperties || prop_size > kMaxPropertyBytes)) {
                std::snprintf(err, errlen, "Object %d of %s has too many or too long properties", n, name);
                return false;
            }
            whole = whole && pack_fread(skipped, static_cast<long>(prop_size), f) == static_cast<long>(prop_size) &&
                    read_be32(f, &type);
        }
        uint32_t stored = 0, unpacked = 0;
        whole = whole && read_be32(f, &stored) && read_be32(f, &unpacked);
        if (!whole) {
            std::snprintf(err, errlen, "The asset archive %s ends before object %d", name, n);
            return false;
        }
        if (type != static_cast<uint32_t>(rule.type)) {
            if (kind == ArchiveKind::sounds)
                std::snprintf(err, errlen, "Entry %d of %s is not a sample", n, name);
            else
                std::snprintf(err, errlen, "Object %d of %s is of the wrong kind", n, name);
            return false;
        }
        // Allegro marks an object packed on its own with a negative unpacked size. Testing this
        // before the sizes are compared gives it its own message.
        if (static_cast<int32_t>(unpacked) < 0) {
            std::snprintf(err, errlen,
                          "Object %d of %s is compressed on its own (the game reads archives "
                          "compressed whole)",
                          n, name);
            return false;
        }
        // The sizes come from the file, so they are bounded here, before the buffer is resized to
        // them; the bound also makes the cast to long lossless.
        if (stored != unpacked || static_cast<long long>(stored) > max_object_bytes(rule)) {
            std::snprintf(err, errlen, "Object %d of %s has an impossible size (%lu bytes)", n, name,
                          static_cast<unsigned long>(stored));
            return false;
        }
        const long size = static_cast<long>(stored);
        bytes.resize(static_cast<size_t>(size));
        if (pack_fread(bytes.data(), size, f) != size) {
            std::snprintf(err, errlen, "The asset archive %s ends inside object %d", name, n);
            return false;
        }
        // Will point to a fixed text or into why, so it must be used before the next object is
        // checked.
        const char *wrong = nullptr;
        // clang-format off
        switch (rule.type) {
        case DAT_BITMAP: wrong = check_bitmap(bytes.data(), size, rule, why, sizeof why); break;
        case DAT_SAMPLE: wrong = check_sample(bytes.data(), size, why, sizeof why); break;
        case DAT_FONT: wrong = check_font(bytes.data(), size, why, sizeof why); break;
        case DAT_PALETTE: wrong = check_palette(bytes.data(), size); break;
        default: wrong = "is of a kind the game does not read"; break;
        }
        // clang-format on
        if (wrong) {
            std::snprintf(err, errlen, "Object %d of %s %s", n, name, wrong);
            return false;
        }
        d[n].dat = make_object(rule.type, bytes.data(), size);
        if (!d[n].dat) {
            std::snprintf(err, errlen, "Cannot make object %d of %s (out of memory)", n, name);
            return false;
        }
        // Set only once dat holds an object: until then the entry is still DAT_END, where
        // unload_datafile stops, so a failure at object n releases just the ones before it.
        d[n].type = rule.type;
        d[n].size = size;
    }
    // One more byte must not be there: the archive has to end with the last object of the
    // catalogue.
    if (pack_getc(f) != EOF) {
        std::snprintf(err, errlen, "The asset archive %s holds more than its %d objects", name, count);
        return false;
    }
    return true;
}

}  // namespace

// The fixed name used in messages about an archive's contents; messages about opening it use the
// actual path.
const char *archive_display_name(ArchiveKind kind)
{
    return kind == ArchiveKind::sounds ? "data/snd.dat" : "data/zixa.dat";
}

void say_archive_unreadable(const char *path, char *err, size_t errlen)
{
    std::snprintf(err, errlen,
                  "Cannot load the asset archive %s: it is damaged or locked with another password "
                  "(see archive_password in zixa.cfg)",
                  path);
}

PACKFILE *open_asset_archive(const char *path, const char *password, char *err, size_t errlen)
{
    // The packfile keeps its own copy of the password: it is cleared again at once.
    packfile_password(password);
    // Cleared so that a failure which sets no error can be told from an old error left by an
    // earlier call.
    errno = 0;
    PACKFILE *f = pack_open_regular_file(path, kMaxArchiveFileBytes, F_READ_PACKED);
    // Saved before the next call, which could change errno.
    const int open_error = errno;
    packfile_password(nullptr);
    if (f)
        return f;
    // EDOM (or nothing): the file opened, but its start is not that of a packed file.
    if (open_error == EDOM || open_error == 0)
        say_archive_unreadable(path, err, errlen);
    else
        std::snprintf(err, errlen, "Cannot load the asset archive %s: %s", path, file_error_text(open_error));
    return nullptr;
}

// On success the caller owns the table and frees it with unload_datafile. On every failure the
// packfile is closed, the message is in err and the result is nullptr.
DATAFILE *read_asset_archive(const char *path, const char *password, ArchiveKind kind, char *err, size_t errlen)
{
    PACKFILE *f = open_asset_archive(path, password, err, errlen);
    if (!f)
        return nullptr;
    uint32_t magic = 0, count = 0;
    if (!read_be32(f, &magic) || magic != static_cast<uint32_t>(DAT_MAGIC)) {
        pack_fclose(f);
        say_archive_unreadable(path, err, errlen);
        return nullptr;
    }
    const int want = catalogue_count(kind);
    // If the archive ends here, count is still 0 and the message reports 0 objects.
    if (!read_be32(f, &count) || count != static_cast<uint32_t>(want)) {
        pack_fclose(f);
        std::snprintf(err, errlen, "The asset archive %s holds %lu objects, not %d", archive_display_name(kind),
                      static_cast<unsigned long>(count), want);
        return nullptr;
    }
    // Allegro's own loaders are the ones registered when none of ours is.
    register_block_readers();
    // The extra entry is the end mark. Zeroed memory leaves the fields that read_objects does not
    // fill, such as the property list, null for unload_datafile.
    DATAFILE *d = static_cast<DATAFILE *>(std::calloc(static_cast<size_t>(want) + 1, sizeof(DATAFILE)));
    if (!d) {
        pack_fclose(f);
        std::snprintf(err, errlen, "Cannot load the asset archive %s: out of memory", path);
        return nullptr;
    }
    // Must come before read_objects, so that the table is properly ended however far the reading
    // gets.
    for (int n = 0; n <= want; n++)
        d[n].type = DAT_END;
    const bool ok = read_objects(f, kind, d, err, errlen);
    pack_fclose(f);
    if (!ok) {
        unload_datafile(d);
        return nullptr;
    }
    return d;
}
