#include "settings/program_folder.h"

#include "settings/file_access.h"

namespace settings {

namespace {

bool isBelow(std::string_view folder, std::string_view prefix, char separator) {
    while (prefix.size() > 1 && prefix.back() == separator) {
        prefix.remove_suffix(1);
    }
    return !prefix.empty() && folder.starts_with(prefix) &&
           (folder.size() == prefix.size() || prefix.back() == separator ||
            folder[prefix.size()] == separator);
}

} // namespace

std::string_view systemPrefix() {
#ifdef HARRWERK_SYSTEM_PREFIX
    return HARRWERK_SYSTEM_PREFIX;
#else
    return {};
#endif
}

std::string settingsPath(const std::optional<std::string>& programDirectory, char separator) {
    // An empty directory is as unknown as a missing one: the settings must never end up at
    // the root of the file system instead.
    if (!programDirectory || programDirectory->empty()) {
        return {};
    }
    std::string path(*programDirectory);
    if (path.back() != separator) {
        path += separator;
    }
    path += settingsFileName;
    return path;
}

std::string settingsFilePath(const std::optional<std::string>& programDirectory,
                             const std::optional<std::string>& userDirectory, char separator,
                             std::string_view prefix) {
    namespace system = file_access::system;
    const bool knownUser = userDirectory && !userDirectory->empty();
    if (programDirectory && isBelow(*programDirectory, prefix, separator)) {
        // Root may write there too, and a file root left would then be read by everyone.
        return knownUser ? settingsPath(userDirectory, separator) : std::string();
    }
    std::string beside = settingsPath(programDirectory, separator);
    if (beside.empty() || !knownUser) {
        return beside;
    }
    // The file beside the program is the one when it stands there or the folder can take it. A
    // folder that cannot even be looked into, or a link the program does not follow, stays the
    // place, and loading says what is wrong with it. A link that leads to no file counts as none,
    // and the folder it leads into is asked.
    auto place = system::place(beside);
    const auto found = place ? file_access::resolve(*place) : file_access::Resolved{};
    if (!found.facts || found.facts->kind != system::Kind::Missing || system::mayCreate(*place)) {
        return beside;
    }
    return settingsPath(userDirectory, separator);
}

std::optional<file_access::Error> makeFolders(const std::string& folder) {
    // From the top down: on a new account even the folder above the user's own may be missing.
    // A step may fail where a later one works (a server's name above its share), so each is
    // tried; what counts is the first folder missing below the last one that is there.
    std::optional<file_access::Error> firstMissing;
    for (std::size_t end = folder.find(directorySeparator, 1);;
         end = folder.find(directorySeparator, end + 1)) {
        const std::string step = folder.substr(0, end);
        auto error = file_access::refusedNewFolder(step);
        if (!error) {
            error = makeFolder(step);
        }
        if (!error) {
            firstMissing.reset();
        } else if (!firstMissing) {
            firstMissing = std::move(error);
        }
        if (end == std::string::npos) {
            return firstMissing;
        }
    }
}

} // namespace settings
