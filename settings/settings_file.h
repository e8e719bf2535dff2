#pragma once

#include "core/target.h"
#include "settings/file_access.h"

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// A valid settings file holds about thirty bytes; no more than this is ever read of it.
inline constexpr std::size_t maximumFileSize = 4096;

// The file's content as the writer produces it: the date literal of the target date and the
// literal of the time fields' sum counted from the zero date, each line ended by CR LF.
// Nothing when the fields do not make a target within the years 100 to 9999.
std::optional<std::string> settingsFileContent(const core::Target& target);

struct ParseResult {
    std::optional<core::Target> target;
    std::string problem; // a German sentence when there is no target
};

// Reads the two items of the file: each ends at a line end or a comma; a UTF-8 byte order mark
// before the first is skipped. The second item gives the time of day. When its date part lies
// within the days the time fields can carry (a time saved with an hour above 23), the target
// date moves by those days, so the target is the same instant that was saved; any other date
// on that line is dropped.
ParseResult parseSettingsFileContent(std::string_view content);

enum class LoadStatus { Loaded, Absent, Unusable };

struct LoadResult {
    core::Target target{core::defaultTarget};
    LoadStatus status{LoadStatus::Absent};
    std::string reason; // German, naming the file, when status is Unusable
};

// Loads the target from the first two lines within the file's first maximumFileSize bytes, or
// the defaults when the file is absent or cannot be used. Never writes. An empty path (the
// program's folder is unknown) is unusable. A file that another program holds for a moment is
// waited for, about a second, with pause.
LoadResult loadTarget(const std::string& path,
                      const file_access::Pause& pause = file_access::sleep);

enum class SaveStatus { Saved, Failed };

struct SaveResult {
    SaveStatus status{SaveStatus::Failed};
    // German, when the save failed: what failed, why, and what became of the old file.
    std::string reason;
};

// Replaces the file as a whole (file_access::SaveFile), following a link to the file it leads
// to. A read-only file is kept and the save refused. After a failure the old file is as it
// was, and the reason says so when there was one; the one exception, a write in place that
// failed half-way and could not be undone, says so instead. An empty path (the program's
// folder is unknown) is refused. The file in the user's own folder (userDirectory) is the one
// file whose missing folders the save makes; a folder that cannot be made is named, with why.
// A rename that another program holds up is tried again, for about a second, with pause.
SaveResult saveTarget(const std::string& path, const core::Target& target,
                      const std::optional<std::string>& userDirectory = std::nullopt,
                      const file_access::Pause& pause = file_access::sleep);

} // namespace settings
