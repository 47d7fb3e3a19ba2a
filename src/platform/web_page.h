// What the rest of the platform layer tells the web page (the browser build only; elsewhere
// these do nothing).
#pragma once

#ifdef __EMSCRIPTEN__
// A frame has been presented: the page counts it, and a headless run lets the page run
// now and then.
void page_frame_presented(long frame, bool headless);
// A file the game keeps (the scores, the player's settings) has been written: the page
// stores the player's files in the browser.
void page_files_written();
// Sends the area x, y, w, h of the screen to the page's canvas.
void web_send_screen(int x, int y, int w, int h);
#else
inline void page_frame_presented(long, bool) {}
inline void page_files_written() {}
#endif
