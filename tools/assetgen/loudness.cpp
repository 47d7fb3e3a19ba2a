// Loudness: the sound is A-weighted in the frequency domain (one FFT of the whole sound),
// then the RMS of a 100 ms window sliding sample by sample is taken; its largest value is
// the loudness.
#include "loudness.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;

void fft(std::vector<std::complex<double>> &a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; i++) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w(std::cos(-2 * kPi / static_cast<double>(len)),
                                     std::sin(-2 * kPi / static_cast<double>(len)));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1, 0);
            for (size_t k = 0; k < len / 2; k++) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

size_t pow2_at_least(size_t n)
{
    size_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// Power spectrum of s[from, from + len) zero-padded to `size` bins (only the first half kept),
// scaled so that its sum over all bins is the sum of squares of the samples.
void power_spectrum(const std::vector<float> &s, size_t from, size_t len, size_t size, std::vector<double> *out)
{
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < len && from + i < s.size(); i++)
        a[i] = s[from + i];
    fft(a);
    out->assign(size / 2 + 1, 0.0);
    for (size_t k = 0; k <= size / 2; k++) {
        const double p = std::norm(a[k]) / static_cast<double>(size);
        (*out)[k] = (k == 0 || k == size / 2) ? p : 2 * p;  // fold the mirrored half in
    }
}

double db(double power) { return power > 1e-20 ? 10.0 * std::log10(power) : -200.0; }

}  // namespace

double a_weight_power(double hz)
{
    const double f2 = hz * hz;
    const double ra =
        12194.0 * 12194.0 * f2 * f2 /
        ((f2 + 20.6 * 20.6) * std::sqrt((f2 + 107.7 * 107.7) * (f2 + 737.9 * 737.9)) * (f2 + 12194.0 * 12194.0));
    const double at_1k = 0.794321;  // the curve's value at 1 kHz (-2.0 dB), so that A(1 kHz) = 1
    return (ra / at_1k) * (ra / at_1k);
}

Loudness measure_loudness(const std::vector<float> &s, int rate)
{
    Loudness l{-200.0, -200.0, 0.0, 0.0};
    if (s.empty())
        return l;
    double peak = 0.0;
    for (float v : s)
        peak = std::fmax(peak, std::fabs(v));
    l.peak_db = 20.0 * std::log10(std::fmax(peak, 1e-10));
    // A-weight the whole sound at once: zero-padded to twice its length so that the filter's
    // ringing does not wrap round, each bin scaled by the curve (zero phase).
    const size_t size = pow2_at_least(2 * s.size());
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < s.size(); i++)
        a[i] = s[i];
    fft(a);
    double total = 0.0, low = 0.0, bright = 0.0;
    for (size_t k = 0; k < size; k++) {
        const size_t bin = k <= size / 2 ? k : size - k;
        const double hz = static_cast<double>(bin) * rate / static_cast<double>(size);
        const double p = std::norm(a[k]);
        total += p;
        if (hz < 250.0)
            low += p;
        if (hz >= 1000.0 && hz <= 4000.0)
            bright += p;
        a[k] *= std::sqrt(a_weight_power(hz)) / static_cast<double>(size);
    }
    if (total > 0.0) {
        l.low_share = low / total;
        l.bright_share = bright / total;
    }
    // Inverse transform by the forward one on the conjugate.
    for (auto &c : a)
        c = std::conj(c);
    fft(a);
    // The loudest window, sliding one sample at a time over the sound and its ringing.
    const size_t window = static_cast<size_t>(kLoudnessWindow * rate);
    double sum = 0.0, loudest = 0.0;
    for (size_t i = 0; i < size; i++) {
        const double v = a[i].real();
        sum += v * v;
        if (i >= window) {
            const double old = a[i - window].real();
            sum -= old * old;
        }
        loudest = std::fmax(loudest, sum / static_cast<double>(window));
    }
    l.loudest_db = db(loudest);
    return l;
}

std::vector<double> band_spectrum(const std::vector<float> &s, int rate, int count)
{
    std::vector<double> bands(static_cast<size_t>(count), 0.0), p;
    if (s.empty())
        return bands;
    const size_t size = pow2_at_least(s.size());
    power_spectrum(s, 0, s.size(), size, &p);
    const double lo = std::log(50.0), hi = std::log(rate / 2.0);
    double total = 0.0;
    for (size_t k = 1; k < p.size(); k++) {
        const double hz = static_cast<double>(k) * rate / static_cast<double>(size);
        if (hz < 50.0)
            continue;
        int b = static_cast<int>((std::log(hz) - lo) / (hi - lo) * count);
        if (b >= count)
            b = count - 1;
        bands[static_cast<size_t>(b)] += p[k];
        total += p[k];
    }
    if (total > 0.0)
        for (double &b : bands)
            b /= total;
    return bands;
}

double spectrum_correlation(const std::vector<double> &a, const std::vector<double> &b)
{
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    if (n == 0)
        return 0.0;
    std::vector<double> x(n), y(n);
    double mx = 0.0, my = 0.0;
    for (size_t i = 0; i < n; i++) {
        x[i] = db(a[i] + 1e-12);
        y[i] = db(b[i] + 1e-12);
        mx += x[i];
        my += y[i];
    }
    mx /= static_cast<double>(n);
    my /= static_cast<double>(n);
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (size_t i = 0; i < n; i++) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxx > 0.0 && syy > 0.0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

namespace {
uint32_t le(const unsigned char *p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--)
        v = (v << 8) | p[i];
    return v;
}
}  // namespace

bool read_wav_mono16(const std::string &path, std::vector<float> *s, int *rate)
{
    std::FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    std::vector<unsigned char> b;
    unsigned char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0)
        b.insert(b.end(), buf, buf + got);
    std::fclose(f);
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return false;
    bool format_ok = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = le(&b[at + 4], 4);
        const unsigned char *body = &b[at + 8];
        if (at + 8 + size > b.size())
            return false;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            format_ok = le(body, 2) == 1 && le(body + 2, 2) == 1 && le(body + 14, 2) == 16;
            *rate = static_cast<int>(le(body + 4, 4));
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            if (!format_ok)
                return false;
            s->resize(size / 2);
            for (size_t i = 0; i < size / 2; i++)
                (*s)[i] = static_cast<float>(static_cast<int16_t>(le(body + 2 * i, 2))) / 32767.0f;
            return true;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}
