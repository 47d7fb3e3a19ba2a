// Checks that the world's records agree with the catalogue and the masks.
#include "world.h"

#include "catalogue.h"
#include "masks.h"

// The hero's three orderings agree: poses, their frames in the archive and their masks.
static_assert(static_cast<int>(HeroPose::Special) + 1 == kHeroStreetPoses);
static_assert(static_cast<int>(HeroPose::BossStage) == kHeroStreetPoses);
static_assert(GfxHeroFirst + static_cast<int>(HeroPose::DoubleHit) == GfxHeroDoubleHit);
static_assert(GfxHeroFirst + static_cast<int>(HeroPose::Jump) == GfxHeroJump);
static_assert(GfxHeroFirst + static_cast<int>(HeroPose::KickRight) == GfxHeroKickRight);
static_assert(GfxHeroFirst + static_cast<int>(HeroPose::KickLeft) == GfxHeroKickLeft);
static_assert(GfxHeroFirst + static_cast<int>(HeroPose::Stand) == GfxHeroStand);
static_assert(GfxHeroFirst + static_cast<int>(HeroPose::PunchRight) == GfxHeroPunchRight);
static_assert(GfxHeroFirst + static_cast<int>(HeroPose::PunchLeft) == GfxHeroPunchLeft);
static_assert(GfxHeroFirst + static_cast<int>(HeroPose::Special) == GfxHeroSpecial);
static_assert(kHeroMaskFirst + kHeroStreetPoses == kAlienMask);

// A street level is a row of the level table and its background in the archive.
static_assert(kLevelCount == kStreetLevels);
