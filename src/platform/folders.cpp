// The program's folders, on POSIX systems and on Windows.
#include "folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

int make_one_folder(const char *path, unsigned mode)
{
#ifdef _WIN32
    (void)mode;  // a new folder takes its parent's permissions
    return _mkdir(path);
#else
    return mkdir(path, mode);
#endif
}

bool is_folder(std::string path)
{
#ifdef _WIN32
    // Windows' stat refuses a trailing separator (but for a drive's root), and a bare
    // drive ("C:") names its current folder rather than its root.
    while (path.size() > 1 && is_path_separator(path.back()) && path[path.size() - 2] != ':')
        path.pop_back();
    if (path.size() == 2 && path[1] == ':')
        path += '\\';
#endif
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes a, b and c into buffer; false (and "") when it does not fit.
bool join3(char *buffer, size_t size, const char *a, const char *b, const char *c)
{
    const int n = std::snprintf(buffer, size, "%s%s%s", a, b, c);
    if (n < 0 || static_cast<size_t>(n) >= size) {
        buffer[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace

bool is_path_separator(char c) { return c != '\0' && std::strchr(kPathSeparators, c) != nullptr; }

int make_folders(const char *path, unsigned mode)
{
    std::string part(path);
    for (size_t i = 1; i <= part.size(); i++) {
        if (i < part.size() && !is_path_separator(part[i]))
            continue;
        const std::string prefix = part.substr(0, i);
        if (make_one_folder(prefix.c_str(), mode) == 0)
            continue;
        // An existing folder is fine; anything else in the way is not.
        int why = errno;
        if (is_folder(prefix))
            continue;
        errno = (why == EEXIST) ? ENOTDIR : why;
        return -1;
    }
    return 0;
}

const char *own_program_file(char *buffer, size_t size)
{
#ifdef _WIN32
    const DWORD n = GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size));
    if (n == 0 || n >= size)
        return nullptr;
#else
    const ssize_t n = readlink("/proc/self/exe", buffer, size - 1);
    if (n <= 0 || static_cast<size_t>(n) >= size - 1)
        return nullptr;
#endif
    buffer[n] = '\0';
    return buffer;
}

const char *absolute_path(const char *path, char *buffer, size_t size)
{
#ifdef _WIN32
    char full[MAX_PATH * 4];
    if (!_fullpath(full, path, sizeof full))
        return nullptr;
    // Without a trailing separator, as realpath gives it (but for a drive's root).
    for (size_t n = std::strlen(full); n > 3 && is_path_separator(full[n - 1]); n--)
        full[n - 1] = '\0';
#else
    char full[PATH_MAX];
    if (!realpath(path, full))
        return nullptr;
#endif
    return join3(buffer, size, full, "", "") ? buffer : nullptr;
}

bool folder_takes_new_files(const char *dir)
{
    const char *folder = dir[0] ? dir : ".";
#ifdef _WIN32
    // A folder's read-only flag says nothing about who may write into it (Program Files):
    // only making a file there tells.
    char probe[MAX_PATH * 4];
    if (!join3(probe, sizeof probe, folder, is_path_separator(folder[std::strlen(folder) - 1]) ? "" : "\\",
               "zixa-write-test.tmp"))
        return false;
    HANDLE h = CreateFileA(probe, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
#else
    return access(folder, W_OK | X_OK) == 0;
#endif
}

namespace {

// The player's own folder of one kind: $XDG_VARIABLE/zixa/ (an absolute path), else
// HOME/home_folder; on Windows %APPDATA%\zixa\ for every kind.
const char *player_folder(char *buffer, size_t size, const char *xdg_variable, const char *home_folder)
{
    buffer[0] = '\0';
#ifdef _WIN32
    (void)xdg_variable, (void)home_folder;
    const char *appdata = std::getenv("APPDATA");
    if (appdata && appdata[0])
        join3(buffer, size, appdata, "\\zixa\\", "");
#else
    const char *xdg = std::getenv(xdg_variable);
    const char *home = std::getenv("HOME");
    if (xdg && xdg[0] == '/')
        join3(buffer, size, xdg, "/zixa/", "");
    else if (home && home[0] == '/')  // a relative HOME names no folder of the player's
        join3(buffer, size, home, home_folder, "");
#endif
    return buffer;
}

}  // namespace

const char *player_data_folder(char *buffer, size_t size)
{
    return player_folder(buffer, size, "XDG_DATA_HOME", "/.local/share/zixa/");
}

const char *player_config_folder(char *buffer, size_t size)
{
    return player_folder(buffer, size, "XDG_CONFIG_HOME", "/.config/zixa/");
}

int make_player_folders(const char *path, unsigned mode)
{
#ifndef _WIN32
    // The home folder is the system's to make: a missing one (HOME=/nonexistent) is not made.
    const char *home = std::getenv("HOME");
    if (home && home[0] == '/') {
        size_t n = std::strlen(home);
        while (n > 1 && home[n - 1] == '/')
            n--;
        const bool under_home = std::strncmp(path, home, n) == 0 && (path[n] == '/' || path[n] == '\0');
        if (under_home && !is_folder(std::string(home, n))) {
            errno = ENOENT;
            return -1;
        }
    }
#endif
    return make_folders(path, mode);
}

const char *link_target(const char *path, char *buffer, size_t size)
{
    if (!join3(buffer, size, path, "", ""))
        return nullptr;
#ifndef _WIN32
    // As the system follows them: at most 40 links, each relative one from its own folder.
    for (int links = 0;; links++) {
        struct stat st;
        if (lstat(buffer, &st) != 0 || !S_ISLNK(st.st_mode))
            return buffer;
        if (links == 40)
            return nullptr;
        char target[PATH_MAX];
        const ssize_t n = readlink(buffer, target, sizeof target - 1);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof target - 1)
            return nullptr;
        target[n] = '\0';
        if (target[0] == '/') {
            if (!join3(buffer, size, target, "", ""))
                return nullptr;
            continue;
        }
        const char *slash = std::strrchr(buffer, '/');
        const std::string folder(buffer, slash ? static_cast<size_t>(slash - buffer + 1) : 0);
        if (!join3(buffer, size, folder.c_str(), target, ""))
            return nullptr;
    }
#else
    return buffer;
#endif
}

std::FILE *binary_stdout()
{
#ifdef _WIN32
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    return stdout;
}
