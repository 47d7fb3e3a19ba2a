// The game's whole state in one value: the running game, the hero, the street's actors,
// the boss stage, the head-up display and banner, the title and menu, name entry, the key
// latch and the random generator. Every rule reads and writes the World it is handed;
// a copy is a game of its own (the demo player foresees on copies).
#pragma once

#include <cstdint>

#include "highscores.h"
#include "platform.h"
#include "random.h"

struct BITMAP;

// ---- the running game ----

// What a game starts with.
constexpr int32_t kStartLives = 3;
constexpr int32_t kStartEnergy = 65;

// What striking down an alien of the street or a foe of the boss stage scores.
constexpr int32_t kKillPoints = 100;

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
    int32_t named;  // 1: the game has ended in name entry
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
// The boss stage counts as one level past the last (the level number a screen shows).
constexpr int32_t kBossLevel = kLastLevel + 1;

// ---- the hero ----

// clang-format off
enum class HeroPose : int32_t {
    DoubleHit = 0, Jump = 1, KickRight = 2, KickLeft = 3, Stand = 4,
    PunchRight = 5, PunchLeft = 6, Special = 7, BossStage = 8,
};
// clang-format on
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

// A picture placed in a frame, its top-left corner at (x, y).
struct Placed {
    BITMAP *sprite;
    int32_t x, y;
};

// What a street frame shows, as its tick left it: the actors and slimes where they were
// drawn (the contacts that come after may free or kill them) and the yellow wash of a
// charged special.
struct StreetPicture {
    int32_t shown;  // 0: the frame shows nothing of the street (it carries on another screen's picture)
    Placed actors[kActorSlots + 2];
    int32_t actor_count;
    int32_t washed;
    int32_t resume;    // the frame after a waiting screen: it ends the frame the hero was hurt in
    int32_t starting;  // a new stage: the first frame sets the phase and the finale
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

// A foe as the frame shows it (picture, corner, turn).
struct PlacedFoe {
    BITMAP *sprite;
    int32_t x, y, angle;
};

// What a boss-stage frame shows: the field (stars, shots, foes and the hero) and the HUD.
constexpr int32_t kShowsField = 1, kShowsHud = 2;

struct BossState {
    int32_t shows;     // kShowsField | kShowsHud, or 0
    int32_t entering;  // the stage's first frame: it sets itself up
    int32_t resume;    // the frame after a waiting screen, which ends the frame it interrupted
    int32_t running;   // 1 from the stage's opening until it hands the game's end to the street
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
    // The shots and foes where they were drawn (the hits come after).
    HeroShot shown_shots[kShotSlots];
    int32_t shown_shot_count;
    PlacedFoe shown_foes[kFoeSlots];
    int32_t shown_foe_count;
};

// ---- the head-up display and the banner ----

// What the banner layer draws in a frame: nothing, the wait between two flashes (which
// draws nothing), a flash, the message or the level banner.
enum class BannerLayer : int32_t { None, FlashWait, Flash, Message, Level };

struct BannerMessage {
    const char *text;  // a constant string, never copied
    int32_t countdown;
    BannerLayer shown;  // this frame's layer, with the text and level it shows
    const char *shown_text;
    int32_t shown_level;
};

struct HudState {
    int32_t shown_score;
    int32_t score_digits[6];
    int32_t gauge_blink_frames;
    int32_t gauge_blink_on;
    int32_t gauge_dim;  // 1: the gauge is drawn in its dim yellow (the blink's off half)
    int32_t gauge_blink_threshold;
    int32_t shown_lives, shown_energy;  // as the HUD shows them this frame
};

// How the special power's four flashes are shown: filled with opaque yellow, or washed in
// translucent yellow (the `flashes` setting). The timings are the same.
enum class FlashStyle : int32_t { Full = 0, Soft = 1 };

// ---- the title and the menu ----

enum class TitlePhase : int32_t { Zoom = 0, Landed = 1, Logo = 2, Menu = 3 };

// What the player asked for: the menu item numbers.
// clang-format off
enum MenuRequest : int32_t { RequestNone = 0, RequestStart = 1, RequestLevel = 2,
                             RequestHelp = 3, RequestScores = 4, RequestQuit = 5 };
// clang-format on

struct MenuState {
    TitlePhase title_phase;
    float zoom;
    int32_t title_timer;  // frames since the zoom landed; the logo and the menu come on its cues
    int32_t cursor;
    int32_t request;
    int32_t blink_counter;
    // What this frame of the title shows: 0 nothing (the screen has just handed over), 1 its
    // picture; whether the zoom was drawn and the menu's marker is lit.
    int32_t shown;
    int32_t zoom_shown;
    int32_t marker_shown;
    int32_t resume;      // the frame after help or the score screen: the menu ends its frame
    int32_t after_game;  // the frame after a game: the title timer restarts, nothing is drawn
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
    int32_t scroll_offset;
    int32_t scroll_step;
    int32_t entering;
    int32_t blink;         // the letter box's blink count, from the entry's start
    HeroPose pose;         // the hero as name entry shows him: standing, or punching a letter
    HighScoreEntry entry;  // the name being entered and its score
    // What this frame shows: the hero, the name and the wheel as they were before the
    // frame's keys; 0 when the entry has ended.
    int32_t shown;
    HeroPose shown_pose;
    char shown_name[kNameLength + 1];
    int32_t shown_wheel_pos;
    int32_t shown_scroll_offset;
    int32_t marker_shown;
};

// ---- the waiting screens (get ready, game over) and the screens' order ----

// What follows a waiting screen, and what comes before it: a new game, or a life lost in
// the street or in the boss stage.
enum class WaitCause : int32_t { NewGame, StreetLife, BossLife };

struct WaitState {
    int32_t wipe_x;
    int32_t stage;
    int32_t waited;
    WaitCause cause;
    int32_t entering;  // the first frame: the screen sets itself up
    // What this frame shows: 0 nothing (the screen has ended); the text; the wipe.
    int32_t shown;
    int32_t text_shown;
    int32_t wipe_shown;
};

// How the score screen was reached: from the menu, or after name entry at a game's end.
enum class ScoresFrom : int32_t { Menu, GameEnd };
struct ScoresState {
    ScoresFrom from;
    int32_t entering;
    int32_t shown;
};

struct HelpState {
    int32_t page;
    int32_t entering;
    int32_t shown;
};

// ---- what a tick leaves for the frame loop ----

// Ticks decide; the frame loop acts. A tick asks for a sound or a save by appending a
// frame event, and the loop carries the events out, in order, right after that tick, so
// that they fall in the frame the tick ran in. A copy of the world played out for
// foresight simply drops its events.
enum class FrameEventKind : uint8_t {
    PlaySound,       // start a sample (at a pan)
    StopSound,       // stop every voice of a sample
    KeepScore,       // keep name entry's entry: saved into the table at once
    ClearKeyBuffer,  // empty the keyboard's buffer of typed keys
};
struct FrameEvent {
    FrameEventKind kind;
    uint8_t sample;
    uint8_t pan;
};
// More than one tick ever appends (the street's busiest tick asks for a sound per actor
// it kills); a full queue drops what comes after.
constexpr int kFrameEventSlots = 48;
struct FrameEvents {
    int32_t count;
    FrameEvent list[kFrameEventSlots];
};

// ---- the whole ----

struct World {
    // The screen whose tick runs next; a tick that hands over to another screen sets it,
    // and that screen's tick runs in the same frame.
    Screen screen;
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
    HelpState help;
    ScoresState scores;
    WaitState wait;
    StreetPicture street;
    // The press-once flag shared by every key handler: set while a key that acted (or that
    // was held when a screen began) is still down, so a held key acts once.
    int32_t key_latch;
    // Set by a waiting screen's dismiss key; the screen ends on it.
    int32_t dismiss_flag;
    Random random;
    FrameEvents events;  // asked for by the tick that ran last, not yet carried out
};

// The level the game is in: the street's, or kBossLevel in the boss stage (and on its
// waiting screens).
inline int32_t stage_level(const World &w) { return w.boss.running ? kBossLevel : w.game.level_index; }

inline void emit_event(World &w, FrameEventKind kind, int sample = 0, int pan = 0)
{
    FrameEvents &e = w.events;
    if (e.count < kFrameEventSlots)
        e.list[e.count++] = FrameEvent{kind, static_cast<uint8_t>(sample), static_cast<uint8_t>(pan)};
}
// Sample n (a Sample of the catalogue) is to start, at full volume and its own speed, looped
// when the catalogue says it loops; or to stop.
inline void emit_sound(World &w, int sample, int pan = 128) { emit_event(w, FrameEventKind::PlaySound, sample, pan); }
inline void emit_stop(World &w, int sample) { emit_event(w, FrameEventKind::StopSound, sample); }

// Sets the banner: the street phase, its text and a countdown of kBannerFrames together.
constexpr int32_t kBannerFrames = 200;
inline void set_banner(World &w, StreetPhase phase, const char *text)
{
    w.game.phase = phase;
    w.banner.text = text;
    w.banner.countdown = kBannerFrames;
}

// ---- opening a screen ----
// Every hand-over is one of these: each sets the entry records of the screen it opens (and
// only that screen's) and w.screen; that screen's tick runs next, in the same frame.

// A waiting screen (get ready, game over), after what caused it (see hud.h).
inline void open_waiting_screen(World &w, Screen which, WaitCause cause)
{
    w.wait.cause = cause;
    w.wait.entering = 1;
    w.screen = which;
}
inline void open_get_ready(World &w, WaitCause cause) { open_waiting_screen(w, Screen::GetReady, cause); }
inline void open_game_over(World &w, WaitCause cause) { open_waiting_screen(w, Screen::GameOver, cause); }
// The street stage begins: its first frame is the next one the street runs.
inline void open_street(World &w)
{
    w.street.starting = 1;
    w.screen = Screen::Street;
}
// The boss stage begins.
inline void open_boss(World &w)
{
    w.boss.running = 1;
    w.boss.entering = 1;
    w.screen = Screen::Boss;
}
// Back in a stage after a waiting screen: its frame ends the frame the hero was hurt in.
inline void resume_street(World &w)
{
    w.street.resume = 1;
    w.screen = Screen::Street;
}
inline void resume_boss(World &w)
{
    w.boss.resume = 1;
    w.screen = Screen::Boss;
}
// Name entry for a lost game's score.
inline void open_name_entry(World &w, const HighScoreEntry &entry)
{
    w.name_entry.entry = entry;
    w.name_entry.entering = 1;
    w.screen = Screen::Name;
}
// The title after a game: its timer restarts past its cues, nothing is drawn that frame.
// The menu's marker blinks on from the count it is given: name entry's, when the game
// ended in one, or a fresh count.
inline void open_title_after_game(World &w, int32_t blink_count)
{
    w.menu.blink_counter = blink_count;
    w.menu.after_game = 1;
    w.screen = Screen::Title;
}
// Back to the menu from help or the score screen: it ends the frame it left.
inline void open_menu_again(World &w)
{
    w.menu.resume = 1;
    w.screen = Screen::Title;
}
inline void open_help(World &w)
{
    w.help.entering = 1;
    w.screen = Screen::Help;
}
// The high-score screen, reached from the menu or after name entry at a game's end.
inline void open_scores(World &w, ScoresFrom from)
{
    w.scores.from = from;
    w.scores.entering = 1;
    w.screen = Screen::Scores;
}

// The character under name entry's highlight box.
inline char highlighted_letter(const World &w) { return w.name_entry.wheel_text[w.name_entry.wheel_pos + 1]; }
