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

// True of both ways a place can be missing: a program folder the system cannot name, and, for
// the package's program, which never keeps the file beside itself, an unknown home folder.
constexpr std::string_view unknownFolder =
    "Der Ordner für die Datei Harrwerk.INI lässt sich nicht ermitteln.";

std::string quoted(const std::string& path) {
    return "„" + displayable(path) + "“";
}

std::string describe(const file_access::Error& error) {
    using file_access::Failure;
    switch (error.failure) {
    case Failure::NoPermission:
        return "Keine Berechtigung.";
    case Failure::FolderMissing:
        return "Der Ordner ist nicht vorhanden.";
    case Failure::DiskFull:
        return "Auf dem Datenträger ist kein Platz mehr.";
    case Failure::WriteProtectedMedium:
        return "Der Datenträger ist schreibgeschützt.";
    case Failure::InUse:
        return "Sie wird gerade von einem anderen Programm verwendet.";
    case Failure::FolderInPlace:
        return "An ihrer Stelle steht ein Ordner, keine gewöhnliche Datei.";
    case Failure::NotOrdinaryFile:
        return "An ihrer Stelle steht keine gewöhnliche Datei.";
    case Failure::ReadOnlyFile:
        return "Sie ist schreibgeschützt.";
    case Failure::InputOutput:
        return "Ein Ein-/Ausgabefehler ist aufgetreten.";
    case Failure::LinkLoop:
        return "Ihre Verknüpfungen führen im Kreis oder über zu viele Stufen.";
    case Failure::NotSupported:
        return "Das Dateisystem unterstützt diesen Zugriff nicht.";
    case Failure::ForeignLink:
        return "Die Verknüpfung " + quoted(error.where) +
               " gehört einem anderen Benutzer und liegt in einem Ordner, in den auch andere "
               "schreiben dürfen; ihr wird nicht gefolgt.";
    case Failure::RootForeignLink:
        return "Die Verknüpfung " + quoted(error.where) +
               " gehört einem anderen Benutzer; das Programm läuft als root und folgt ihr nicht, "
               "denn sie könnte zu jeder Datei des Systems führen.";
    case Failure::RootForeignFile:
        return "Sie gehört einem anderen Benutzer; das Programm läuft als root und öffnet keine "
               "Datei, über die ein anderer Benutzer bestimmt.";
    case Failure::RootForeignFolder:
        return "Der Ordner " + quoted(error.where) +
               " gehört einem anderen Benutzer; das Programm läuft als root und liest und "
               "schreibt dort nichts, denn dieser Benutzer könnte dort jederzeit Dateien "
               "austauschen.";
    case Failure::RootSharedFolder:
        return "In den Ordner " + quoted(error.where) +
               " dürfen auch andere Benutzer schreiben; das Programm läuft als root und liest und "
               "schreibt dort nichts, denn sie könnten dort jederzeit Dateien austauschen.";
    case Failure::FileInPlace:
        return "An seiner Stelle steht eine Datei.";
    case Failure::TooLargeInPlace:
        return "Sie kann hier nur an ihrer Stelle überschrieben werden, und dafür ist sie zu "
               "groß.";
    case Failure::Other:
    case Failure::NameTaken:
        break;
    }
    // The system's number names every other failure.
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

// What is wrong with the literal on a line ("ersten", "zweiten") that has no moment to give.
std::string literalProblem(LiteralProblem problem, const std::string& line, std::string_view form) {
    switch (problem) {
    case LiteralProblem::NoSuchDay:
        return "Den Tag der " + line + " Zeile gibt es nicht.";
    case LiteralProblem::NoSuchTime:
        return "Die Uhrzeit der " + line + " Zeile gibt es nicht.";
    case LiteralProblem::OutOfRange:
        return "Das Datum der " + line + " Zeile liegt außerhalb der Jahre 100 bis 9999.";
    case LiteralProblem::Form:
        break;
    }
    return std::string(form);
}

// UTF-16, as Windows editors save "Unicode" text: it begins with its byte order mark, or,
// without one, with the first character of the file and a zero byte beside it.
bool isUtf16(std::string_view content) {
    return content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF") ||
           content.starts_with(std::string_view("#\0", 2)) ||
           content.starts_with(std::string_view("\0#", 2));
}

} // namespace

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
    if (isUtf16(content)) {
        return problem("Sie ist in UTF-16 gespeichert, nicht in ASCII oder UTF-8.");
    }
    const auto items = leadingItems(content, 2);
    if (items.empty()) {
        return problem("Sie ist leer.");
    }
    const LiteralReading first = readDateLiteral(items[0]);
    if (!first.value) {
        return problem(literalProblem(first.problem, "ersten",
                                      "Die erste Zeile ist kein Datum der Form #JJJJ-MM-TT#."));
    }
    if (items.size() < 2) {
        return problem("Die zweite Zeile mit der Uhrzeit fehlt.");
    }
    const LiteralReading second = readDateLiteral(items[1]);
    if (!second.value) {
        return problem(literalProblem(second.problem, "zweiten",
                                      "Die zweite Zeile ist keine Uhrzeit der Form #hh:mm:ss#."));
    }
    const core::DateTime date = *first.value;
    const core::DateTime time = *second.value;
    // Only days that the time fields themselves can carry are a carry; any other date on the
    // second line is not part of the target, since the file takes its time of day alone.
    const std::int64_t days = (time.startOfDay() - zeroDate).count();
    const std::int64_t carriedDays = days >= 0 && days <= maximumCarriedDays ? days : 0;

    const core::DateTime targetDate{date.startOfDay() + std::chrono::days{carriedDays}};
    core::Target target{targetDate.year(),
                        targetDate.month(),
                        targetDate.day(),
                        static_cast<std::uint8_t>(time.hour()),
                        static_cast<std::uint8_t>(time.minute()),
                        static_cast<std::uint8_t>(time.second())};
    if (!core::composeTarget(target)) {
        return problem("Das Ziel liegt außerhalb der Jahre 100 bis 9999.");
    }
    return {target, {}};
}

LoadResult loadTarget(const std::string& path, const file_access::Pause& pause) {
    using file_access::ReadStatus;

    LoadResult result;
    if (path.empty()) {
        result.status = LoadStatus::Unusable;
        result.reason = std::string(unknownFolder) +
                        " Darum gilt das voreingestellte Ziel, und ein neues Ziel kann nicht "
                        "gespeichert werden.";
        return result;
    }
    const auto read = file_access::readStart(path, maximumFileSize, pause);
    // Where no file stands (a folder, a device, a link the program does not follow), there is
    // none to keep.
    const auto unusable = [&](const std::string& sentence) {
        result.status = LoadStatus::Unusable;
        result.reason =
            "Die Einstellungsdatei " + quoted(path) + " kann nicht verwendet werden. " + sentence +
            (read.existed ? "\r\nBis zum nächsten Speichern gilt das voreingestellte Ziel; die "
                            "Datei bleibt unverändert."
                          : "\r\nEs gilt das voreingestellte Ziel.");
        return result;
    };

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
                      const std::optional<std::string>& userDirectory,
                      const file_access::Pause& pause) {
    if (path.empty()) {
        return {SaveStatus::Failed,
                "Das Ziel kann nicht gespeichert werden. " + std::string(unknownFolder)};
    }
    // Made at the first save, not at start-up: a user who never saves gets no folder.
    std::optional<file_access::Error> folderError;
    if (userDirectory && path == settingsPath(userDirectory, directorySeparator)) {
        folderError = makeFolders(*userDirectory);
    }
    const auto content = settingsFileContent(target);
    // Opened first even for a target out of range: the reason tells whether a file is kept.
    file_access::SaveFile file(path, pause);
    const bool opened = file.open();
    if (opened && content && file.commit(*content)) {
        return {SaveStatus::Saved, {}};
    }
    std::string why = describe(file.error());
    if (!content) {
        why = "Das Ziel liegt außerhalb der Jahre 100 bis 9999.";
    } else if (folderError) {
        // The file cannot be there, and the folder says why; root, kept out of a folder, is told
        // which and why.
        const bool keptOut = folderError->failure == file_access::Failure::RootForeignFolder ||
                             folderError->failure == file_access::Failure::RootSharedFolder;
        why = keptOut ? describe(*folderError)
                      : "Der Ordner " + quoted(folderError->where) +
                            " kann nicht angelegt werden. " + describe(*folderError);
    }
    std::string reason =
        "Die Einstellungsdatei " + quoted(path) + " konnte nicht gespeichert werden. " + why;
    if (file.damaged()) {
        reason += "\r\nDie Datei konnte dabei nicht vollständig geschrieben werden.";
    } else if (file.existed()) {
        reason += "\r\nDie bisherige Datei bleibt unverändert.";
    }
    return {SaveStatus::Failed, reason};
}

} // namespace settings
