// Settings files that misbehave, and saves that are killed half-way.
#include "posix_helpers.h"
#include "settings/file_access.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using settings::LoadStatus;
using settings::SaveStatus;

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Value;

namespace {

constexpr core::Target oldTarget{2006, 7, 14, 11, 0, 0};
constexpr core::Target newTarget{2027, 12, 24, 25, 30, 0};
const std::string oldBytes = "#2006-07-14#\r\n#11:00:00#\r\n";
const std::string newBytes = "#2027-12-24#\r\n#1899-12-31 01:30:00#\r\n";

// The names in the folder besides the settings file.
std::vector<std::string> otherFiles(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().filename() != "Harrwerk.INI") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

} // namespace

TEST(HostileFiles, ThingsThatAreNotFilesGiveTheDefaultsAndAReasonWithoutHanging) {
    TempFolder folder;
    std::filesystem::create_directory(folder.file("huge"));
    const std::string hugeFile = folder.file("huge/data");
    { std::ofstream(hugeFile) << oldBytes; }
    std::filesystem::resize_file(hugeFile, 16ULL << 30);

    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason; // nullptr: no reason, and the status below
        LoadStatus status{LoadStatus::Unusable};
    };
    const Case cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "keine gewöhnliche Datei"},
        {"pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         "keine gewöhnliche Datei"},
        {"link to a device",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "keine gewöhnliche Datei"},
        // Its first 4 KB are read, and they hold the two lines.
        {"link to a huge file",
         [&](const std::string& path) { std::filesystem::create_symlink(hugeFile, path); }, nullptr,
         LoadStatus::Loaded},
        {"link to nowhere",
         [&](const std::string& path) { std::filesystem::create_symlink("nowhere", path); },
         nullptr, LoadStatus::Absent},
        {"links in a circle",
         [&](const std::string& path) { std::filesystem::create_symlink("Harrwerk.INI", path); },
         "im Kreis"},
    };
    for (const Case& c : cases) {
        TempFolder program;
        const std::string path = program.file("Harrwerk.INI");
        c.make(path);
        const auto loaded = settings::loadTarget(path);
        EXPECT_EQ(loaded.target, core::defaultTarget) << c.name;
        EXPECT_EQ(loaded.status, c.status) << c.name;
        if (c.reason) {
            EXPECT_THAT(loaded.reason, HasSubstr(c.reason)) << c.name << ": " << loaded.reason;
            EXPECT_THAT(loaded.reason, Not(HasSubstr("Systemfehler")))
                << c.name << ": " << loaded.reason;
        } else {
            EXPECT_EQ(loaded.reason, "") << c.name;
        }
    }
}

TEST(HostileFiles, APipeIsNeitherOpenedNorWaitedFor) {
    TempFolder folder;
    ASSERT_EQ(mkfifo(folder.file("Harrwerk.INI").c_str(), 0644), 0);
    const auto read = settings::file_access::readStart(folder.file("Harrwerk.INI"), 4096);
    EXPECT_EQ(read.status, settings::file_access::ReadStatus::Failed);
    EXPECT_EQ(read.error.failure, settings::file_access::Failure::NotOrdinaryFile);
}

TEST(HostileFiles, AnUnreadableFileIsReportedAndKept) {
    TempFolder folder;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    folder.write("Harrwerk.INI", oldBytes);
    std::filesystem::permissions(folder.file("Harrwerk.INI"), std::filesystem::perms::none);
    EXPECT_TRUE(asOrdinaryUser([&] {
        const auto loaded = settings::loadTarget(folder.file("Harrwerk.INI"));
        return loaded.status == LoadStatus::Unusable && loaded.target == core::defaultTarget &&
               Value(loaded.reason, HasSubstr("Keine Berechtigung"));
    }));
    std::filesystem::permissions(folder.file("Harrwerk.INI"), std::filesystem::perms::owner_read);
    EXPECT_EQ(folder.read("Harrwerk.INI"), oldBytes);
}

TEST(HostileFiles, ASaveIntoAReadOnlyFolderSaysWhyAndKeepsTheOldFile) {
    TempFolder folder;
    folder.write("Harrwerk.INI", oldBytes);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::group_exec |
                                                    std::filesystem::perms::others_read |
                                                    std::filesystem::perms::others_exec);
    EXPECT_TRUE(asOrdinaryUser([&] {
        const auto saved = settings::saveTarget(folder.file("Harrwerk.INI"), newTarget);
        return saved.status == SaveStatus::Failed &&
               Value(saved.reason, HasSubstr("Keine Berechtigung")) &&
               Value(saved.reason, HasSubstr(folder.file("Harrwerk.INI")));
    }));
    EXPECT_EQ(folder.read("Harrwerk.INI"), oldBytes);
    EXPECT_EQ(otherFiles(folder), std::vector<std::string>{});
}

TEST(HostileFiles, SavesKilledAtRandomMomentsLeaveTheOldOrTheNewFile) {
    TempFolder folder;
    const std::string path = folder.file("Harrwerk.INI");
    ASSERT_EQ(settings::saveTarget(path, oldTarget).status, SaveStatus::Saved);
    // Kill moments spread over about four saves, however long a save takes on this machine.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        settings::saveTarget(path, oldTarget);
    }
    const auto saveMicroseconds = std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::steady_clock::now() - started)
                                      .count() /
                                  10;
    std::mt19937 random(20061214);
    std::uniform_int_distribution<long> microseconds(0, 4 * saveMicroseconds + 50);
    int sawOld = 0;
    int sawNew = 0;
    for (int round = 0; round < 300; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            const char go = 1;
            (void)!write(ready[1], &go, 1);
            for (bool useNew = true;; useNew = !useNew) {
                settings::saveTarget(path, useNew ? newTarget : oldTarget);
            }
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1);
        close(ready[0]);
        usleep(static_cast<useconds_t>(microseconds(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const std::string bytes = folder.read("Harrwerk.INI");
        ASSERT_TRUE(bytes == oldBytes || bytes == newBytes) << "round " << round << ": " << bytes;
        (bytes == oldBytes ? sawOld : sawNew) += 1;
        // A killed save can leave its own temporary file behind: one at most, hidden, with a
        // short name of its own.
        const auto left = otherFiles(folder);
        ASSERT_LE(left.size(), static_cast<std::size_t>(round) + 1) << "round " << round;
        for (const std::string& name : left) {
            ASSERT_THAT(name, ::testing::MatchesRegex("\\.harrwerk-[0-9a-z]{10}\\.tmp")) << round;
        }
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
    // The next save reads nothing of them, and removes none.
    const auto left = otherFiles(folder);
    ASSERT_EQ(settings::saveTarget(path, newTarget).status, SaveStatus::Saved);
    EXPECT_EQ(otherFiles(folder).size(), left.size());
    EXPECT_EQ(settings::loadTarget(path).target, (core::Target{2027, 12, 25, 1, 30, 0}));
}

TEST(HostileFiles, ProgramsSavingAtOnceAllSucceedAndLeaveOneWholeFile) {
    TempFolder folder;
    const std::string path = folder.file("Harrwerk.INI");
    std::vector<pid_t> savers;
    for (int saver = 0; saver < 4; ++saver) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool saved = true;
            for (int save = 0; save < 50; ++save) {
                saved &= settings::saveTarget(path, saver % 2 ? newTarget : oldTarget).status ==
                         SaveStatus::Saved;
            }
            _exit(saved ? 0 : 1);
        }
        savers.push_back(child);
    }
    for (const pid_t saver : savers) {
        int status = 0;
        waitpid(saver, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string bytes = folder.read("Harrwerk.INI");
    EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << bytes;
    EXPECT_EQ(otherFiles(folder), std::vector<std::string>{});
}
