// What the player sees through the real game: the soft flashes.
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
