// The contact rule between the hero and an actor, inline: the street's contacts and the
// demo player's street planner (which asks it for every place it foresees) both use it.
#pragma once

#include <cstdint>

#include "actors.h"
#include "masks.h"

// What the hero meets in a contact with an actor (the values are the street planner's
// memo entries, too).
enum class ContactFate : uint8_t { None = 0, Kill = 1, Hurt = 2, Heart = 3 };
// The contact rule: the hero in `pose`, his corner at (hero_x, hero_y) and raised by
// jump_offset, against an alien or a heart with its corner at (x, y). No contact unless
// the masks overlap; a heart is picked up; an alien is killed when one of the pose's hit
// boxes (which do not rise with the jump) reaches its mask, and hurts the hero otherwise.
inline ContactFate contact_fate(HeroPose pose, int32_t hero_x, int32_t hero_y, int32_t jump_offset, bool heart,
                                int32_t x, int32_t y)
{
    if (!masks_overlap(hero_mask(pose), hero_x, hero_y + jump_offset, heart ? kHeartMask : kAlienMask, x, y))
        return ContactFate::None;
    if (heart)
        return ContactFate::Heart;
    const PoseHits &hits = pose_hits[static_cast<int>(pose)];
    for (int b = 0; b < hits.count; b++) {
        const HitBox &box = hits.boxes[b];
        if (box_overlaps_mask(kHitBoxSize, kHitBoxSize, hero_x + box.dx, hero_y + box.dy, kAlienMask, x, y))
            return ContactFate::Kill;
    }
    return ContactFate::Hurt;
}
