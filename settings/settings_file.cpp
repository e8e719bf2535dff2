#include "settings/settings_file.h"

#include "settings/date_literal.h"
#include "settings/file_access.h"

#include <cerrno>
#include <vector>

namespace settings {

namespace {

// The most whole days the time fields can carry: 255 h + 255 min + 255 s.
constexpr std::int64_t maximumCarriedDays =
    core::durationSeconds(255, 255, 255) / core::DateTime::secondsPerDay; // 10

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string quoted(const std::string& path) {
    return "„" + path + "“";
}

std::string describeError(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
        return "Keine Berechtigung.";
    case ENOENT:
        return "Der Ordner ist nicht vorhanden.";
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return "Auf dem Datenträger ist kein Platz mehr.";
    case EROFS:
        return "Der Datenträger ist schreibgeschützt.";
    case EISDIR:
        return "An ihrer Stelle steht ein Ordner.";
    case EIO:
        return "Ein Ein-/Ausgabefehler ist aufgetreten.";
    default:
        return "Systemfehler " + std::to_string(error) + ".";
    }
}

// Splits the content into its first items: an item ends at CR LF, LF, CR or a comma.
std::vector<std::string_view> leadingItems(std::string_view content, std::size_t wanted) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < content.size() && items.size() < wanted) {
        const char c = content[at];
        if (c == ',' || c == '\n' || c == '\r') {
            items.push_back(content.substr(start, at - start));
            if (c == '\r' && at + 1 < content.size() && content[at + 1] == '\n') {
                ++at;
            }
            start = at + 1;
        }
        ++at;
    }
    if (items.size() < wanted && start < content.size()) {
        items.push_back(content.substr(start));
    }
    return items;
}

ParseResult problem(std::string sentence) {
    return {std::nullopt, std::move(sentence)};
}

} // namespace

std::string settingsPath(std::string_view programDirectory, char separator) {
    std::string path(programDirectory);
    if (path.empty() || path.back() != separator) {
        path += separator;
    }
    path += settingsFileName;
    return path;
}

std::optional<std::string> settingsFileContent(const core::Target& target) {
    const auto date = core::composeDate(target.year, target.month, target.day);
    if (!date || !core::composeTarget(target)) {
        return std::nullopt;
    }
    const auto duration = core::DateTime::fromSeconds(
        core::durationSeconds(target.hour, target.minute, target.second));
    return formatDateLiteral(*date) + "\r\n" + formatDateLiteral(duration) + "\r\n";
}

ParseResult parseSettingsFileContent(std::string_view content) {
    // Editors on Windows often begin a UTF-8 file with a byte order mark.
    if (content.substr(0, byteOrderMark.size()) == byteOrderMark) {
        content.remove_prefix(byteOrderMark.size());
    }
    const auto items = leadingItems(content, 2);
    if (items.empty()) {
        return problem("Sie ist leer.");
    }
    const auto date = parseDateLiteral(items[0]);
    if (!date) {
        return problem("Die erste Zeile ist kein Datum der Form #JJJJ-MM-TT#.");
    }
    if (items.size() < 2) {
        return problem("Die zweite Zeile mit der Uhrzeit fehlt.");
    }
    const auto time = parseDateLiteral(items[1]);
    if (!time) {
        return problem("Die zweite Zeile ist keine Uhrzeit der Form #hh:mm:ss#.");
    }
    // Only days that the time fields themselves can carry are a carry; any other date on the
    // second line is not part of the target, since the file takes its time of day alone.
    const std::int64_t days = time->dayNumber();
    const std::int64_t carriedDays = days >= 0 && days <= maximumCarriedDays ? days : 0;

    const core::DateTime targetDate = date->startOfDay().addDays(carriedDays);
    core::Target target{targetDate.year(),
                        targetDate.month(),
                        targetDate.day(),
                        static_cast<std::uint8_t>(time->hour()),
                        static_cast<std::uint8_t>(time->minute()),
                        static_cast<std::uint8_t>(time->second())};
    if (!core::composeTarget(target)) {
        return problem("Das Ziel liegt außerhalb der Jahre 100 bis 9999.");
    }
    return {target, {}};
}

LoadResult loadTarget(const std::string& path) {
    using file_access::EntryKind;
    using file_access::ReadStatus;

    LoadResult result;
    const auto unusable = [&](const std::string& sentence) {
        result.status = LoadStatus::Unusable;
        result.target = core::defaultTarget;
        result.reason = "Die Einstellungsdatei " + quoted(path) + " kann nicht verwendet werden. " +
                        sentence +
                        "\r\nBis zum nächsten Speichern gilt das voreingestellte Ziel; die Datei "
                        "bleibt unverändert.";
        return result;
    };

    switch (file_access::entryKind(path)) {
    case EntryKind::Missing:
    case EntryKind::Hidden:
        return result;
    case EntryKind::Other:
        return unusable("An ihrer Stelle steht keine gewöhnliche Datei.");
    case EntryKind::OrdinaryFile:
        break;
    }

    const auto read = file_access::readBounded(path, maximumFileSize);
    switch (read.status) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::TooLarge:
        return unusable("Sie ist mit mehr als " + std::to_string(maximumFileSize) +
                        " Bytes zu groß.");
    case ReadStatus::NotOrdinary:
        return unusable("An ihrer Stelle steht keine gewöhnliche Datei.");
    case ReadStatus::Failed:
        return unusable(describeError(read.error));
    }

    auto parsed = parseSettingsFileContent(read.content);
    if (!parsed.target) {
        return unusable(parsed.problem);
    }
    result.status = LoadStatus::Loaded;
    result.target = *parsed.target;
    return result;
}

SaveResult saveTarget(const std::string& path, const core::Target& target) {
    const auto failed = [&path](const std::string& sentence) {
        return SaveResult{SaveStatus::Failed, "Die Einstellungsdatei " + quoted(path) +
                                                  " konnte nicht gespeichert werden. " + sentence};
    };
    const auto content = settingsFileContent(target);
    if (!content) {
        return failed("Das Ziel liegt außerhalb der Jahre 100 bis 9999.");
    }
    if (file_access::entryKind(path) == file_access::EntryKind::Other) {
        return failed("An ihrer Stelle steht keine gewöhnliche Datei.");
    }
    const auto written = file_access::replaceAtomically(path, *content);
    if (!written.ok) {
        return failed(describeError(written.error));
    }
    return {SaveStatus::Saved, {}};
}

} // namespace settings
