#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// The folder that holds the running program, in UTF-8 (an unpaired surrogate kept as three
// bytes, so that the name can be given back to Windows exactly), however long its path is.
// Nothing when the system cannot tell.
// The first buffer holds firstBufferLength characters (tests make it short on purpose).
std::optional<std::string> programFolder(std::size_t firstBufferLength = 260);

// The folder part of a module's path: everything before its last backslash, the backslash
// kept at a drive's root ("D:\"). Nothing for a path without a folder.
std::optional<std::string> folderOfModulePath(std::u16string_view path);

} // namespace platform::win32
