// The special power: clears the street, pays for what was on it, and the slime bonus.
#include <allegro.h>

#include "actors.h"
#include "assets.h"
#include "game_state.h"
#include "hero.h"
#include "hud.h"
#include "sound.h"

namespace {

constexpr int32_t kFirstFlashDelay = 15;
constexpr int32_t kFlashesAfterFirst = 3;

bool left_slime_in_view()
{
    const Slime &s = actors.left_slime;
    const BITMAP *sprite = s.sprite ? s.sprite : gfx(GfxSlimeLeft);
    return s.present == 1 && s.x > -sprite->w;
}

bool right_slime_in_view()
{
    const Slime &s = actors.right_slime;
    return s.present == 1 && s.x <= 319;
}

}  // namespace

int slimes_in_view() { return (left_slime_in_view() ? 1 : 0) + (right_slime_in_view() ? 1 : 0); }

void fire_special()
{
    play_sound(SndSpecial, 255, 128, 1000, 0);
    hero.pose = HeroPose::Special;
    // The special pose stands on the street: a jump it cuts short (the automatic special at
    // the end of the last level) ends here.
    hero.jump_offset = 0;
    hero.jump_phase = 0;
    hero.action_countdown = kSpecialFrames;
    hero.energy = 0;
    game.score += 100 * actors.live_count;
    empty_spawn_queue();
    game.phase = StreetPhase::SpecialFlash;
    game.flash_countdown = kFirstFlashDelay;
    game.flashes_left = kFlashesAfterFirst;

    for (Actor &a : actors.slots) {
        if (a.state == ActorState::Active) {
            if (a.is_heart == 0) {
                a.state = ActorState::Dying;
                a.death_frame = 0;
                a.anim_timer = 0;
            }
            continue;
        }
        if (a.state == ActorState::Dying)
            actors.live_count -= 1;
        a.state = ActorState::Free;
    }
}

void apply_slime_bonus()
{
    const int in_view = slimes_in_view();
    if (in_view == 2) {
        set_banner(StreetPhase::Message, "2X SLIME BONUS 3000!");
        game.score += 3000;
    } else if (in_view == 1) {
        set_banner(StreetPhase::Message, "Slime bonus 1000!");
        game.score += 1000;
    }
}
