#include "settings/settings_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using core::Target;
using settings::LoadStatus;
using settings::SaveStatus;

namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(SettingsPath, OneSeparatorBetweenFolderAndName) {
    EXPECT_EQ(settings::settingsPath("C:\\Programme\\Countdown", '\\'),
              "C:\\Programme\\Countdown\\Harrwerk.INI");
    EXPECT_EQ(settings::settingsPath("D:\\", '\\'), "D:\\Harrwerk.INI");
    EXPECT_EQ(settings::settingsPath("/opt/harrwerk", '/'), "/opt/harrwerk/Harrwerk.INI");
    EXPECT_EQ(settings::settingsPath("/", '/'), "/Harrwerk.INI");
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
        {"hello\r\nworld\r\n", "erste Zeile"},
        {"#2006-02-30#\r\n#11:00:00#\r\n", "erste Zeile"},
        {"#2006-07-14#\r\n#25:00:00#\r\n", "zweite Zeile"},
        {"#2006-07-14#\r\n#2006-07-14 25:00:00#\r\n", "zweite Zeile"},
        {"#9999-12-31#\r\n#1899-12-31 01:00:00#\r\n", "9999"},
        {std::string("\x00\x01\xff\xfe\r\n\x80", 7), "erste Zeile"},
        {std::string(5000, '#'), "zu gro"},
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
        EXPECT_TRUE(contains(loaded.reason, problem)) << loaded.reason;
        EXPECT_TRUE(contains(loaded.reason, folder.file("Harrwerk.INI"))) << loaded.reason;
        EXPECT_EQ(folder.read("Harrwerk.INI"), content);
    }
}

TEST(SettingsFile, AFolderInPlaceOfTheFileIsNotReadAndNotReplaced) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("Harrwerk.INI"));
    const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
    EXPECT_EQ(loaded.status, LoadStatus::Unusable);
    EXPECT_EQ(loaded.target, (Target{2006, 7, 14, 11, 0, 0}));
    EXPECT_TRUE(contains(loaded.reason, "keine gewöhnliche Datei")) << loaded.reason;

    const auto saved = settings::saveTarget(folder.file("Harrwerk.INI"), {2007, 1, 1, 0, 0, 0});
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("Harrwerk.INI")));
}

TEST(SettingsFile, AHugeFileIsNotReadWhole) {
    TempFolder folder;
    {
        std::ofstream out(folder.file("Harrwerk.INI"), std::ios::binary);
        out << "#2006-07-14#\r\n#11:00:00#\r\n";
    }
    // A sparse file of four gigabytes costs no disk space; reading it whole would show.
    std::filesystem::resize_file(folder.file("Harrwerk.INI"), 4ULL << 30);
    const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
    EXPECT_EQ(loaded.status, LoadStatus::Unusable);
    EXPECT_TRUE(contains(loaded.reason, "zu gro")) << loaded.reason;
}

TEST(SettingsFile, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    const std::string path = folder.file("Harrwerk.INI");
    ASSERT_EQ(settings::saveTarget(path, {2006, 7, 14, 11, 0, 0}).status, SaveStatus::Saved);

    const auto outOfRange = settings::saveTarget(path, {9999, 12, 31, 25, 0, 0});
    EXPECT_EQ(outOfRange.status, SaveStatus::Failed);
    EXPECT_TRUE(contains(outOfRange.reason, path)) << outOfRange.reason;

    const auto noFolder =
        settings::saveTarget(folder.file("missing/Harrwerk.INI"), {2007, 1, 1, 0, 0, 0});
    EXPECT_EQ(noFolder.status, SaveStatus::Failed);
    EXPECT_FALSE(noFolder.reason.empty());

    EXPECT_EQ(folder.read("Harrwerk.INI"), "#2006-07-14#\r\n#11:00:00#\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}
