// The forge's sounds as a listener hears them: nothing clips, the three hit sounds are as
// loud as the kill splat that lands in the same moment, every other effect near it, and the
// music and the cues that announce something sit under them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "forge.h"
#include "loudness.h"

namespace {

struct Forged {
    std::vector<float> s;
    int rate = 0;
};

Forged forge_sample(int n)
{
    // One file per process: ctest runs the tests of this file side by side.
    const std::string path =
        testing::TempDir() + "forge_sample_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".wav";
    Forged f;
    EXPECT_EQ(write_sample_wav(n, path.c_str()), 0) << "sample " << n;
    EXPECT_TRUE(read_wav_mono16(path, &f.s, &f.rate)) << "sample " << n;
    std::remove(path.c_str());
    return f;
}

// The sounds the balance is about.
constexpr int kSplat = SndKill;
constexpr int kHits[] = {SndPunch, SndKick, SndDoubleHit};
constexpr int kMusic[] = {SndFinalMusic, SndBossMusic, SndAlarm, SndNameMusic, SndMenuMusic};
// The cues that announce something (an alien's arrival, the menu's blips, a refusal, the
// jump): heard, but under every blow.
constexpr int kCues[] = {SndAlienArrives, SndBlipUp, SndBlipDown, SndRefusal, SndJump};
constexpr double kHitTolerance = 3.0;     // dB
constexpr double kEffectTolerance = 5.0;  // dB, every sample that is not music

bool is_music(int n)
{
    for (int m : kMusic)
        if (m == n)
            return true;
    return false;
}

double loudness_of(int n)
{
    const Forged f = forge_sample(n);
    return measure_loudness(f.s, f.rate).loudest_db;
}

}  // namespace

TEST(ForgeSounds, NoSampleReachesFullScale)
{
    for (int n = 0; n < SndCount; n++) {
        const Forged f = forge_sample(n);
        ASSERT_FALSE(f.s.empty()) << "sample " << n;
        float peak = 0.0f;
        for (float v : f.s)
            peak = std::max(peak, std::abs(v));
        // The writer clamps to 32767: a sample at full scale is one that was cut off.
        EXPECT_LT(peak, 32766.5f / 32767.0f) << "sample " << n << " clips";
    }
}

TEST(ForgeSounds, HitsAreAsLoudAsTheSplatAndTheMusicAndTheCuesSitUnderThem)
{
    const double splat = loudness_of(kSplat);
    double quietest_hit = 0.0;
    for (int hit : kHits) {
        const double loud = loudness_of(hit);
        EXPECT_NEAR(loud, splat, kHitTolerance) << "hit sound " << hit << " against the splat";
        quietest_hit = std::min(quietest_hit, loud);
    }
    for (int m : kMusic)
        EXPECT_LT(loudness_of(m), quietest_hit) << "music " << m << " is over the hits";
    for (int c : kCues)
        EXPECT_LT(loudness_of(c), quietest_hit) << "cue " << c << " is over the hits";
}

TEST(ForgeSounds, EveryEffectIsWithinFiveDecibelsOfTheSplat)
{
    const double splat = loudness_of(kSplat);
    for (int n = 0; n < SndCount; n++) {
        if (is_music(n))
            continue;
        EXPECT_NEAR(loudness_of(n), splat, kEffectTolerance) << "sample " << n << " against the splat";
    }
}

TEST(ForgeSounds, HitsHaveABrightAttackAndCharactersOfTheirOwn)
{
    std::vector<std::vector<double>> spectra;
    for (int hit : kHits) {
        const Forged f = forge_sample(hit);
        EXPECT_GT(measure_loudness(f.s, f.rate).bright_share, 0.05) << "hit " << hit << " has no 1-4 kHz attack";
        spectra.push_back(band_spectrum(f.s, f.rate, 24));
    }
    for (size_t i = 0; i < spectra.size(); i++)
        for (size_t j = i + 1; j < spectra.size(); j++)
            EXPECT_LT(spectrum_correlation(spectra[i], spectra[j]), 0.9) << "hits " << kHits[i] << " and " << kHits[j];
}

// The measure itself, on tones whose loudness is known: 0.2 s at amplitude 0.5 (RMS -9.03 dB)
// in a second of silence, weighted by the A curve at their pitch.
TEST(ForgeSounds, LoudnessMeasuresTheLoudestTenthOfASecondAWeighted)
{
    struct Tone {
        double hz, a_weight_db;
        bool low, bright;
    };
    const Tone kTones[] = {{100, -19.1, true, false}, {1000, 0.0, false, false}, {2000, 1.2, false, true}};
    constexpr int kRate = 22050;
    for (const Tone &tone : kTones) {
        std::vector<float> s(kRate, 0.0f);
        for (int i = kRate / 2; i < kRate / 2 + kRate / 5; i++)
            s[i] = static_cast<float>(0.5 * std::sin(2 * 3.14159265358979 * tone.hz * i / kRate));
        const Loudness l = measure_loudness(s, kRate);
        EXPECT_NEAR(l.loudest_db, -9.03 + tone.a_weight_db, 0.3) << tone.hz << " Hz";
        EXPECT_NEAR(l.peak_db, -6.02, 0.05) << tone.hz << " Hz";
        EXPECT_EQ(l.low_share > 0.9, tone.low) << tone.hz << " Hz";
        EXPECT_EQ(l.bright_share > 0.9, tone.bright) << tone.hz << " Hz";
    }
}
