// Making folders on the way to a file.
#pragma once

// Creates path and every missing folder above it with the given mode. Returns 0, or -1 with
// errno telling why a part could not be made (a file in the way, no permission, ...).
int make_folders(const char *path, unsigned mode);
