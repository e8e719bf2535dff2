#include "settings/program_folder.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using core::Target;
using settings::LoadStatus;
using settings::SaveStatus;

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Whether the text is UTF-8 that any toolkit shows as it is: the lead byte's length, valid
// continuation bytes, no surrogates, nothing overlong or beyond U+10FFFF.
bool isValidUtf8(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = byte < 0x80       ? 1
                                   : byte >> 5 == 6  ? 2
                                   : byte >> 4 == 14 ? 3
                                   : byte >> 3 == 30 ? 4
                                                     : 0;
        if (length == 0 || at + length > text.size()) {
            return false;
        }
        std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (std::size_t next = 1; next < length; ++next) {
            const auto continuation = static_cast<unsigned char>(text[at + next]);
            if (continuation >> 6 != 2) {
                return false;
            }
            code = code << 6 | (continuation & 0x3F);
        }
        const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        at += length;
    }
    return true;
}

} // namespace

TEST(SettingsPath, OneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(settings::settingsPath("C:\\Programme\\Countdown", '\\'),
              "C:\\Programme\\Countdown\\Harrwerk.INI");
    EXPECT_EQ(settings::settingsPath("D:\\", '\\'), "D:\\Harrwerk.INI");
    EXPECT_EQ(settings::settingsPath("/opt/harrwerk", '/'), "/opt/harrwerk/Harrwerk.INI");
    EXPECT_EQ(settings::settingsPath("/", '/'), "/Harrwerk.INI");
    // A folder name need not be text; its bytes are kept.
    EXPECT_EQ(settings::settingsPath("/opt/Gr\xFC\xDF"
                                     "e",
                                     '/'),
              "/opt/Gr\xFC\xDF"
              "e/Harrwerk.INI");
    // An unknown folder gives no path at all, never the root of the file system.
    EXPECT_EQ(settings::settingsPath(std::nullopt, '/'), "");
    EXPECT_EQ(settings::settingsPath("", '/'), "");
}

TEST(SettingsFile, ExactBytesAndReadingBack) {
    struct Case {
        Target saved;
        const char* bytes;
        Target loaded;
    };
    const Case cases[] = {
        {core::defaultTarget, "#2006-07-14#\r\n#11:00:00#\r\n", {2006, 7, 14, 11, 0, 0}},
        {{2006, 7, 14, 25, 0, 0},
         "#2006-07-14#\r\n#1899-12-31 01:00:00#\r\n",
         {2006, 7, 15, 1, 0, 0}},
        {{2006, 7, 14, 24, 0, 0}, "#2006-07-14#\r\n#1899-12-31#\r\n", {2006, 7, 15, 0, 0, 0}},
        {{2006, 12, 31, 99, 99, 99},
         "#2006-12-31#\r\n#1900-01-03 04:40:39#\r\n",
         {2007, 1, 4, 4, 40, 39}},
        {{2026, 12, 24, 0, 0, 0}, "#2026-12-24#\r\n#00:00:00#\r\n", {2026, 12, 24, 0, 0, 0}},
        {{2026, 12, 24, 0, 75, 0}, "#2026-12-24#\r\n#01:15:00#\r\n", {2026, 12, 24, 1, 15, 0}},
        {{1899, 12, 30, 8, 0, 0}, "#00:00:00#\r\n#08:00:00#\r\n", {1899, 12, 30, 8, 0, 0}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("Harrwerk.INI");
        ASSERT_EQ(settings::saveTarget(path, c.saved).status, SaveStatus::Saved);
        EXPECT_EQ(folder.read("Harrwerk.INI"), c.bytes);
        const auto loaded = settings::loadTarget(path);
        EXPECT_EQ(loaded.status, LoadStatus::Loaded) << loaded.reason;
        EXPECT_EQ(loaded.target, c.loaded) << c.bytes;
        // Whatever was saved, the restart counts to the same instant.
        EXPECT_EQ(core::composeTarget(loaded.target), core::composeTarget(c.saved)) << c.bytes;
    }
}

TEST(SettingsFile, ReadsTheTolerableVariants) {
    const std::pair<const char*, Target> cases[] = {
        {"#2006-07-14#,#11:00:00#\r\n", {2006, 7, 14, 11, 0, 0}},
        {"#2006-07-14#\n#11:00:00#\n", {2006, 7, 14, 11, 0, 0}},
        {"#2006-07-14#\r\n#11:00:00#", {2006, 7, 14, 11, 0, 0}},
        {"  #2006-07-14#  \r\n\t#11:00:00# \r\n", {2006, 7, 14, 11, 0, 0}},
        {"#2006-07-14 09:30:00#\r\n#11:00:00#\r\n", {2006, 7, 14, 11, 0, 0}},
        {"#2006-07-14#\r\n#11:00:00#\r\nanything after the two lines\r\n", {2006, 7, 14, 11, 0, 0}},
        // A byte order mark, as editors on Windows write it.
        {"\xEF\xBB\xBF#2006-07-14#\r\n#11:00:00#\r\n", {2006, 7, 14, 11, 0, 0}},
        {"\xEF\xBB\xBF#2006-07-14#,#1899-12-31 01:00:00#", {2006, 7, 15, 1, 0, 0}},
        // The second line gives the time of day; a date there is a carry only within the ten
        // days the time fields can carry, and is dropped otherwise.
        {"#2006-07-14#\r\n#2006-07-14 11:00:00#\r\n", {2006, 7, 14, 11, 0, 0}},
        {"#2006-07-14#\r\n#2026-01-01 09:15:30#\r\n", {2006, 7, 14, 9, 15, 30}},
        {"#2006-07-14#\r\n#1899-12-29 11:00:00#\r\n", {2006, 7, 14, 11, 0, 0}},
        {"#2006-07-14#\r\n#0100-01-01 11:00:00#\r\n", {2006, 7, 14, 11, 0, 0}},
        {"#2006-07-14#\r\n#1899-12-30 11:00:00#\r\n", {2006, 7, 14, 11, 0, 0}},
        {"#2006-07-14#\r\n#1900-01-09 11:00:00#\r\n", {2006, 7, 24, 11, 0, 0}},
        {"#2006-07-14#\r\n#1900-01-10 11:00:00#\r\n", {2006, 7, 14, 11, 0, 0}},
        {"#2006-07-14#\r\n#2006-07-14#\r\n", {2006, 7, 14, 0, 0, 0}},
        {"#9999-12-31#\r\n#2006-07-14 23:59:59#\r\n", {9999, 12, 31, 23, 59, 59}},
    };
    for (const auto& [content, expected] : cases) {
        const auto parsed = settings::parseSettingsFileContent(content);
        ASSERT_TRUE(parsed.target) << content << parsed.problem;
        EXPECT_EQ(*parsed.target, expected) << content;
    }
}

TEST(SettingsFile, AMissingFileGivesTheDefaultsSilently) {
    TempFolder folder;
    const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
    EXPECT_EQ(loaded.status, LoadStatus::Absent);
    EXPECT_EQ(loaded.target, (Target{2006, 7, 14, 11, 0, 0}));
    EXPECT_TRUE(loaded.reason.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.file("Harrwerk.INI")));
}

TEST(SettingsFile, BadFilesGiveTheDefaultsAndAReasonAndStayUntouched) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "leer"},
        {"#2006-07-14#\r\n", "zweite Zeile"},
        {"#2006-07-14#", "zweite Zeile"},
        {"hello\r\nworld\r\n", "erste Zeile ist kein Datum der Form #JJJJ-MM-TT#"},
        // Literals of the right form that name no day, or none the program counts to.
        {"#2006-02-30#\r\n#11:00:00#\r\n", "Den Tag der ersten Zeile gibt es nicht."},
        {"#2007-02-29#\r\n#11:00:00#\r\n", "Den Tag der ersten Zeile gibt es nicht."},
        {"#2007-13-01#\r\n#11:00:00#\r\n", "Den Tag der ersten Zeile gibt es nicht."},
        {"#0099-12-31#\r\n#11:00:00#\r\n",
         "Das Datum der ersten Zeile liegt außerhalb der Jahre 100 bis 9999."},
        {"#2006-07-14 24:00:00#\r\n#11:00:00#\r\n", "Die Uhrzeit der ersten Zeile gibt es nicht."},
        {"#2006-07-14#\r\n#25:00:00#\r\n", "Die Uhrzeit der zweiten Zeile gibt es nicht."},
        {"#2006-07-14#\r\n#2006-07-14 25:00:00#\r\n",
         "Die Uhrzeit der zweiten Zeile gibt es nicht."},
        {"#2006-07-14#\r\n#2007-02-29 11:00:00#\r\n", "Den Tag der zweiten Zeile gibt es nicht."},
        {"#2006-07-14#\r\n#0050-01-01 11:00:00#\r\n",
         "Das Datum der zweiten Zeile liegt außerhalb der Jahre 100 bis 9999."},
        {"#2006-07-14#\r\n11:00\r\n", "zweite Zeile ist keine Uhrzeit der Form #hh:mm:ss#"},
        // A carried day that passes the last year says the same.
        {"#9999-12-31#\r\n#1899-12-31 01:00:00#\r\n",
         "Das Ziel liegt außerhalb der Jahre 100 bis 9999."},
        // Saved as "Unicode" by a Windows editor: little- and big-endian, with and without the
        // byte order mark.
        {std::string("\xFF\xFE#\0002\0000\0000\0006\0-\0", 12), "in UTF-16 gespeichert"},
        {std::string("\xFE\xFF\0#\0002\0000\0000\0006", 10), "in UTF-16 gespeichert"},
        {std::string("#\0002\0000\0000\0006\0-\0", 10), "in UTF-16 gespeichert"},
        {std::string("\x00\x01\xff\xfe\r\n\x80", 7), "erste Zeile"},
        // Only the first 4 KB are read, and the two lines must end within them.
        {std::string(5000, '#'), "länger als 4096 Bytes"},
        {"#2006-07-14#\r\n#11:00:00#" + std::string(5000, ' ') + "x", "länger als 4096 Bytes"},
        {"#2006-07-14#\r\n#25:00:00#\r\n" + std::string(5000, 'x'),
         "Die Uhrzeit der zweiten Zeile gibt es nicht."},
        {"\r\n#2006-07-14#\r\n#11:00:00#\r\n", "erste Zeile"},
        // Only one byte order mark, and only at the start.
        {"\xEF\xBB\xBF\xEF\xBB\xBF#2006-07-14#\r\n#11:00:00#\r\n", "erste Zeile"},
        {"#2006-07-14#\r\n\xEF\xBB\xBF#11:00:00#\r\n", "zweite Zeile"},
    };
    for (const auto& [content, problem] : cases) {
        TempFolder folder;
        folder.write("Harrwerk.INI", content);
        const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
        EXPECT_EQ(loaded.status, LoadStatus::Unusable);
        EXPECT_EQ(loaded.target, (Target{2006, 7, 14, 11, 0, 0}));
        EXPECT_THAT(loaded.reason, HasSubstr(problem));
        EXPECT_THAT(loaded.reason, HasSubstr(folder.file("Harrwerk.INI")));
        EXPECT_THAT(loaded.reason, HasSubstr("die Datei bleibt unverändert"));
        EXPECT_EQ(folder.read("Harrwerk.INI"), content);
    }
}

TEST(SettingsFile, AFolderInPlaceOfTheFileIsNotReadAndNotReplaced) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("Harrwerk.INI"));
    const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
    EXPECT_EQ(loaded.status, LoadStatus::Unusable);
    EXPECT_EQ(loaded.target, (Target{2006, 7, 14, 11, 0, 0}));
    EXPECT_THAT(loaded.reason, HasSubstr("keine gewöhnliche Datei"));
    // There is no file to keep unchanged.
    EXPECT_THAT(loaded.reason, Not(HasSubstr("Datei bleibt unverändert")));
    EXPECT_THAT(loaded.reason, HasSubstr("Es gilt das voreingestellte Ziel."));

    const auto saved = settings::saveTarget(folder.file("Harrwerk.INI"), {2007, 1, 1, 0, 0, 0});
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("Harrwerk.INI")));
}

TEST(SettingsFile, ALongFileIsReadByItsFirstTwoLines) {
    const std::string lines = "#2027-12-24#\r\n#18:00:00#\r\n";
    const std::string contents[] = {lines + std::string(5000, 'x'),
                                    lines + std::string(4096 - lines.size(), ' ') + "#",
                                    std::string(4000, ' ') + lines + std::string(100, '#')};
    for (const std::string& content : contents) {
        TempFolder folder;
        folder.write("Harrwerk.INI", content);
        const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
        EXPECT_EQ(loaded.status, LoadStatus::Loaded) << content.size() << loaded.reason;
        EXPECT_EQ(loaded.target, (Target{2027, 12, 24, 18, 0, 0})) << content.size();
    }
    // A sparse file of four gigabytes costs no disk space; reading it whole would show.
    TempFolder folder;
    folder.write("Harrwerk.INI", lines);
    std::filesystem::resize_file(folder.file("Harrwerk.INI"), 4ULL << 30);
    const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
    EXPECT_EQ(loaded.status, LoadStatus::Loaded) << loaded.reason;
    EXPECT_EQ(loaded.target, (Target{2027, 12, 24, 18, 0, 0}));
}

TEST(SettingsFile, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    const std::string path = folder.file("Harrwerk.INI");
    ASSERT_EQ(settings::saveTarget(path, {2006, 7, 14, 11, 0, 0}).status, SaveStatus::Saved);

    const auto outOfRange = settings::saveTarget(path, {9999, 12, 31, 25, 0, 0});
    EXPECT_EQ(outOfRange.status, SaveStatus::Failed);
    EXPECT_THAT(outOfRange.reason, HasSubstr(path));
    EXPECT_THAT(outOfRange.reason, HasSubstr("bleibt unverändert"));

    const auto noFolder =
        settings::saveTarget(folder.file("missing/Harrwerk.INI"), {2007, 1, 1, 0, 0, 0});
    EXPECT_EQ(noFolder.status, SaveStatus::Failed);
    EXPECT_THAT(noFolder.reason, HasSubstr("nicht vorhanden"));
    // There was no file to keep, so none is said to be kept.
    EXPECT_THAT(noFolder.reason, Not(HasSubstr("bleibt unverändert")));

    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(SettingsFile, AnUnknownProgramFolderGivesTheDefaultsAndNoSave) {
    const auto loaded = settings::loadTarget("");
    EXPECT_EQ(loaded.status, LoadStatus::Unusable);
    EXPECT_EQ(loaded.target, core::defaultTarget);
    EXPECT_THAT(loaded.reason,
                HasSubstr("Ordner für die Datei Harrwerk.INI lässt sich nicht ermitteln"));

    const auto saved = settings::saveTarget("", {2027, 1, 1, 0, 0, 0});
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_THAT(saved.reason,
                HasSubstr("Ordner für die Datei Harrwerk.INI lässt sich nicht ermitteln"));
}

TEST(SettingsFile, ReasonsStayReadableWhenTheFolderNameIsNotText) {
    TempFolder folder;
    // Latin-1 "Grüße", a line break, a byte that is never UTF-8 and an encoded surrogate.
    const std::string path = folder.file("Gr\xFC\xDF"
                                         "e\n\xFF\xED\xA0\x80") +
                             "/Harrwerk.INI";
    const auto saved = settings::saveTarget(path, {2027, 1, 1, 0, 0, 0});
    ASSERT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_TRUE(isValidUtf8(saved.reason)) << saved.reason;
    EXPECT_THAT(saved.reason, HasSubstr("Gr\uFFFD\uFFFDe\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"));
    EXPECT_THAT(saved.reason, HasSubstr("nicht vorhanden"));
}

TEST(SettingsFile, ASaveRemovesNoFileButItsOwnTemporary) {
    // Files a person or another program may keep beside the settings, some of them named
    // like a save's temporary file (or as older versions named theirs) and holding what a
    // save writes, as a save that was killed leaves them.
    const std::pair<std::string, std::string> others[] = {
        {"Harrwerk.INI.backup", "#2001-01-01#\r\n#01:00:00#\r\n"},
        {"Harrwerk.INI.orig01", "#2002-02-02#\r\n#02:00:00#\r\n"},
        {"Harrwerk.INI.abcdef", ""},
        {"Harrwerk.INI.tmp", "#2003-03-03#\r\n"},
        {".Harrwerk.INI.swp", "x"},
        {"harrwerk.ini.0123456789ab", "#"},
        {"Notizen.txt", "Geburtstag\r\n"},
        {"Harrwerk.INI.harrwerk-tmp", "#2004-04-04#\r\n"},
        {".Harrwerk.INI.harrwerk-tmp", "#2005-05-05#\r\n"},
        {".harrwerk-0123456789.tmp", "#2006-06-06#\r\n"},
        {".harrwerk-abcdefghij.tmp", "#2007-07-07#\r\n#"},
    };
    TempFolder folder;
    for (const auto& [name, content] : others) {
        folder.write(name, content);
    }
    const std::string path = folder.file("Harrwerk.INI");
    for (int save = 0; save < 100; ++save) {
        ASSERT_EQ(
            settings::saveTarget(path, {2027, 1, 1, static_cast<std::uint8_t>(save), 0, 0}).status,
            SaveStatus::Saved);
    }
    for (const auto& [name, content] : others) {
        EXPECT_EQ(folder.read(name), content) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              std::ssize(others) + 1);
}
