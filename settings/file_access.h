#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
    LinkLoop,       // links lead in a circle, or through too many others
    NotSupported,   // the file system does not take the operation
    TemporaryTaken, // a file that is not a save's own stands at the temporary file's name
    Other,          // systemError tells which
};

struct Error {
    Error() = default;
    Error(Failure failure_, int systemError_, std::string temporary_ = {})
        : failure(failure_), systemError(systemError_), temporary(std::move(temporary_)) {}

    Failure failure{Failure::Other};
    int systemError{0};    // errno, or GetLastError() on Windows
    std::string temporary; // the temporary file's name, when it is taken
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
//
// The new bytes go first into a temporary file of one fixed name beside the file, held
// exclusively while they are written and then renamed over the file. One that a killed save
// left there is removed by the next save, but only when it is provably such a file; anything
// else under that name is left alone, and the save is refused.
WriteResult replaceFile(const std::string& path, const std::string& bytes);

// The name of the temporary file beside a file named target: hidden, with an ending no person
// would choose.
std::string temporaryName(std::string_view target);

} // namespace settings::file_access
