// What the rest of the platform layer tells the web page (the browser build only; elsewhere
// these do nothing).
#pragma once

#ifdef __EMSCRIPTEN__
// A frame has been presented: the page counts it, and a headless run lets the page run
// now and then.
void page_frame_presented(long frame, bool headless);
// Sends the area x, y, w, h of the screen to the page's canvas.
void web_send_screen(int x, int y, int w, int h);
// The page fetches the sound archive after the first frame: true while the file at path
// (nullptr: any file) is still on its way.
bool page_file_arriving(const char *path);
// Sleeps (the page runs meanwhile) until the file at path has arrived, or cannot.
void page_wait_for_file(const char *path);
// The program ends with code. (Under ASYNCIFY a main that has slept returns to no one, so
// the page learns its end from here.)
void page_program_ends(int code);
#else
inline void page_program_ends(int) {}
inline void page_frame_presented(long, bool) {}
inline bool page_file_arriving(const char *) { return false; }
inline void page_wait_for_file(const char *) {}
#endif
