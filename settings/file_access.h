#pragma once

#include "settings/file_access_system.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What reading and saving the settings file may do, written once for every system over the
// primitives in file_access_system.h.
namespace settings::file_access {

// Waits as long as it is told, between two tries; tests give one that only takes note.
using Pause = std::function<void(std::chrono::milliseconds)>;
void sleep(std::chrono::milliseconds duration);

// What stands at a path once its links are followed, or why they are not.
struct Resolved {
    std::optional<system::Facts> facts; // none: error says why
    Error error;
};

// Moves the place along the links that stand there, one at a time and each judged before it
// is followed, to what they lead to (which need not exist yet), and tells what stands there.
// A link in a sticky folder that others than its owner may write to (/tmp, a group's shared
// folder) is followed only when it is this user's own or the folder owner's. Root follows no
// other user's link, and keeps out of a folder that another user owns or may write to, and
// off another user's file: each could turn root's read or save onto any file of the system.
Resolved resolve(system::Place& place);

// Why this user may not make a new folder at the path, if not: root makes none in a folder that
// another user owns or may write to. Nothing where something stands at the path already or its
// folder is missing: making it says what is wrong.
std::optional<Error> refusedNewFolder(const std::string& path);

enum class ReadStatus { Ok, Absent, Failed };

struct ReadResult {
    ReadStatus status{ReadStatus::Failed};
    std::string content; // the file's first bytes, at most as many as asked for
    bool cut{false};     // the file goes on beyond them
    Error error;         // when status is Failed
    bool existed{false}; // an ordinary file stood at the path (or where its link leads)
};

// Reads the first maxBytes of an ordinary file, and never more. Nothing at the path (or in
// its folder), a link that leads nowhere, and a hidden or system file (Windows attributes)
// count as Absent. Never blocks on a pipe or a device, and never opens one. The links are
// followed as resolve() follows them, and the file is opened where they led without following
// another link: one put there since it was looked at is judged as any other, and what was
// opened is judged by itself before a byte is read. A file that
// another program holds open for itself alone is tried again for about a second, as an
// editor does: a virus scanner or a backup holds it for a moment only.
ReadResult readStart(const std::string& path, std::size_t maxBytes, const Pause& pause = sleep);

// A save in three steps, in the way of Qt's QSaveFile: open() makes a new temporary file
// beside the file, commit() writes, flushes and renames it over the file, and discard() (or
// any failure, or the end of the object) removes it. The file holds the old or the new bytes
// at every moment. A link at the path is followed once, in open(), as resolve() follows it: the
// file it leads to is replaced, in its own folder. A read-only file is refused, as is anything
// that is not an ordinary file.
//
// Where no new file can be made beside it, or the rename over it is refused (a folder where
// only owners may replace files, a file another program holds open, after about a second of
// tries), a file the user may write is written in place, as QSaveFile's direct write fallback
// does.
//
// The temporary file has a new, short name at every save, and is created where nothing
// stands, so no save ever removes a file it did not make. A save that is killed may leave its
// temporary file behind, hidden, as editors do; nothing takes it for the settings.
class SaveFile {
public:
    explicit SaveFile(std::string path, Pause pause = sleep)
        : m_path(std::move(path)), m_pause(std::move(pause)) {}
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;
    ~SaveFile() { discard(); }

    // false: error() says why, and nothing was changed.
    bool open();
    // false: error() says why; the file is as it was unless damaged().
    bool commit(std::string_view bytes);
    void discard();

    const Error& error() const { return m_error; }
    // Whether a file stood at the path (or where its link leads) when the save began.
    bool existed() const { return m_existing.kind == system::Kind::File; }
    // Whether the file was cut short: a write in place failed and could not be undone.
    bool damaged() const { return m_damaged; }

private:
    bool fail(Error error);
    bool openInPlace();
    bool replace(std::string_view bytes);
    bool writeInPlace(std::string_view bytes);

    std::string m_path;
    Pause m_pause;
    system::Place m_place;
    system::Facts m_existing;
    system::Handle m_file;
    std::string m_temporary; // empty when the file itself is written
    std::string m_old;       // what a write in place puts back if it fails
    bool m_canRestore{false};
    bool m_damaged{false};
    Error m_error;
};

} // namespace settings::file_access
