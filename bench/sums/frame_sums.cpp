// The game with a checksum of every presented frame: runs exactly as zixa does and writes
// one line "FRAME CHECKSUM" per frame to the file named by --sums FILE (taken off the
// command line before the game reads it). Two runs with equal lists drew the same pixels.
//   ./frame_sums --sums before.txt --headless --autoplay
#include <allegro.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform.h"
#include "program.h"

namespace {

FILE *sums_file;

// FNV-1a over the picture's pixels, row by row (the rows of a bitmap need not be adjacent).
void write_checksum(long frame, BITMAP *picture)
{
    uint64_t h = 0xcbf29ce484222325ull;
    const int row_bytes = picture->w * ((bitmap_color_depth(picture) + 7) / 8);
    for (int y = 0; y < picture->h; y++) {
        const unsigned char *p = picture->line[y];
        for (int i = 0; i < row_bytes; i++) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    }
    std::fprintf(sums_file, "%ld %016" PRIx64 "\n", frame, h);
}

void close_sums()
{
    if (sums_file)
        std::fclose(sums_file);
    sums_file = nullptr;
}

}  // namespace

int main(int argc, char **argv)
{
    const char *path = nullptr;
    int kept = 0;
    for (int i = 0; i < argc; i++) {
        if (i > 0 && !std::strcmp(argv[i], "--sums") && i + 1 < argc) {
            path = argv[++i];
            continue;
        }
        argv[kept++] = argv[i];
    }
    argv[kept] = nullptr;
    if (!path) {
        std::fprintf(stderr, "usage: frame_sums --sums FILE [zixa options]\n");
        return 2;
    }
    sums_file = std::fopen(path, "w");
    if (!sums_file) {
        std::fprintf(stderr, "frame_sums: cannot write %s\n", path);
        return 1;
    }
    std::atexit(close_sums);
    set_frame_observer(write_checksum);
    return zixa_main(kept, argv);
}
END_OF_MAIN()
