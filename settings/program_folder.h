#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The folder the settings file lives in: the one that holds the running program.
namespace settings {

#ifdef _WIN32
inline constexpr char directorySeparator = '\\';

// In UTF-8 (an unpaired surrogate kept as three bytes, so that the name can be given back to
// Windows exactly), however long its path is. Nothing when the system cannot tell. The first
// buffer holds firstBufferLength characters (tests make it short on purpose).
std::optional<std::string> programDirectory(std::size_t firstBufferLength = 260);

// The folder part of a module's path: everything before its last backslash, the backslash
// kept at a drive's root ("D:\"). Nothing for a path without a folder.
std::optional<std::string> folderOfModulePath(std::u16string_view path);
#else
inline constexpr char directorySeparator = '/';

// As the bytes the system names it by, whether or not they are valid UTF-8. Nothing when the
// system cannot tell.
std::optional<std::string> programDirectory();

// The folder part of the absolute path a link names: everything before its last slash ("/"
// for a file at the root). Nothing when the link cannot be read or its target is not absolute.
std::optional<std::string> folderOfLinkTarget(const char* link);
#endif

} // namespace settings
