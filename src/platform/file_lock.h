// An exclusive lock held on a lock file while a shared file is read, changed and replaced, so
// that two games writing the same file take turns.
#pragma once

#include <cstdint>

// How long lock_file waits for another holder to let go before it gives up.
constexpr int kLockWaitMilliseconds = 3000;

// Opens (making it when missing with the given mode bits, never through a link) and locks
// path, waiting at most kLockWaitMilliseconds for another holder to let go. Returns a handle
// for unlock_file, or -1 with errno set: EWOULDBLOCK when another holder kept it all that
// time, else the reason the file could not be opened or locked.
intptr_t lock_file(const char *path, unsigned mode);
// Lets go of a lock taken by lock_file.
void unlock_file(intptr_t handle);

// Whether a failure of lock_file (its errno) means that the file system, or the lock file
// there, does not lock at all (no lock daemon, a file system without locks, another's lock
// file that cannot be opened): the file can still be written, without taking turns.
bool lock_is_unsupported(int error);

// The system's lock call (flock on POSIX systems), replaceable so that tests can make it fail
// as a file system without locks does; nullptr puts the system's call back.
using LockCall = int (*)(int fd, int operation);
void set_lock_call(LockCall call);
