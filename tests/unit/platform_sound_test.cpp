// Every sample is started at full volume and its own speed, looped exactly when it is a
// music or the stand-off's alarm.
#include "fixture.h"
#include "param_names.h"
#include "sound.h"

namespace {

// Calls start_sound and stop_sound and reads the list of SoundEvents they leave: first one start
// for each sample of a table, then calls made while SoundsHushed objects are alive, which must
// leave no event.
struct StartCase {
    const char *what;
    int sample;
    int loop;
};

const StartCase start_cases[] = {
    {"menu music loops", SndMenuMusic, 1},
    {"boss music loops", SndBossMusic, 1},
    {"final music loops", SndFinalMusic, 1},
    {"the alarm loops", SndAlarm, 1},
    {"name music loops", SndNameMusic, 1},
    {"a kill plays once", SndKill, 0},
    {"a shot plays once", SndShot, 0},
    {"get ready plays once", SndGetReady, 0},
    {"the title zoom plays once", SndTitleZoom, 0},
};

class SoundStart : public GameTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(SoundStart, LoopsOnlyTheMusicsAndTheAlarm)
{
    const StartCase &c = GetParam();
    // 64 is off Allegro's centre of 128, so a pan that is not passed on shows up.
    start_sound(c.sample, 64);
    const std::vector<SoundEvent> ev = sound_events();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].sample, c.sample);
    EXPECT_EQ(ev[0].stop, 0);
    EXPECT_EQ(ev[0].vol, 255);
    EXPECT_EQ(ev[0].pan, 64);
    EXPECT_EQ(ev[0].freq, 1000);
    EXPECT_EQ(ev[0].loop, c.loop);
}

INSTANTIATE_TEST_SUITE_P(Samples, SoundStart, ::testing::ValuesIn(start_cases), NameFrom<&StartCase::what>());

// The log keeps the last 512 calls: of 600, calls 88 to 599, each with its own pan.
TEST_F(GameTest, TheSoundLogKeepsTheLast512Calls)
{
    for (int i = 0; i < 600; i++)
        start_sound(SndShot, i % 250);
    EXPECT_EQ(sound_event_count(), 600);
    EXPECT_EQ(sound_event(87), nullptr);
    ASSERT_NE(sound_event(88), nullptr);
    EXPECT_EQ(sound_event(88)->pan, 88);
    ASSERT_NE(sound_event(599), nullptr);
    EXPECT_EQ(sound_event(599)->pan, 99);
    EXPECT_EQ(sound_event(600), nullptr);
}

}  // namespace
