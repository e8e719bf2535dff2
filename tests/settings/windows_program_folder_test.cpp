#include "core/utf16.h"
#include "settings/program_folder.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include <windows.h>

using settings::folderOfModulePath;

namespace {

std::wstring wide(const std::string& utf8) {
    const std::u16string text = core::toUtf16(utf8);
    return {text.begin(), text.end()};
}

// Started as a copy in another folder, this program writes down the folder it finds itself
// in, and ends.
const bool folderWasReported = [] {
    wchar_t report[32768];
    const DWORD length = GetEnvironmentVariableW(L"HARRWERK_TEST_REPORT", report, 32768);
    if (length == 0 || length >= 32768) {
        return false;
    }
    const auto folder = settings::programDirectory();
    TempFolder::writeFile(core::toUtf8(std::u16string(report, report + length)),
                          folder ? "folder:" + *folder : "nothing");
    ExitProcess(0);
}();

// Runs a copy of this program from the folder and returns what it reported.
std::string folderSeenFrom(const std::string& folder, const std::string& report) {
    std::wstring self(32768, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    const std::wstring copy = wide(folder) + L"\\harrwerk.exe";
    if (!CopyFileW(self.c_str(), (L"\\\\?\\" + copy).c_str(), FALSE)) {
        return "copy failed";
    }
    SetEnvironmentVariableW(L"HARRWERK_TEST_REPORT", wide(report).c_str());
    std::wstring command = L"\"" + copy + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(copy.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process) != 0;
    SetEnvironmentVariableW(L"HARRWERK_TEST_REPORT", nullptr);
    if (!started) {
        return "start failed";
    }
    WaitForSingleObject(process.hProcess, 60'000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return TempFolder::readFile(report);
}

} // namespace

TEST(Win32ProgramFolder, IsTheModulePathWithoutItsFileName) {
    const std::pair<std::u16string, std::optional<std::string>> cases[] = {
        {u"C:\\Programme\\Countdown\\harrwerk.exe", "C:\\Programme\\Countdown"},
        {u"D:\\harrwerk.exe", "D:\\"},
        {u"C:\\\u00DCbungen\\J\u00FCrgen\\harrwerk.exe", "C:\\\u00DCbungen\\J\u00FCrgen"},
        {u"\\\\?\\C:\\Lang\\harrwerk.exe", "\\\\?\\C:\\Lang"},
        {u"\\\\server\\share\\harrwerk.exe", "\\\\server\\share"},
        {std::u16string{u'C', u':', u'\\', char16_t{0xD800}, u'\\', u'h'}, "C:\\\xED\xA0\x80"},
        {u"harrwerk.exe", std::nullopt},
    };
    for (const auto& [path, folder] : cases) {
        EXPECT_EQ(folderOfModulePath(path), folder) << core::toUtf8(path);
    }
}

TEST(Win32ProgramFolder, IsWhereTheProgramRunsFromHoweverItIsNamed) {
    TempFolder temp;
    const std::string nonAscii = temp.file("Übungen") + "\\Jürgen";
    std::filesystem::create_directories(TempFolder::fromUtf8(nonAscii));
    const std::string seen = folderSeenFrom(nonAscii, temp.file("bericht.txt"));
    // The system may name the folder in the extended form.
    EXPECT_TRUE(seen == "folder:" + nonAscii || seen == "folder:\\\\?\\" + nonAscii) << seen;
}

TEST(Win32ProgramFolder, GrowsItsBufferUntilTheWholePathFits) {
    // Wine cannot start a program from a path longer than 260 characters, so a buffer far too
    // small for this program's own path stands in for a long path.
    const auto folder = settings::programDirectory();
    ASSERT_TRUE(folder.has_value());
    for (const std::size_t first : {std::size_t{1}, std::size_t{8}, folder->size()}) {
        EXPECT_EQ(settings::programDirectory(first), folder) << first;
    }
}

TEST(Win32UserFolder, IsHarrwerkInTheRoamingApplicationData) {
    wchar_t appData[32768];
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", appData, 32768);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(settings::userDirectory(),
              core::toUtf8(std::u16string(appData, appData + length)) + "\\Harrwerk");
}

TEST(Win32UserFolder, KeepsTheTargetWhereTheProgramsFolderTakesNoFile) {
    // Wine runs as the Linux user, root in CI, and ignores a folder's read-only mark, as
    // Windows does: a folder of the Linux system that takes no file even from root stands in
    // for a program folder the user cannot write to.
    const std::string closed = "Z:\\proc";
    if (GetFileAttributesW(L"Z:\\proc\\self") == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "needs Wine on Linux for a folder that takes no file";
    }
    TempFolder temp;
    const std::string user = temp.file("Roaming") + "\\Harrwerk";
    const std::string path = settings::settingsFilePath(closed, user, '\\');
    ASSERT_EQ(path, user + "\\Harrwerk.INI");
    const auto first = settings::loadTarget(path);
    EXPECT_EQ(first.status, settings::LoadStatus::Absent);
    EXPECT_FALSE(std::filesystem::exists(TempFolder::fromUtf8(user)));
    const core::Target target{2030, 1, 2, 3, 4, 5};
    const auto saved = settings::saveTarget(path, target, user);
    ASSERT_EQ(saved.status, settings::SaveStatus::Saved) << saved.reason;
    EXPECT_EQ(TempFolder::readFile(path), "#2030-01-02#\r\n#03:04:05#\r\n");
    // Started again, the program finds the same file and the saved target.
    EXPECT_EQ(settings::settingsFilePath(closed, user, '\\'), path);
    const auto loaded = settings::loadTarget(path);
    EXPECT_EQ(loaded.status, settings::LoadStatus::Loaded) << loaded.reason;
    EXPECT_EQ(loaded.target, target);
}

TEST(Win32UserFolder, IsNotUsedWhereTheProgramsFolderTakesAFile) {
    TempFolder program;
    TempFolder user;
    EXPECT_EQ(settings::settingsFilePath(program.utf8(), user.utf8(), '\\'),
              program.file("Harrwerk.INI"));
    // Trying whether the folder takes a file leaves none behind.
    EXPECT_TRUE(std::filesystem::is_empty(program.path()));
}

TEST(Win32UserFolder, AFileWhereItShouldBeIsNamed) {
    TempFolder roaming;
    roaming.write("Harrwerk", "");
    const std::string user = roaming.file("Harrwerk");
    const auto saved = settings::saveTarget(user + "\\Harrwerk.INI", {2030, 1, 2, 3, 4, 5}, user);
    EXPECT_EQ(saved.status, settings::SaveStatus::Failed);
    EXPECT_NE(saved.reason.find("Der Ordner „" + user +
                                "“ kann nicht angelegt werden. An seiner Stelle steht eine Datei."),
              std::string::npos)
        << saved.reason;
    EXPECT_EQ(roaming.read("Harrwerk"), "");
}
