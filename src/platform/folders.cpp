// Making folders on the way to a file.
#include "folders.h"

#include <sys/stat.h>

#include <cerrno>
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
