// The one way the game starts and stops samples. Every call is written to the trace;
// in headless mode nothing is played.
#pragma once

#include <allegro.h>

#include "catalogue.h"

// Before the sound driver starts: the device buffer the game asks for (at most 25 ms),
// unless the settings' [sound] section chooses it.
void choose_sound_buffer();

// After the sound driver started: one line on standard error saying what it took (the rate,
// the format and the device's buffer).
void report_sound_device();

// Uses the samples of this loaded datafile (entry n is sample n).
void set_sound_bank(DATAFILE *sounds);

// Called when a sample is to be played or stopped before any bank is set: it loads the
// samples (and sets the bank) at once, so that no sound is ever missing when played.
void set_sound_bank_loader(void (*load)());

// Starts sample n, a Sample of the catalogue (play_sample with these parameters; loop 0 or 1).
void play_sound(int n, int vol = 255, int pan = 128, int freq = 1000, int loop = 0);

// Starts sample n at full volume and its own speed, looped when the catalogue says it
// loops: how the game plays every sample.
void start_sound(int n, int pan = 128);

// Stops every voice of sample n.
void stop_sound(int n);

// A record of the sound calls, kept for the tests: the last kSoundLogSize calls.
struct SoundEvent {
    int frame;  // frame being built when the call happened
    int sample;
    int stop;  // 1 for stop_sound, 0 for play_sound
    int vol, pan, freq, loop;
};
constexpr int kSoundLogSize = 512;
int sound_event_count();               // calls since the last clear (may exceed the log size)
const SoundEvent *sound_event(int i);  // i-th call since the last clear, or nullptr if dropped
void clear_sound_events();
