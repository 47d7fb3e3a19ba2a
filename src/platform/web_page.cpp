// The frame count and the player's files, told to the web page.
#include "web_page.h"

#include <emscripten.h>

namespace {

// A headless run lets the page run (draw, answer its tests) after this long.
constexpr double kHeadlessSliceMs = 50;
double slice_started;

// clang-format off
EM_JS(void, page_count_frame, (double frame), {
    if (Module.zixaPage) Module.zixaPage.frames = frame;
});
EM_JS(void, page_store_files, (void), {
    if (Module.zixaPage) Module.zixaPage.storeFiles();
});
// clang-format on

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

void page_files_written() { page_store_files(); }
