// What reading and saving the settings file may do, written once for every system over the
// primitives in file_access_system.h.
#include "settings/file_access.h"

#include "settings/file_access_system.h"

#include <chrono>
#include <thread>

namespace settings::file_access {

namespace {

using system::Facts;
using system::Handle;
using system::Kind;
using system::Place;

// A temporary file is only removed when it is no larger than a settings file can be.
constexpr std::size_t largestTemporary = 4096;

// A temporary file of the writer holds only these characters; anything else belongs to
// somebody else.
constexpr std::string_view writerCharacters = "#0123456789-: \r\n";

// While another save holds the temporary file, this save waits for it, a pause at a time: a
// save takes milliseconds, so the wait is over long before the user notices. Every other turn
// of the loop is brief; the number of turns bounds the whole.
constexpr int mostTurns = 50;
constexpr std::chrono::milliseconds pause{20};

WriteResult refused(Error error) {
    return {WriteStatus::Refused, std::move(error)};
}

// Why what stands at the path cannot be read or replaced as a settings file, if it cannot.
std::optional<Error> unfit(const Facts& facts) {
    switch (facts.kind) {
    case Kind::Folder:
        return Error{Failure::FolderInPlace, 0};
    case Kind::Other:
        return Error{Failure::NotOrdinaryFile, 0};
    case Kind::Missing:
    case Kind::File:
        break;
    }
    return std::nullopt;
}

// Reads at most limit bytes from the start; false: lastError().
bool readAt(const Handle& file, std::size_t limit, std::string& content) {
    content.assign(limit, '\0');
    const auto count = system::read(file, content.data(), limit);
    content.resize(count ? *count : 0);
    return count.has_value();
}

// Whether the file at the temporary name is provably one that a killed save left behind: an
// ordinary file of this user under that very name in this folder (not one reached through a
// link, and without a second name elsewhere), no larger than a settings file, holding nothing
// but what the writer writes.
bool isAbandoned(const Place& place, const std::string& temporary, const Handle& file) {
    const auto facts = system::facts(file);
    if (!facts || facts->kind != Kind::File || facts->link || facts->links != 1 || !facts->ours ||
        facts->size > largestTemporary || !system::isEntry(place, temporary, file)) {
        return false;
    }
    std::string content;
    return readAt(file, largestTemporary + 1, content) && content.size() <= largestTemporary &&
           content.find_first_not_of(writerCharacters) == std::string::npos;
}

// Takes the temporary file for this save: a new, empty one, held so that no other save writes
// it at the same time. One that a killed save left behind is removed first; anything else
// under that name stays as it is, and the save does not go ahead.
std::optional<Error> takeTemporary(const Place& place, const std::string& temporary, bool replacing,
                                   Handle& file) {
    bool waited = false;
    for (int turn = 0; turn < mostTurns; ++turn) {
        waited = false;
        switch (system::createTemporary(place, temporary, replacing, file)) {
        case system::Created::Yes:
            return std::nullopt;
        case system::Created::Exists:
            break;
        case system::Created::Failed:
            return system::lastError();
        }
        switch (system::openTemporary(place, temporary, file)) {
        case system::Opened::Yes:
            break;
        case system::Opened::Vanished:
            continue;
        case system::Opened::Busy:
            waited = true;
            std::this_thread::sleep_for(pause);
            continue;
        case system::Opened::Foreign:
            return Error{Failure::TemporaryTaken, 0, temporary};
        case system::Opened::Failed:
            return system::lastError();
        }
        if (!isAbandoned(place, temporary, file)) {
            return Error{Failure::TemporaryTaken, 0, temporary};
        }
        if (!system::removeTemporary(place, temporary, file)) {
            return system::lastError();
        }
        file.reset();
    }
    // Still held by another save; or else something that is there to be created but not to be
    // opened, as Wine shows a Linux link that leads nowhere.
    if (waited) {
        return Error{Failure::InUse, 0};
    }
    return Error{Failure::TemporaryTaken, 0, temporary};
}

// No temporary file can be made in the folder, but the file itself may be written, as the
// program always could. This is the one way of saving that is not atomic: between cutting the
// file and writing it a crash leaves it short. It is kept because refusing would take away a
// save that has always worked, and a settings file is a few bytes written in one call. If the
// write fails, the old bytes are put back.
WriteResult writeInPlace(const Place& place, const std::string& bytes) {
    bool canRestore = true;
    const Handle file = system::openInPlace(place, canRestore);
    if (!file) {
        return refused(system::lastError());
    }
    const auto facts = system::facts(file);
    if (!facts) {
        return refused(system::lastError());
    }
    if (facts->kind != Kind::File) {
        return refused({Failure::NotOrdinaryFile, 0});
    }
    std::string old;
    if (canRestore) {
        // A file too large to be a settings file is no file to cut short.
        if (facts->size > largestTemporary) {
            return refused({Failure::NoPermission, 0});
        }
        if (!readAt(file, largestTemporary, old)) {
            return refused(system::lastError());
        }
    }
    if (system::put(file, bytes)) {
        return {WriteStatus::Written, {}};
    }
    Error error = system::lastError();
    if (canRestore && system::put(file, old)) {
        return refused(std::move(error));
    }
    return {WriteStatus::Damaged, std::move(error)};
}

} // namespace

std::string temporaryName(std::string_view target) {
    return "." + std::string(target) + ".harrwerk-tmp";
}

ReadResult readBounded(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    const auto failed = [&result](Error error) {
        result.status = ReadStatus::Failed;
        result.error = std::move(error);
        return result;
    };
    // A missing folder, like a missing file, means there are no settings yet.
    const auto absentOrFailed = [&](Error error) {
        if (error.failure == Failure::FolderMissing) {
            result.status = ReadStatus::Absent;
            return result;
        }
        return failed(std::move(error));
    };

    const auto place = system::place(path);
    if (!place) {
        return absentOrFailed(system::lastError());
    }
    // Look before opening: opening a device can do something on its own.
    const auto looked = system::look(*place);
    if (!looked) {
        return absentOrFailed(system::lastError());
    }
    // As a directory search for ordinary files would: hidden and system files are not found.
    if (looked->kind == Kind::Missing || (looked->kind == Kind::File && looked->hidden)) {
        result.status = ReadStatus::Absent;
        return result;
    }
    if (auto error = unfit(*looked)) {
        return failed(std::move(*error));
    }
    const Handle file = system::openToRead(*place);
    if (!file) {
        return absentOrFailed(system::lastError());
    }
    // Something else may stand there since the look.
    const auto facts = system::facts(file);
    if (!facts) {
        return failed(system::lastError());
    }
    if (auto error = unfit(*facts)) {
        return failed(std::move(*error));
    }
    if (facts->size > maxBytes) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    // The file may have grown since; one byte more than allowed tells.
    if (!readAt(file, maxBytes + 1, result.content)) {
        return failed(system::lastError());
    }
    result.status = result.content.size() > maxBytes ? ReadStatus::TooLarge : ReadStatus::Ok;
    if (result.status == ReadStatus::TooLarge) {
        result.content.clear();
    }
    return result;
}

WriteResult replaceFile(const std::string& path, const std::string& bytes) {
    auto place = system::place(path);
    if (!place) {
        return refused(system::lastError());
    }
    Facts existing;
    Error error;
    if (!system::findFileToReplace(*place, existing, error)) {
        return refused(std::move(error));
    }
    if (auto unfitError = unfit(existing)) {
        return refused(std::move(*unfitError));
    }
    // A file that nobody may write is kept as it is, even by root: replacing it would only
    // need the folder's permission, and it would overrule the user's "keep this".
    if (existing.readOnly) {
        return refused({Failure::ReadOnlyFile, 0});
    }
    const bool replacing = existing.kind == Kind::File;

    const std::string temporary = temporaryName(place->name);
    Handle file;
    if (auto failed = takeTemporary(*place, temporary, replacing, file)) {
        if (replacing && failed->failure == Failure::NoPermission) {
            return writeInPlace(*place, bytes);
        }
        return refused(std::move(*failed));
    }
    system::takeOver(file, replacing ? &existing : nullptr);
    // Renamed while still held: until the name is gone no other save can mistake the file.
    if (!system::put(file, bytes) || !system::replace(*place, temporary, file, replacing)) {
        Error failure = system::lastError();
        system::removeTemporary(*place, temporary, file);
        return refused(std::move(failure));
    }
    return {WriteStatus::Written, {}};
}

} // namespace settings::file_access
