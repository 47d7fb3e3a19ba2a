// Lock files: flock on POSIX systems, LockFileEx on Windows.
#include "file_lock.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {
// A lock file holds nothing; it is the player's alone like the file it guards.
constexpr unsigned kLockFileMode = 0600;
}  // namespace

intptr_t lock_file(const char *path)
{
#ifdef _WIN32
    // Sharing read and write lets a second game open the file too and wait in LockFileEx, not fail
    // here.
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = EACCES;
        return -1;
    }
    // Zeroed, so the lock covers one byte at offset 0; unlock_file must name the same range.
    // Windows can lock it even in an empty file.
    OVERLAPPED at{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) {
        CloseHandle(h);
        errno = EACCES;
        return -1;
    }
    return reinterpret_cast<intptr_t>(h);
#else
    // O_CLOEXEC keeps a program started meanwhile from inheriting the descriptor, which would hold
    // the flock after close.
    int fd = open(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, kLockFileMode);
    if (fd < 0)
        return -1;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
        // close may change errno, so flock's reason is kept across it.
        const int why = errno;
        close(fd);
        errno = why;
        return -1;
    }
    return fd;
#endif
}

void unlock_file(intptr_t handle)
{
    // A failed lock_file's -1 may be passed here and does nothing.
    if (handle < 0)
        return;
#ifdef _WIN32
    HANDLE h = reinterpret_cast<HANDLE>(handle);
    OVERLAPPED at{};
    UnlockFileEx(h, 0, 1, 0, &at);
    CloseHandle(h);
#else
    flock(static_cast<int>(handle), LOCK_UN);
    close(static_cast<int>(handle));
#endif
}
