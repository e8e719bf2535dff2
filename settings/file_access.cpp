#include "settings/file_access.h"

#include <random>

namespace settings::file_access {

namespace {

using system::Access;
using system::Facts;
using system::Kind;

// A settings file holds about thirty bytes: a larger one is no file for a write in place to
// cut short.
constexpr std::size_t largestInPlace = 4096;

// Names tried for the temporary file before a save gives up: one is taken only by chance.
constexpr int mostNames = 20;

// Why what stands at the path cannot be read or replaced as a settings file, if it cannot;
// nothing known means the call that should have told failed.
std::optional<Error> unfit(const std::optional<Facts>& facts) {
    if (!facts) {
        return system::lastError();
    }
    if (facts->kind == Kind::Folder) {
        return Error{Failure::FolderInPlace, 0};
    }
    if (facts->kind == Kind::Other) {
        return Error{Failure::NotOrdinaryFile, 0};
    }
    return std::nullopt;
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

} // namespace

ReadResult readStart(const std::string& path, std::size_t maxBytes) {
    auto place = system::place(path);
    // Look before opening: opening a device can do something on its own.
    auto facts = place ? system::resolve(*place) : std::nullopt;
    // As a directory search for ordinary files would: hidden and system files are not found.
    if (facts && (facts->kind == Kind::Missing || (facts->kind == Kind::File && facts->hidden))) {
        return {ReadStatus::Absent, {}, false, {}};
    }
    auto error = unfit(facts);
    system::Handle file;
    if (!error) {
        file = system::open(*place, Access::Read);
        // Something else may stand there since the look.
        facts = file ? system::facts(file) : std::nullopt;
        error = unfit(facts);
    }
    std::string content(maxBytes, '\0');
    const auto count = error ? std::nullopt : system::read(file, content.data(), content.size());
    if (!count) {
        const Error failed = error ? *error : system::lastError();
        // A missing folder, like a missing file, means there are no settings yet.
        const bool absent = failed.failure == Failure::FolderMissing;
        return {absent ? ReadStatus::Absent : ReadStatus::Failed, {}, false, failed};
    }
    content.resize(*count);
    return {ReadStatus::Ok, std::move(content), facts->size > *count, {}};
}

bool SaveFile::fail(Error error) {
    m_error = error;
    discard();
    return false;
}

bool SaveFile::open() {
    auto place = system::place(m_path);
    const auto existing = place ? system::resolve(*place) : std::nullopt;
    if (const auto error = unfit(existing)) {
        return fail(*error);
    }
    m_place = std::move(*place);
    m_existing = *existing;
    // A file that nobody may write is kept as it is, even by root: replacing it would only
    // need the folder's permission, and it would overrule the user's "keep this".
    if (existed() && m_existing.readOnly) {
        return fail({Failure::ReadOnlyFile, 0});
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

// No new file can be made in the folder, but the file itself may be written, as the program
// always could (QSaveFile's direct write fallback). This is the one way of saving that is not
// atomic: between cutting the file and writing it a crash leaves it short. It is kept because
// refusing would take away a save that has always worked, and a settings file is a few bytes
// written in one call. If the write fails, the old bytes are put back.
bool SaveFile::openInPlace() {
    m_file = system::open(m_place, Access::ReadWrite);
    // Opened for writing alone, the file cannot be read, nor put back.
    if (!m_file && system::lastError().failure == Failure::NoPermission) {
        m_file = system::open(m_place, Access::Write);
    }
    const auto facts = m_file ? system::facts(m_file) : std::nullopt;
    if (const auto error = unfit(facts)) {
        return fail(*error);
    }
    m_old.assign(largestInPlace, '\0');
    const auto count = system::read(m_file, m_old.data(), m_old.size());
    m_canRestore = count.has_value();
    m_old.resize(count.value_or(0));
    if (m_canRestore && facts->size > largestInPlace) {
        return fail({Failure::NoPermission, 0});
    }
    return true;
}

bool SaveFile::commit(std::string_view bytes) {
    if (!m_file) {
        return false;
    }
    if (m_temporary.empty()) {
        const bool written = system::put(m_file, bytes);
        if (!written) {
            m_error = system::lastError();
            m_damaged = !m_canRestore || !system::put(m_file, m_old);
        }
        discard();
        return written;
    }
    if (!system::takeOver(m_file, existed() ? &m_existing : nullptr) ||
        !system::put(m_file, bytes)) {
        return fail(system::lastError());
    }
    // Windows renames no file that is still open.
    m_file = system::Handle();
    if (!system::rename(m_place, m_temporary)) {
        return fail(system::lastError());
    }
    m_temporary.clear();
    return true;
}

void SaveFile::discard() {
    m_file = system::Handle();
    if (!m_temporary.empty()) {
        system::remove(m_place, m_temporary);
    }
    m_temporary.clear();
}

} // namespace settings::file_access
