#include "settings/file_access.h"

#include <random>
#include <thread>

namespace settings::file_access {

namespace {

using system::Access;
using system::Facts;
using system::FolderFacts;
using system::Kind;
using system::User;

// A write in place can cut the file short; the old bytes are kept to put them back. A settings
// file holds about thirty bytes, with notes of its user a few thousand: a file larger than this
// is not one to cut short.
constexpr std::size_t largestInPlace = 1 << 20;

// Names tried for the temporary file before a save gives up: one is taken only by chance.
constexpr int mostNames = 20;

// A file another program holds open is tried this often, with this pause between: about a
// second in all, as long as a virus scanner or a backup holds a file.
constexpr int mostTries = 10;
constexpr std::chrono::milliseconds pauseBetweenTries{100};

// Links followed in a row before a walk gives up, as the system itself does.
constexpr int mostLinks = 40;

// Why what stands there cannot be read or replaced as a settings file, if it cannot.
std::optional<Error> unfit(const Facts& facts) {
    switch (facts.kind) {
    case Kind::Folder:
        return Error{Failure::FolderInPlace};
    case Kind::Other:
        return Error{Failure::NotOrdinaryFile};
    case Kind::Missing:
    case Kind::File:
    case Kind::Link:
        break;
    }
    return std::nullopt;
}

// Root keeps out of a folder that another user owns or may write to: that user could put a
// file or a link there at any moment.
std::optional<Error> refusedFolder(const User& user, const FolderFacts& folder,
                                   const system::Place& place) {
    if (!user.root) {
        return std::nullopt;
    }
    if (folder.owner != user.id) {
        return Error{Failure::RootForeignFolder, 0, place.folderPath};
    }
    if (folder.othersMayWrite) {
        return Error{Failure::RootSharedFolder, 0, place.folderPath};
    }
    return std::nullopt;
}

// A link that another user planted could lead to any file. Linux itself follows no such link in
// a sticky folder that everyone may write to (fs.protected_symlinks), unless it is the folder
// owner's; the program keeps the same rule for every sticky folder that others than its owner
// may write to, a group's shared folder too, and root follows no other user's link at all.
std::optional<Error> refusedLink(const User& user, const FolderFacts& folder, const Facts& link,
                                 const system::Place& place) {
    if (link.owner == user.id) {
        return std::nullopt;
    }
    if (user.root) {
        return Error{Failure::RootForeignLink, 0, system::pathOf(place)};
    }
    if (folder.sticky && folder.othersMayWrite && link.owner != folder.owner) {
        return Error{Failure::ForeignLink, 0, system::pathOf(place)};
    }
    return std::nullopt;
}

// Root opens no file that another user owns.
std::optional<Error> refusedFile(const User& user, const Facts& facts) {
    if (user.root && facts.kind == Kind::File && facts.owner != user.id) {
        return Error{Failure::RootForeignFile};
    }
    return std::nullopt;
}

// Why the file a handle shows cannot be read or written as the settings file, if so.
std::optional<Error> unfitOpened(const User& user, const Facts& facts) {
    auto error = unfit(facts);
    return error ? error : refusedFile(user, facts);
}

Resolved failed(Error error) {
    return {std::nullopt, std::move(error)};
}

Resolved resolveFor(const User& user, system::Place& place) {
    for (int links = 0; links <= mostLinks; ++links) {
        const auto facts = system::look(place);
        if (!facts) {
            return failed(system::lastError());
        }
        // Only a link, or root's look, needs to know who may change the folder.
        if (facts->kind != Kind::Link && !user.root) {
            return {facts, {}};
        }
        const auto folder = system::folderFacts(place);
        if (!folder) {
            return failed(system::lastError());
        }
        if (auto refused = refusedFolder(user, *folder, place)) {
            return failed(*refused);
        }
        if (facts->kind != Kind::Link) {
            if (auto refused = refusedFile(user, *facts)) {
                return failed(*refused);
            }
            return {facts, {}};
        }
        if (auto refused = refusedLink(user, *folder, *facts, place)) {
            return failed(*refused);
        }
        if (!system::follow(place)) {
            return failed(system::lastError());
        }
    }
    return failed({Failure::LinkLoop});
}

// A new name for a temporary file: hidden, short whatever the settings file is called, and
// ending as nobody names a file of their own.
std::string temporaryName() {
    constexpr std::string_view letters = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device random;
    std::string name = ".harrwerk-";
    for (int letter = 0; letter < 10; ++letter) {
        name += letters[random() % letters.size()];
    }
    return name + ".tmp";
}

// Tries again while another program holds the file (inUse of the result), for about a second;
// the last try's result.
template <typename Try, typename InUse>
auto triedWhileInUse(const Pause& pause, Try attempt, InUse inUse) {
    for (int tries = 1;; ++tries) {
        auto result = attempt();
        if (tries == mostTries || !inUse(result)) {
            return result;
        }
        pause(pauseBetweenTries);
    }
}

} // namespace

void sleep(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

Resolved resolve(system::Place& place) {
    return resolveFor(system::user(), place);
}

std::optional<Error> refusedNewFolder(const std::string& path) {
    const User user = system::user();
    if (!user.root) {
        return std::nullopt;
    }
    auto place = system::place(path);
    const auto facts = place ? system::look(*place) : std::nullopt;
    if (!facts || facts->kind != Kind::Missing) {
        return std::nullopt;
    }
    const auto folder = system::folderFacts(*place);
    return folder ? refusedFolder(user, *folder, *place) : std::nullopt;
}

namespace {

ReadResult readOnce(const std::string& path, std::size_t maxBytes) {
    const auto failedRead = [](const Error& error, bool existed) {
        // A missing folder, like a missing file, means there are no settings yet.
        const bool absent = error.failure == Failure::FolderMissing;
        return ReadResult{
            absent ? ReadStatus::Absent : ReadStatus::Failed, {}, false, error, existed};
    };
    const User user = system::user();
    auto place = system::place(path);
    if (!place) {
        return failedRead(system::lastError(), false);
    }
    for (int looks = 0; looks <= mostLinks; ++looks) {
        // Look before opening: opening a device can do something on its own.
        const Resolved found = resolveFor(user, *place);
        const auto& facts = found.facts;
        // As a directory search for ordinary files would: hidden and system files are not found.
        if (facts &&
            (facts->kind == Kind::Missing || (facts->kind == Kind::File && facts->hidden))) {
            return {ReadStatus::Absent, {}, false, {}, false};
        }
        const bool existed = facts && facts->kind == Kind::File;
        if (auto error = facts ? unfit(*facts) : found.error) {
            return failedRead(*error, existed);
        }
        // Opened where the look ended, not through a link: one put there since is looked at
        // and judged as the first was, and whatever was opened is judged by itself.
        const system::Handle file = system::open(*place, Access::Read);
        if (!file && system::lastError().failure == Failure::LinkLoop) {
            continue;
        }
        const auto opened = file ? system::facts(file) : std::nullopt;
        if (!opened) {
            return failedRead(system::lastError(), existed);
        }
        if (auto error = unfitOpened(user, *opened)) {
            return failedRead(*error, existed);
        }
        std::string content(maxBytes, '\0');
        const auto count = system::read(file, content.data(), content.size());
        if (!count) {
            return failedRead(system::lastError(), existed);
        }
        content.resize(*count);
        return {ReadStatus::Ok, std::move(content), opened->size > *count, {}, true};
    }
    return failedRead({Failure::LinkLoop}, false);
}

} // namespace

ReadResult readStart(const std::string& path, std::size_t maxBytes, const Pause& pause) {
    return triedWhileInUse(
        pause, [&] { return readOnce(path, maxBytes); },
        [](const ReadResult& read) {
            return read.status == ReadStatus::Failed && read.error.failure == Failure::InUse;
        });
}

bool SaveFile::fail(Error error) {
    m_error = std::move(error);
    discard();
    return false;
}

bool SaveFile::open() {
    auto place = system::place(m_path);
    if (!place) {
        return fail(system::lastError());
    }
    const Resolved existing = resolve(*place);
    if (!existing.facts) {
        return fail(existing.error);
    }
    if (auto error = unfit(*existing.facts)) {
        return fail(*error);
    }
    m_place = std::move(*place);
    m_existing = *existing.facts;
    // A file that nobody may write is kept as it is, even by root: replacing it would only
    // need the folder's permission, and it would overrule the user's "keep this".
    if (existed() && m_existing.readOnly) {
        return fail({Failure::ReadOnlyFile});
    }
    if (existed() && !system::mayWrite(m_place)) {
        return fail(system::lastError());
    }
    Error error{Failure::NameTaken, 0};
    for (int names = 0; names < mostNames && error.failure == Failure::NameTaken; ++names) {
        m_temporary = temporaryName();
        m_file = system::create(m_place, m_temporary, existed());
        if (m_file) {
            return true;
        }
        error = system::lastError();
    }
    m_temporary.clear();
    if (existed() && error.failure == Failure::NoPermission) {
        return openInPlace();
    }
    return fail(error);
}

// The file cannot be replaced, but it may be written, as the program always could (QSaveFile's
// direct write fallback). This is the one way of saving that is not atomic: between cutting
// the file and writing it a crash leaves it short. It is kept because refusing would take
// away a save that has always worked, and a settings file is a few bytes written in one call.
// If the write fails, the old bytes are put back.
bool SaveFile::openInPlace() {
    m_file = system::open(m_place, Access::ReadWrite);
    // Opened for writing alone, the file cannot be read, nor put back.
    if (!m_file && system::lastError().failure == Failure::NoPermission) {
        m_file = system::open(m_place, Access::Write);
    }
    const auto facts = m_file ? system::facts(m_file) : std::nullopt;
    if (!facts) {
        return fail(system::lastError());
    }
    if (auto error = unfitOpened(system::user(), *facts)) {
        return fail(*error);
    }
    // One byte more than is ever put back tells a file too large for it.
    m_old.assign(largestInPlace + 1, '\0');
    const auto count = system::read(m_file, m_old.data(), m_old.size());
    m_canRestore = count.has_value();
    m_old.resize(count.value_or(0));
    if (m_old.size() > largestInPlace) {
        return fail({Failure::TooLargeInPlace});
    }
    return true;
}

bool SaveFile::writeInPlace(std::string_view bytes) {
    const bool written = system::put(m_file, bytes);
    if (!written) {
        m_error = system::lastError();
        m_damaged = !m_canRestore || !system::put(m_file, m_old);
    }
    discard();
    return written;
}

bool SaveFile::replace(std::string_view bytes) {
    // The temporary file stays hidden until it is whole and only the rename is left: a save
    // cut short leaves a hidden file behind, or at worst a whole copy of the new one.
    if (!system::put(m_file, bytes) ||
        !system::takeOver(m_file, existed() ? &m_existing : nullptr)) {
        return fail(system::lastError());
    }
    // Windows renames no file that is still open.
    m_file = system::Handle();
    const std::optional<Error> refused = triedWhileInUse(
        m_pause,
        [this]() -> std::optional<Error> {
            if (system::rename(m_place, m_temporary)) {
                return std::nullopt;
            }
            return system::lastError();
        },
        [](const std::optional<Error>& error) {
            return error && error->failure == Failure::InUse;
        });
    if (!refused) {
        m_temporary.clear();
        return true;
    }
    const Error& error = *refused;
    // A folder where only owners may replace files (a sticky one, as /tmp) and a file another
    // program holds open still let the file be written where it stands.
    if (!existed() || (error.failure != Failure::NoPermission && error.failure != Failure::InUse)) {
        return fail(error);
    }
    discard();
    return openInPlace() && writeInPlace(bytes);
}

bool SaveFile::commit(std::string_view bytes) {
    if (!m_file) {
        return false;
    }
    return m_temporary.empty() ? writeInPlace(bytes) : replace(bytes);
}

void SaveFile::discard() {
    m_file = system::Handle();
    if (!m_temporary.empty()) {
        system::remove(m_place, m_temporary);
    }
    m_temporary.clear();
}

} // namespace settings::file_access
