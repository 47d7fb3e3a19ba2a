// Prints how loud each sound is: the loudest 100 ms A-weighted and the peak (both dB of
// full scale), with the share of its energy below 250 Hz and between 1 and 4 kHz.
//
//   soundlevel [--spectra] FILE.wav...
//
// --spectra adds each sound's spectrum in 24 bands (dB) and the correlation of every pair.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "loudness.h"

int main(int argc, char **argv)
{
    bool spectra = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--spectra") == 0)
            spectra = true;
        else
            files.push_back(argv[i]);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: soundlevel [--spectra] FILE.wav...\n");
        return 2;
    }
    constexpr int kBands = 24;
    std::vector<std::vector<double>> bands;
    std::printf("%-28s %9s %8s %6s %6s\n", "file", "loud dBA", "peak dB", "<250", "1-4k");
    for (const std::string &f : files) {
        std::vector<float> s;
        int rate = 0;
        if (!read_wav_mono16(f, &s, &rate)) {
            std::fprintf(stderr, "soundlevel: %s is not a 16-bit mono WAV file\n", f.c_str());
            return 1;
        }
        const Loudness l = measure_loudness(s, rate);
        const size_t slash = f.rfind('/');
        std::printf("%-28s %9.1f %8.1f %5.0f%% %5.0f%%\n", f.substr(slash == std::string::npos ? 0 : slash + 1).c_str(),
                    l.loudest_db, l.peak_db, 100 * l.low_share, 100 * l.bright_share);
        bands.push_back(band_spectrum(s, rate, kBands));
    }
    if (!spectra)
        return 0;
    std::printf("\nspectra, dB per band (50 Hz .. half the rate, log spaced):\n");
    for (size_t i = 0; i < files.size(); i++) {
        std::printf("%3zu:", i);
        for (double b : bands[i])
            std::printf(" %4.0f", 10 * std::log10(b + 1e-12));
        std::printf("\n");
    }
    std::printf("\ncorrelation of the spectra:\n");
    for (size_t i = 0; i < files.size(); i++) {
        std::printf("%3zu:", i);
        for (size_t j = 0; j < files.size(); j++)
            std::printf(" %5.2f", spectrum_correlation(bands[i], bands[j]));
        std::printf("\n");
    }
    return 0;
}
