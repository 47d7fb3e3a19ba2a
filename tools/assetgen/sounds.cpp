// Every sound of the game, synthesised: oscillators, noise from our own LCG, envelopes,
// state-variable filters and a small step sequencer for the five music loops. All
// samples are 16-bit mono at one rate. Effects end in silence; loops are rendered
// circularly (note tails wrap round to the start), so the last sample leads straight
// into the first, carry no DC offset and start on a rising zero crossing.
#include "forge.h"
#include "loudness.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Every time in seconds becomes a sample index through this rate, truncated toward zero, so 0.17 s
// is 3748 samples, not 3749.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Buffer {
    std::vector<float> s;
    bool loop = false;  // notes that run past the end wrap round to the start
};

// The makers and instruments mix by adding into the buffer here, so layers may overlap freely and
// in any order. A looping buffer must not be empty, because the index is taken modulo its length.
void add(Buffer &b, long i, double v)
{
    const long n = static_cast<long>(b.s.size());
    if (b.loop) {
        i %= n;
        // In C++ the remainder keeps the sign of the dividend, so -1 % n is -1; adding n turns
        // that into the last sample.
        if (i < 0)
            i += n;
    } else if (i < 0 || i >= n) {
        // A one-shot drops whatever falls outside it, which lets a maker start a note whose
        // release runs past the end of the buffer.
        return;
    }
    b.s[static_cast<size_t>(i)] += static_cast<float>(v);
}

Buffer make_buffer(double seconds)
{
    Buffer b;
    b.s.assign(static_cast<size_t>(seconds * kRate), 0.0f);
    return b;
}

// ---- noise: a fixed linear congruential generator, reseeded for every sample ----
uint32_t g_noise_state = 1;
// Unsigned arithmetic wraps modulo 2^32, so any seed is valid; the multiplication spreads
// neighbouring seeds such as 1000 and 1001 far apart. The state is shared by all noise users, so
// the order in which they draw is part of the resulting sound.
void seed_noise(uint32_t seed) { g_noise_state = seed * 2654435761u + 12345u; }
double noise()
{
    g_noise_state = g_noise_state * 1664525u + 1013904223u;
    // The top 24 bits are used because the low bits of such a generator repeat with short periods.
    // They give 0 to 2^24 - 1, so the result lies in [-1, 1): a state of 0x80000000 yields exactly
    // 0.
    return static_cast<double>(g_noise_state >> 8) / 8388608.0 - 1.0;
}

// ---- oscillators ----
enum class Wave { Sine, Square, Pulse25, Saw, Triangle, Noise };

double osc(Wave w, double phase)
{  // phase in cycles
    // Only the fractional part counts, so callers can let their phase grow without wrapping it:
    // 2.75 cycles reads the wave at 0.75.
    const double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return std::sin(2.0 * kPi * p);
    case Wave::Square:
        return p < 0.5 ? 1.0 : -1.0;
    case Wave::Pulse25:
        // The low part is a third as deep because it lasts three times as long: 0.25 * 1 - 0.75 *
        // 0.333 is about 0, so the pulse carries almost no offset.
        return p < 0.25 ? 1.0 : -0.333;
    case Wave::Saw:
        return 2.0 * p - 1.0;
    case Wave::Triangle:
        // Starts at -1, reaches 1 at half a cycle and falls back, so unlike the sine it does not
        // begin at zero; the attack ramps of the callers hide that step.
        return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Noise:
        return noise();
    }
    return 0.0;
}

// Chamberlin state-variable filter; cutoff clamped where the structure stays stable.
struct Svf {
    // The filter's memory between samples. Each voice needs its own Svf, created at zero, or one
    // sound would ring on in another.
    double low = 0, band = 0;
    // Each call advances the filter by one sample, as bandpass and highpass do too, so call just
    // one of the three for each input sample.
    double lowpass(double in, double cutoff, double q)
    {
        run(in, cutoff, q);
        return low;
    }
    double bandpass(double in, double cutoff, double q)
    {
        run(in, cutoff, q);
        return band;
    }
    double highpass(double in, double cutoff, double q)
    {
        const double high = run(in, cutoff, q);
        return high;
    }
    // Run twice per sample (2x oversampling) so that cutoffs up to a third of the rate and
    // every q used here stay stable.
    double run(double in, double cutoff, double q)
    {
        if (cutoff < 20.0)
            cutoff = 20.0;
        if (cutoff > 6000.0)
            cutoff = 6000.0;
        // A floor on q bounds the damping below at 1 / 0.6, about 1.67.
        if (q < 0.6)
            q = 0.6;
        // The divisor is twice the rate because the loop below takes two steps a sample. At the
        // highest cutoff, 6000 Hz, f is about 0.83.
        const double f = 2.0 * std::sin(kPi * cutoff / (2.0 * kRate));
        const double damp = 1.0 / q;
        double high = 0.0;
        // Both steps see the same input. The order matters: low takes the old band, high takes the
        // new low, and band then takes the new high. The value returned is the high of the second
        // step.
        for (int k = 0; k < 2; k++) {
            low += f * band;
            high = in - low - damp * band;
            band += f * high;
        }
        return high;
    }
};

// Note 69 is 440 Hz and twelve more doubles it, so 81 is 880 Hz. Fractions are valid, which is how
// play_note applies vibrato and glide.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// ---- effect building blocks ----

// A tone gliding exponentially from f0 to f1 with a linear attack and exponential decay.
void sweep(Buffer &b, double t0, double dur, Wave w, double f0, double f1, double vol, double tau,
           double attack = 0.002, double lp = 0.0)
{
    const long start = static_cast<long>(t0 * kRate);
    const long len = static_cast<long>(dur * kRate);
    double phase = 0.0;
    Svf filter;
    for (long i = 0; i < len; i++) {
        const double t = static_cast<double>(i) / kRate;
        // Equal times give equal musical intervals: from 190 to 760 Hz the halfway point is 380,
        // one octave from either end. Both frequencies must be above zero.
        const double f = f0 * std::pow(f1 / f0, static_cast<double>(i) / len);
        // The phase is summed step by step instead of computed as f * t, because with a changing f
        // that product would run at the wrong pitch.
        phase += f / kRate;
        double env = std::exp(-t / tau);
        // An attack of 0 skips this branch, so there is no division by zero.
        if (t < attack)
            env *= t / attack;
        // The exponential never reaches zero by itself, so the last 4 ms (about 88 samples) are
        // ramped down linearly; without this, a sound with a long tau would stop with a click.
        const double tail = static_cast<double>(len - i) / (0.004 * kRate);
        if (tail < 1.0)
            env *= tail;
        double v = osc(w, phase);
        // An lp of 0 means no filter at all, not a cutoff of 0 Hz.
        if (lp > 0.0)
            v = filter.lowpass(v, lp, 0.8);
        add(b, start + i, v * vol * env);
    }
}

// Filtered noise whose cutoff glides from c0 to c1; bandpass when `band` is set.
void hiss(Buffer &b, double t0, double dur, double vol, double tau, double c0, double c1, bool band = false,
          double q = 0.9, double attack = 0.001)
{
    const long start = static_cast<long>(t0 * kRate);
    const long len = static_cast<long>(dur * kRate);
    Svf filter;
    for (long i = 0; i < len; i++) {
        const double t = static_cast<double>(i) / kRate;
        // The cutoff glides by equal ratios, like the pitch in sweep, so c0 and c1 must both be
        // above zero.
        const double c = c0 * std::pow(c1 / c0, static_cast<double>(i) / len);
        double env = std::exp(-t / tau);
        if (t < attack)
            env *= t / attack;
        const double tail = static_cast<double>(len - i) / (0.004 * kRate);
        if (tail < 1.0)
            env *= tail;
        // One value is drawn for each sample from the shared generator, so changing the length or
        // order of hiss calls changes the noise of everything after them in the same sample.
        const double n = noise();
        const double v = band ? filter.bandpass(n, c, q) : filter.lowpass(n, c, q);
        add(b, start + i, v * vol * env);
    }
}

// ---- drums (used by effects and music alike); `at` is a sample index ----
void kick(Buffer &b, long at, double vol)
{
    double phase = 0.0;
    const long len = static_cast<long>(0.28 * kRate);
    for (long i = 0; i < len; i++) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch drops from 165 Hz towards 45 Hz with a time constant of 30 ms, about 89 Hz
        // after the first 30 ms. The sine starts close to phase zero, so no attack ramp is needed.
        phase += (45.0 + 120.0 * std::exp(-t / 0.03)) / kRate;
        // The factor from fmin stays at 1 until the last 10 ms, then falls to almost 0 to close
        // the hit without a click.
        double env = std::exp(-t / 0.09) * std::fmin(1.0, (len - i) / (0.01 * kRate));
        add(b, at + i, std::sin(2.0 * kPi * phase) * vol * env);
    }
}

void snare(Buffer &b, long at, double vol)
{
    Svf filter;
    double phase = 0.0;
    const long len = static_cast<long>(0.2 * kRate);
    for (long i = 0; i < len; i++) {
        const double t = static_cast<double>(i) / kRate;
        phase += 185.0 / kRate;
        const double tail = std::fmin(1.0, (len - i) / (0.01 * kRate));
        // The 185 Hz body fades twice as fast as the rattle below, so the hit begins with a tone
        // and ends as noise.
        const double body = std::sin(2.0 * kPi * phase) * std::exp(-t / 0.03) * 0.5;
        const double rattle = filter.bandpass(noise(), 3200.0, 0.7) * std::exp(-t / 0.06);
        add(b, at + i, (body + rattle * 1.4) * vol * tail);
    }
}

void hat(Buffer &b, long at, double vol, bool open)
{
    Svf filter;
    // Open and closed hats differ only in decay and length. Hits simply add up: a closed hat does
    // not cut off an open one that is still ringing.
    const double tau = open ? 0.09 : 0.022;
    const long len = static_cast<long>((open ? 0.3 : 0.08) * kRate);
    for (long i = 0; i < len; i++) {
        const double t = static_cast<double>(i) / kRate;
        const double tail = std::fmin(1.0, (len - i) / (0.005 * kRate));
        // The 5000 Hz cutoff is under the filter's 6000 Hz clamp; raising it beyond that would
        // have no effect.
        add(b, at + i, filter.highpass(noise(), 5000.0, 0.7) * std::exp(-t / tau) * vol * tail);
    }
}

// ---- pitched instruments for the music ----
struct Instrument {
    Wave wave;
    // Decay and release are time constants of exponentials, not total durations, and play_note
    // divides by both, so neither may be zero.
    double attack, decay, sustain, release;  // seconds, seconds, level, seconds
    double cutoff, cutoff_env, q;            // lowpass (Hz), extra Hz at full envelope
    double detune;                           // second oscillator, in semitones (0: none)
    double vibrato;                          // depth in semitones, after 0.15 s
    double gain;
};

// The values are positional and follow the field order of Instrument, so inserting a field there
// shifts all of these tables.
const Instrument kBass = {Wave::Saw, 0.003, 0.12, 0.55, 0.05, 260, 1300, 1.6, 0.0, 0.0, 0.55};
const Instrument kBassHard = {Wave::Square, 0.002, 0.08, 0.6, 0.04, 420, 1900, 2.2, 0.08, 0.0, 0.45};
const Instrument kPad = {Wave::Saw, 0.09, 0.5, 0.65, 0.25, 900, 400, 0.8, 0.12, 0.0, 0.13};
const Instrument kStab = {Wave::Pulse25, 0.002, 0.09, 0.25, 0.06, 1500, 2200, 1.0, 0.1, 0.0, 0.16};
const Instrument kLead = {Wave::Square, 0.006, 0.25, 0.7, 0.08, 2400, 1500, 1.0, 0.0, 0.25, 0.2};
const Instrument kBell = {Wave::Triangle, 0.002, 0.35, 0.3, 0.2, 5000, 0, 0.7, 0.0, 0.15, 0.32};
const Instrument kSiren = {Wave::Saw, 0.02, 0.6, 0.9, 0.05, 2600, 600, 1.2, 0.1, 0.0, 0.22};

// One note: starts at sample `at`, held for `hold` samples, then released. `glide` in
// semitones is a rise and fall over the held part (the boss alarm's siren).
void play_note(Buffer &b, long at, long hold, const Instrument &ins, double note, double vel, double glide = 0.0)
{
    // The release is rendered for five time constants, where exp(-5) leaves about 0.7 % of the
    // level. A pad with release 0.25 s therefore sounds for 1.25 s after its hold.
    const long release_len = static_cast<long>(ins.release * 5.0 * kRate);
    const long len = hold + release_len;
    double phase1 = 0.0, phase2 = 0.0;
    Svf filter;
    // Remembers the last envelope value of the held part, so the release starts from there without
    // a jump even when a note is let go during its attack.
    double level = 0.0;
    for (long i = 0; i < len; i++) {
        const double t = static_cast<double>(i) / kRate;
        double env;
        if (i < hold) {
            // Both branches meet at 1 when t equals the attack. After that the level falls towards
            // sustain: for kLead, one decay time later it is 0.7 + 0.3 * 0.37, about 0.81.
            env = t < ins.attack ? t / ins.attack
                                 : ins.sustain + (1.0 - ins.sustain) * std::exp(-(t - ins.attack) / ins.decay);
            level = env;
        } else {
            env = level * std::exp(-static_cast<double>(i - hold) / kRate / ins.release);
        }
        // Takes the small remainder of the release to zero over the last 5 ms.
        const double fade = static_cast<double>(len - i) / (0.005 * kRate);
        if (fade < 1.0)
            env *= fade;
        double pitch = note;
        // Half a sine wave over the hold, so the note begins and ends on its own pitch and is
        // `glide` semitones higher in the middle; the release stays on the plain note.
        if (glide != 0.0 && i < hold)
            pitch += glide * std::sin(kPi * static_cast<double>(i) / static_cast<double>(hold));
        if (ins.vibrato > 0.0 && t > 0.15)
            pitch += ins.vibrato * std::sin(2.0 * kPi * 5.5 * t);
        const double f = midi_hz(pitch);
        phase1 += f / kRate;
        double v = osc(ins.wave, phase1);
        // The second oscillator is slightly sharp and beats against the first: 0.08 semitones at
        // 440 Hz is 442 Hz, two beats a second. Halving the sum keeps the level of a single
        // oscillator.
        if (ins.detune != 0.0) {
            phase2 += f * std::pow(2.0, ins.detune / 12.0) / kRate;
            v = 0.5 * (v + osc(ins.wave, phase2));
        }
        // The filter opens and closes with the envelope, so loud parts are brighter. For kBass the
        // cutoff peaks at 260 + 1300 = 1560 Hz and settles at 260 + 0.55 * 1300 = 975 Hz.
        v = filter.lowpass(v, ins.cutoff + ins.cutoff_env * env, ins.q);
        add(b, at + i, v * env * vel * ins.gain);
    }
}

// ---- the step sequencer ----

// "A4", "C#5" ... -> MIDI note number; -1 for anything else.
int parse_note(const char *tok, int len)
{
    // Semitones above C, because octave numbers change at C; that is why A and B have the highest
    // values.
    static const int kPitch[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (len < 2 || tok[0] < 'A' || tok[0] > 'G')
        return -1;
    int pc = kPitch[tok[0] - 'A'];
    int k = 1;
    if (tok[k] == '#') {
        pc++;
        k++;
    }
    // Catches a token that ends after its sharp, such as "C#", before the digit is read beyond its
    // length.
    if (k >= len || tok[k] < '0' || tok[k] > '9')
        return -1;
    // The octave is a single digit, and octave -1 starts at note 0: "A4" is 12 * 5 + 9 = 69 and
    // "C#5" is 12 * 6 + 1 = 73.
    return 12 * (tok[k] - '0' + 1) + pc;
}

struct Chord {
    int root;  // pitch class 0..11
    bool minor;
};

// Expects a capital A to G first; unlike parse_note it does not check, and another letter would
// index outside the table. "Em" gives root 4 and minor.
Chord parse_chord(const char *name)
{
    static const int kPitch[7] = {9, 11, 0, 2, 4, 5, 7};
    Chord c{kPitch[name[0] - 'A'], false};
    int k = 1;
    if (name[k] == '#') {
        // Wraps so that the root stays within 0 to 11.
        c.root = (c.root + 1) % 12;
        k++;
    }
    c.minor = name[k] == 'm';
    return c;
}

// render_song reads the strings without checking their lengths, so the bass and drum patterns need
// 16 characters each, and each of the `bars` bars, 16 at most, needs a chord and a lead string.
// Only `fill` may be null.
struct Song {
    // Sets the tempo: 2800 samples a sixteenth is 11200 a quarter note, about 118 beats a minute
    // at this rate.
    int32_t step_samples;  // one sixteenth note
    int32_t bars;
    const char *chords[16];  // one a bar
    const char *lead[16];    // eight tokens a bar: note, "-" hold, "." rest
    const char *bass;        // 16 steps: R root, O octave, F fifth, "-" hold, "." rest
    const Instrument *bass_ins;
    bool stabs;                              // chords as off-beat stabs instead of held pads
    const char *kick, *snare, *hats, *fill;  // 16 steps each; fill replaces snare in the last bar
    double drum_level;
    const Instrument *lead_ins;
    double lead_glide;  // siren glide of each lead note, semitones
    double echo;        // level of the lead's echo, three sixteenths late
};

// Plays the song bar by bar into two looping buffers, everything but the melody into `b` and the
// melody into `lead`, then mixes the melody and its echoes into `b`. Chords, bass and pad notes
// are worked out from each bar's chord root.
Buffer render_song(const Song &song)
{
    Buffer b;
    b.loop = true;
    const long step = song.step_samples;
    // The length is a whole number of bars with no room for tails, which is what keeps the beat
    // steady across the seam; 8 bars of 2800-sample steps make 358400 samples, about 16.3 s.
    b.s.assign(static_cast<size_t>(step * 16 * song.bars), 0.0f);
    // The lead gets a buffer of its own so that only the melody is echoed, not the drums and
    // chords.
    Buffer lead;
    lead.loop = true;
    lead.s.assign(b.s.size(), 0.0f);

    for (int bar = 0; bar < song.bars; bar++) {
        const long bar_at = step * 16 * bar;
        const Chord ch = parse_chord(song.chords[bar]);
        const int bass_root = 36 + ch.root;  // octave 2
        const int third = ch.minor ? 3 : 4;

        // Bass line.
        for (int s = 0; s < 16; s++) {
            const char c = song.bass[s];
            // A hold is consumed by the note before it, so here it is skipped. Holds do not cross
            // a bar line: one at the start of a bar is silent, as is one that follows a rest.
            if (c == '.' || c == '-')
                continue;
            int len = 1;
            while (s + len < 16 && song.bass[s + len] == '-')
                len++;
            const int note = bass_root + (c == 'O' ? 12 : c == 'F' ? 7 : 0);
            // A quarter step is left free so that repeated notes are heard apart: "R---" with a
            // step of 3300 is held for 13200 - 825 = 12375 samples. Notes on the beat are a little
            // louder.
            play_note(b, bar_at + s * step, len * step - step / 4, *song.bass_ins, note, s % 4 == 0 ? 1.0 : 0.8);
        }

        // Harmony: held pad chord, or stabs on the off-beats.
        const int chord_notes[3] = {48 + ch.root + 12, 48 + ch.root + 12 + third, 48 + ch.root + 12 + 7};
        if (song.stabs) {
            // Steps 2, 6, 10 and 14 lie halfway between the beats.
            for (int s = 2; s < 16; s += 4)
                for (int note : chord_notes)
                    play_note(b, bar_at + s * step, step, kStab, note, 1.0);
        } else {
            // Released half a step before the bar ends; the long release then blends into the next
            // chord, and in the last bar wraps round into the first.
            for (int note : chord_notes)
                play_note(b, bar_at, 16 * step - step / 2, kPad, note, 1.0);
        }

        // Drums.
        const char *snares = bar == song.bars - 1 && song.fill ? song.fill : song.snare;
        for (int s = 0; s < 16; s++) {
            const long at = bar_at + s * step;
            // In the kick and snare patterns 'x' is a full hit and any other character but '.' a
            // soft one; in the hat pattern 'o' means open instead.
            if (song.kick[s] != '.')
                kick(b, at, song.drum_level * (song.kick[s] == 'x' ? 0.9 : 0.55));
            if (snares[s] != '.')
                snare(b, at, song.drum_level * (snares[s] == 'x' ? 0.5 : 0.25));
            if (song.hats[s] != '.')
                hat(b, at, song.drum_level * (song.hats[s] == 'o' ? 0.2 : 0.14), song.hats[s] == 'o');
        }

        // Lead melody, in eighths.
        const char *p = song.lead[bar];
        int tokens[8];
        for (int k = 0; k < 8; k++) {
            while (*p == ' ')
                p++;
            const char *tok = p;
            // Stops at the end of the string too, so a bar with fewer than eight tokens yields
            // empty ones, which parse_note turns into rests.
            while (*p && *p != ' ')
                p++;
            const int len = static_cast<int>(p - tok);
            // A hold becomes -2 and a rest -1. A token that cannot be parsed is also -1, so a
            // misspelt note is silent rather than reported.
            tokens[k] = len == 1 && tok[0] == '-' ? -2 : len == 1 && tok[0] == '.' ? -1 : parse_note(tok, len);
        }
        for (int k = 0; k < 8; k++) {
            if (tokens[k] < 0)
                continue;
            int len = 1;
            while (k + len < 8 && tokens[k + len] == -2)
                len++;
            // A token is an eighth, two steps long, and a third of a step is left as a gap. "E5 -
            // -" with a step of 2500 is held for 15000 - 833 = 14167 samples.
            play_note(lead, bar_at + k * 2 * step, len * 2 * step - step / 3, *song.lead_ins, tokens[k], 1.0,
                      song.lead_glide);
        }
    }

    // Lead with its echo, folded in circularly.
    const long n = static_cast<long>(b.s.size());
    // Reads from `lead` and writes to `b`, so an echo is not echoed again. Late echoes from the
    // last bar wrap round into the first.
    for (long i = 0; i < n; i++) {
        const double dry = lead.s[static_cast<size_t>(i)];
        add(b, i, dry);
        add(b, i + 3 * step, dry * song.echo);
        // A second repeat, three more sixteenths later and weaker by the same factor: an echo of
        // 0.3 gives 0.09 here.
        add(b, i + 6 * step, dry * song.echo * song.echo);
    }
    return b;
}

// Rotates a loop so that it starts on the smoothest rising zero crossing of its first
// `window` samples, after removing its mean: the rotation keeps the loop seamless.
void settle_loop(Buffer &b, size_t window)
{
    double mean = 0.0;
    for (float v : b.s)
        mean += v;
    mean /= static_cast<double>(b.s.size());
    // The mean goes first because removing it shifts every zero crossing the search below depends
    // on.
    for (float &v : b.s)
        v = static_cast<float>(v - mean);
    const size_t n = b.s.size();
    // If no crossing is found in the window, this stays 0 and the loop is not rotated.
    size_t best = 0;
    double best_step = 1e9;
    for (size_t i = 1; i < window && i < n; i++) {
        if (b.s[i - 1] < 0.0f && b.s[i] >= 0.0f) {
            // The two samples lie on opposite sides of zero, so this is the step between them:
            // -0.01 followed by 0.02 counts as 0.03. The smallest step wins.
            const double jump = std::fabs(b.s[i]) + std::fabs(b.s[i - 1]);
            if (jump < best_step) {
                best_step = jump;
                best = i;
            }
        }
    }
    std::vector<float> r(n);
    // Sample `best` comes first and its negative neighbour `best - 1` last, so the repeat itself
    // rises through zero. Nothing is added or lost, so the length and the beat stay as they were.
    for (size_t i = 0; i < n; i++)
        r[i] = b.s[(i + best) % n];
    b.s.swap(r);
}

// An effect: high-pass to remove any offset, then a short fade at both ends.
void settle_effect(Buffer &b)
{
    double prev_in = 0.0, prev_out = 0.0;
    // About 0.9957, which puts the corner near 15 Hz: a constant input dies away while audible
    // tones pass almost unchanged.
    const double k = 1.0 - 2.0 * kPi * 15.0 / kRate;
    for (float &v : b.s) {
        const double out = v - prev_in + k * prev_out;
        // The input must be saved before v is overwritten with the output below.
        prev_in = v;
        prev_out = out;
        v = static_cast<float>(out);
    }
    const size_t n = b.s.size();
    // Integer division gives 22 samples (1 ms) in and 220 samples (10 ms) out.
    const size_t in_len = kRate / 1000, out_len = kRate / 100;
    for (size_t i = 0; i < in_len && i < n; i++)
        b.s[i] *= static_cast<float>(i) / in_len;
    // Counts back from the end, so the very last sample is multiplied by 0. This has to follow the
    // high-pass, whose slow decay would otherwise leave a remainder there; it also closes sounds
    // whose tails were cut by the buffer.
    for (size_t i = 0; i < out_len && i < n; i++)
        b.s[n - 1 - i] *= static_cast<float>(i) / out_len;
}

// Every sample is levelled by how loud it sounds (its loudest 100 ms, A-weighted), not by
// its peak, so that sounds of different colours and lengths meet at the levels of the
// table below. Peaks above the ceiling are rounded off by a soft knee, so nothing clips.
constexpr double kCeiling = 0.93;
// Samples up to this size pass unchanged; the 0.23 between it and the ceiling takes everything
// louder.
constexpr double kKnee = 0.7;

void scale(Buffer &b, double g)
{
    for (float &v : b.s)
        v = static_cast<float>(v * g);
}

double peak_of(const Buffer &b)
{
    double m = 0.0;
    for (float v : b.s)
        m = std::fmax(m, std::fabs(v));
    return m;
}

void soft_limit(Buffer &b)
{
    const double room = kCeiling - kKnee;
    for (float &v : b.s) {
        const double a = std::fabs(v);
        // The curve leaves the knee with slope 1, so there is no corner, and flattens towards the
        // ceiling: 0.93 becomes 0.7 + 0.23 * tanh(1), about 0.875. Copysign treats both halves of
        // the wave alike.
        if (a > kKnee)
            v = static_cast<float>(std::copysign(kKnee + room * std::tanh((a - kKnee) / room), v));
    }
}

void level_to(Buffer &b, double loud_db)
{
    // A silent or empty buffer has no level to correct and is left as it is.
    if (peak_of(b) <= 0.0)
        return;
    // Limiting takes away some of the loudness just set, so gain and limiter are repeated to
    // approach the target.
    for (int pass = 0; pass < 5; pass++) {
        // Turns the missing decibels into a factor: 6 dB too quiet gives 10^(6/20), about 2.
        scale(b, std::pow(10.0, (loud_db - measure_loudness(b.s, kRate).loudest_db) / 20.0));
        if (peak_of(b) > kKnee)
            soft_limit(b);
    }
    const double m = peak_of(b);
    // The limiter already keeps to the ceiling, so this only catches rounding. It comes last
    // because a further gain could push peaks up again.
    if (m > kCeiling)
        scale(b, kCeiling / m);
}

// ---- the songs ----
const Song kMenuSong = {2800,
                        8,
                        {"Am", "F", "C", "G", "Am", "F", "Dm", "E"},
                        {"E5 - A5 - G5 E5 D5 E5", "C5 - F5 - E5 C5 A4 C5", "G4 - C5 - E5 - G5 -",
                         "F5 E5 D5 - B4 - G4 -", "E5 - A5 - B5 A5 G5 E5", "F5 - E5 - C5 - A4 -",
                         "D5 F5 A5 - G5 F5 E5 D5", "E5 - - - G#4 - B4 -"},
                        "R.-.O.R.R.-.O.F.",
                        &kBass,
                        false,
                        "x.......x.o.....",
                        "....x.......x...",
                        "x.x.x.x.x.x.x.xo",
                        "....x.......x.oo",
                        0.9,
                        &kLead,
                        0.0,
                        0.3};

// No fill, so the last bar keeps the sparse soft snare of the others. At 3300 samples a step this
// is about 100 beats a minute.
const Song kNameSong = {3300,
                        8,
                        {"C", "Am", "F", "G", "C", "Em", "F", "G"},
                        {"E5 - G5 - C6 - G5 -", "A5 - E5 - C5 - E5 -", "F5 - A5 - C6 - A5 G5", "G5 - - - D5 - B4 -",
                         "C5 E5 G5 E5 C6 - B5 A5", "G5 - E5 - B4 - E5 -", "A5 - G5 F5 E5 - D5 -", "D5 - G5 - B5 - - -"},
                        "R---..F.O---..F.",
                        &kBass,
                        false,
                        "x.......x.......",
                        "............o...",
                        "x...x...x...x...",
                        nullptr,
                        0.6,
                        &kBell,
                        0.0,
                        0.35};

// Uses stabs in place of the pad, and the bass has a note on each of the 16 steps.
const Song kBossSong = {2500,
                        8,
                        {"Em", "Em", "C", "D", "Em", "Em", "C", "B"},
                        {"E5 - - B4 E5 - G5 -", "F#5 - E5 - D5 - B4 -", "C5 - E5 - G5 - E5 -", "F#5 - A5 - F#5 - D5 -",
                         "E5 - - B4 E5 - G5 -", "B5 - A5 - G5 - F#5 -", "G5 - E5 - C5 - E5 G5", "F#5 - D#5 - B4 - - -"},
                        "RROORROORROORRFO",
                        &kBass,
                        true,
                        "x...x...x...x...",
                        "....x.......x...",
                        "x.x.x.x.x.x.x.x.",
                        "....x.......xxxx",
                        1.0,
                        &kLead,
                        0.0,
                        0.25};

// About 150 beats a minute. The open hats fall on steps 2, 6, 10 and 14, the same ones as the
// stabs.
const Song kFinalSong = {2200,
                         8,
                         {"Em", "C", "Am", "B", "Em", "C", "D", "B"},
                         {"B5 - E6 - B5 - G5 A5", "G5 - E5 - C5 - E5 G5", "A5 - C6 - B5 A5 G5 E5",
                          "F#5 - D#5 - F#5 - B5 -", "E6 - D6 - B5 - G5 -", "E6 - D6 - C6 - G5 -",
                          "F#5 A5 D6 A5 F#5 A5 D6 F#6", "D#6 - B5 - F#5 - D#5 -"},
                         "ROROROFOROROROFO",
                         &kBassHard,
                         true,
                         "x.x.x..xx.x.x..x",
                         "....x.......x..o",
                         "xxoxxxoxxxoxxxox",
                         "....x..ox.xxxxxx",
                         1.0,
                         &kLead,
                         0.0,
                         0.2};

// Each lead note is held for 8 * 2200 - 733 samples, about 0.77 s, while the glide takes it up
// seven semitones from E5 to B5 and back. The drum patterns without hits are still 16 dots because
// they are indexed step by step.
const Song kAlarmSong = {2200,
                         4,
                         {"Em", "Em", "Em", "Em"},
                         {"E5 - - - E5 - - -", "E5 - - - E5 - - -", "E5 - - - E5 - - -", "E5 - - - E5 - - -"},
                         "O.O.O.O.O.O.O.O.",
                         &kBassHard,
                         false,
                         "................",
                         "................",
                         "x.x.x.x.x.x.x.x.",
                         nullptr,
                         0.6,
                         &kSiren,
                         7.0,
                         0.0};

// ---- the samples, by number ----
Buffer music(const Song &song)
{
    Buffer b = render_song(song);
    // The search is limited to one sixteenth, so the rotation moves the first beat by less than
    // one step.
    settle_loop(b, static_cast<size_t>(song.step_samples));
    return b;
}

// SampleMaker stores functions without arguments, so each song needs a small wrapper.
Buffer final_music() { return music(kFinalSong); }
Buffer boss_music() { return music(kBossSong); }
Buffer alarm() { return music(kAlarmSong); }
Buffer name_music() { return music(kNameSong); }
Buffer menu_music() { return music(kMenuSong); }

Buffer foe_hit()
{  // metallic clang and crunch
    Buffer b = make_buffer(0.32);
    sweep(b, 0, 0.3, Wave::Square, 1400, 500, 0.35, 0.07);
    sweep(b, 0, 0.3, Wave::Triangle, 2100, 1900, 0.3, 0.09);
    hiss(b, 0, 0.25, 0.9, 0.05, 4000, 600);
    return b;
}

Buffer shot()
{  // laser
    Buffer b = make_buffer(0.17);
    sweep(b, 0, 0.17, Wave::Square, 1900, 260, 0.6, 0.08, 0.002, 3500);
    sweep(b, 0, 0.1, Wave::Sine, 3000, 900, 0.25, 0.04);
    return b;
}

Buffer finale()
{  // rumble rising into a shining chord
    Buffer b = make_buffer(2.6);
    hiss(b, 0, 2.0, 1.2, 1.4, 150, 2500, false, 1.5, 0.4);
    sweep(b, 0, 1.6, Wave::Saw, 55, 220, 0.35, 2.0, 0.3, 900);
    kick(b, 0, 1.0);
    // E4, B4, E5 and B5. They start at 1.1 s, are held for 0.5 s and need 1.0 s of release, which
    // ends exactly at the buffer's 2.6 s; later or longer notes would be cut.
    for (int note : {64, 71, 76, 83})
        play_note(b, static_cast<long>(1.1 * kRate), static_cast<long>(0.5 * kRate), kBell, note, 1.4);
    return b;
}

Buffer kill()
{  // splat
    Buffer b = make_buffer(0.4);
    hiss(b, 0, 0.4, 1.3, 0.1, 3500, 200, false, 1.2);
    sweep(b, 0, 0.3, Wave::Sine, 260, 50, 0.9, 0.08);
    return b;
}

Buffer alien_arrives()
{  // warbling rise
    Buffer b = make_buffer(0.36);
    const long len = static_cast<long>(b.s.size());
    double phase = 0.0;
    for (long i = 0; i < len; i++) {
        const double t = static_cast<double>(i) / kRate;
        // Climbs from 300 to 800 Hz while swinging 60 Hz either way 28 times a second. sweep only
        // glides in one direction, so this loop builds its own tone.
        const double f = 300.0 + 500.0 * t / 0.36 + 60.0 * std::sin(2.0 * kPi * 28.0 * t);
        phase += f / kRate;
        // At the end the decay is still at about 24 %; the fade in settle_effect is what closes
        // the sound.
        add(b, i, osc(Wave::Triangle, phase) * 0.7 * std::fmin(1.0, t / 0.01) * std::exp(-t / 0.25));
    }
    return b;
}

Buffer level_fanfare()
{
    Buffer b = make_buffer(1.9);
    const int notes[4] = {60, 64, 67, 72};
    const double at[4] = {0.0, 0.14, 0.28, 0.42};
    // C5, E5, G5 and C6 one after another, each held slightly shorter than the 0.14 s between
    // them; the same four notes then sound together as the closing chord.
    for (int k = 0; k < 4; k++)
        play_note(b, static_cast<long>(at[k] * kRate), static_cast<long>(0.12 * kRate), kLead, notes[k] + 12, 1.2);
    for (int note : {72, 76, 79, 84})
        play_note(b, static_cast<long>(0.56 * kRate), static_cast<long>(0.75 * kRate), kLead, note, 0.7);
    play_note(b, static_cast<long>(0.56 * kRate), static_cast<long>(0.75 * kRate), kBass, 48, 1.5);
    kick(b, static_cast<long>(0.56 * kRate), 0.7);
    hat(b, static_cast<long>(0.56 * kRate), 0.3, true);
    return b;
}

Buffer heart()
{  // bright two-note chime
    Buffer b = make_buffer(0.5);
    play_note(b, 0, static_cast<long>(0.07 * kRate), kBell, 84, 1.6);
    // Starts while the first note is still ringing. The bell's release lasts a full second, so the
    // 0.5 s buffer cuts it and the final fade hides the cut.
    play_note(b, static_cast<long>(0.08 * kRate), static_cast<long>(0.15 * kRate), kBell, 91, 1.6);
    sweep(b, 0.0, 0.2, Wave::Sine, 1200, 2400, 0.2, 0.1);
    return b;
}

Buffer jump()
{
    Buffer b = make_buffer(0.22);
    sweep(b, 0, 0.22, Wave::Square, 190, 760, 0.5, 0.15, 0.003, 2500);
    return b;
}

Buffer hurt()
{  // harsh falling buzz
    Buffer b = make_buffer(0.4);
    sweep(b, 0, 0.4, Wave::Saw, 420, 90, 0.7, 0.2, 0.002, 1800);
    // Slightly sharp of the saw above, so the two beat about 13 times a second at first and 5
    // times at the end, which gives the roughness.
    sweep(b, 0, 0.4, Wave::Square, 433, 95, 0.35, 0.2, 0.002, 1200);
    hiss(b, 0, 0.12, 0.6, 0.04, 2000, 500);
    return b;
}

Buffer punch()
{  // short and snappy: a bright crack on a quick knuckle thud
    Buffer b = make_buffer(0.13);
    hiss(b, 0, 0.05, 2.2, 0.008, 2600, 1800, true, 1.4);
    sweep(b, 0, 0.04, Wave::Triangle, 1900, 900, 0.7, 0.009, 0.0005);
    // The thud starts 4 ms after the crack, so the bright attack is heard by itself first.
    sweep(b, 0.004, 0.12, Wave::Sine, 210, 95, 0.55, 0.03, 0.002);
    hiss(b, 0.004, 0.07, 0.5, 0.02, 1200, 400);
    return b;
}

Buffer slime_alien()
{  // squelchy blorp
    Buffer b = make_buffer(0.45);
    const long len = static_cast<long>(b.s.size());
    double phase = 0.0;
    Svf f;
    for (long i = 0; i < len; i++) {
        const double t = static_cast<double>(i) / kRate;
        phase += (110.0 + 40.0 * std::sin(2.0 * kPi * 9.0 * t)) / kRate;
        // The absolute value doubles the 4.5 Hz to 9 openings a second, the same rate as the pitch
        // wobble above. The cutoff moves between 300 and 1800 Hz, and the high q makes it ring.
        const double cutoff = 300.0 + 1500.0 * std::fabs(std::sin(2.0 * kPi * 4.5 * t));
        const double v = f.lowpass(osc(Wave::Saw, phase), cutoff, 5.0);
        add(b, i, v * 0.6 * std::fmin(1.0, t / 0.01) * std::exp(-t / 0.25));
    }
    return b;
}

Buffer slime_spit()
{  // bubbling rise, then the spit
    Buffer b = make_buffer(0.55);
    // Six blips 55 ms apart and 60 ms long, so neighbours overlap slightly. Each starts 70 Hz
    // higher than the last, and the spit follows at 0.33 s, where a seventh would begin.
    for (int k = 0; k < 6; k++)
        sweep(b, k * 0.055, 0.06, Wave::Sine, 200.0 + 70.0 * k, 500.0 + 120.0 * k, 0.55, 0.03);
    hiss(b, 0.33, 0.2, 1.2, 0.05, 2500, 400, true, 1.5);
    sweep(b, 0.33, 0.2, Wave::Square, 500, 120, 0.3, 0.06, 0.002, 1500);
    return b;
}

Buffer kick_sound()
{  // the boot lands at once: a dull crack on a deep thud, a brief swish under them
    Buffer b = make_buffer(0.27);
    hiss(b, 0, 0.08, 3.2, 0.014, 1700, 1000, true, 1.1);
    sweep(b, 0, 0.06, Wave::Square, 1300, 500, 0.45, 0.014, 0.0008, 3200);
    sweep(b, 0, 0.26, Wave::Sine, 150, 48, 1.0, 0.075, 0.002);
    sweep(b, 0, 0.12, Wave::Triangle, 300, 120, 0.35, 0.04, 0.002);
    hiss(b, 0, 0.05, 0.3, 0.015, 2600, 900, true, 1.2);
    return b;
}

Buffer special()
{  // the power blast
    Buffer b = make_buffer(1.15);
    sweep(b, 0, 0.35, Wave::Saw, 200, 1600, 0.3, 1.0, 0.01, 3000);
    // The drum, the noise and both falling sweeps start together at 0.12 s, while the opening saw
    // is still rising; moving the blast means changing all four times.
    kick(b, static_cast<long>(0.12 * kRate), 1.0);
    hiss(b, 0.12, 1.0, 1.6, 0.3, 5000, 120, false, 1.0);
    sweep(b, 0.12, 1.0, Wave::Sine, 90, 30, 1.0, 0.4);
    sweep(b, 0.12, 0.9, Wave::Square, 900, 60, 0.25, 0.25, 0.002, 2000);
    return b;
}

Buffer get_ready()
{  // short jingle
    Buffer b = make_buffer(1.25);
    const int notes[6] = {67, 67, 72, 67, 74, 76};
    const double at[6] = {0.0, 0.12, 0.24, 0.42, 0.54, 0.66};
    const double len[6] = {0.08, 0.08, 0.15, 0.08, 0.08, 0.4};
    for (int k = 0; k < 6; k++) {
        play_note(b, static_cast<long>(at[k] * kRate), static_cast<long>(len[k] * kRate), kLead, notes[k], 1.0);
        // The bass stays on G2 for the first three notes and moves to C3 for the rest.
        play_note(b, static_cast<long>(at[k] * kRate), static_cast<long>(len[k] * kRate), kBass, k < 3 ? 43 : 48, 1.2);
    }
    for (int k = 0; k < 6; k++)
        hat(b, static_cast<long>(at[k] * kRate), 0.3, k == 5);
    kick(b, 0, 0.7);
    kick(b, static_cast<long>(0.66 * kRate), 0.7);
    return b;
}

Buffer double_hit()
{  // two quick blows, the second lower and harder
    Buffer b = make_buffer(0.24);
    // The second blow comes 75 ms later with its numbers shifted by k: the thud starts at 180
    // instead of 240 Hz and its volume goes from 0.5 to 0.7.
    for (int k = 0; k < 2; k++) {
        const double at = k * 0.075;
        hiss(b, at, 0.035, 1.8 + 0.3 * k, 0.006, 3400 - 900 * k, 2200 - 600 * k, true, 1.5);
        sweep(b, at, 0.03, Wave::Square, 1500 - 300 * k, 800 - 200 * k, 0.3, 0.008, 0.0005, 3500);
        sweep(b, at + 0.003, 0.1, Wave::Sine, 240 - 60 * k, 100 - 25 * k, 0.5 + 0.2 * k, 0.025 + 0.01 * k);
    }
    return b;
}

Buffer blip_down()
{
    Buffer b = make_buffer(0.08);
    sweep(b, 0, 0.08, Wave::Square, 700, 520, 0.35, 0.04, 0.001, 2500);
    return b;
}

Buffer blip_up()
{
    Buffer b = make_buffer(0.08);
    sweep(b, 0, 0.08, Wave::Square, 880, 1180, 0.35, 0.04, 0.001, 2500);
    return b;
}

Buffer refusal()
{  // a light falling "uh-uh": two short nasal buzzes, the second lower
    Buffer b = make_buffer(0.19);
    sweep(b, 0.0, 0.075, Wave::Pulse25, 294, 288, 0.4, 0.05, 0.002, 2800);
    // The first buzz ends at 0.075 s, so 20 ms of silence separate the two.
    sweep(b, 0.095, 0.09, Wave::Pulse25, 247, 240, 0.4, 0.05, 0.002, 2400);
    return b;
}

Buffer confirm()
{  // rising two-tone chirp
    Buffer b = make_buffer(0.2);
    sweep(b, 0.0, 0.07, Wave::Square, 880, 900, 0.35, 0.2, 0.001, 3000);
    // Follows the first tone without a gap, a fifth higher (1320 / 880 = 1.5).
    sweep(b, 0.07, 0.13, Wave::Square, 1320, 1350, 0.35, 0.08, 0.001, 3000);
    return b;
}

Buffer title_zoom()
{  // a rising charge through the whole zoom
    const double dur = 2.4;
    Buffer b = make_buffer(dur);
    // A decay constant of 100 s barely lowers the level over 2.4 s, so the 2 s attack alone shapes
    // the swell.
    hiss(b, 0, dur, 0.5, 100.0, 200, 4500, true, 3.0, 2.0);
    sweep(b, 0, dur, Wave::Saw, 70, 560, 0.25, 100.0, 2.0, 2500);
    // About 1 % sharp of the saw above: the beating between them quickens from under 1 to 6 a
    // second as the pitch rises.
    sweep(b, 0, dur, Wave::Saw, 70.8, 566, 0.25, 100.0, 2.0, 2500);
    // Enters at 0.8 s with a 1.4 s attack, so it peaks at 2.2 s, just after the other layers.
    sweep(b, 0.8, dur - 0.8, Wave::Sine, 300, 2400, 0.2, 100.0, 1.4);
    return b;
}

struct SampleMaker {
    Sample id;
    Buffer (*make)();
    double loud_db;  // loudest 100 ms, A-weighted: music under the effects, hits level with the splat
};

// write_sample_wav indexes this table by sample number, so entries must stay in the order of the
// Sample values; a new sample goes at the place of its number.
constexpr SampleMaker kSampleMakers[] = {
    {SndFinalMusic, final_music, -19},
    {SndBossMusic, boss_music, -19},
    {SndFoeHit, foe_hit, -13},
    {SndShot, shot, -14},
    {SndAlarm, alarm, -19},
    {SndFinale, finale, -13},
    {SndKill, kill, -12},
    {SndAlienArrives, alien_arrives, -16},
    {SndLevelFanfare, level_fanfare, -14},
    {SndHeart, heart, -13},
    {SndJump, jump, -16},
    {SndHurt, hurt, -13},
    {SndPunch, punch, -12},
    {SndSlimeAlien, slime_alien, -15},
    {SndSlimeSpit, slime_spit, -14},
    {SndKick, kick_sound, -12},
    {SndSpecial, special, -11},
    {SndGetReady, get_ready, -14},
    {SndNameMusic, name_music, -19},
    {SndDoubleHit, double_hit, -12},
    {SndBlipDown, blip_down, -16},
    {SndMenuMusic, menu_music, -19},
    {SndRefusal, refusal, -16},
    {SndConfirm, confirm, -12},
    {SndBlipUp, blip_up, -16},
    {SndTitleZoom, title_zoom, -14},
};

// One maker per sample, at the sample's own place.
constexpr bool makers_in_catalogue_order()
{
    int n = 0;
    for (const SampleMaker &m : kSampleMakers)
        if (m.id != n++)
            return false;
    // Comparing the count as well catches entries missing at the end, which the loop alone would
    // not notice.
    return n == SndCount;
}
// A misplaced or missing maker stops the build instead of writing one sound under another's
// number.
static_assert(makers_in_catalogue_order());

// Low byte first, as WAV requires. Masking also gives negative samples their two's complement
// bytes: -2 is written as fe ff.
void put16(std::FILE *f, int v)
{
    std::fputc(v & 0xff, f);
    std::fputc((v >> 8) & 0xff, f);
}
void put32(std::FILE *f, uint32_t v)
{
    put16(f, static_cast<int>(v & 0xffff));
    put16(f, static_cast<int>(v >> 16));
}

}  // namespace

// Renders sample n and writes it as a WAV file, returning 0 on success and -1 on a bad number, a
// failed render or a file error. The order is fixed: seed, render, check, settle, level, write.
int write_sample_wav(int n, const char *path)
{
    if (n < 0 || n >= SndCount)
        return -1;
    // Seeding by number makes a sample come out the same whichever others were rendered before it.
    seed_noise(static_cast<uint32_t>(1000 + n));
    Buffer b = kSampleMakers[n].make();
    // Checked before the file is opened, so a failed render leaves an existing file untouched.
    for (float v : b.s)
        if (!std::isfinite(v))
            return -1;  // an unstable filter: never pack noise
    // Loops must not pass through here: the fades would put a gap at the seam that settle_loop has
    // just smoothed.
    if (!b.loop)
        settle_effect(b);
    // Levelled after settling, because the high-pass and the fades change the loudness being
    // measured.
    level_to(b, kSampleMakers[n].loud_db);
    std::FILE *f = std::fopen(path, "wb");
    if (!f)
        return -1;
    const uint32_t bytes = static_cast<uint32_t>(b.s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8 bytes: the header is 44 bytes long, so 36 of them count
    // along with the data.
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // Length of the format fields that follow, up to the bits per sample.
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, kRate);
    put32(f, kRate * 2);  // bytes a second
    put16(f, 2);          // bytes a frame
    put16(f, 16);         // bits
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    for (float v : b.s) {
        // Full scale is 32767 on both sides, so a peak at the ceiling of 0.93 becomes about 30473;
        // the limits below are a last guard against wrapping round in 16 bits.
        long q = std::lround(v * 32767.0);
        if (q > 32767)
            q = 32767;
        if (q < -32767)
            q = -32767;
        put16(f, static_cast<int>(q));
    }
    // Closing writes out what is still buffered, so a full disk may show only here and has to
    // count as a failure.
    return std::fclose(f) == 0 ? 0 : -1;
}
