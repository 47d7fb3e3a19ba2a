// The settings files: the shipped zixa.cfg read first, the player's own file over it (its
// values win), both given to Allegro's config routines as text, so that every section
// ([zixa], [keys], ...) is read the same layered way and Allegro never writes either file.
// What the game writes back goes to the player's file alone: the whole file written beside,
// read back, renamed into place, the player's comments and other keys kept as they were.
#pragma once

#include <cstddef>
#include <string>

// Reads the shipped file and, when player is a different existing file, the player's file
// over it, and makes them Allegro's configuration (a byte-order mark before either file's
// first line skipped). Write-back goes to player (nullptr or ""
// for none; the same path as shipped for a game that keeps its settings beside itself).
// Returns 0, or -1 with the reason in err: the shipped file missing or unreadable, the
// player's file unreadable, or a setting given twice in one file (named with both lines).
int open_settings(const char *shipped, const char *player, char *err, size_t errlen);

// The file that gives section's key: the player's file when it holds the key, else the
// shipped one (for messages about a setting's value).
const char *setting_source(const char *section, const char *key);

// Writes key = value into section of the player's file, making its folder when missing; a
// player's file that is a link is written where the link ends, the link kept, and a
// byte-order mark it began with kept.
// Returns 1 when the file holds it; 0 when it could not be written (said once a run on
// standard error, naming the file and why) or there is no player's file.
int keep_setting(const char *section, const char *key, const char *value);

// The text of a settings file with key = value set in section: an existing line of that
// key replaced, else a new line after the section's last setting, else the section added at
// the end. Every other line stays byte for byte.
std::string text_with_setting(const std::string &text, const char *section, const char *key, const char *value);

// A setting given twice in one section of text: false when there is none, else true with
// its section, key and the two line numbers (counted from 1).
struct RepeatedSetting {
    std::string section, key;
    int first_line, second_line;
};
bool find_repeated_setting(const std::string &text, RepeatedSetting *out);
