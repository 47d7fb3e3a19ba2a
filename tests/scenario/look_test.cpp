// What the player sees through the real game: the soft flashes, and the menu's picture
// after a help page or the score table closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "captures.h"
#include "run_game.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kYellow = 0xFFFF00;
constexpr int kSpecialFlashPhase = 1;

// The game in a folder of its own whose settings differ from the build's in one line.
struct OwnSettings {
    fs::path root, bin;
    OwnSettings(const std::string &from, const std::string &to)
    {
        root = make_temp_dir();
        bin = root / "bin";
        fs::create_directories(bin / "data");
        fs::create_symlink(game_binary(), bin / "zixa");
        std::string cfg = read_file(build_dir() + "/zixa.cfg");
        const size_t at = cfg.find(from);
        EXPECT_NE(at, std::string::npos) << from << " is not in zixa.cfg";
        if (at != std::string::npos)
            cfg.replace(at, from.size(), to);
        std::ofstream(bin / "zixa.cfg") << cfg;
    }
    ~OwnSettings() { fs::remove_all(root); }
    GameRun run(std::vector<std::string> args) const
    {
        RunOptions o;
        o.args = std::move(args);
        o.binary = (bin / "zixa").string();
        return run_game(o);
    }
};

std::string frame_list(long from, long to)
{
    std::ostringstream s;
    for (long n = from; n <= to; n++)
        s << (n > from ? "," : "") << n;
    return s.str();
}

// Mean of (red + green) / 2 - blue over the picture: how yellow it looks.
double yellowness(const Capture &c)
{
    double sum = 0.0;
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++) {
            const uint32_t p = c.at(x, y);
            sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF)) / 2.0 - (p & 0xFF);
        }
    return c.w ? sum / (static_cast<double>(c.w) * c.h) : 0.0;
}

}  // namespace

// The demo's first special with flashes: full fills the 16th, 27th, 38th and 49th frame of
// the release with yellow; soft washes those same frames and fills none, and the game runs
// exactly as with full.
TEST(Flashes, SoftWashesTheSameFramesAndFillsNone)
{
    const GameRun probe = run_game("", {"--autoplay", "--frames", "30000"});
    long release = 0;
    for (const TraceRecord *f : probe.frames())
        if (f->screen == "street" && f->phase == kSpecialFlashPhase) {
            release = f->frame;
            break;
        }
    ASSERT_GT(release, 0) << "the demo fires no special with flashes";
    const long last = release + 55;
    const long flash_frames[] = {release + 15, release + 26, release + 37, release + 48};
    auto is_flash_frame = [&](long n) {
        for (long f : flash_frames)
            if (f == n)
                return true;
        return false;
    };

    OwnSettings full("flashes = full", "flashes = full"), soft("flashes = full", "flashes = soft");
    const std::string full_dir = make_temp_dir(), soft_dir = make_temp_dir();
    const std::vector<std::string> args = {"--autoplay", "--frames", std::to_string(last), "--capture-at",
                                           frame_list(release, last)};
    std::vector<std::string> full_args = args, soft_args = args;
    full_args.insert(full_args.end(), {"--capture", full_dir});
    soft_args.insert(soft_args.end(), {"--capture", soft_dir});
    const GameRun with_full = full.run(full_args), with_soft = soft.run(soft_args);
    ASSERT_EQ(with_full.exit_code, 0) << with_full.stderr_text;
    ASSERT_EQ(with_soft.exit_code, 0) << with_soft.stderr_text;
    EXPECT_EQ(with_soft.trace_text, with_full.trace_text) << "the soft flashes changed the game";

    Capture before_soft = read_capture(soft_dir, release);
    for (long n = release; n <= last; n++) {
        const Capture f = read_capture(full_dir, n), s = read_capture(soft_dir, n);
        ASSERT_TRUE(f.read && s.read) << "frame " << n;
        EXPECT_EQ(f.share_of(kYellow) > 0.99, is_flash_frame(n)) << "full, frame " << n;
        EXPECT_LT(s.share_of(kYellow), 0.01) << "soft, frame " << n << " is opaque yellow";
        if (is_flash_frame(n)) {
            // Washed: far more yellow than the frame before, the street still showing.
            EXPECT_GT(yellowness(s), yellowness(before_soft) + 40.0) << "soft, frame " << n;
            EXPECT_NE(s.rgb, f.rgb) << "soft, frame " << n;
        } else {
            EXPECT_EQ(s.rgb, f.rgb) << "frame " << n << " is not a flash frame";
        }
        before_soft = s;
    }
}

// The menu's first frame after a help page or the score table closes shows the menu over
// its title picture, exactly as the same menu frame without the visit: nothing of the
// closed screen stays under it. The score table moves the menu's backdrop pictures under
// it frame by frame, so its menu frame is matched by the unvisited menu as many frames on.
// The cursor marker's column is left out: its blink counts only menu frames.
struct Visit {
    const char *name;
    const char *to_item;  // taps moving the cursor from START to the item
    const char *screen;   // the trace's name of the visited screen
    bool backdrops_move;
};
const Visit kVisits[] = {
    {"help", "240 tap DOWN\n242 tap DOWN\n", "help", false},
    {"scores", "240 tap DOWN\n242 tap DOWN\n244 tap DOWN\n", "scores", true},
};
constexpr int kMarkerLeft = 85, kMarkerRight = 101;

class MenuAfter : public testing::TestWithParam<Visit> {};

TEST_P(MenuAfter, TheClosedScreenLeavesNothingUnderTheMenu)
{
    const Visit &v = GetParam();
    constexpr long kChosenAt = 250;
    const std::string visit_script = std::string(v.to_item) + "250 tap ENTER\n300 tap ESC\n";
    const GameRun probe = run_game(visit_script, {"--frames", "340"});
    long back = 0;
    bool visited = false;
    for (const TraceRecord *f : probe.frames()) {
        visited = visited || f->screen == v.screen;
        if (visited && f->screen == "menu") {
            back = f->frame;
            break;
        }
    }
    ASSERT_GT(back, kChosenAt) << "the menu did not come back after " << v.name;

    const long same_at = v.backdrops_move ? back : kChosenAt;
    const std::string visit_dir = make_temp_dir(), stay_dir = make_temp_dir();
    const GameRun visit = run_game(
        visit_script, {"--frames", std::to_string(back), "--capture", visit_dir, "--capture-at", std::to_string(back)});
    // The same menu without the visit: the cursor on the item, nothing chosen.
    const GameRun stay = run_game(v.to_item, {"--frames", std::to_string(same_at), "--capture", stay_dir,
                                              "--capture-at", std::to_string(same_at)});
    const Capture after = read_capture(visit_dir, back), same = read_capture(stay_dir, same_at);
    ASSERT_TRUE(after.read && same.read) << visit.stderr_text << stay.stderr_text;
    long differing = 0;
    for (int y = 0; y < after.h; y++)
        for (int x = 0; x < after.w; x++)
            if ((x < kMarkerLeft || x > kMarkerRight) && after.at(x, y) != same.at(x, y))
                differing++;
    EXPECT_EQ(differing, 0) << "the menu frame after " << v.name << " differs in " << differing
                            << " pixels from the same menu without the visit";
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuAfter, testing::ValuesIn(kVisits),
                         [](const auto &c) { return std::string(c.param.name); });
