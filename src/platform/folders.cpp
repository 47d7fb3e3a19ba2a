// Making folders on the way to a file.
#include "folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int make_folders(const char *path, unsigned mode)
{
    std::string part(path);
    for (size_t i = 1; i <= part.size(); i++) {
        if (i < part.size() && part[i] != '/')
            continue;
        const std::string prefix = part.substr(0, i);
        if (mkdir(prefix.c_str(), mode) == 0)
            continue;
        // An existing folder is fine; anything else in the way is not.
        struct stat st;
        int why = errno;
        if (stat(prefix.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        errno = (why == EEXIST) ? ENOTDIR : why;
        return -1;
    }
    return 0;
}

const char *player_file_path(char *buffer, size_t size, const char *xdg_variable, const char *home_folder,
                             const char *name)
{
    buffer[0] = '\0';
    const char *xdg = std::getenv(xdg_variable);
    const char *home = std::getenv("HOME");
    int n = -1;
    if (xdg && xdg[0] == '/')
        n = std::snprintf(buffer, size, "%s/%s", xdg, name);
    else if (home && home[0])
        n = std::snprintf(buffer, size, "%s%s%s", home, home_folder, name);
    if (n < 0 || static_cast<size_t>(n) >= size)
        buffer[0] = '\0';
    return buffer;
}
