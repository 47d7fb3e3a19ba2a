// The game's entry point.
#include <allegro.h>

#include "program.h"

int main(int argc, char **argv) { return zixa_main(argc, argv); }
END_OF_MAIN()
