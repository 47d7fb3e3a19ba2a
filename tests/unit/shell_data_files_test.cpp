// The installed data folder found from the program's own folder, for make install's layout
// (bin/ and share/zixa/) and a Debian game's (games/ and share/games/zixa/).
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data_files.h"
#include "fixture.h"
#include "param_names.h"

namespace {

struct LayoutCase {
    const char *what;
    const char *program_folder;  // under the scratch folder
    const char *data_folder;     // made under the scratch folder ("" for none)
    const char *found;           // the folder found, under the scratch folder
};

const LayoutCase layout_cases[] = {
    {"make install puts the data in share zixa beside bin", "bin/", "share/zixa", "share/zixa/"},
    {"a Debian game has its data in share games zixa beside games", "games/", "share/games/zixa", "share/games/zixa/"},
    // The build's own layout (../share/zixa; a Debian build's ../share/games/zixa).
    {"without a data folder the first layout is named", "bin/", "", "bin/" ZIXA_DATA_FROM_BIN "/"},
};

class InstalledLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    std::filesystem::path root;
    void SetUp() override
    {
        char name[] = "/tmp/zixa-layout-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(realpath(name, real), nullptr);
        root = real;
    }
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_P(InstalledLayout, FindsTheDataFolderFromTheProgramFolder)
{
    const LayoutCase &c = GetParam();
    std::filesystem::create_directories(root / c.program_folder);
    if (c.data_folder[0])
        std::filesystem::create_directories(root / c.data_folder);
    const std::string program = root.string() + "/" + c.program_folder;
    char found[kPathBufferSize];
    ASSERT_EQ(find_installed_data_dir(program.c_str(), found), 0);
    EXPECT_EQ(std::string(found), root.string() + "/" + c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstalledLayout, ::testing::ValuesIn(layout_cases), NameFrom<&LayoutCase::what>());

}  // namespace
