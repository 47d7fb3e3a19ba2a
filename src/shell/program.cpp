// Start-up, the main loop of the title and menu, and shutdown.
#include "program.h"

#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets.h"
#include "attract.h"
#include "data_files.h"
#include "demo.h"
#include "drawing.h"
#include "highscores.h"
#include "key_settings.h"
#include "masks.h"
#include "platform.h"
#include "score_file.h"
#include "settings_file.h"
#include "sound.h"

namespace {

// Where the table was read from and is saved to.
ScorePlaces score_places;
// This game's entries not saved yet: each is saved when entered, and again at QUIT when
// that failed.
NewScores new_scores;
// The program's one game, for the window's close button, and the world the trace shows
// (the game's, or the attract demo's while it plays).
World *live;
const World *traced;

// The trace's `lf` is the title's timer on the title and on the screens the menu opens
// (help, the score screen from the menu), and the level's frame count everywhere else: the
// two once shared one record, and the trace still shows them in one field.
int32_t traced_level_frame(const World &w)
{
    const bool menus = w.screen == Screen::Title || w.screen == Screen::Help ||
                       (w.screen == Screen::Scores && w.scores.from == ScoresFrom::Menu);
    return menus ? w.menu.title_timer : w.game.level_frame;
}

// The trace's `pose` is name entry's picture of the hero from the moment a game ends in
// name entry until the next game begins (the two once shared the hero's record), and the
// hero's own pose otherwise.
HeroPose traced_pose(const World &w) { return w.game.named ? w.name_entry.pose : w.hero.pose; }

void fill_trace_fields(TraceFields *f)
{
    const World &w = *traced;
    f->level = stage_level(w);  // the boss stage shows as the level past the last
    f->lf = traced_level_frame(w);
    f->score = w.game.score;
    f->lives = w.game.lives;
    f->energy = w.hero.energy;
    f->pose = static_cast<int>(traced_pose(w));
    f->phase = static_cast<int>(w.game.phase);
    f->live = w.actors.live_count;
    f->outcome = static_cast<int>(w.game.outcome);
    f->cursor = w.menu.cursor;
    f->tphase = static_cast<int>(w.menu.title_phase);
    f->bf = w.boss.frame;
    f->bphase = static_cast<int>(w.boss.stage_phase);
    f->lane = w.boss.lane;
}

// The second part of the loading (after the first frame, or when a sample is wanted
// sooner); a failure ends the program as one at start-up does.
void load_after_first_frame()
{
    char err[1024];
    if (load_remaining_assets(err, sizeof err) != 0) {
        platform_message("%s\n", err);
        std::exit(platform_finish(kExitFailure));
    }
    set_sound_bank(assets.sounds);
}

void quit_from_window() { std::exit(platform_finish(save_scores_at_quit(*live) ? kExitOk : kExitFailure)); }

// The settings of zixa.cfg beside the executable.
struct Settings {
    char archive_password[256];
    int windowed;
    int scale;
    int volume;
    FlashStyle flashes;
};

// The whole-number settings and the values each may take.
struct IntSetting {
    const char *key;
    int min, max;
    int Settings::*field;
    const char *range;  // for the message
};
const IntSetting int_settings[] = {
    {"windowed", 0, 1, &Settings::windowed, "0 or 1"},
    {"scale", kFitScale, kMaxScale, &Settings::scale, "0 (as large as fits) or a whole number from 1 to 4"},
    {"volume", 0, kMaxVolume, &Settings::volume, "a whole number from 0 to 255"},
};

// A setting's value: digits only, from min to max; false for anything else.
bool read_setting_number(const char *text, int min, int max, int *out)
{
    long v = 0;
    if (!*text)
        return false;
    for (const char *p = text; *p; p++) {
        if (*p < '0' || *p > '9')
            return false;
        v = v * 10 + (*p - '0');
        if (v > max)
            return false;
    }
    if (v < min)
        return false;
    *out = static_cast<int>(v);
    return true;
}

// Whether the section has the key, with a value or without: the library gives no value
// for `volume =`, which would otherwise read as a setting not there.
bool setting_written(const char *section, const char *key)
{
    const char **names = nullptr;
    const int n = list_config_entries(section, &names);
    bool found = false;
    for (int i = 0; i < n && !found; i++)
        found = std::strcmp(names[i], key) == 0;
    free_config_entries(&names);
    return found;
}

int read_settings(Settings *s)
{
    char path[kPathBufferSize];
    if (!settings_file_path(path)) {
        platform_message("The program directory is too long for the settings path\n");
        return -1;
    }
    char player[kPathBufferSize];
    char err[1024];
    if (open_settings(path, player_settings_path(player), err, sizeof err) != 0 ||
        take_archive_password(s->archive_password, sizeof s->archive_password, err, sizeof err) != 0) {
        platform_message("%s\n", err);
        return -1;
    }
    for (const IntSetting &is : int_settings) {
        const char *text = get_config_string("zixa", is.key, nullptr);
        if (!text && setting_written("zixa", is.key))
            text = "";
        s->*is.field = -1;
        if (!text)
            continue;
        if (!read_setting_number(text, is.min, is.max, &(s->*is.field))) {
            platform_message("The setting %s in %s must be %s, not '%s'\n", is.key, setting_source("zixa", is.key),
                             is.range, text);
            return -1;
        }
    }
    // Files written before the setting existed show the flashes as they always were.
    const char *flashes = get_config_string("zixa", "flashes", "full");
    if (std::strcmp(flashes, "full") == 0) {
        s->flashes = FlashStyle::Full;
    } else if (std::strcmp(flashes, "soft") == 0) {
        s->flashes = FlashStyle::Soft;
    } else {
        platform_message("The flashes setting in %s is \"%s\"; it must be full or soft\n",
                         setting_source("zixa", "flashes"), flashes);
        return -1;
    }
    if (read_key_settings(err, sizeof err) != 0) {
        platform_message("%s\n", err);
        return -1;
    }
    if (!platform_options.headless) {
        if (platform_options.windowed < 0 && s->windowed < 0) {
            platform_message("The settings file %s has no windowed setting in its [zixa] section\n", path);
            return -1;
        }
        if (platform_options.scale == 0 && s->scale < 0) {
            platform_message("The settings file %s has no scale setting in its [zixa] section\n", path);
            return -1;
        }
    }
    return 0;
}

}  // namespace

void init_program_state(World &w)
{
    w.game.level_index = 0;
    w.game.highest_level = 0;
    w.game.level_frame = 0;
    w.menu.title_timer = 0;
    w.menu.cursor = 1;
    w.menu.request = RequestNone;
    w.menu.zoom = 20.0f;
    w.menu.title_phase = TitlePhase::Zoom;
    w.menu.blink_counter = 0;
    w.backdrop.first = BackdropPicture{10, 10, 1, 1};
    w.backdrop.second = BackdropPicture{10, 10, -1, -1};
    w.screen = Screen::Title;
}

void set_traced_world(const World *w) { traced = w ? w : live; }

int save_scores_at_quit(const World &w)
{
    HighScoreTable saved = w.high_scores;
    return save_scores_to_places(&saved, &new_scores, &score_places);
}

void keep_new_score(World &w, const HighScoreEntry &entry)
{
    add_new_score(&new_scores, entry);
    // Games run by the unit tests have no place to save to.
    if (score_places.first[0])
        save_scores_to_places(&w.high_scores, &new_scores, &score_places);
}

int zixa_main(int argc, char **argv)
{
    static World world;  // the game: kept out of the stack, it is large
    World &w = world;
    live = &w;
    traced = &w;
    char err[1024];
    if (parse_command_line(argc, argv, err, sizeof err) != 0) {
        report_command_line_error(argc, argv, err);
        return kExitUsage;
    }
    if (platform_options.help) {
        print_command_line_help(stdout);
        return kExitOk;
    }
    if (platform_options.version) {
        std::printf("zixa %s\n", ZIXA_VERSION);
        return kExitOk;
    }

    w.menu.blink_counter = 0;
    if (find_program_folders(argc > 0 ? argv[0] : nullptr) != 0) {
        platform_notice("zixa: the program's path is longer than %zu characters\n", kPathBufferSize - 1);
        return kExitFailure;
    }

    int rc = platform_start(argc > 0 ? argv[0] : "");
    if (rc != 0)
        return platform_finish(rc);

    Settings settings{};
    if (read_settings(&settings) != 0)
        return platform_finish(kExitFailure);
    w.flash_style = settings.flashes;
    // Files written before the volume setting existed play at full volume.
    set_sound_volume(settings.volume >= 0 ? settings.volume : kMaxVolume);

    seed_random(w.random, kGameSeed);

    if ((rc = platform_set_graphics(settings.windowed, settings.scale)) != 0)
        return platform_finish(rc);

    if (platform_start_sound(argc > 0 ? argv[0] : nullptr) != 0) {
        platform_message("Error initialising sound system\n%s\n", allegro_error);
        return platform_finish(kExitFailure);
    }

    if (choose_score_places(&score_places) != 0) {
        platform_message("The program directory is too long for the high-score path\n");
        return platform_finish(kExitFailure);
    }
    if (!load_scores_from_places(&w.high_scores, &score_places))
        fill_starting_scores(&w.high_scores);

    if (load_first_frame_assets(settings.archive_password, err, sizeof err) != 0) {
        platform_message("%s\n", err);
        return platform_finish(kExitFailure);
    }
    std::memset(settings.archive_password, 0, sizeof settings.archive_password);
    // The masks once everything else has started: a mask that cannot be read is named and
    // the game plays on, but a start-up that fails says only what made it fail.
    clear_masks();
    if (load_masks(kMaskFiles) != 0)
        platform_notice("Some of the game's collision masks are missing or damaged (see above): the game "
                        "plays on without them, so some hits are not seen; %s\n",
                        data_repair_advice());
    set_sound_bank_loader(load_after_first_frame);
    set_present_source(assets.back_buffer);
    set_trace_source(fill_trace_fields);
    set_quit_handler(quit_from_window);
    if (platform_options.autoplay)
        start_autoplay(w);

    text_mode(-1);
    start_translucent_drawing();

    init_program_state(w);
    platform_prepare_first_frame();
    start_sound(SndTitleZoom);

    while (w.menu.request < RequestQuit) {
        run_frame_with_attract(w);
        if (!assets.sounds)
            load_after_first_frame();
    }

    const bool saved = save_scores_at_quit(w);
    unload_assets();
    return platform_finish(saved ? kExitOk : kExitFailure);
}
