// Opening, creating and replacing files without trusting what stands at a name.
#include "files.h"
#include "web_page.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>   // _pack_fdopen: a packfile over an opened descriptor

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#elif defined(_WIN32)
// Windows: descriptors of the C library in binary mode; a file replaced by MoveFileEx.
#include <io.h>
#define NOGDI  // its BITMAP is not Allegro's
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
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
#ifdef _WIN32
    // Windows has no FIFOs or devices that an open could wait on in a folder.
    int fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return -1;
    int why = unfit_for_reading(fd, max_bytes, size);
#else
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
#endif
    if (why) {
        close(fd);
        return fail_with(why);
    }
    return fd;
}

// A stdio stream that takes the descriptor (nullptr for none, errno kept).
static std::FILE *stream_over(int fd, const char *mode)
{
    if (fd < 0)
        return nullptr;
    std::FILE *f = fdopen(fd, mode);
    if (!f) {
        int why = errno;
        close(fd);
        errno = why;
    }
    return f;
}

std::FILE *fopen_regular_file(const char *path, long long max_bytes, long long *size)
{
    return stream_over(open_regular_file(path, max_bytes, size), "rb");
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
#ifdef _WIN32
    // _O_EXCL fails on any name that came back meanwhile; the mode bits have no meaning here.
    (void)mode;
    return _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    // O_EXCL fails on any name that came back meanwhile, a link among them.
    return open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
#endif
}

std::FILE *fcreate_new_file(const char *path, unsigned mode)
{
    return stream_over(create_new_file(path, mode), "wb");
}

PACKFILE *pack_create_new_file(const char *path, unsigned mode, const char *pack_mode)
{
    return packfile_over(create_new_file(path, mode), pack_mode);
}

int replace_file(const char *from, const char *to)
{
#ifdef _WIN32
    // rename() does not replace an existing file on Windows; the write-through move
    // returns once the new name is on the disk.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
#else
    return std::rename(from, to) == 0 ? 0 : errno;
#endif
}

int flush_to_disk(const char *path)
{
#ifdef _WIN32
    // A folder's entries cannot be flushed on their own: replace_file's write-through move
    // has done that. A file's bytes are flushed through its handle.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ENOENT;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return 0;
    HANDLE h = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return EACCES;
    const int err = FlushFileBuffers(h) ? 0 : EIO;
    CloseHandle(h);
    return err;
#else
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    int err = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    page_files_written();
    return err;
#endif
}

int flush_descriptor(int fd)
{
#ifdef _WIN32
    return _commit(fd) == 0 ? 0 : errno;
#else
    return fsync(fd) == 0 ? 0 : errno;
#endif
}

int same_file(const char *a, const char *b)
{
#ifdef _WIN32
    // The volume and the file index name a file, whatever the spelling of its path.
    BY_HANDLE_FILE_INFORMATION info[2];
    const char *paths[2] = {a, b};
    for (int i = 0; i < 2; i++) {
        HANDLE h = CreateFileA(paths[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return 0;
        const BOOL ok = GetFileInformationByHandle(h, &info[i]);
        CloseHandle(h);
        if (!ok)
            return 0;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
#else
    struct stat sa, sb;
    if (stat(a, &sa) != 0 || stat(b, &sb) != 0)
        return 0;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
}
