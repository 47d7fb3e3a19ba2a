// The sound wrapper: plays samples (live) and writes every call to the trace.
#include "sound.h"

#include "platform.h"
#include "platform_internal.h"

namespace {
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
            const int voice = play_sample(s, muted ? 0 : vol, pan, freq, loop);
            if (muted)
                note_muted_voice(voice, vol);
        }
    }
}

void stop_sound(int n)
{
    log_event(n, 1, 0, 0, 0, 0);
    trace_printf("%ld stop %d\n", frames_presented() + 1, n);
    if (sound_is_live()) {
        if (SAMPLE *s = sample_of(n))
            stop_sample(s);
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
