// An exclusive lock held on a lock file while a shared file is read, changed and replaced, so
// that two games writing the same file take turns.
#pragma once

#include <cstdint>

// Opens (making it when missing, never through a link) and locks path, waiting for another
// holder to let go. Returns a handle for unlock_file, or -1 with errno set.
intptr_t lock_file(const char *path);
// Lets go of a lock taken by lock_file.
void unlock_file(intptr_t handle);
