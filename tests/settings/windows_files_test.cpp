// Settings files that Windows itself makes difficult: attributes, devices, files other
// programs hold open, long and non-ASCII paths, and saves killed half-way.
#include "core/utf16.h"
#include "settings/file_access.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include <windows.h>

using settings::LoadStatus;
using settings::SaveStatus;
namespace fs = std::filesystem;

namespace {

constexpr core::Target oldTarget{2006, 7, 14, 11, 0, 0};
constexpr core::Target newTarget{2027, 12, 24, 25, 30, 0};
const std::string oldBytes = "#2006-07-14#\r\n#11:00:00#\r\n";
const std::string newBytes = "#2027-12-24#\r\n#1899-12-31 01:30:00#\r\n";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::wstring wide(const std::string& utf8) {
    const std::u16string text = core::toUtf16(utf8);
    return {text.begin(), text.end()};
}

// The extended form that lets every call below take paths of any length.
std::wstring extended(const std::string& utf8) {
    return L"\\\\?\\" + wide(utf8);
}

std::string environment(const wchar_t* name) {
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
    if (length == 0 || length >= 32768) {
        return {};
    }
    return core::toUtf8(std::u16string(value, value + length));
}

std::wstring thisProgram() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// Another process: this test program started again in one of the roles below, chosen by the
// environment, so that sharing and killing happen between processes as they would between
// Harrwerk and another program.
class Child {
public:
    Child(const wchar_t* role, const std::string& path, const std::wstring& program = {}) {
        SetEnvironmentVariableW(L"HARRWERK_TEST_ROLE", role);
        SetEnvironmentVariableW(L"HARRWERK_TEST_PATH", wide(path).c_str());
        std::wstring command = L"\"" + (program.empty() ? thisProgram() : program) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        m_started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &m_process) != 0;
        SetEnvironmentVariableW(L"HARRWERK_TEST_ROLE", nullptr);
        SetEnvironmentVariableW(L"HARRWERK_TEST_PATH", nullptr);
        if (m_started) {
            CloseHandle(m_process.hThread);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (m_started) {
            kill();
            CloseHandle(m_process.hProcess);
        }
    }
    bool started() const { return m_started; }
    void kill() const {
        TerminateProcess(m_process.hProcess, 9);
        WaitForSingleObject(m_process.hProcess, INFINITE);
    }
    DWORD waitForExit() const {
        WaitForSingleObject(m_process.hProcess, 60'000);
        DWORD code = 0;
        GetExitCodeProcess(m_process.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started{false};
};

// The child's side: saves in a loop, or holds a file open without sharing. It tells the parent it
// is ready through a file beside the path, and then runs until it is killed.
[[noreturn]] void playRole(const std::string& role, const std::string& path) {
    const auto ready = [&path] { TempFolder::writeFile(path + ".ready", "1"); };
    if (role == "save") {
        // Ready once the first save is through, so that every kill lands among saves.
        settings::saveTarget(path, newTarget);
        ready();
        for (bool useNew = false;; useNew = !useNew) {
            settings::saveTarget(path, useNew ? newTarget : oldTarget);
        }
    }
    if (role == "hold") {
        const HANDLE held = CreateFileW(extended(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
        if (held != INVALID_HANDLE_VALUE) {
            ready();
        }
        Sleep(INFINITE);
    }
    ExitProcess(3);
}

const bool roleWasPlayed = [] {
    const std::string role = environment(L"HARRWERK_TEST_ROLE");
    if (!role.empty()) {
        playRole(role, environment(L"HARRWERK_TEST_PATH"));
    }
    return false;
}();

bool waitUntilReady(const std::string& path) {
    for (int wait = 0; wait < 3000; ++wait) {
        if (GetFileAttributesW(extended(path + ".ready").c_str()) != INVALID_FILE_ATTRIBUTES) {
            return true;
        }
        Sleep(10);
    }
    return false;
}

std::size_t otherFiles(const TempFolder& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const auto name = entry.path().filename().wstring();
        count += name != L"Harrwerk.INI" && name.find(L".ready") == std::wstring::npos;
    }
    return count;
}

void setAttributes(const std::string& path, DWORD attributes) {
    SetFileAttributesW(extended(path).c_str(), attributes);
}

DWORD attributesOf(const std::string& path) {
    return GetFileAttributesW(extended(path).c_str());
}

// Makes folders of 100-character names, each in the one before, until the path is at least
// length characters long, and returns it.
std::string makeLongFolder(const std::string& base, std::size_t length) {
    std::string path = base;
    while (path.size() < length) {
        path += "\\" + std::string(100, 'o');
        CreateDirectoryW(extended(path).c_str(), nullptr);
    }
    return path;
}

std::string readAnyLength(const std::string& path) {
    const HANDLE file = CreateFileW(extended(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    char buffer[256];
    DWORD count = 0;
    std::string content;
    while (ReadFile(file, buffer, sizeof buffer, &count, nullptr) && count > 0) {
        content.append(buffer, count);
    }
    CloseHandle(file);
    return content;
}

} // namespace

TEST(WindowsFiles, WhatStandsAtThePathDecidesTheSave) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> make;
        SaveStatus status;
        const char* reason;
        std::function<bool(const TempFolder&)> kept; // what must hold afterwards
    };
    const auto fileKept = [](const TempFolder& folder) {
        return folder.read("Harrwerk.INI") == oldBytes;
    };
    const Case cases[] = {
        {"a read-only file is kept",
         [](const TempFolder& folder) {
             folder.write("Harrwerk.INI", oldBytes);
             setAttributes(folder.file("Harrwerk.INI"), FILE_ATTRIBUTE_READONLY);
         },
         SaveStatus::Failed, "schreibgeschützt",
         [&](const TempFolder& folder) {
             return fileKept(folder) &&
                    (attributesOf(folder.file("Harrwerk.INI")) & FILE_ATTRIBUTE_READONLY);
         }},
        {"a folder in the file's place",
         [](const TempFolder& folder) { fs::create_directory(folder.path() / "Harrwerk.INI"); },
         SaveStatus::Failed, "Ordner",
         [](const TempFolder& folder) { return fs::is_directory(folder.path() / "Harrwerk.INI"); }},
        // A hidden or system file is not read at start-up; the file a save leaves must be,
        // or the new target would be gone after a restart. Other marks stay.
        {"a hidden system file is replaced by one the next start reads",
         [](const TempFolder& folder) {
             folder.write("Harrwerk.INI", oldBytes);
             setAttributes(folder.file("Harrwerk.INI"),
                           FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
         },
         SaveStatus::Saved, nullptr,
         [](const TempFolder& folder) {
             const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
             return folder.read("Harrwerk.INI") == newBytes &&
                    loaded.status == LoadStatus::Loaded &&
                    attributesOf(folder.file("Harrwerk.INI")) == FILE_ATTRIBUTE_ARCHIVE;
         }},
        {"a new file is an ordinary one", [](const TempFolder&) {}, SaveStatus::Saved, nullptr,
         [](const TempFolder& folder) {
             const DWORD attributes = attributesOf(folder.file("Harrwerk.INI"));
             return folder.read("Harrwerk.INI") == newBytes &&
                    !(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY |
                                    FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY));
         }},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        c.make(folder);
        const auto saved = settings::saveTarget(folder.file("Harrwerk.INI"), newTarget);
        EXPECT_EQ(saved.status, c.status) << c.what << ": " << saved.reason;
        if (c.reason) {
            EXPECT_TRUE(contains(saved.reason, c.reason)) << c.what << ": " << saved.reason;
        }
        EXPECT_TRUE(c.kept(folder)) << c.what;
        EXPECT_EQ(otherFiles(folder), 0u) << c.what;
    }
}

TEST(WindowsFiles, DevicesAndPipesAreNeitherReadNorWritten) {
    TempFolder folder;
    const std::string paths[] = {
        folder.file("NUL"),      folder.file("CON"),
        folder.file("aux.ini"),  folder.file("COM1"),
        folder.file("lpt9.txt"), folder.file("Con .INI"),
        "\\\\.\\pipe\\harrwerk", "\\\\.\\NUL",
    };
    for (const std::string& path : paths) {
        const auto loaded = settings::loadTarget(path);
        EXPECT_EQ(loaded.status, LoadStatus::Unusable) << path;
        EXPECT_EQ(loaded.target, core::defaultTarget) << path;
        EXPECT_TRUE(contains(loaded.reason, "keine gewöhnliche Datei")) << loaded.reason;
        const auto saved = settings::saveTarget(path, newTarget);
        EXPECT_EQ(saved.status, SaveStatus::Failed) << path;
        EXPECT_TRUE(contains(saved.reason, "keine gewöhnliche Datei")) << saved.reason;
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(WindowsFiles, HiddenAndSystemFilesAreNotFound) {
    const DWORD attributes[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                                FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY};
    for (const DWORD attribute : attributes) {
        TempFolder folder;
        folder.write("Harrwerk.INI", "#2027-12-24#\r\n#18:00:00#\r\n");
        setAttributes(folder.file("Harrwerk.INI"), attribute);
        const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
        EXPECT_EQ(loaded.status, LoadStatus::Absent) << attribute;
        EXPECT_EQ(loaded.target, core::defaultTarget) << attribute;
    }
    TempFolder folder;
    folder.write("Harrwerk.INI", "#2027-12-24#\r\n#18:00:00#\r\n");
    setAttributes(folder.file("Harrwerk.INI"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(settings::loadTarget(folder.file("Harrwerk.INI")).status, LoadStatus::Loaded);
}

TEST(WindowsFiles, AFileAnotherProgramHoldsOpenIsKeptAndNamed) {
    TempFolder folder;
    folder.write("Harrwerk.INI", oldBytes);
    const Child holder(L"hold", folder.file("Harrwerk.INI"));
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(waitUntilReady(folder.file("Harrwerk.INI")));
    const auto saved = settings::saveTarget(folder.file("Harrwerk.INI"), newTarget);
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_TRUE(contains(saved.reason, "von einem anderen Programm verwendet")) << saved.reason;
    holder.kill();
    EXPECT_EQ(folder.read("Harrwerk.INI"), oldBytes);
    EXPECT_EQ(otherFiles(folder), 0u);
}

TEST(WindowsFiles, NonAsciiAndLongPathsWork) {
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder&)> make; // returns the program folder
    };
    const Case cases[] = {
        {"non-ASCII folder names",
         [](const TempFolder& temp) {
             const std::string folder = temp.file("Übungen") + "\\Jürgen";
             fs::create_directories(TempFolder::fromUtf8(folder));
             return folder;
         }},
        {"a path longer than 260 characters",
         [](const TempFolder& temp) { return makeLongFolder(temp.file("lang"), 600); }},
        // Wine keeps files in the Linux file system and passes whole paths to it, so it cannot
        // go past Linux's 4096 bytes, although Windows itself goes to 32 767 characters.
        {"a path of 3000 characters, with non-ASCII names in it",
         [](const TempFolder& temp) { return makeLongFolder(temp.file("Größe"), 3000); }},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        CreateDirectoryW(extended(temp.file("lang")).c_str(), nullptr);
        CreateDirectoryW(extended(temp.file("Größe")).c_str(), nullptr);
        const std::string folder = c.make(temp);
        const std::string path = settings::settingsPath(folder, '\\');
        const auto saved = settings::saveTarget(path, newTarget);
        ASSERT_EQ(saved.status, SaveStatus::Saved) << c.what << ": " << saved.reason;
        EXPECT_EQ(readAnyLength(path), newBytes) << c.what;
        ASSERT_EQ(settings::saveTarget(path, {2030, 1, 2, 3, 4, 5}).status, SaveStatus::Saved)
            << c.what;
        const auto loaded = settings::loadTarget(path);
        EXPECT_EQ(loaded.status, LoadStatus::Loaded) << c.what << ": " << loaded.reason;
        EXPECT_EQ(loaded.target, (core::Target{2030, 1, 2, 3, 4, 5})) << c.what;
    }
}

TEST(WindowsFiles, ASaveKilledHalfWayLeavesTheOldOrTheNewFileAndTheNextCleansUp) {
    TempFolder folder;
    const std::string path = folder.file("Harrwerk.INI");
    ASSERT_EQ(settings::saveTarget(path, oldTarget).status, SaveStatus::Saved);
    std::mt19937 random(20061214);
    std::uniform_int_distribution<int> milliseconds(0, 40);
    for (int round = 0; round < 12; ++round) {
        DeleteFileW(extended(path + ".ready").c_str());
        const Child saver(L"save", path);
        ASSERT_TRUE(saver.started());
        ASSERT_TRUE(waitUntilReady(path));
        Sleep(static_cast<DWORD>(milliseconds(random)));
        saver.kill();
        const std::string bytes = folder.read("Harrwerk.INI");
        ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "round " << round << ": " << bytes;
        // A killed save can leave its own temporary file; the next save clears it away.
        ASSERT_LE(otherFiles(folder), 1u) << "round " << round;
    }
    ASSERT_EQ(settings::saveTarget(path, newTarget).status, SaveStatus::Saved);
    EXPECT_EQ(otherFiles(folder), 0u);
    EXPECT_EQ(settings::loadTarget(path).target, (core::Target{2027, 12, 25, 1, 30, 0}));
}

TEST(WindowsFiles, AnAbandonedTemporaryIsRemovedButNotOneStillBeingWritten) {
    TempFolder folder;
    const std::string path = folder.file("Harrwerk.INI");
    const std::string temporary = settings::file_access::temporaryName("Harrwerk.INI");
    folder.write("Harrwerk.INI", oldBytes);

    // Left by a save that was killed: the next save clears it away.
    folder.write(temporary, "#2027-12-24#\r\n#18");
    ASSERT_EQ(settings::saveTarget(path, newTarget).status, SaveStatus::Saved);
    EXPECT_FALSE(fs::exists(folder.path() / temporary));
    EXPECT_EQ(folder.read("Harrwerk.INI"), newBytes);

    // A save that is still writing keeps its file open without sharing: this one waits, then
    // gives up and keeps both files.
    folder.write("Harrwerk.INI", oldBytes);
    folder.write(temporary, "#2027-12-24#\r\n#18");
    const HANDLE held = CreateFileW(extended(folder.file(temporary)).c_str(), GENERIC_WRITE, 0,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto saved = settings::saveTarget(path, newTarget);
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_TRUE(contains(saved.reason, "von einem anderen Programm verwendet")) << saved.reason;
    CloseHandle(held);
    EXPECT_EQ(folder.read(temporary), "#2027-12-24#\r\n#18");
    EXPECT_EQ(folder.read("Harrwerk.INI"), oldBytes);

    ASSERT_EQ(settings::saveTarget(path, newTarget).status, SaveStatus::Saved);
    EXPECT_FALSE(fs::exists(folder.path() / temporary));
    EXPECT_EQ(folder.read("Harrwerk.INI"), newBytes);
}

// Runs inside tests/settings/full_disk.sh, which mounts a full file system and names its folder.
TEST(WindowsFiles, ASaveOnAFullDiskSaysSoAndKeepsTheOldFile) {
    const std::string disk = environment(L"HARRWERK_FULL_DISK");
    if (disk.empty()) {
        GTEST_SKIP() << "runs on a full disk that full_disk.sh provides";
    }
    const std::string path = disk + "\\Harrwerk.INI";
    const auto saved = settings::saveTarget(path, newTarget);
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_TRUE(contains(saved.reason, "kein Platz mehr")) << saved.reason;
    EXPECT_TRUE(contains(saved.reason, "bleibt unverändert")) << saved.reason;
    EXPECT_EQ(TempFolder::readFile(path), oldBytes);
    EXPECT_FALSE(fs::exists(
        TempFolder::fromUtf8(disk + "\\" + settings::file_access::temporaryName("Harrwerk.INI"))));
}
