// Takes the keyboard as another program would (an active grab on the root window), holds it
// for a moment and lets it go. Exit code 0 when the grab was had, 1 when another client
// holds the keyboard. Usage: grab_keyboard
#include <X11/Xlib.h>

#include <cstdio>

#include <unistd.h>

int main()
{
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "grab_keyboard: cannot open the display\n");
        return 2;
    }
    const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) {
        XSync(d, False);
        usleep(100000);
        XUngrabKeyboard(d, CurrentTime);
    }
    XCloseDisplay(d);
    std::printf("grab_keyboard: %s\n", result == GrabSuccess ? "had the keyboard" : "the keyboard is held");
    return result == GrabSuccess ? 0 : 1;
}
