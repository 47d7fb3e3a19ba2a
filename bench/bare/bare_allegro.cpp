// The floor of the start-up benchmark: a program that only starts Allegro (no display)
// and ends.
#include <allegro.h>

#include <cerrno>
#include <cstdlib>

int main()
{
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0)
        return 1;
    return 0;
}
END_OF_MAIN()
