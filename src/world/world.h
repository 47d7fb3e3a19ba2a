// The game's whole state in one value: the running game, the hero, the street's actors,
// the boss stage, the head-up display and banner, the title and menu, name entry, the key
// latch and the random generator. Every rule reads and writes the World it is handed;
// a copy is a game of its own (the demo player foresees on copies).
#pragma once

#include <cstdint>

#include "highscores.h"
#include "random.h"

struct BITMAP;

// ---- the running game ----

// What a game starts with.
constexpr int32_t kStartLives = 3;
constexpr int32_t kStartEnergy = 65;

enum class GameOutcome : int32_t { Running = 0, Lost = 1, Quit = 2 };
enum class StreetPhase : int32_t { Normal = 0, SpecialFlash = 1, Message = 2, LevelBanner = 3 };

struct GameState {
    int32_t level_index;
    int32_t highest_level;
    int32_t level_frame;
    int32_t score;
    int32_t lives;
    GameOutcome outcome;
    StreetPhase phase;
    int32_t finale;
    int32_t finale_frame;
    int32_t flash_countdown;
    int32_t flashes_left;
};

// The street levels, in order: a new level is a row here (and its background).
struct LevelRow {
    int32_t length;          // frames
    int32_t spawn_interval;  // frames between releases
    int32_t kind_count;      // actor kinds that may be chosen, counted from Walker
};
inline constexpr LevelRow level_table[] = {
    {4000, 80, 1}, {5000, 120, 3}, {5000, 100, 4}, {3500, 50, 3}, {4500, 50, 5},
};
constexpr int kLevelCount = sizeof level_table / sizeof level_table[0];
constexpr int kLastLevel = kLevelCount - 1;  // the level whose end leads to the boss stage

// ---- the hero ----

enum class HeroPose : int32_t {
    DoubleHit = 0, Jump = 1, KickRight = 2, KickLeft = 3, Stand = 4,
    PunchRight = 5, PunchLeft = 6, Special = 7, BossStage = 8,
};
constexpr int kHeroPoses = 9;

struct HeroState {
    HeroPose pose;
    int32_t x, y;
    int32_t jump_offset;
    int32_t action_countdown;
    int32_t jump_speed;
    int32_t jump_height;
    int32_t jump_phase;
    int32_t energy;
};

// ---- the street's actors ----

// The kinds, in the order the levels open them (a level's kind_count counts from Walker).
enum class ActorKind : int32_t { Walker = 0, Hopper = 1, Pair = 2, SlimeLeft = 3, SlimeRight = 4, Cancelled = 5 };
constexpr int kActorKinds = 6;
enum class ActorState : int32_t { Free = 0, Queued = 1, Active = 2, Dying = 3 };

struct Actor {
    ActorKind kind;
    ActorState state;
    int32_t is_heart;
    int32_t x, y;
    int32_t dx, dy;
    int32_t death_frame;
    int32_t anim_timer;
    int32_t hop_phase;
    int32_t hop_height;
    int32_t hop_period;
    BITMAP *sprite;
};

struct Slime {
    int32_t present;
    int32_t x, y;
    int32_t timer;
    BITMAP *sprite;
};

constexpr int kActorSlots = 21;
constexpr int kPartnerSlot = 20;
constexpr int kQueueSize = 5;

struct ActorTable {
    Actor slots[kActorSlots];
    int32_t live_count;
    int32_t spawn_queue[kQueueSize];
    int32_t queued_count;
    int32_t spawn_countdown;
    Slime left_slime, right_slime;
};

// ---- the boss stage ----

enum class BossPhase : int32_t { Waves = 0, Approach = 1, Descent = 2, Standoff = 3, FinalWave = 4 };
enum class FoeState : int32_t { Empty = 0, Falling = 1, Exploding = 2 };

struct Star {
    int32_t x, y, speed;
    BITMAP *sprite;
};

struct Foe {
    FoeState state;
    int32_t x, y;
    int32_t speed;
    int32_t angle;
    int32_t spin;
    int32_t blast_timer;
    int32_t blast_frame;
    BITMAP *sprite;
};

struct HeroShot {
    int32_t active;
    int32_t x, y;
};

constexpr int kFoeSlots = 20;
constexpr int kShotSlots = 4;
constexpr int kStars = 200;

struct BossState {
    int32_t frame;
    BossPhase stage_phase;
    int32_t slot_limit;
    int32_t spawn_interval;
    int32_t spawn_countdown;
    int32_t lane;
    int32_t hero_draw_x, hero_draw_y;
    int32_t refill_countdown;
    int32_t fire_request;
    HeroShot shots[kShotSlots];
    Foe foes[kFoeSlots];
    Star stars[kStars];
    int32_t music;
    int32_t boss_scroll;
};

// ---- the head-up display and the banner ----

struct BannerMessage {
    const char *text;   // a constant string, never copied
    int32_t countdown;
};

struct HudState {
    int32_t shown_score;
    int32_t score_digits[6];
    int32_t gauge_blink_frames;
    int32_t gauge_blink_on;
    int32_t gauge_colour;
    int32_t gauge_blink_threshold;
};

// How the special power's four flashes are shown: filled with opaque yellow, or washed in
// translucent yellow (the `flashes` setting). The timings are the same.
enum class FlashStyle : int32_t { Full = 0, Soft = 1 };

// ---- the title and the menu ----

enum class TitlePhase : int32_t { Zoom = 0, Landed = 1, Logo = 2, Menu = 3 };

// What the player asked for: the menu item numbers.
enum MenuRequest : int32_t { RequestNone = 0, RequestStart = 1, RequestLevel = 2,
                             RequestHelp = 3, RequestScores = 4, RequestQuit = 5 };

struct MenuState {
    TitlePhase title_phase;
    float zoom;
    int32_t cursor;
    int32_t request;
    int32_t blink_counter;
};

struct BackdropPicture {
    int32_t x, y, dx, dy;
};
struct MenuBackdrop {
    BackdropPicture first, second;
};

// ---- name entry ----

// Name entry: a name of kNameLength characters from a wheel of the alphabet, '.' ending
// the name and '<' deleting the last character.
constexpr int32_t kNameLength = 5;
constexpr char kNameAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.< ";
constexpr int32_t kNameAlphabetSize = sizeof kNameAlphabet - 1;

struct NameEntryState {
    char wheel_text[88];
    int32_t wheel_pos;
    int32_t scroll_dir;
    int32_t name_length;
    int32_t pose_countdown;
};

// ---- the whole ----

struct World {
    GameState game;
    HeroState hero;
    ActorTable actors;
    BossState boss;
    HudState hud;
    BannerMessage banner;
    FlashStyle flash_style;
    MenuState menu;
    MenuBackdrop backdrop;
    NameEntryState name_entry;
    HighScoreTable high_scores;
    int32_t help_page;
    // The press-once flag shared by every key handler: set while a key that acted (or that
    // was held when a screen began) is still down, so a held key acts once.
    int32_t key_latch;
    // Set by a waiting screen's dismiss key; the screen ends on it.
    int32_t dismiss_flag;
    Random random;
};

// Sets the banner: the street phase, its text and a countdown of kBannerFrames together.
constexpr int32_t kBannerFrames = 200;
inline void set_banner(World &w, StreetPhase phase, const char *text)
{
    w.game.phase = phase;
    w.banner.text = text;
    w.banner.countdown = kBannerFrames;
}

// The character under name entry's highlight box.
inline char highlighted_letter(const World &w) { return w.name_entry.wheel_text[w.name_entry.wheel_pos + 1]; }
