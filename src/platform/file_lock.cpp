// Lock files: flock on POSIX systems, LockFileEx on Windows.
#include "file_lock.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
// Between two tries of a held lock.
constexpr int kLockRetryMilliseconds = 50;

// Used for taking the lock only; unlock_file calls flock itself.
LockCall lock_call = flock;

void sleep_milliseconds(int ms)
{
    // tv_nsec must stay below one second, hence the split: 50 ms gives 0 s and 50,000,000 ns.
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    // An interrupted nanosleep leaves the time still to wait in t, so the next turn sleeps just
    // the rest.
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}
#endif

}  // namespace

intptr_t lock_file(const char *path, unsigned mode)
{
#ifdef _WIN32
    (void)mode;
    HANDLE h = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = EACCES;
        return -1;
    }
    for (int waited = 0;; waited += 50) {
        OVERLAPPED at{};
        // The zeroed OVERLAPPED and the length 1 lock the byte at offset 0, which works in an
        // empty file too; unlock_file must name the same range.
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return reinterpret_cast<intptr_t>(h);
        const bool held = GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING;
        if (!held || waited >= kLockWaitMilliseconds) {
            CloseHandle(h);
            errno = held ? EWOULDBLOCK : EACCES;
            return -1;
        }
        Sleep(50);
    }
#else
    // Read access is all a lock needs: a lock file made by another player, readable by all
    // who may write the table, can be locked by each of them.
    int fd = open(path, O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    if (fd < 0)
        return -1;
    // With a 3000 ms limit and 50 ms steps, a lock that stays held is tried 61 times, with 60
    // sleeps between.
    for (int waited = 0;;) {
        if (lock_call(fd, LOCK_EX | LOCK_NB) == 0)
            return fd;
        // Saved at once, since close may change errno before the caller reads it.
        const int why = errno;
        if (why == EINTR)
            continue;
        if (why != EWOULDBLOCK || waited >= kLockWaitMilliseconds) {
            close(fd);
            errno = why;
            return -1;
        }
        sleep_milliseconds(kLockRetryMilliseconds);
        waited += kLockRetryMilliseconds;
    }
#endif
}

void unlock_file(intptr_t handle)
{
    // Takes the -1 of a failed lock_file; 0 is a valid descriptor and goes on.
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

// EWOULDBLOCK falls to the default: a lock held by another shows that locking works.
bool lock_is_unsupported(int error)
{
    switch (error) {
    case ENOLCK:
    case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    // Where both names have one value, a second case label would not compile.
    case ENOTSUP:
#endif
    case ENOSYS:
    // On Windows lock_file reports every failure but a held lock as EACCES, so each of those
    // counts as unsupported.
    case EACCES:
        return true;
    default:
        return false;
    }
}

void set_lock_call(LockCall call)
{
#ifdef _WIN32
    (void)call;
#else
    lock_call = call ? call : flock;
#endif
}
