// A malloc of the binary's own that counts: linked into a binary it stands in for the C
// library's allocator everywhere, the shared Allegro library and the C++ runtime included.
#pragma once

// Blocks allocated (malloc, calloc, realloc, aligned forms) since the program started.
long heap_allocations();
