// The table of actor kinds and the two slime sides.
#include <allegro.h>

#include "actors.h"
#include "catalogue.h"

constexpr KindInfo kind_info[kActorKinds] = {
    // kind              name           spawn               motion            release sound  pan  drops foreseen heart
    {ActorKind::Walker, "walker", SpawnRule::Roaming, Motion::Straight, SndAlienArrives, 128, -1, 1, 1},
    {ActorKind::Hopper, "hopper", SpawnRule::Roaming, Motion::Hop, SndAlienArrives, 128, -1, 1, 0},
    {ActorKind::Pair, "pair", SpawnRule::Pair, Motion::Straight, SndAlienArrives, 128, -1, 1, 0},
    {ActorKind::SlimeLeft, "left slime", SpawnRule::Slime, Motion::Slime, SndSlimeAlien, 64, 3, 0, 0},
    {ActorKind::SlimeRight, "right slime", SpawnRule::Slime, Motion::Slime, SndSlimeAlien, 192, 0, 0, 0},
    {ActorKind::Cancelled, "cancelled", SpawnRule::Never, Motion::Still, -1, 128, -1, 0, 0},
};

// Each row at its kind's place.
constexpr bool kinds_in_order()
{
    for (int i = 0; i < kActorKinds; i++)
        if (static_cast<int>(kind_info[i].kind) != i)
            return false;
    return true;
}
static_assert(kinds_in_order());

const KindInfo &info_of(ActorKind k) { return kind_info[static_cast<int>(k)]; }

const SlimeSide slime_sides[kSlimeSides] = {
    // Off the left edge, standing on the bottom edge.
    {ActorKind::SlimeLeft, &ActorTable::left_slime, 4, GfxSlimeLeft, 1, -kSlimeW, 240 - kSlimeH},
    {ActorKind::SlimeRight, &ActorTable::right_slime, 5, GfxSlimeRight, -1, 320, 190},
};

const SlimeSide *slime_side_of(ActorKind k)
{
    for (const SlimeSide &side : slime_sides)
        if (side.kind == k)
            return &side;
    return nullptr;
}
