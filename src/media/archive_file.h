// The game's own reader of its asset archives. Allegro's packfile routines open the file
// (the password, the whole-file compression); everything after that is read here, every
// count, size, property length and object type checked against the catalogue before
// anything is allocated, so that no archive, however it was made, can crash the game.
#pragma once

#include <allegro.h>

#include <cstddef>

// The largest archive file the game opens; no archive of it comes near.
constexpr long long kMaxArchiveFileBytes = 256LL << 20;

// The two archives and what each must hold.
enum class ArchiveKind { graphics, sounds };

// The archive's name in messages ("data/zixa.dat", "data/snd.dat").
const char *archive_display_name(ArchiveKind kind);

// The message for an archive that does not open as one (damaged, or another password).
void say_archive_unreadable(const char *path, char *err, size_t errlen);

// Opens the archive at path with the password, positioned at its start. nullptr with a
// message in err: what keeps the file from being read (missing, not a regular file,
// unreadable, too large) by name, else that it is damaged or locked with another password.
PACKFILE *open_asset_archive(const char *path, const char *password, char *err, size_t errlen);

// Reads the archive at path (a regular file; the packfile password is set for the opening
// only). Returns the objects in catalogue order, ended by a DAT_END entry, to be freed with
// unload_datafile; or nullptr with a message in err naming the archive and what is wrong.
DATAFILE *read_asset_archive(const char *path, const char *password, ArchiveKind kind, char *err, size_t errlen);
