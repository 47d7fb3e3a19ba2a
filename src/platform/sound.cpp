// The sound wrapper: plays samples (live) and writes every call to the trace.
#include "sound.h"

#include "platform.h"
#include "platform_internal.h"
#include "web_page.h"

#include <cstdio>

namespace {

// The sound device's buffer when the settings do not choose it: two periods of 512 frames,
// 23.2 ms at 44.1 kHz (the library's own 5 x 1024 frames make every sound 116 ms late).
// Allegro's ALSA driver reads these keys of [sound]; a player whose sound crackles raises them.
struct SoundSettingDefault {
    const char *name;
    int value;
};
constexpr const char *kSoundSection = "sound";
constexpr const char *kPeriodsKey = "alsa_numfrags";
constexpr SoundSettingDefault kSoundBufferDefaults[] = {{kPeriodsKey, 2}, {"alsa_fragsize", 512}};
// The library's virtual voices. The game allocates its voices itself and does not release
// them to the library: a released voice that is stopped counts as finished and is freed,
// so a pause could not start it again. Finished voices are freed here instead.
constexpr int kVoiceSlots = 256;
bool owned[kVoiceSlots];
bool held[kVoiceSlots];  // stopped by the pause, started again after it

void free_finished_voices()
{
    for (int v = 0; v < kVoiceSlots; v++)
        if (owned[v] && !held[v] && voice_get_position(v) < 0) {
            deallocate_voice(v);
            owned[v] = false;
        }
}

// play_sample's settings, on a voice the game keeps.
int start_voice(const SAMPLE *s, int vol, int pan, int freq, int loop)
{
    free_finished_voices();
    const int v = allocate_voice(s);
    if (v < 0 || v >= kVoiceSlots)
        return v;
    voice_set_volume(v, vol);
    voice_set_pan(v, pan);
    voice_set_frequency(v, s->freq * freq / 1000);
    voice_set_playmode(v, loop ? PLAYMODE_LOOP : PLAYMODE_PLAY);
    voice_start(v);
    owned[v] = true;
    return v;
}

DATAFILE *bank;
void (*bank_loader)();
SoundEvent log_ring[kSoundLogSize];
int log_count;

void log_event(int sample, int stop, int vol, int pan, int freq, int loop)
{
    SoundEvent &e = log_ring[log_count % kSoundLogSize];
    e = SoundEvent{static_cast<int>(frames_presented() + 1), sample, stop, vol, pan, freq, loop};
    log_count++;
}

SAMPLE *sample_of(int n)
{
    // While the page is still fetching the archive, the sound stays off as without a driver.
    if (!bank && bank_loader && !page_file_arriving(nullptr))
        bank_loader();
    if (!bank || n < 0)
        return nullptr;
    for (int i = 0; i <= n; i++)
        if (bank[i].type == DAT_END)
            return nullptr;
    if (bank[n].type != DAT_SAMPLE)
        return nullptr;
    return static_cast<SAMPLE *>(bank[n].dat);
}
}  // namespace

void choose_sound_buffer()
{
    // Only in memory: the settings are read from text, never written back by the library.
    for (const SoundSettingDefault &d : kSoundBufferDefaults)
        if (!get_config_string(kSoundSection, d.name, nullptr))
            set_config_int(kSoundSection, d.name, d.value);
}

void report_sound_device()
{
    if (!digi_driver || digi_driver->id == DIGI_NONE) {
        std::fprintf(stderr, "zixa: sound: none (no sound device)\n");
        return;
    }
    const int rate = get_mixer_frequency();
    const int bits = get_mixer_bits();
    const char *channels = get_mixer_channels() == 2 ? "stereo" : "mono";
    const int chunk = get_mixer_buffer_length();
#ifdef DIGI_ALSA
    // ALSA's buffer: as many periods as asked for, each as long as the mixer's chunk.
    if (digi_driver->id == DIGI_ALSA) {
        const int frames = chunk * get_config_int(kSoundSection, kPeriodsKey, 1);
        std::fprintf(stderr, "zixa: sound: %d Hz, %d-bit %s, buffer %d frames (%.1f ms)\n", rate, bits, channels,
                     frames, rate > 0 ? 1000.0 * frames / rate : 0.0);
        return;
    }
#endif
    std::fprintf(stderr, "zixa: sound: %d Hz, %d-bit %s, %s, mixing %d frames at a time (%.1f ms)\n", rate, bits,
                 channels, digi_driver->name, chunk, rate > 0 ? 1000.0 * chunk / rate : 0.0);
}

void set_sound_bank(DATAFILE *sounds) { bank = sounds; }
void set_sound_bank_loader(void (*load)()) { bank_loader = load; }

void play_sound(int n, int vol, int pan, int freq, int loop)
{
    log_event(n, 0, vol, pan, freq, loop);
    trace_printf("%ld play %d %d %d %d %d\n", frames_presented() + 1, n, vol, pan, freq, loop);
    if (sound_is_live()) {
        if (SAMPLE *s = sample_of(n)) {
            const bool muted = sound_is_muted();
            const int voice = start_voice(s, muted ? 0 : vol, pan, freq, loop);
            if (muted)
                note_muted_voice(voice, vol);
        }
    }
}

void start_sound(int n, int pan) { play_sound(n, 255, pan, 1000, sample_loops(n) ? 1 : 0); }

void stop_sound(int n)
{
    log_event(n, 1, 0, 0, 0, 0);
    trace_printf("%ld stop %d\n", frames_presented() + 1, n);
    if (sound_is_live()) {
        if (SAMPLE *s = sample_of(n))
            stop_sample(s);
    }
}

void hold_sounds()
{
    for (int v = 0; v < kVoiceSlots; v++)
        if (owned[v] && !held[v] && voice_get_position(v) >= 0) {
            voice_stop(v);
            held[v] = true;
        }
}

void release_sounds()
{
    for (int v = 0; v < kVoiceSlots; v++)
        if (held[v]) {
            voice_start(v);
            held[v] = false;
        }
}

int sound_event_count() { return log_count; }

const SoundEvent *sound_event(int i)
{
    if (i < 0 || i >= log_count || i < log_count - kSoundLogSize)
        return nullptr;
    return &log_ring[i % kSoundLogSize];
}

void clear_sound_events() { log_count = 0; }
