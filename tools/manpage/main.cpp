// The manual page zixa.6: the page's text from its template, with the OPTIONS section
// written from the command line's own rows (the same ones --help prints).
//
//   manpage TEMPLATE OUTPUT
#include <cstdio>
#include <cstring>

#include "platform.h"

namespace {
// The template's line that the option rows replace.
constexpr const char *kOptionsMark = ".\\\" the command line's options\n";
}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: manpage TEMPLATE OUTPUT\n");
        return 2;
    }
    FILE *in = std::fopen(argv[1], "r");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    FILE *out = std::fopen(argv[2], "w");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    char line[4096];
    int marks = 0;
    while (std::fgets(line, sizeof line, in)) {
        if (std::strcmp(line, kOptionsMark) == 0) {
            print_command_line_manual(out);
            marks++;
        } else {
            std::fputs(line, out);
        }
    }
    std::fclose(in);
    if (std::fclose(out) != 0 || marks != 1) {
        std::fprintf(stderr, "manpage: %s\n",
                     marks == 1 ? "cannot write the page" : "the template needs the options mark once");
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
