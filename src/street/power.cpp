// The special power: clears the street, pays for what was on it, and the slime bonus.
#include <allegro.h>

#include "actors.h"
#include "catalogue.h"
#include "hero.h"

namespace {

constexpr int32_t kFirstFlashDelay = 15;
constexpr int32_t kFlashesAfterFirst = 3;

bool left_slime_in_view(const World &w)
{
    const Slime &s = w.actors.left_slime;
    return s.present == 1 && s.x > -kSlimeW;
}

bool right_slime_in_view(const World &w)
{
    const Slime &s = w.actors.right_slime;
    return s.present == 1 && s.x <= 319;
}

}  // namespace

int slimes_in_view(const World &w) { return (left_slime_in_view(w) ? 1 : 0) + (right_slime_in_view(w) ? 1 : 0); }

void fire_special(World &w)
{
    emit_sound(w, SndSpecial);
    w.hero.pose = HeroPose::Special;
    // The special pose stands on the street: a jump it cuts short (the automatic special at
    // the end of the last level) ends here.
    w.hero.jump_offset = 0;
    w.hero.jump_phase = 0;
    w.hero.action_countdown = kSpecialFrames;
    w.hero.energy = 0;
    w.game.score += kKillPoints * w.actors.live_count;
    empty_spawn_queue(w);
    w.game.phase = StreetPhase::SpecialFlash;
    w.game.flash_countdown = kFirstFlashDelay;
    w.game.flashes_left = kFlashesAfterFirst;

    for (Actor &a : w.actors.slots) {
        if (special_strikes(a.state, a.is_heart)) {
            a.state = ActorState::Dying;
            a.death_frame = 0;
            a.anim_timer = 0;
            continue;
        }
        if (a.state == ActorState::Active)
            continue;  // a heart stays
        if (a.state == ActorState::Dying)
            w.actors.live_count -= 1;
        a.state = ActorState::Free;
    }
}

void apply_slime_bonus(World &w)
{
    const int in_view = slimes_in_view(w);
    if (in_view == 2) {
        set_banner(w, StreetPhase::Message, "2X SLIME BONUS 3000!");
        w.game.score += kDoubleSlimeBonus;
    } else if (in_view == 1) {
        set_banner(w, StreetPhase::Message, "Slime bonus 1000!");
        w.game.score += kSlimeBonus;
    }
}
