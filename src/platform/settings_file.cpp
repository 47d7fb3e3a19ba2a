// The shipped and the player's settings files, layered for reading; write-back by a whole
// new file renamed into place.
#include "settings_file.h"

#include <allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "files.h"
#include "folders.h"

namespace {

// A settings file is a few lines; anything larger is not one.
constexpr long long kMaxSettingsBytes = 64 * 1024;
// A new player's file and its folder are the player's alone.
constexpr unsigned kPlayerFileMode = 0600;
constexpr unsigned kPlayerFolderMode = 0700;
constexpr const char *kNewSuffix = ".new";

std::string shipped_path, player_path;
std::string shipped_text, player_text;
bool write_failure_said;

// A read that found no file (nothing at the name, or a file where a folder on the way should be).
bool no_such_file(int why) { return why == ENOENT || why == ENOTDIR; }

// One line of a settings file as Allegro reads it: a section header, a setting or neither.
struct SettingsLine {
    enum Kind { Other, Section, Setting } kind;
    std::string name;  // the section (without brackets) or the setting's key
};

SettingsLine read_line(const std::string &line)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] == '#')
        return {SettingsLine::Other, ""};
    if (line[i] == '[') {
        size_t end = line.find(']', i);
        return {SettingsLine::Section, line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1)};
    }
    size_t eq = line.find('=', i);
    if (eq == std::string::npos)
        return {SettingsLine::Other, ""};
    size_t key_end = line.find_last_not_of(" \t", eq - 1);
    if (key_end == std::string::npos || key_end < i)
        return {SettingsLine::Other, ""};
    return {SettingsLine::Setting, line.substr(i, key_end - i + 1)};
}

// The text cut into lines, each with its line ending (the last may lack one).
std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        size_t end = nl == std::string::npos ? text.size() : nl + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

// Allegro matches names without regard to case.
bool same_name(const std::string &a, const char *b) { return strcasecmp(a.c_str(), b) == 0; }

// The UTF-8 byte-order mark some editors (older Notepad) write at a text file's start.
constexpr const char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr size_t kUtf8MarkBytes = sizeof kUtf8Mark - 1;

// Reads a whole settings file without its byte-order mark, if it has one (*marked says
// whether it had): the library would take the mark for part of the first line. 0, or the
// errno of the failure.
int read_text(const char *path, std::string *out, bool *marked = nullptr)
{
    const int err = read_regular_file(path, kMaxSettingsBytes, out);
    const bool mark = !err && out->compare(0, kUtf8MarkBytes, kUtf8Mark) == 0;
    if (mark)
        out->erase(0, kUtf8MarkBytes);
    if (marked)
        *marked = mark;
    return err;
}

int check_repeats(const char *path, const std::string &text, char *err, size_t errlen)
{
    RepeatedSetting r;
    if (!find_repeated_setting(text, &r))
        return 0;
    std::snprintf(err, errlen, "The setting %s is given twice in the [%s] section of %s (lines %d and %d)",
                  r.key.c_str(), r.section.c_str(), path, r.first_line, r.second_line);
    return -1;
}

// Writes text as path: a new file beside it, flushed, read back whole, renamed over it, the
// folder flushed. Returns 0, or the errno of the failed step with *step naming it.
int replace_with_text(const std::string &path, const std::string &text, unsigned mode, const char **step)
{
    const std::string fresh = path + kNewSuffix;
    *step = "cannot create";
    int fd = create_new_file(fresh.c_str(), mode);
    if (fd < 0)
        return errno;
    int err = 0;
    *step = "cannot write";
    size_t done = 0;
    while (!err && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            err = n < 0 ? errno : EIO;
        else
            done += static_cast<size_t>(n);
    }
    if (!err)
        err = flush_descriptor(fd);
    if (close(fd) != 0 && !err)
        err = errno;
    std::string back;
    if (!err) {
        *step = "cannot read back";
        err = read_regular_file(fresh.c_str(), kMaxSettingsBytes, &back);
        if (!err && back != text)
            err = EIO;
    }
    if (!err) {
        *step = "cannot rename into place";
        err = replace_file(fresh.c_str(), path.c_str());
    }
    if (err) {
        std::remove(fresh.c_str());
        return err;
    }
    const size_t slash = path.find_last_of(kPathSeparators);
    flush_to_disk(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash).c_str());
    return 0;
}

}  // namespace

bool find_repeated_setting(const std::string &text, RepeatedSetting *out)
{
    struct Seen {
        std::string section, key;
        int line;
    };
    std::vector<Seen> seen;
    std::string section;
    int number = 0;
    for (const std::string &line : lines_of(text)) {
        number++;
        SettingsLine l = read_line(line);
        if (l.kind == SettingsLine::Section)
            section = l.name;
        if (l.kind != SettingsLine::Setting)
            continue;
        for (const Seen &s : seen) {
            if (same_name(s.section, section.c_str()) && same_name(s.key, l.name.c_str())) {
                *out = RepeatedSetting{section, l.name, s.line, number};
                return true;
            }
        }
        seen.push_back({section, l.name, number});
    }
    return false;
}

std::string text_with_setting(const std::string &text, const char *section, const char *name, const char *value)
{
    const std::string setting = std::string(name) + " = " + value + "\n";
    std::vector<std::string> lines = lines_of(text);
    bool in_section = false;
    long last_in_section = -1;  // the section's header or its last setting
    for (size_t i = 0; i < lines.size(); i++) {
        SettingsLine l = read_line(lines[i]);
        if (l.kind == SettingsLine::Section) {
            in_section = same_name(l.name, section);
            if (in_section)
                last_in_section = static_cast<long>(i);
        } else if (in_section && l.kind == SettingsLine::Setting) {
            if (same_name(l.name, name)) {
                const bool ended = !lines[i].empty() && lines[i].back() == '\n';
                lines[i] = ended ? setting : setting.substr(0, setting.size() - 1);
                std::string out;
                for (const std::string &s : lines)
                    out += s;
                return out;
            }
            last_in_section = static_cast<long>(i);
        }
    }
    std::string out;
    if (last_in_section < 0) {
        out = text;
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        return out + "[" + section + "]\n" + setting;
    }
    for (size_t i = 0; i < lines.size(); i++) {
        out += lines[i];
        if (static_cast<long>(i) == last_in_section) {
            if (!out.empty() && out.back() != '\n')
                out += '\n';
            out += setting;
        }
    }
    return out;
}

int open_settings(const char *shipped, const char *player, char *err, size_t errlen)
{
    shipped_path = shipped;
    player_path = player ? player : "";
    shipped_text.clear();
    player_text.clear();
    write_failure_said = false;
    if (int why = read_text(shipped, &shipped_text)) {
        if (why == ENOENT)
            std::snprintf(err, errlen, "Cannot find the settings file %s", shipped);
        else
            std::snprintf(err, errlen, "Cannot read the settings file %s: %s", shipped, file_error_text(why));
        return -1;
    }
    if (check_repeats(shipped, shipped_text, err, errlen) != 0)
        return -1;
    set_config_data(shipped_text.data(), static_cast<int>(shipped_text.size()));
    if (player_path.empty() || same_file(shipped, player_path.c_str())) {
        // One file for both: what the game writes goes back into it.
        player_text = shipped_text;
        override_config_file(nullptr);
        return 0;
    }
    int why = read_text(player_path.c_str(), &player_text);
    if (no_such_file(why)) {
        player_text.clear();
        override_config_file(nullptr);
        return 0;
    }
    if (why) {
        std::snprintf(err, errlen, "Cannot read the settings file %s: %s", player_path.c_str(), file_error_text(why));
        return -1;
    }
    if (check_repeats(player_path.c_str(), player_text, err, errlen) != 0)
        return -1;
    override_config_data(player_text.data(), static_cast<int>(player_text.size()));
    return 0;
}

const char *setting_source(const char *section, const char *name)
{
    std::string current;
    if (shipped_path != player_path) {
        for (const std::string &line : lines_of(player_text)) {
            SettingsLine l = read_line(line);
            if (l.kind == SettingsLine::Section)
                current = l.name;
            else if (l.kind == SettingsLine::Setting && same_name(current, section) && same_name(l.name, name))
                return player_path.c_str();
        }
    }
    return shipped_path.c_str();
}

int keep_setting(const char *section, const char *name, const char *value)
{
    if (player_path.empty())
        return 0;
    // A player's file that is a link (to their dotfiles, say) is replaced where it really
    // is, so that the link stays.
    std::string path;
    if (!final_link_target(player_path.c_str(), &path))
        path = player_path;
    // The file as it is now (the player may have changed it while playing).
    std::string text;
    bool marked = false;
    int why = read_text(path.c_str(), &text, &marked);
    unsigned mode = kPlayerFileMode;
    struct stat st;
    if (why == 0 && stat(path.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    const char *step = "cannot read";
    if (no_such_file(why)) {
        text.clear();
        why = 0;
        std::string folder = path.substr(0, path.find_last_of(kPathSeparators) + 1);
        step = "cannot make its folder";
        if (!folder.empty() && make_player_folders(folder.c_str(), kPlayerFolderMode) != 0)
            why = errno;
    }
    const std::string written = text_with_setting(text, section, name, value);
    if (!why)
        why = replace_with_text(path, marked ? kUtf8Mark + written : written, mode, &step);
    if (!why) {
        player_text = written;
        return 1;
    }
    if (!write_failure_said)
        std::fprintf(stderr, "zixa: the setting %s = %s could not be kept in %s: %s: %s\n", name, value, path.c_str(),
                     step, file_error_text(why));
    write_failure_said = true;
    return 0;
}
