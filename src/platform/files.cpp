// Opening, creating and replacing files without trusting what stands at a name.
#include "files.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>  // _pack_fdopen: a packfile over an opened descriptor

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
    case kErrorNotRegularFile:
        return "not a regular file";
    case kErrorFileTooLarge:
        return "too large";
    case kErrorSymbolicLink:
        return "a symbolic link, which is not followed (name the file it points to)";
    default:
        return std::strerror(error);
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

int read_opened_file(std::FILE *f, long long size, std::string *out, bool *grew)
{
    out->assign(static_cast<size_t>(size > 0 ? size : 0), '\0');
    errno = 0;
    const size_t n = out->empty() ? 0 : std::fread(&(*out)[0], 1, out->size(), f);
    out->resize(n);
    // The byte after the size seen at open is read only to find a read error, never kept.
    char after;
    const bool more = !std::ferror(f) && !std::feof(f) && std::fread(&after, 1, 1, f) == 1;
    if (grew)
        *grew = more;
    return std::ferror(f) ? (errno ? errno : EIO) : 0;
}

int read_regular_file(const char *path, long long max_bytes, std::string *out)
{
    long long size = 0;
    std::FILE *f = fopen_regular_file(path, max_bytes, &size);
    if (!f)
        return errno;
    const int err = read_opened_file(f, size, out);
    std::fclose(f);
    return err;
}

int open_output_file(const char *path, unsigned mode)
{
#ifdef _WIN32
    (void)mode;
    return _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
    // O_NOFOLLOW says ELOOP for a link at the name: said as what it is.
    struct stat st;
    if (fd < 0 && errno == ELOOP && lstat(path, &st) == 0 && S_ISLNK(st.st_mode))
        errno = kErrorSymbolicLink;
    return fd;
#endif
}

std::FILE *fopen_output_file(const char *path, unsigned mode)
{
    return stream_over(open_output_file(path, mode), "wb");
}

void close_descriptor(int fd) { close(fd); }

const char *descriptor_name(int fd, char *buffer, size_t size)
{
#if defined(__linux__)
    const int n = std::snprintf(buffer, size, "/proc/self/fd/%d", fd);
#elif defined(__APPLE__)
    const int n = std::snprintf(buffer, size, "/dev/fd/%d", fd);
#else
    const int n = -1;
    (void)fd;
    (void)buffer;
#endif
    return n > 0 && static_cast<size_t>(n) < size ? buffer : nullptr;
}

bool final_link_target(const char *path, std::string *out)
{
    std::string at = path;
#ifndef _WIN32
    // As many links as the system itself follows in one name.
    constexpr int kMaxLinks = 40;
    for (int i = 0; i < kMaxLinks; i++) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *out = at;
            return true;
        }
        char target[4096];
        const ssize_t n = readlink(at.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return false;
        target[n] = '\0';
        // A relative target is seen from the link's own folder.
        const size_t slash = at.rfind('/');
        at = target[0] == '/' || slash == std::string::npos ? std::string(target) : at.substr(0, slash + 1) + target;
    }
    return false;
#else
    *out = at;
    return true;
#endif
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

std::FILE *fcreate_new_file(const char *path, unsigned mode) { return stream_over(create_new_file(path, mode), "wb"); }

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

bool nothing_at(const char *path)
{
    struct stat st;
    return stat(path, &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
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

int same_place(const char *a, const char *b)
{
    if (same_file(a, b))
        return 1;
    // Names not made yet: the same name in the same folder.
    auto split = [](const std::string &path, std::string *folder) {
        const size_t slash = path.find_last_of("/\\");
        *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        return slash == std::string::npos ? path : path.substr(slash + 1);
    };
    std::string folder_a, folder_b;
    if (split(a, &folder_a) != split(b, &folder_b))
        return 0;
    return folder_a == folder_b || same_file(folder_a.c_str(), folder_b.c_str());
}
