// The frame count and the player's files, told to the web page.
#include "web_page.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// A headless run lets the page run (draw, answer its tests) after this long.
constexpr double kHeadlessSliceMs = 50;
double slice_started;

// clang-format off
EM_JS(void, page_count_frame, (double frame), {
    if (Module.zixaPage) Module.zixaPage.frames = frame;
});
EM_JS(int, page_arriving, (const char *path), {
    return Module.zixaPage && Module.zixaPage.arriving(path ? UTF8ToString(path) : null) ? 1 : 0;
});
// clang-format on

// How often a wait for a file looks again.
constexpr unsigned kFileWaitMs = 10;

}  // namespace

void page_frame_presented(long frame, bool headless)
{
    page_count_frame(static_cast<double>(frame));
    if (!headless)
        return;
    const double now = emscripten_get_now();
    if (now - slice_started >= kHeadlessSliceMs) {
        emscripten_sleep(0);
        slice_started = emscripten_get_now();
    }
}

bool page_file_arriving(const char *path) { return page_arriving(path) != 0; }

void page_wait_for_file(const char *path)
{
    while (page_arriving(path))
        emscripten_sleep(kFileWaitMs);
}

void page_program_ends(int code) { std::exit(code); }
