// Opening the files the game reads and writes so that what stands at a name cannot lead it
// astray: only regular files are read (checked on the opened file, never on the name before
// it), each with a size limit; a new file is created where no name is followed; a finished
// file replaces the old one by one rename. The operating system's side of all of it is here.
#pragma once

#include <cstdio>
#include <string>

struct PACKFILE;

// Error numbers of the checks below, beside the system's own (errno). file_error_text gives
// the words for both.
constexpr int kErrorNotRegularFile = 0x7a01;  // a folder, FIFO, device or socket
constexpr int kErrorFileTooLarge = 0x7a02;    // more bytes than the reader's limit
constexpr int kErrorSymbolicLink = 0x7a03;    // an output's name is a link, which is not followed
const char *file_error_text(int error);

// Opens path for reading when it is a regular file of at most max_bytes bytes. Opening never
// waits (a FIFO with no writer does not hang it). Returns a descriptor, its size in *size
// when size is given, or -1 with errno set (kErrorNotRegularFile, kErrorFileTooLarge or the
// system's reason).
int open_regular_file(const char *path, long long max_bytes, long long *size = nullptr);
// The same as a stdio stream ("rb"); nullptr with errno set.
std::FILE *fopen_regular_file(const char *path, long long max_bytes, long long *size = nullptr);
// The same as an Allegro packfile opened with mode ("r", "rp", ...), the password and the
// compression handled by Allegro; nullptr with errno set.
PACKFILE *pack_open_regular_file(const char *path, long long max_bytes, const char *mode);

// Reads the bytes of an opened file into out: no more than size (the size seen at open, so
// a file that grows meanwhile is not followed), then one byte more is asked for only to see
// a read error (a file that reads as empty but fails, like /proc/self/mem) and, in *grew
// when given, whether the file held more than its size at open. Returns 0 or the errno of
// the failure.
int read_opened_file(std::FILE *f, long long size, std::string *out, bool *grew = nullptr);
// open_regular_file and read_opened_file together: 0, or the errno of the failure.
int read_regular_file(const char *path, long long max_bytes, std::string *out);

// Opens path for writing an output (a trace, a recording, a capture): an existing file is
// emptied, a new one made with mode bits mode, and a link at the name is never followed
// (errno kErrorSymbolicLink), so a link planted in a shared folder cannot send the output
// into another file. Returns a descriptor, or -1 with errno set.
int open_output_file(const char *path, unsigned mode);
// The same as a stdio stream ("wb"); nullptr with errno set.
std::FILE *fopen_output_file(const char *path, unsigned mode);
// Closes a descriptor of the functions above.
void close_descriptor(int fd);
// A name that opens the file behind descriptor fd again (/proc/self/fd/N), for a library
// that takes only names; nullptr where the system has none.
const char *descriptor_name(int fd, char *buffer, size_t size);

// The file a chain of links at path ends in (path itself when it is no link; a link whose
// target is missing gives that target), so that a file can be replaced where it really is
// and the links to it kept. False when the chain does not end (a loop).
bool final_link_target(const char *path, std::string *out);

// Creates path as a new file for writing (mode bits for a new file, e.g. 0644), first removing
// a stale file or link of that name; never follows a link planted there, never writes into an
// existing file. Returns a descriptor, or -1 with errno set (EEXIST when something came back
// in between, EISDIR for a folder in the way).
int create_new_file(const char *path, unsigned mode);
// The same as a stdio stream ("wb") or an Allegro packfile opened for writing with mode
// ("w", "wp"); nullptr with errno set.
std::FILE *fcreate_new_file(const char *path, unsigned mode);
PACKFILE *pack_create_new_file(const char *path, unsigned mode, const char *pack_mode);

// Puts from in the place of to in one step (to need not exist). Returns 0 or errno.
int replace_file(const char *from, const char *to);
// Pushes a file's bytes, or a folder's entries, to the disk. Returns 0 or errno.
int flush_to_disk(const char *path);
// Pushes the bytes written through an open descriptor to the disk. Returns 0 or errno.
int flush_descriptor(int fd);

// Whether nothing at all stands at path (a folder or a FIFO there is something).
bool nothing_at(const char *path);

// Whether the two names reach the same file (the same file through links or other
// spellings); 0 when either does not exist.
int same_file(const char *a, const char *b);
// Whether the two names are one place for a file: the same file, or one name in the same
// folder when neither exists yet.
int same_place(const char *a, const char *b);
