#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The few file operations the settings file needs, kept apart so that the reader and the writer
// stay free of operating-system calls. Paths are the exact bytes the system gave (UTF-8 on
// Windows); nothing here converts them to text.
namespace settings::file_access {

// Why an operation failed, in terms a user can act on. Both system halves sort their error
// numbers into these, so the German reasons are written once.
enum class Failure {
    NoPermission,
    FolderMissing,
    DiskFull,
    WriteProtectedMedium,
    InUse, // another program holds the file open
    FolderInPlace,
    NotOrdinaryFile, // a device, a pipe or a socket stands where the file belongs
    ReadOnlyFile,
    InputOutput,
    Other, // systemError tells which
};

struct Error {
    Failure failure{Failure::Other};
    int systemError{0}; // errno, or GetLastError() on Windows
};

enum class ReadStatus { Ok, Absent, TooLarge, Failed };

struct ReadResult {
    ReadStatus status{ReadStatus::Failed};
    std::string content;
    Error error; // when status is Failed
};

// Reads an ordinary file of at most maxBytes. Nothing at the path (or in its folder), a link
// that leads nowhere, and a hidden or system file (Windows attributes) count as Absent; a
// larger file is reported as TooLarge without reading it whole. Never blocks on a pipe or a
// device, and never opens one.
ReadResult readBounded(const std::string& path, std::size_t maxBytes);

enum class WriteStatus {
    Written,
    Refused, // nothing was changed
    Damaged, // an in-place write failed half-way and the old bytes could not be put back
};

struct WriteResult {
    WriteStatus status{WriteStatus::Refused};
    Error error; // unless Written
};

// Puts the bytes at the path so that it holds either the old or the new bytes at every moment.
// A link at the path is followed: the file it leads to is replaced, in its own folder. A
// read-only file is refused, as is anything that is not an ordinary file.
WriteResult replaceFile(const std::string& path, const std::string& bytes);

// The name of a save's temporary file beside a file named target: hidden, with a marker no
// person would choose and a fixed ending, so that a later save can tell its own abandoned
// temporaries from anybody's files. unique is shown as twelve hexadecimal digits.
std::string temporaryName(std::string_view target, std::uint64_t unique);
bool isTemporaryName(std::string_view name, std::string_view target);

} // namespace settings::file_access
