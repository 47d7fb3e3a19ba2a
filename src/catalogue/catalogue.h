// The catalogue of the asset archives: every graphics object of data/zixa.dat and every
// sample of data/snd.dat, by position, with its name. The game, the asset forge that makes
// the archives, the mask builder, the tests and the benchmarks all take them from here.
#pragma once

#include <allegro.h>

// ---- graphics objects (data/zixa.dat) ----

constexpr int kStreetLevels = 5;     // one background per street level
constexpr int kHeroStreetPoses = 8;  // street hero frames, one per pose (HeroPose order)
constexpr int kDeathFrames = 4;
constexpr int kBlastFrames = 10;
constexpr int kStarSizes = 3;

// Sizes of the pictures the code relies on.
constexpr int kBackgroundW = 320, kBackgroundH = 240;  // a street background, copied whole
constexpr int kBossImageW = 320, kBossImageH = 346;
constexpr int kPictureW = 134, kPictureH = 196;  // the title picture and the backdrops
constexpr int kLogoW = 306, kLogoH = 83;
constexpr int kHeroFrameW = 128, kHeroFrameH = 200;  // a street hero frame (masks hold 128 x 256)
constexpr int kBlastW = 62, kBlastH = 41;            // an explosion frame and the falling foe
constexpr int kWipeW = 462, kWipeH = 240;
constexpr int kSlimeW = 84, kSlimeH = 50;              // a slime creature, standing on the bottom edge
constexpr int kBossHeroBoxW = 31, kBossHeroBoxH = 98;  // the boss-stage hero's hit box, within its picture

enum GraphicsObject : int {
    GfxStreetFirst = 0,                        // the street backgrounds, level 1 first
    GfxBoss = GfxStreetFirst + kStreetLevels,  // the boss image, 346 rows tall
    GfxSmallFont,
    GfxTitle,
    GfxBackdropA,
    GfxBackdropB,
    GfxLogo,
    GfxLargeFont,
    GfxPalette,
    GfxSpare,      // unused; keeps the later objects in place
    GfxHeroFirst,  // the street hero, in HeroPose order:
    GfxHeroDoubleHit = GfxHeroFirst,
    GfxHeroJump,
    GfxHeroKickRight,
    GfxHeroKickLeft,
    GfxHeroStand,
    GfxHeroPunchRight,
    GfxHeroPunchLeft,
    GfxHeroSpecial,
    GfxAlienWalkA,
    GfxAlienWalkB,
    GfxDeathFirst,  // the alien's death, kDeathFrames frames
    GfxHeartA = GfxDeathFirst + kDeathFrames,
    GfxHeartB,
    GfxSlimeLeft,
    GfxSlimeRight,
    GfxHeroBoss,    // the hero of the boss stage
    GfxBlastFirst,  // explosions, kBlastFrames frames
    GfxWipe = GfxBlastFirst + kBlastFrames,
    GfxFoe,
    GfxStarFirst,  // stars, smallest first
    GfxCount = GfxStarFirst + kStarSizes,
};
static_assert(GfxHeroSpecial == GfxHeroFirst + kHeroStreetPoses - 1);
static_assert(GfxCount == 48);

// A run of graphics objects of one kind and the sizes the code relies on (0: any size).
struct GraphicsEntry {
    int first, last;
    int dat_type;  // DAT_BITMAP, DAT_FONT or DAT_PALETTE
    int min_w, max_w, min_h, max_h;
    const char *name;
};

inline constexpr GraphicsEntry kGraphicsCatalogue[] = {
    {GfxStreetFirst, GfxStreetFirst + kStreetLevels - 1, DAT_BITMAP, kBackgroundW, kBackgroundW, kBackgroundH,
     kBackgroundH, "street backgrounds, copied whole"},
    {GfxBoss, GfxBoss, DAT_BITMAP, kBossImageW, kBossImageW, kBossImageH, kBossImageH, "boss image"},
    {GfxSmallFont, GfxSmallFont, DAT_FONT, 0, 0, 0, 0, "small font"},
    {GfxTitle, GfxBackdropB, DAT_BITMAP, kPictureW, kPictureW, kPictureH, kPictureH, "title picture and backdrops"},
    {GfxLogo, GfxLogo, DAT_BITMAP, kLogoW, kLogoW, kLogoH, kLogoH, "logo"},
    {GfxLargeFont, GfxLargeFont, DAT_FONT, 0, 0, 0, 0, "large font"},
    {GfxPalette, GfxPalette, DAT_PALETTE, 0, 0, 0, 0, "palette"},
    {GfxSpare, GfxSpare, DAT_BITMAP, 1, 256, 1, 256, "spare"},
    {GfxHeroFirst, GfxHeroSpecial, DAT_BITMAP, kHeroFrameW, kHeroFrameW, kHeroFrameH, kHeroFrameH,
     "street hero frames (mask limit 128 x 256)"},
    {GfxAlienWalkA, GfxDeathFirst + kDeathFrames - 1, DAT_BITMAP, 24, 40, 24, 40, "alien and its death frames"},
    {GfxHeartA, GfxHeartB, DAT_BITMAP, 18, 30, 16, 28, "hearts"},
    {GfxSlimeLeft, GfxSlimeRight, DAT_BITMAP, kSlimeW, kSlimeW, kSlimeH, kSlimeH,
     "slimes, standing on the bottom edge"},
    {GfxHeroBoss, GfxHeroBoss, DAT_BITMAP, kBossHeroBoxW, 40, kBossHeroBoxH, 110, "boss-stage hero, hit box 31 x 98"},
    {GfxBlastFirst, GfxWipe - 1, DAT_BITMAP, kBlastW, kBlastW, kBlastH, kBlastH, "explosions, the falling foe's size"},
    {GfxWipe, GfxWipe, DAT_BITMAP, kWipeW, kWipeW, kWipeH, kWipeH, "wipe"},
    {GfxFoe, GfxFoe, DAT_BITMAP, kBlastW, kBlastW, kBlastH, kBlastH, "falling foe"},
    {GfxStarFirst, GfxCount - 1, DAT_BITMAP, 3, 7, 3, 7, "stars"},
};

// The rows follow each other without gap from object 0 to the last one.
constexpr bool graphics_catalogue_is_whole()
{
    int next = 0;
    for (const GraphicsEntry &e : kGraphicsCatalogue) {
        if (e.first != next || e.last < e.first)
            return false;
        next = e.last + 1;
    }
    return next == GfxCount;
}
static_assert(graphics_catalogue_is_whole());

// The catalogue row of graphics object n (0 <= n < GfxCount).
constexpr const GraphicsEntry &graphics_entry(int n)
{
    for (const GraphicsEntry &e : kGraphicsCatalogue)
        if (n >= e.first && n <= e.last)
            return e;
    return kGraphicsCatalogue[0];
}

// ---- samples (data/snd.dat) ----

enum Sample : int {
    SndFinalMusic,  // the boss stage from the approach on (loop)
    SndBossMusic,   // the boss stage's waves (loop)
    SndFoeHit,
    SndShot,
    SndAlarm,  // the boss stage's stand-off (loop)
    SndFinale,
    SndKill,
    SndAlienArrives,
    SndLevelFanfare,
    SndHeart,
    SndJump,
    SndHurt,
    SndPunch,
    SndSlimeAlien,
    SndSlimeSpit,
    SndKick,
    SndSpecial,  // the special power; also the logo's landing
    SndGetReady,
    SndNameMusic,  // name entry (loop)
    SndDoubleHit,  // the double hit; also a letter taken in name entry
    SndBlipDown,
    SndMenuMusic,  // title and menu (loop)
    SndRefusal,
    SndConfirm,
    SndBlipUp,
    SndTitleZoom,
    SndCount,
};
static_assert(SndCount == 26);

// The samples the game plays as loops (until it stops them); every other plays once.
inline constexpr int kLoopingSamples[] = {SndFinalMusic, SndBossMusic, SndAlarm, SndNameMusic, SndMenuMusic};
constexpr bool sample_loops(int n)
{
    for (int s : kLoopingSamples)
        if (s == n)
            return true;
    return false;
}

inline constexpr const char *kSampleNames[SndCount] = {
    "final music",   "boss music",    "foe hit", "shot",      "alarm",      "finale",     "kill",
    "alien arrives", "level fanfare", "heart",   "jump",      "hurt",       "punch",      "slime alien",
    "slime spit",    "kick",          "special", "get ready", "name music", "double hit", "blip down",
    "menu music",    "refusal",       "confirm", "blip up",   "title zoom",
};
