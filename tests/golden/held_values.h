// Values the tests hold in a file of their own, "name value" a line after '#' comments: read
// back to compare with; written again, over what the file holds, when ZIXA_GOLDEN_UPDATE is
// set (`make golden`) and every test passed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "run_game.h"

inline bool golden_updating()
{
    const char *v = std::getenv("ZIXA_GOLDEN_UPDATE");
    return v && *v && std::string(v) != "0";
}

// Each name and the rest of its line.
inline std::map<std::string, std::string> read_held(const std::string &path)
{
    std::map<std::string, std::string> out;
    std::istringstream in(read_file(path));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find(' ');
        if (space != std::string::npos && space > 0)
            out[line.substr(0, space)] = line.substr(space + 1);
    }
    return out;
}

// Runs the tests; when updating and all of them passed, writes `measured` (filled by the
// tests) over the file's values, under `header`.
inline int run_held_tests(int argc, char **argv, const std::string &path, const std::string &header,
                          const std::map<std::string, std::string> &measured)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (!golden_updating())
        return status;
    if (status != 0) {
        std::fprintf(stderr, "a run failed; %s is left as it was\n", path.c_str());
        return status;
    }
    std::map<std::string, std::string> all = read_held(path);
    for (const auto &[name, value] : measured)
        all[name] = value;
    std::string text = header;
    for (const auto &[name, value] : all)
        text += name + " " + value + "\n";
    const std::string tmp = path + ".new";
    std::ofstream(tmp, std::ios::binary) << text;
    std::filesystem::rename(tmp, path);
    std::printf("%zu values written to %s\n", measured.size(), path.c_str());
    return status;
}
