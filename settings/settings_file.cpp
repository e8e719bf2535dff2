#include "settings/settings_file.h"

#include "core/utf16.h"
#include "settings/date_literal.h"
#include "settings/file_access.h"
#include "settings/program_folder.h"

#include <algorithm>
#include <vector>

namespace settings {

namespace {

// The most whole days the time fields can carry: 255 h + 255 min + 255 s.
constexpr std::int64_t maximumCarriedDays =
    std::chrono::floor<std::chrono::days>(core::durationSeconds(255, 255, 255)).count(); // 10

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";

// The path as a message can show it. A folder name need not be text: every byte that is not
// part of valid UTF-8, and every control character, is shown as the replacement character, so
// that the message stays readable. The path used for the file itself keeps its bytes.
std::string displayable(std::string_view path) {
    std::string shown;
    while (!path.empty()) {
        const auto [code, length] = core::decodeUtf8(path);
        const bool control = code < 0x20 || code == 0x7F;
        if (length == 0 || control || core::isSurrogate(code)) {
            shown += replacementCharacter;
            path.remove_prefix(1);
        } else {
            shown += path.substr(0, length);
            path.remove_prefix(length);
        }
    }
    return shown;
}

constexpr std::string_view unknownFolder =
    "Der Ordner, in dem das Programm liegt, lässt sich nicht ermitteln.";

std::string quoted(const std::string& path) {
    return "„" + displayable(path) + "“";
}

std::string describe(const file_access::Error& error) {
    // In the order of file_access::Failure; the system's number names every failure after them.
    constexpr std::string_view reasons[] = {
        "Keine Berechtigung.",
        "Der Ordner ist nicht vorhanden.",
        "Auf dem Datenträger ist kein Platz mehr.",
        "Der Datenträger ist schreibgeschützt.",
        "Sie wird gerade von einem anderen Programm verwendet.",
        "An ihrer Stelle steht ein Ordner, keine gewöhnliche Datei.",
        "An ihrer Stelle steht keine gewöhnliche Datei.",
        "Sie ist schreibgeschützt.",
        "Ein Ein-/Ausgabefehler ist aufgetreten.",
        "Ihre Verknüpfungen führen im Kreis oder über zu viele Stufen.",
        "Das Dateisystem unterstützt diesen Zugriff nicht.",
    };
    static_assert(std::size(reasons) == static_cast<std::size_t>(file_access::Failure::Other));
    const auto index = static_cast<std::size_t>(error.failure);
    if (index < std::size(reasons)) {
        return std::string(reasons[index]);
    }
    return "Systemfehler " + std::to_string(error.systemError) + ".";
}

// Splits the content into its first items: an item ends at CR LF, LF, CR or a comma.
std::vector<std::string_view> leadingItems(std::string_view content, std::size_t wanted) {
    std::vector<std::string_view> items;
    while (!content.empty() && items.size() < wanted) {
        const std::size_t end = std::min(content.find_first_of(",\r\n"), content.size());
        items.push_back(content.substr(0, end));
        content.remove_prefix(
            std::min(end + (content.substr(end, 2) == "\r\n" ? 2 : 1), content.size()));
    }
    return items;
}

ParseResult problem(std::string sentence) {
    return {std::nullopt, std::move(sentence)};
}

} // namespace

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

std::optional<std::string> settingsFileContent(const core::Target& target) {
    const auto date = core::composeDate(target.year, target.month, target.day);
    if (!date || !core::composeTarget(target)) {
        return std::nullopt;
    }
    const core::DateTime duration{zeroDate +
                                  core::durationSeconds(target.hour, target.minute, target.second)};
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
    const std::int64_t days = (time->startOfDay() - zeroDate).count();
    const std::int64_t carriedDays = days >= 0 && days <= maximumCarriedDays ? days : 0;

    const core::DateTime targetDate{date->startOfDay() + std::chrono::days{carriedDays}};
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
    using file_access::ReadStatus;

    LoadResult result;
    if (path.empty()) {
        result.status = LoadStatus::Unusable;
        result.reason = std::string(unknownFolder) +
                        " Darum gilt das voreingestellte Ziel, und ein neues Ziel kann nicht "
                        "gespeichert werden.";
        return result;
    }
    const auto unusable = [&](const std::string& sentence) {
        result.status = LoadStatus::Unusable;
        result.reason = "Die Einstellungsdatei " + quoted(path) + " kann nicht verwendet werden. " +
                        sentence +
                        "\r\nBis zum nächsten Speichern gilt das voreingestellte Ziel; die Datei "
                        "bleibt unverändert.";
        return result;
    };

    const auto read = file_access::readStart(path, maximumFileSize);
    switch (read.status) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::Absent:
        return result;
    case ReadStatus::Failed:
        return unusable(describe(read.error));
    }
    // Only whole lines count: one that goes on beyond the bytes read is not read.
    std::string_view content = read.content;
    if (read.cut) {
        content = content.substr(0, content.find_last_of(",\r\n") + 1);
        if (leadingItems(content, 2).size() < 2) {
            return unusable("Ihre ersten beiden Zeilen sind zusammen länger als " +
                            std::to_string(maximumFileSize) + " Bytes.");
        }
    }
    auto parsed = parseSettingsFileContent(content);
    if (!parsed.target) {
        return unusable(parsed.problem);
    }
    result.status = LoadStatus::Loaded;
    result.target = *parsed.target;
    return result;
}

SaveResult saveTarget(const std::string& path, const core::Target& target,
                      const std::optional<std::string>& userDirectory) {
    if (path.empty()) {
        return {SaveStatus::Failed,
                "Das Ziel kann nicht gespeichert werden. " + std::string(unknownFolder)};
    }
    // Made at the first save, not at start-up: a user who never saves gets no folder.
    if (userDirectory && path == settingsPath(userDirectory, directorySeparator)) {
        makeFolders(*userDirectory);
    }
    const auto content = settingsFileContent(target);
    // Opened first even for a target out of range: the reason tells whether a file is kept.
    file_access::SaveFile file(path);
    const bool opened = file.open();
    if (opened && content && file.commit(*content)) {
        return {SaveStatus::Saved, {}};
    }
    std::string reason =
        "Die Einstellungsdatei " + quoted(path) + " konnte nicht gespeichert werden. " +
        (content ? describe(file.error()) : "Das Ziel liegt außerhalb der Jahre 100 bis 9999.");
    if (file.damaged()) {
        reason += "\r\nDie Datei konnte dabei nicht vollständig geschrieben werden.";
    } else if (file.existed()) {
        reason += "\r\nDie bisherige Datei bleibt unverändert.";
    }
    return {SaveStatus::Failed, reason};
}

} // namespace settings
