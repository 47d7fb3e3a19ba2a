// Shared by the fuzz targets: Allegro started without drivers once, and a private scratch
// folder for targets that go through files.
#pragma once

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Starts the library headless (packfiles need it) the first time it is called.
inline void fuzz_start_allegro()
{
    static bool started = false;
    if (!started) {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        started = true;
    }
}

// A folder of this process's own for the files a target writes, removed when it exits.
inline std::string fuzz_scratch;
inline void remove_fuzz_scratch()
{
    std::error_code ec;
    std::filesystem::remove_all(fuzz_scratch, ec);
}
inline const std::string &fuzz_scratch_dir()
{
    if (fuzz_scratch.empty()) {
        char tmpl[] = "/tmp/zixa-fuzz-XXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        fuzz_scratch = tmpl;
        std::atexit(remove_fuzz_scratch);
    }
    return fuzz_scratch;
}

inline void fuzz_write_file(const std::string &path, const unsigned char *data, size_t n)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (n && std::fwrite(data, 1, n, f) != n)
        std::abort();
    std::fclose(f);
}

// Stops the run with a message when a property does not hold.
#define FUZZ_CHECK(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);                              \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)
