// A full disk for the save tests: a 64 KiB tmpfs mounted over a folder and filled up (where
// the test may mount, as root).
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Mounts an empty 64 KiB tmpfs on dir; false when this process may not mount.
inline bool mount_small_tmpfs(const std::string &dir)
{
    return mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
}

inline void unmount_tmpfs(const std::string &dir) { umount2(dir.c_str(), MNT_DETACH); }

// Writes a filler file in dir until the disk refuses more.
inline void fill_disk(const std::string &dir)
{
    FILE *f = std::fopen((dir + "/filler").c_str(), "wb");
    if (!f)
        return;
    std::setvbuf(f, nullptr, _IONBF, 0);
    char block[512] = {};
    while (std::fwrite(block, 1, sizeof block, f) == sizeof block) {
    }
    while (std::fputc(0, f) != EOF) {
    }
    std::fclose(f);
}
