#pragma once

// The handful of file operations each system provides, in file_access_posix.cpp or
// file_access_windows.cpp. file_access.cpp builds the whole policy on them: what counts as
// absent, what a save refuses, which temporary file it may clear away, and how a write in
// place is undone. Nothing outside the settings library uses this header.
#include "settings/file_access.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace settings::file_access::system {

// Closes a descriptor (POSIX) or handle (Windows) and keeps the error number of the call that
// failed before, so that a failure can still be reported after cleaning up.
void close(std::intptr_t native);

// An open file or folder, closed when it goes.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::intptr_t native) : m_native(native) {}
    Handle(Handle&& other) noexcept : m_native(std::exchange(other.m_native, invalid)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            m_native = std::exchange(other.m_native, invalid);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }

    std::intptr_t get() const { return m_native; }
    explicit operator bool() const { return m_native != invalid; }
    void reset() {
        if (m_native != invalid) {
            close(m_native);
            m_native = invalid;
        }
    }

private:
    // -1 is both an invalid descriptor and INVALID_HANDLE_VALUE.
    static constexpr std::intptr_t invalid = -1;
    std::intptr_t m_native{invalid};
};

// Where a file is: its folder and its name in it. POSIX works through the opened folder, so
// that paths of any length work; Windows through the folder's extended path (\\?\), in UTF-8.
struct Place {
    Handle folder;
    std::string folderPath;
    std::string name;
};

enum class Kind { Missing, File, Folder, Other };

// Kind and size, and the few facts the policy decides by.
struct Facts {
    Kind kind{Kind::Missing};
    std::uint64_t size{0};
    std::uint32_t links{1}; // names the file has
    bool hidden{false};     // hidden or system (Windows): the existence test does not count it
    bool readOnly{false};   // marked so that nobody writes it: the user's "keep this"
    bool ours{true};        // owned by this user (POSIX; Windows leaves it to the permissions)
    bool link{false};       // the handle is a link itself, not what it leads to
    // What the file replacing this one takes over: mode, owner and group on POSIX, the
    // attributes on Windows.
    std::uint32_t permissions{0};
    std::uint32_t owner{0};
    std::uint32_t group{0};
};

// The error of the call that failed last, sorted for the user.
Error lastError();

// The place of a path as it stands, without following a link at its end. nullopt: lastError().
std::optional<Place> place(const std::string& path);

// What stands at the place, following links, without opening it (a device may act when it is
// opened). Missing when nothing is there; nullopt: lastError().
std::optional<Facts> look(const Place& place);

// Opens the file for reading; an empty handle: lastError().
Handle openToRead(const Place& place);

// Kind and size of what a handle refers to; nullopt: lastError().
std::optional<Facts> facts(const Handle& file);

// Reads at most size bytes from the start into the buffer and tells how many it read;
// nullopt: lastError().
std::optional<std::size_t> read(const Handle& file, char* buffer, std::size_t size);

// Moves the place to the file a save replaces: links there are followed to the file they lead
// to. existing tells what stands there (Missing for nothing). Refuses what this user may not
// replace; false: error says why.
bool findFileToReplace(Place& place, Facts& existing, Error& error);

enum class Created { Yes, Exists, Failed };

// Creates the temporary file beside the place's file, never through a link, and holds it
// exclusively: a save that is killed lets go of it. Yes: the new file has that name and is held.
// Exists: something has that name. replacing: a file is being replaced, whose permissions the
// new one takes over later, so it starts private. Failed: lastError().
Created createTemporary(const Place& place, const std::string& temporary, bool replacing,
                        Handle& file);

enum class Opened { Yes, Vanished, Busy, Foreign, Failed };

// Opens an existing temporary file exclusively, without following a link at its name. Busy:
// another save holds it; Foreign: what stands there cannot be ours; Failed: lastError().
Opened openTemporary(const Place& place, const std::string& temporary, Handle& file);

// Whether the handle is the folder's own entry under that name: not a file reached through a
// link, and not one that has since been renamed or replaced.
bool isEntry(const Place& place, const std::string& name, const Handle& file);

// Removes the temporary file the handle holds, if the name still refers to it; false:
// lastError().
bool removeTemporary(const Place& place, const std::string& temporary, const Handle& file);

// Gives the file the permissions (and on POSIX, for root, the owner) of the one it replaces;
// a new file keeps those it was created with, less the hidden mark the temporary file
// carries on Windows.
void takeOver(const Handle& file, const Facts* replaced);

// Cuts the file to nothing, writes the bytes from the start and syncs them; false:
// lastError().
bool put(const Handle& file, std::string_view bytes);

// Gives the temporary file the place's name, replacing what stands there, and makes the new
// name durable; false: lastError().
bool replace(const Place& place, const std::string& temporary, const Handle& file, bool replacing);

// Opens the existing file to be written in place. canRestore tells whether it could be read
// as well, to put the old bytes back if the write fails. An empty handle: lastError().
Handle openInPlace(const Place& place, bool& canRestore);

#ifndef _WIN32
// The target of the symbolic link name in folder (a descriptor, or AT_FDCWD), however long;
// false: lastError().
bool readLink(int folder, const std::string& name, std::string& target);
#endif

} // namespace settings::file_access::system
