// Settings files that Windows itself makes difficult: attributes, devices, files other
// programs hold open, long and non-ASCII paths, and saves killed half-way.
#include "core/utf16.h"
#include "settings/program_folder.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>

#include <windows.h>

using settings::LoadStatus;
using settings::SaveStatus;
namespace fs = std::filesystem;

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr core::Target oldTarget{2006, 7, 14, 11, 0, 0};
constexpr core::Target newTarget{2027, 12, 24, 25, 30, 0};
const std::string oldBytes = "#2006-07-14#\r\n#11:00:00#\r\n";
const std::string newBytes = "#2027-12-24#\r\n#1899-12-31 01:30:00#\r\n";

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

// The child's side: saves in a loop, or holds a file open: without sharing it ("hold"), as a
// viewer does that lets others read, write and delete it ("share"), or read and write it
// ("share-no-delete"), or as a sync client that writes it itself and lets others do all
// ("share-writing"). It tells the parent it is ready through a file beside the path, and then
// runs until it is killed.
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
    if (role == "share" || role == "share-no-delete" || role == "share-writing") {
        const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE |
                              (role == "share-no-delete" ? 0 : FILE_SHARE_DELETE);
        const DWORD access = GENERIC_READ | (role == "share-writing" ? GENERIC_WRITE : 0);
        const HANDLE held = CreateFileW(extended(path).c_str(), access, sharing, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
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

// Runs a shell command in the folder on the Linux system beneath Wine, for what no Windows call
// makes there: symbolic links and pipes. Wine gives no handle to wait on for a Linux program,
// so the command leaves its exit status in a file that appears whole when it is done. Nothing
// when this is not Wine on Linux, or the command never finished. The command goes inside double
// quotes, so it holds none itself.
std::optional<int> onLinux(const TempFolder& folder, const std::string& command) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) {
        return std::nullopt;
    }
    std::wstring line = L"Z:\\bin\\sh -c \"" + wide(command) +
                        L"; echo $? >.status.part && mv .status.part .status\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        wide(folder.utf8()).c_str(), &startup, &process)) {
        return std::nullopt;
    }
    for (int wait = 0; wait < 1000; ++wait) {
        const std::string status = folder.read(".status");
        if (!status.empty()) {
            DeleteFileW(extended(folder.file(".status")).c_str());
            return std::stoi(status);
        }
        Sleep(10);
    }
    return std::nullopt;
}

// Takes the Linux links and pipes out of the folder before it goes: Windows' file calls take a
// link to a folder for the folder, and would clear out the folder it leads to.
class LinuxFiles {
public:
    explicit LinuxFiles(const TempFolder& folder) : m_folder(folder) {}
    LinuxFiles(const LinuxFiles&) = delete;
    LinuxFiles& operator=(const LinuxFiles&) = delete;
    ~LinuxFiles() { onLinux(m_folder, "find . ! -type f ! -type d -delete"); }

private:
    const TempFolder& m_folder;
};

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
            EXPECT_THAT(saved.reason, HasSubstr(c.reason)) << c.what << ": " << saved.reason;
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
        EXPECT_THAT(loaded.reason, HasSubstr("keine gewöhnliche Datei"));
        const auto saved = settings::saveTarget(path, newTarget);
        EXPECT_EQ(saved.status, SaveStatus::Failed) << path;
        EXPECT_THAT(saved.reason, HasSubstr("keine gewöhnliche Datei"));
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
    EXPECT_THAT(saved.reason, HasSubstr("von einem anderen Programm verwendet"));
    holder.kill();
    EXPECT_EQ(folder.read("Harrwerk.INI"), oldBytes);
    EXPECT_EQ(otherFiles(folder), 0u);
}

// A viewer, an indexer or a sync client holds the file open and lets others write it: the
// rename over it is refused, and the save writes it where it stands.
TEST(WindowsFiles, AFileAnotherProgramHoldsOpenForOthersToWriteIsSaved) {
    for (const wchar_t* role : {L"share", L"share-no-delete"}) {
        TempFolder folder;
        folder.write("Harrwerk.INI", oldBytes);
        const Child holder(role, folder.file("Harrwerk.INI"));
        ASSERT_TRUE(holder.started());
        ASSERT_TRUE(waitUntilReady(folder.file("Harrwerk.INI")));
        int pauses = 0;
        const auto saved =
            settings::saveTarget(folder.file("Harrwerk.INI"), newTarget, std::nullopt,
                                 [&pauses](std::chrono::milliseconds) { ++pauses; });
        EXPECT_EQ(saved.status, SaveStatus::Saved) << saved.reason;
        holder.kill();
        EXPECT_EQ(folder.read("Harrwerk.INI"), newBytes);
        EXPECT_EQ(otherFiles(folder), 0u);
    }
}

// One that writes the file itself is not written over; the message says who has it.
TEST(WindowsFiles, AFileAnotherProgramWritesIsKeptAndNamed) {
    TempFolder folder;
    folder.write("Harrwerk.INI", oldBytes);
    const Child holder(L"share-writing", folder.file("Harrwerk.INI"));
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(waitUntilReady(folder.file("Harrwerk.INI")));
    const auto saved = settings::saveTarget(folder.file("Harrwerk.INI"), newTarget, std::nullopt,
                                            [](std::chrono::milliseconds) {});
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_THAT(saved.reason, HasSubstr("von einem anderen Programm verwendet"));
    EXPECT_THAT(saved.reason, HasSubstr("bleibt unverändert"));
    holder.kill();
    EXPECT_EQ(folder.read("Harrwerk.INI"), oldBytes);
    EXPECT_EQ(otherFiles(folder), 0u);
}

// A virus scanner or a backup holds the file for itself for a moment, just as the program starts.
TEST(WindowsFiles, AFileHeldForAMomentAtStartUpIsWaitedFor) {
    TempFolder folder;
    folder.write("Harrwerk.INI", "#2027-12-24#\r\n#18:00:00#\r\n");
    const Child holder(L"hold", folder.file("Harrwerk.INI"));
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(waitUntilReady(folder.file("Harrwerk.INI")));
    int pauses = 0;
    const auto loaded =
        settings::loadTarget(folder.file("Harrwerk.INI"), [&](std::chrono::milliseconds) {
            if (++pauses == 3) {
                holder.kill();
            }
        });
    EXPECT_EQ(loaded.status, LoadStatus::Loaded) << loaded.reason;
    EXPECT_EQ(loaded.target, (core::Target{2027, 12, 24, 18, 0, 0}));
    EXPECT_EQ(pauses, 3);
}

TEST(WindowsFiles, AFileHeldLongerAtStartUpGivesTheReasonAfterASecond) {
    TempFolder folder;
    folder.write("Harrwerk.INI", oldBytes);
    const Child holder(L"hold", folder.file("Harrwerk.INI"));
    ASSERT_TRUE(holder.started());
    ASSERT_TRUE(waitUntilReady(folder.file("Harrwerk.INI")));
    std::chrono::milliseconds waited{0};
    const auto loaded =
        settings::loadTarget(folder.file("Harrwerk.INI"),
                             [&waited](std::chrono::milliseconds pause) { waited += pause; });
    EXPECT_EQ(loaded.status, LoadStatus::Unusable);
    EXPECT_THAT(loaded.reason, HasSubstr("von einem anderen Programm verwendet"));
    EXPECT_THAT(loaded.reason, HasSubstr("die Datei bleibt unverändert"));
    EXPECT_GE(waited, std::chrono::milliseconds(800));
    EXPECT_LE(waited, std::chrono::milliseconds(1200));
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

TEST(WindowsFiles, ASaveKilledHalfWayLeavesTheOldOrTheNewFile) {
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
        // A killed save can leave its own temporary file behind, hidden.
        ASSERT_LE(otherFiles(folder), static_cast<std::size_t>(round) + 1) << "round " << round;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const auto name = entry.path().filename().wstring();
            if (name.rfind(L".harrwerk-", 0) == 0) {
                EXPECT_TRUE(GetFileAttributesW(entry.path().c_str()) & FILE_ATTRIBUTE_HIDDEN);
            }
        }
    }
    // The next save reads nothing of them, and removes none.
    const std::size_t left = otherFiles(folder);
    ASSERT_EQ(settings::saveTarget(path, newTarget).status, SaveStatus::Saved);
    EXPECT_EQ(otherFiles(folder), left);
    EXPECT_EQ(settings::loadTarget(path).target, (core::Target{2027, 12, 25, 1, 30, 0}));
}

TEST(WindowsFiles, AFileOfANameNearTheLongestIsSaved) {
    // A temporary file named after this one would pass the 255 characters a name may have.
    TempFolder folder;
    const std::string path = folder.file(std::string(250, 'n'));
    ASSERT_EQ(settings::saveTarget(path, oldTarget).status, SaveStatus::Saved);
    const auto saved = settings::saveTarget(path, newTarget);
    ASSERT_EQ(saved.status, SaveStatus::Saved) << saved.reason;
    EXPECT_EQ(TempFolder::readFile(path), newBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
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
    EXPECT_THAT(saved.reason, HasSubstr("kein Platz mehr"));
    EXPECT_THAT(saved.reason, HasSubstr("bleibt unverändert"));
    EXPECT_EQ(TempFolder::readFile(path), oldBytes);
    for (const auto& entry : fs::directory_iterator(TempFolder::fromUtf8(disk))) {
        EXPECT_NE(entry.path().filename().wstring().rfind(L".harrwerk-", 0), 0u);
    }
}

TEST(WindowsFiles, ASaveReplacesTheFileALinuxLinkLeadsTo) {
    const std::pair<const char*, const char*> cases[] = {
        {"a link beside it",
         "ln -s echt.ini Programm/Harrwerk.INI && cp Daten/alt Programm/echt.ini"},
        {"a link into another folder", "ln -s ../Daten/alt Programm/Harrwerk.INI"},
        {"a chain of links",
         "ln -s alt Daten/zwischen && ln -s ../Daten/zwischen Programm/Harrwerk.INI"},
    };
    for (const auto& [what, make] : cases) {
        TempFolder temp;
        fs::create_directory(temp.path() / "Programm");
        fs::create_directory(temp.path() / "Daten");
        temp.write("Daten\\alt", oldBytes);
        const LinuxFiles cleanUp(temp);
        const auto made = onLinux(temp, make);
        if (!made) {
            GTEST_SKIP() << "needs Wine on Linux to make a Linux link";
        }
        ASSERT_EQ(*made, 0) << what;
        const std::string link = temp.file("Programm\\Harrwerk.INI");

        const auto saved = settings::saveTarget(link, newTarget);
        ASSERT_EQ(saved.status, SaveStatus::Saved) << what << ": " << saved.reason;
        EXPECT_EQ(onLinux(temp, "test -L Programm/Harrwerk.INI"), 0) << what;
        EXPECT_EQ(TempFolder::readFile(link), newBytes) << what;
        EXPECT_EQ(settings::loadTarget(link).target, (core::Target{2027, 12, 25, 1, 30, 0}))
            << what;
        // Nothing was left beside the link or beside the file it leads to.
        EXPECT_EQ(onLinux(temp, "ls -A Programm Daten | grep -v -x -e Programm: -e Daten: -e '' "
                                "-e Harrwerk.INI -e echt.ini -e alt -e zwischen"),
                  1)
            << what;
    }
}

TEST(WindowsFiles, LinuxPipesDevicesAndLinksGiveReasonsInWords) {
    struct Case {
        const char* what;
        const char* make;       // the shell command that makes Harrwerk.INI
        const char* loadReason; // nullptr: the file loads
        const char* saveReason;
        const char* still; // the shell test that holds before and after
    };
    const Case cases[] = {
        {"a pipe", "mkfifo Harrwerk.INI", "keine gewöhnliche Datei", "keine gewöhnliche Datei",
         "test -p Harrwerk.INI"},
        {"a link to a device", "ln -s /dev/null Harrwerk.INI", "keine gewöhnliche Datei",
         "keine gewöhnliche Datei", "test -L Harrwerk.INI"},
        {"links in a circle", "ln -s b Harrwerk.INI && ln -s Harrwerk.INI b", "im Kreis",
         "im Kreis", "test -L Harrwerk.INI"},
        {"a link to a folder", "mkdir Daten && ln -s Daten Harrwerk.INI", "Ordner", "Ordner",
         "test -L Harrwerk.INI"},
        {"a link to a read-only file",
         "printf '#2006-07-14#\\r\\n#11:00:00#\\r\\n' >echt && chmod 444 echt && ln -s echt "
         "Harrwerk.INI",
         nullptr, "schreibgeschützt", "test -L Harrwerk.INI"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const LinuxFiles cleanUp(folder);
        const auto made = onLinux(folder, c.make);
        if (!made) {
            GTEST_SKIP() << "needs Wine on Linux to make Linux pipes and links";
        }
        ASSERT_EQ(*made, 0) << c.what;
        const std::string path = folder.file("Harrwerk.INI");

        const auto loaded = settings::loadTarget(path);
        if (c.loadReason) {
            EXPECT_EQ(loaded.status, LoadStatus::Unusable) << c.what;
            EXPECT_THAT(loaded.reason, HasSubstr(c.loadReason)) << c.what << ": " << loaded.reason;
            EXPECT_THAT(loaded.reason, Not(HasSubstr("Systemfehler")))
                << c.what << ": " << loaded.reason;
        } else {
            EXPECT_EQ(loaded.status, LoadStatus::Loaded) << c.what << ": " << loaded.reason;
        }
        const auto saved = settings::saveTarget(path, newTarget);
        EXPECT_EQ(saved.status, SaveStatus::Failed) << c.what;
        EXPECT_THAT(saved.reason, HasSubstr(c.saveReason)) << c.what << ": " << saved.reason;
        EXPECT_THAT(saved.reason, Not(HasSubstr("Systemfehler"))) << c.what << ": " << saved.reason;
        EXPECT_EQ(onLinux(folder, c.still), 0) << c.what;
    }
}
