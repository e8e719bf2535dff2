#pragma once

#include "settings/file_access_system.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The folder the settings file lives in: the one that holds the running program, or, when a
// system-wide install keeps that one closed, the user's own.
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

// The user's own folder for the settings file: Harrwerk in the roaming application data
// (%APPDATA%). Nothing when Windows cannot tell.
std::optional<std::string> userDirectory();
#else
inline constexpr char directorySeparator = '/';

// As the bytes the system names it by, whether or not they are valid UTF-8. Nothing when the
// system cannot tell.
std::optional<std::string> programDirectory();

// The folder part of the absolute path a link names: everything before its last slash ("/"
// for a file at the root). Nothing when the link cannot be read or its target is not absolute.
std::optional<std::string> folderOfLinkTarget(const char* link);

// The user's own folder for the settings file, from the values of XDG_CONFIG_HOME and HOME
// (nullptr when unset): harrwerk in the first, or in HOME's .config when the first is unset,
// empty or not absolute, as the XDG base directories have it. Nothing without a usable HOME.
std::optional<std::string> userDirectory(const char* configHome, const char* home);
#endif

inline constexpr std::string_view settingsFileName = "Harrwerk.INI";

// The settings file beside the program: the directory, the separator unless the directory
// already ends with one (a drive or file system root), and the file name. The directory's bytes
// are kept as they are, whether or not they are valid UTF-8. Empty when the program's folder is
// unknown: then there is no settings file, and loading and saving say so.
std::string settingsPath(const std::optional<std::string>& programDirectory, char separator);

// The folder a system package installs the program below, as the build was told
// (HARRWERK_SYSTEM_PREFIX: "/usr" for the Debian package); empty for any other build.
std::string_view systemPrefix();

// Where the settings file is. A program below the system prefix is the system's, shared by
// every user, root included: each keeps the target in the file in the user's own folder, and
// a file beside the program is neither read nor written (nothing is saved when the user's
// folder is unknown). Anywhere else a Harrwerk.INI beside the program always wins, so a
// portable copy keeps its file; so does a program folder that can take a new file. Only where
// neither holds (a system-wide install) is it the user's file, when that folder is known.
// Empty when the program's folder is unknown (settingsPath).
std::string settingsFilePath(const std::optional<std::string>& programDirectory,
                             const std::optional<std::string>& userDirectory, char separator,
                             std::string_view prefix = systemPrefix());

// Makes the folder and the folders above it that are missing. Nothing when the folder is
// there now; otherwise why the first of them that is not there could not be made, naming it.
// Root makes none in a folder that another user owns or may write to: that folder is named.
std::optional<file_access::Error> makeFolders(const std::string& folder);

// Makes one folder. Nothing when it is there now, as a folder (made, or found); otherwise why
// not: FileInPlace where something else stands, or the system's reason.
std::optional<file_access::Error> makeFolder(const std::string& folder);

} // namespace settings
