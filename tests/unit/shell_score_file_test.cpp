// The player's own score file: from XDG_DATA_HOME when it is an absolute path, else an
// absolute HOME.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixture.h"
#include "highscores.h"
#include "param_names.h"
#include "score_file.h"

namespace {

// Checks where the player's own score file lies and how its table is carried into a new one beside
// the program. The path cases set both environment variables, ask player_score_path and compare
// the text, while the fixture puts the variables back afterwards. The last test works on real
// files in a fresh folder: it saves a player's table, saves a new entry through
// save_scores_to_places, then reads the table written at the first place.
struct PlayerPathCase {
    const char *what;
    const char *xdg_data_home;  // nullptr: unset
    const char *home;           // nullptr: unset
    const char *path;
};

// With both set, XDG_DATA_HOME wins. "data" has no leading slash, so HOME is used instead; when
// HOME is relative too or unset, the result is an empty string, not a null pointer.
const PlayerPathCase player_path_cases[] = {
    {"XDG_DATA_HOME set", "/data/me", "/home/me", "/data/me/zixa/zixa.hi"},
    {"XDG_DATA_HOME unset gives the home's share folder", nullptr, "/home/me", "/home/me/.local/share/zixa/zixa.hi"},
    {"XDG_DATA_HOME empty counts as unset", "", "/home/me", "/home/me/.local/share/zixa/zixa.hi"},
    {"a relative XDG_DATA_HOME is ignored", "data", "/home/me", "/home/me/.local/share/zixa/zixa.hi"},
    {"a relative HOME is not used", nullptr, "home/me", ""},
    {"neither gives no place", nullptr, nullptr, ""},
};

class PlayerScorePath : public ::testing::TestWithParam<PlayerPathCase> {
protected:
    std::string saved_xdg, saved_home;
    // The flags tell a variable that was set but empty from one that was unset, which the saved
    // strings alone cannot.
    bool had_xdg = false, had_home = false;
    void SetUp() override
    {
        if (const char *v = std::getenv("XDG_DATA_HOME"))
            had_xdg = true, saved_xdg = v;
        if (const char *v = std::getenv("HOME"))
            had_home = true, saved_home = v;
    }
    void TearDown() override
    {
        restore("XDG_DATA_HOME", had_xdg, saved_xdg);
        restore("HOME", had_home, saved_home);
    }
    static void restore(const char *name, bool had, const std::string &value)
    {
        if (had)
            setenv(name, value.c_str(), 1);
        else
            unsetenv(name);
    }
    static void put(const char *name, const char *value)
    {
        // An empty value must still be set, since empty and unset are separate cases; only a null
        // pointer removes the variable.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
};

TEST_P(PlayerScorePath, FollowsTheBaseDirectoryRules)
{
    const PlayerPathCase &c = GetParam();
    put("XDG_DATA_HOME", c.xdg_data_home);
    put("HOME", c.home);
    char buffer[kPathBufferSize];
    EXPECT_STREQ(player_score_path(buffer), c.path);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerScorePath, ::testing::ValuesIn(player_path_cases),
                         NameFrom<&PlayerPathCase::what>());

// A save beside the program where no table is beside yet starts from the player's table:
// its entries are kept with the new one.
TEST(ScorePlaces, ASaveBesideStartsFromThePlayersTableWhenNoneIsBeside)
{
    // mkdtemp writes the folder's real name over the X's, so this must be a writable array.
    char name[] = "/tmp/zixa-places-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string dir = name;
    ScorePlaces places{};
    std::snprintf(places.first, sizeof places.first, "%s/beside.hi", dir.c_str());
    std::snprintf(places.second, sizeof places.second, "%s/player.hi", dir.c_str());

    HighScoreTable player{};
    fill_starting_scores(&player);
    NewScores old{};
    HighScoreEntry entry{};
    std::strcpy(entry.name, "OLD");
    entry.score = 5000;
    add_new_score(&old, entry);
    merge_new_scores(&player, &old);
    ASSERT_TRUE(save_high_scores(&player, places.second).ok);

    NewScores fresh{};
    std::strcpy(entry.name, "NEW");
    entry.score = 100;
    add_new_score(&fresh, entry);
    HighScoreTable shown{};
    // Nothing has been written at places.first yet, so OLD can reach it only from the table at
    // places.second; fresh holds NEW alone.
    ASSERT_EQ(save_scores_to_places(&shown, &fresh, &places), 1);

    HighScoreTable beside{};
    ASSERT_TRUE(load_high_scores(&beside, places.first));
    bool old_kept = false;
    for (const HighScoreEntry &row : beside.rows)
        old_kept = old_kept || (!std::strcmp(row.name, "OLD") && row.score == 5000);
    // Not an ASSERT, so that the folder is still removed when the row is missing.
    EXPECT_TRUE(old_kept) << "the player's OLD 5000 is lost";
    std::filesystem::remove_all(dir);
}

}  // namespace
