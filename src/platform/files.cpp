// Opening, creating and replacing files without trusting what stands at a name.
#include "files.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>   // _pack_fdopen: a packfile over an opened descriptor

#include <cerrno>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#error "files.cpp: this system's side of the file helpers is not written yet"
#endif

namespace {

// Keeps errno across the clean-up after a failure.
int fail_with(int error)
{
    errno = error;
    return -1;
}

// Why an opened file is not one to read: 0 when it is a regular file within the limit.
int unfit_for_reading(int fd, long long max_bytes, long long *size)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return kErrorNotRegularFile;
    if (st.st_size > max_bytes)
        return kErrorFileTooLarge;
    if (size)
        *size = st.st_size;
    return 0;
}

}  // namespace

const char *file_error_text(int error)
{
    switch (error) {
    case kErrorNotRegularFile: return "not a regular file";
    case kErrorFileTooLarge: return "too large";
    default: return std::strerror(error);
    }
}

int open_regular_file(const char *path, long long max_bytes, long long *size)
{
    // O_NONBLOCK lets a FIFO's open return at once; it is dropped again for a regular file.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return -1;
    int why = unfit_for_reading(fd, max_bytes, size);
    if (!why) {
        int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            why = errno;
    }
    if (why) {
        close(fd);
        return fail_with(why);
    }
    return fd;
}

std::FILE *fopen_regular_file(const char *path, long long max_bytes, long long *size)
{
    int fd = open_regular_file(path, max_bytes, size);
    if (fd < 0)
        return nullptr;
    std::FILE *f = fdopen(fd, "rb");
    if (!f) {
        int why = errno;
        close(fd);
        errno = why;
    }
    return f;
}

// The packfile takes the descriptor: pack_fclose closes it. A failed _pack_fdopen has
// closed it already when the file's start was wrong (as pack_fopen leaves it otherwise).
static PACKFILE *packfile_over(int fd, const char *mode)
{
    if (fd < 0)
        return nullptr;
    errno = 0;
    PACKFILE *f = _pack_fdopen(fd, mode);
    if (!f && !errno)
        errno = EINVAL;
    return f;
}

PACKFILE *pack_open_regular_file(const char *path, long long max_bytes, const char *mode)
{
    return packfile_over(open_regular_file(path, max_bytes), mode);
}

int create_new_file(const char *path, unsigned mode)
{
    // A stale file or link from an earlier run goes; a folder in the way stays and fails.
    if (unlink(path) != 0 && errno != ENOENT)
        return -1;
    // O_EXCL fails on any name that came back meanwhile, a link among them.
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
}

std::FILE *fcreate_new_file(const char *path, unsigned mode)
{
    int fd = create_new_file(path, mode);
    if (fd < 0)
        return nullptr;
    std::FILE *f = fdopen(fd, "wb");
    if (!f) {
        int why = errno;
        close(fd);
        errno = why;
    }
    return f;
}

PACKFILE *pack_create_new_file(const char *path, unsigned mode, const char *pack_mode)
{
    return packfile_over(create_new_file(path, mode), pack_mode);
}

int replace_file(const char *from, const char *to)
{
    return std::rename(from, to) == 0 ? 0 : errno;
}

int flush_to_disk(const char *path)
{
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    int err = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return err;
}

int same_file(const char *a, const char *b)
{
    struct stat sa, sb;
    if (stat(a, &sa) != 0 || stat(b, &sb) != 0)
        return 0;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
