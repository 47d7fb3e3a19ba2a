// The autoplayer (not written yet: it presses nothing).
#include "autoplay.h"

void start_autoplay() {}
