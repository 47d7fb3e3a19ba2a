// The command-line parser and the program's path joining on any arguments (the bytes cut
// at NUL bytes): the parser accepts or explains with exit code 2, and what it accepts lies
// in the ranges the options allow; the program folder is the first argument up to its last
// separator, and a joined path is that folder and the name, or nothing when too long.
#include <cstring>
#include <string>
#include <vector>

#include "data_files.h"
#include "fuzz_common.h"
#include "platform.h"
#include "program.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    std::vector<std::string> words(1);
    for (size_t i = 0; i < size && words.size() < 64; i++) {
        if (data[i] == '\0')
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    char err[512] = "";
    int r = parse_command_line(static_cast<int>(words.size()), argv.data(), err, sizeof err);
    FUZZ_CHECK(r == 0 || r == kExitUsage);
    if (r != 0) {
        FUZZ_CHECK(err[0] != '\0');
    } else {
        const PlatformOptions &o = platform_options;
        FUZZ_CHECK(o.scale == 0 || (o.scale >= kMinScale && o.scale <= kMaxScale));
        FUZZ_CHECK(o.frames >= 0);
        FUZZ_CHECK(o.capture_count >= 0 && o.capture_count <= kMaxCaptureFrames);
        for (int i = 0; i < o.capture_count; i++)
            FUZZ_CHECK(o.capture_at[i] >= 1);
        FUZZ_CHECK(!(o.script && o.autoplay));
    }

    // Path joining: the first word as argv[0], the second as the name.
    const std::string &arg0 = words[0];
    const std::string name = words.size() > 1 ? words[1] : "data/zixa.hi";
    if (set_program_dir(arg0.c_str()) != 0) {
        FUZZ_CHECK(arg0.size() >= kPathBufferSize);
        return 0;
    }
    size_t slash = arg0.find_last_of('/');
    std::string dir = slash == std::string::npos ? "" : arg0.substr(0, slash + 1);
    FUZZ_CHECK(dir == program_dir);
    char buffer[kPathBufferSize];
    char *joined = join_program_path(buffer, name.c_str());
    if (dir.size() + name.size() + 1 > kPathBufferSize) {
        FUZZ_CHECK(joined == nullptr && buffer[0] == '\0');
    } else {
        FUZZ_CHECK(joined == buffer);
        FUZZ_CHECK(dir + name == buffer);
    }
    return 0;
}
