// The sound wrapper: plays samples (live) and writes every call to the trace.
#include "sound.h"

#include "platform.h"
#include "platform_internal.h"

namespace {
// The library's virtual voices. The game allocates its voices itself and does not release
// them to the library: a released voice that is stopped counts as finished and is freed,
// so a pause could not start it again. Finished voices are freed here instead.
constexpr int kVoiceSlots = 256;
bool owned[kVoiceSlots];
bool held[kVoiceSlots];   // stopped by the pause, started again after it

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
    if (!bank && bank_loader)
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
