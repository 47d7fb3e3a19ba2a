// The hero: the street keys with the key latch, and the advance of a move and of the jump.
#include "hero.h"

#include <allegro.h>

#include <cmath>

#include "catalogue.h"
#include "key_table.h"
#include "keys.h"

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
// clang-format off
constexpr MoveKey move_keys[] = {
    {KEY_UP,    HeroPose::Jump,       SndJump,      128, HeroPose::Jump,      SndJump,      128},
    {KEY_DOWN,  HeroPose::DoubleHit,  SndDoubleHit, 128, HeroPose::DoubleHit, SndDoubleHit, 128},
    {KEY_LEFT,  HeroPose::PunchLeft,  SndPunch,     128, HeroPose::KickLeft,  SndKick,      112},
    {KEY_RIGHT, HeroPose::PunchRight, SndPunch,     128, HeroPose::KickRight, SndKick,      144},
    {KEY_A,     HeroPose::KickLeft,   SndKick,      112, HeroPose::KickLeft,  SndKick,      112},
    {KEY_S,     HeroPose::KickRight,  SndKick,      144, HeroPose::KickRight, SndKick,      144},
};
// clang-format on

void start_move(World &w, HeroPose pose, int sample, int pan)
{
    w.hero.pose = pose;
    if (pose == HeroPose::Jump) {
        w.hero.jump_offset = 0;
        w.hero.jump_phase = 0;
        w.hero.action_countdown = 1;  // held at 1 until the arc ends
        w.hero.jump_speed = kJumpSpeed;
        w.hero.jump_height = kJumpHeight;
    } else {
        w.hero.action_countdown = kMoveFrames;
    }
    emit_sound(w, sample, pan);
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

void read_hero_keys(World &w, const Keys &keys)
{
    const bool ctrl = key_down(keys, KEY_CTRL);
    if (w.hero.action_countdown > 0)
        return;

    if (key_down(keys, KEY_ESC)) {
        if (press_once(w))
            w.game.outcome = GameOutcome::Quit;
        return;
    }

    w.hero.pose = HeroPose::Stand;

    for (const MoveKey &m : move_keys) {
        if (!key_down(keys, m.key))
            continue;
        if (press_once(w)) {
            if (ctrl)
                start_move(w, m.ctrl_pose, m.ctrl_sample, m.ctrl_pan);
            else
                start_move(w, m.pose, m.sample, m.pan);
        }
        return;
    }

    if (key_down(keys, kSpecialKey)) {
        if (press_once(w)) {
            if (w.hero.energy > kSpecialCharge) {
                fire_special(w);
                apply_slime_bonus(w);
            } else {
                emit_sound(w, SndRefusal);
            }
        }
        return;
    }

    w.key_latch = 0;
}

void step_hero_action(World &w)
{
    if (w.hero.action_countdown <= 0)
        return;
    if (w.hero.pose != HeroPose::Jump) {
        w.hero.action_countdown -= 1;
        return;
    }
    w.hero.jump_phase += kJumpPhaseEnd / w.hero.jump_speed;
    if (w.hero.jump_phase > kJumpPhaseEnd) {
        w.hero.jump_phase = 0;
        w.hero.action_countdown = 0;
    }
    w.hero.jump_offset = jump_offset_at(w.hero.jump_phase, w.hero.jump_height);
}

int32_t jump_offset_at(int32_t phase, int32_t height)
{
    // The arc uses 3.141592, and the height is truncated before the sign changes.
    const double up = std::sin(phase * 3.141592 / 128) * height;
    return -static_cast<int32_t>(up);
}

void place_hero_standing(World &w)
{
    w.hero.pose = HeroPose::Stand;
    w.hero.jump_offset = 0;
    w.hero.x = 160 - kHeroFrameW / 2;
    w.hero.y = 240 - kHeroFrameH;
}
