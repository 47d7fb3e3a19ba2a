// How loud a sound is, as a listener hears it: the loudest 100 ms, A-weighted, and the peak.
// The forge balances its effects with it; the sound-level tool and the forge tests report it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

constexpr double kLoudnessWindow = 0.1;  // seconds

struct Loudness {
    double loudest_db;    // A-weighted RMS of the loudest window, dB below a full-scale square
    double peak_db;       // dB of the largest sample magnitude
    double low_share;     // fraction of the (unweighted) energy below 250 Hz
    double bright_share;  // fraction of the energy between 1 and 4 kHz
};

// Power of the A-weighting curve at `hz` (1 at 1 kHz).
double a_weight_power(double hz);

Loudness measure_loudness(const std::vector<float> &s, int rate);

// Energy of the whole sound in `count` bands spaced evenly in log frequency from 50 Hz to
// half the rate, each as a fraction of the total.
std::vector<double> band_spectrum(const std::vector<float> &s, int rate, int count);

// Correlation of two band spectra (in dB), 1 for the same shape.
double spectrum_correlation(const std::vector<double> &a, const std::vector<double> &b);

// Reads a 16-bit mono PCM WAV file into samples of -1..1; false when it is not one.
bool read_wav_mono16(const std::string &path, std::vector<float> *s, int *rate);
