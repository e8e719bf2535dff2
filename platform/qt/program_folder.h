#pragma once

#include <optional>
#include <string>

namespace platform::qt {

// The folder that holds the running program, as the bytes the system names it by, whether or
// not they are valid UTF-8. Nothing when the system cannot tell.
std::optional<std::string> programFolder();

// The folder part of the absolute path a link names: everything before its last slash ("/"
// for a file at the root). Nothing when the link cannot be read or its target is not absolute.
std::optional<std::string> folderOfLinkTarget(const char* link);

} // namespace platform::qt
