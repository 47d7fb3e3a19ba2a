// The hero: the street keys with the key latch, and the advance of a move and of the jump.
#include "hero.h"

#include <allegro.h>

#include <cmath>

#include "assets.h"
#include "game_state.h"
#include "keys.h"
#include "sound.h"

HeroState hero;

namespace {


// A move key: its pose, sample and pan, and the same with Ctrl held.
struct MoveKey {
    int key;
    HeroPose pose;
    int sample, pan;
    HeroPose ctrl_pose;
    int ctrl_sample, ctrl_pan;
};

// In the order they are looked at, after Esc and before Space.
constexpr MoveKey move_keys[] = {
    {KEY_UP,    HeroPose::Jump,       SndJump,      128, HeroPose::Jump,      SndJump,      128},
    {KEY_DOWN,  HeroPose::DoubleHit,  SndDoubleHit, 128, HeroPose::DoubleHit, SndDoubleHit, 128},
    {KEY_LEFT,  HeroPose::PunchLeft,  SndPunch,     128, HeroPose::KickLeft,  SndKick,      112},
    {KEY_RIGHT, HeroPose::PunchRight, SndPunch,     128, HeroPose::KickRight, SndKick,      144},
    {KEY_A,     HeroPose::KickLeft,   SndKick,      112, HeroPose::KickLeft,  SndKick,      112},
    {KEY_S,     HeroPose::KickRight,  SndKick,      144, HeroPose::KickRight, SndKick,      144},
};

void start_move(HeroPose pose, int sample, int pan)
{
    hero.pose = pose;
    if (pose == HeroPose::Jump) {
        hero.jump_offset = 0;
        hero.jump_phase = 0;
        hero.action_countdown = 1;  // held at 1 until the arc ends
        hero.jump_speed = kJumpSpeed;
        hero.jump_height = kJumpHeight;
    } else {
        hero.action_countdown = kMoveFrames;
    }
    play_sound(sample, 255, pan, 1000, 0);
}

// The special is released with its own key, after the moves.
constexpr int kSpecialKey = KEY_SPACE;

}  // namespace

int key_of_move(HeroPose p)
{
    if (p == HeroPose::Special)
        return kSpecialKey;
    for (const MoveKey &m : move_keys)
        if (m.pose == p)
            return m.key;
    return 0;
}

void read_hero_keys()
{
    const bool ctrl = key_down(KEY_CTRL);
    if (hero.action_countdown > 0)
        return;

    if (key_down(KEY_ESC)) {
        if (press_once())
            game.outcome = GameOutcome::Quit;
        return;
    }

    hero.pose = HeroPose::Stand;

    for (const MoveKey &m : move_keys) {
        if (!key_down(m.key))
            continue;
        if (press_once()) {
            if (ctrl)
                start_move(m.ctrl_pose, m.ctrl_sample, m.ctrl_pan);
            else
                start_move(m.pose, m.sample, m.pan);
        }
        return;
    }

    if (key_down(kSpecialKey)) {
        if (press_once()) {
            if (hero.energy > kSpecialCharge) {
                fire_special();
                apply_slime_bonus();
            } else {
                play_sound(SndRefusal, 255, 128, 1000, 0);
            }
        }
        return;
    }

    key_latch = 0;
}

void step_hero_action()
{
    if (hero.action_countdown <= 0)
        return;
    if (hero.pose != HeroPose::Jump) {
        hero.action_countdown -= 1;
        return;
    }
    hero.jump_phase += kJumpPhaseEnd / hero.jump_speed;
    if (hero.jump_phase > kJumpPhaseEnd) {
        hero.jump_phase = 0;
        hero.action_countdown = 0;
    }
    hero.jump_offset = jump_offset_at(hero.jump_phase, hero.jump_height);
}

int32_t jump_offset_at(int32_t phase, int32_t height)
{
    // The arc uses 3.141592, and the height is truncated before the sign changes.
    const double up = std::sin(phase * 3.141592 / 128) * height;
    return -static_cast<int32_t>(up);
}

void place_hero_standing()
{
    const BITMAP *stand = assets.hero_frames[static_cast<int>(HeroPose::Stand)];
    hero.pose = HeroPose::Stand;
    hero.jump_offset = 0;
    hero.x = 160 - stand->w / 2;
    hero.y = 240 - stand->h;
}
