#pragma once

#include <cstddef>
#include <string>

// The few file operations the settings file needs, kept apart so that the reader and the writer
// stay free of operating-system calls.
namespace settings::file_access {

enum class EntryKind { Missing, OrdinaryFile, Hidden, Other };

// What stands at the path: an ordinary file, a hidden or system file (Windows attributes),
// anything else (a directory, a device, a pipe), or nothing.
EntryKind entryKind(const std::string& path);

enum class ReadStatus { Ok, TooLarge, NotOrdinary, Failed };

struct ReadResult {
    ReadStatus status{ReadStatus::Failed};
    std::string content;
    int error{0}; // errno of a failed call
};

// Reads at most maxBytes; a larger file is reported as TooLarge without reading it whole.
// Never blocks on a pipe or a device.
ReadResult readBounded(const std::string& path, std::size_t maxBytes);

struct WriteResult {
    bool ok{false};
    int error{0};
};

// Writes the bytes to a temporary file beside the path, flushes it to the disk and renames it
// over the path, so that the path always holds either the old or the new bytes.
WriteResult replaceAtomically(const std::string& path, const std::string& bytes);

} // namespace settings::file_access
