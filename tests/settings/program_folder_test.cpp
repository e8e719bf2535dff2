#include "settings/program_folder.h"
#include "temp_folder.h"

#include <cerrno>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using settings::folderOfLinkTarget;

TEST(ProgramFolder, IsTheExactBytesOfTheLinkTargetsFolder) {
    const std::string longFolder = "/" + std::string(3000, 'l') + "/" + std::string(1000, 'm');
    struct Case {
        const char* what;
        std::string target;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"a plain folder", "/opt/harrwerk/bin/harrwerk", "/opt/harrwerk/bin"},
        {"a Latin-1 folder name",
         "/home/j\xFC"
         "rgen/Gr\xFC\xDF"
         "e/harrwerk",
         "/home/j\xFC"
         "rgen/Gr\xFC\xDF"
         "e"},
        {"bytes that are never UTF-8", "/tmp/\xFF\xFE/harrwerk", "/tmp/\xFF\xFE"},
        {"a folder longer than any fixed buffer", longFolder + "/harrwerk", longFolder},
        {"a program file replaced while it runs", "/opt/harrwerk (deleted)/harrwerk (deleted)",
         "/opt/harrwerk (deleted)"},
        {"the root", "/harrwerk", "/"},
        {"a relative target", "bin/harrwerk", std::nullopt},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::filesystem::create_symlink(c.target, folder.file("exe"));
        EXPECT_EQ(folderOfLinkTarget(folder.file("exe").c_str()), c.folder) << c.what;
    }
    TempFolder folder;
    EXPECT_EQ(folderOfLinkTarget(folder.file("missing").c_str()), std::nullopt);
}

TEST(ProgramFolder, IsWhereThisProgramIs) {
    const auto folder = settings::programDirectory();
    ASSERT_TRUE(folder.has_value());
    // The name the program was started by, as another way to the same folder.
    EXPECT_EQ(*folder, std::filesystem::canonical(program_invocation_name).parent_path().string());
}

TEST(UserFolder, FollowsTheXdgBaseDirectories) {
    struct Case {
        const char* what;
        const char* configHome;
        const char* home;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"a configuration folder of the user's own", "/srv/konfig", "/home/anna",
         "/srv/konfig/harrwerk"},
        {"the same with a closing slash", "/srv/konfig/", "/home/anna", "/srv/konfig/harrwerk"},
        {"no configuration folder", nullptr, "/home/anna", "/home/anna/.config/harrwerk"},
        {"an empty one", "", "/home/anna", "/home/anna/.config/harrwerk"},
        {"a relative one, which the rule ignores", "konfig", "/home/anna/",
         "/home/anna/.config/harrwerk"},
        {"a home at the root", nullptr, "/", "/.config/harrwerk"},
        {"a configuration folder without a home", "/srv/konfig", nullptr, "/srv/konfig/harrwerk"},
        {"neither", nullptr, nullptr, std::nullopt},
        {"an empty home", "", "", std::nullopt},
        {"a relative home", nullptr, "anna", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings::userDirectory(c.configHome, c.home), c.folder) << c.what;
    }
}

TEST(UserFolder, IsNotUsedWithoutAProgramFolderOrWhereItIsUnknown) {
    TempFolder folder;
    EXPECT_EQ(settings::settingsFilePath(std::nullopt, folder.utf8(), '/'), "");
    EXPECT_EQ(settings::settingsFilePath("/proc", std::nullopt, '/'), "/proc/Harrwerk.INI");
}

TEST(UserFolder, IsTheOnlyPlaceForAProgramBelowTheSystemPrefix) {
    // A package installs the program below a prefix that root, and only root, may write to:
    // there a file beside it, that root could have left, is never read, and the user's own
    // file is the one, for root as for everybody else.
    TempFolder temp;
    const std::string prefix = temp.file("usr");
    const std::string user = temp.file("home/.config/harrwerk");
    const std::string userFile = user + "/Harrwerk.INI";
    for (const char* folder : {"usr", "usr/bin", "usr/local/bin", "usr-local/bin", "opt"}) {
        std::filesystem::create_directories(temp.file(folder));
        TempFolder::writeFile(temp.file(folder) + "/Harrwerk.INI", "#2040-01-01#\r\n");
    }
    struct Case {
        const char* what;
        std::string program;
        std::string prefix;
        std::optional<std::string> user;
        std::string expected;
    };
    const Case cases[] = {
        {"the package's folder", temp.file("usr/bin"), prefix, user, userFile},
        {"the prefix itself", prefix, prefix, user, userFile},
        {"a folder further down", temp.file("usr/local/bin"), prefix, user, userFile},
        {"a prefix given with a closing slash", temp.file("usr/bin"), prefix + "/", user, userFile},
        {"without a user's folder, nowhere", temp.file("usr/bin"), prefix, std::nullopt, ""},
        {"a folder beside the prefix, of a name that starts alike", temp.file("usr-local/bin"),
         prefix, user, temp.file("usr-local/bin/Harrwerk.INI")},
        {"a copy elsewhere", temp.file("opt"), prefix, user, temp.file("opt/Harrwerk.INI")},
        {"a build without a prefix", temp.file("usr/bin"), "", user,
         temp.file("usr/bin/Harrwerk.INI")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings::settingsFilePath(c.program, c.user, '/', c.prefix), c.expected)
            << c.what;
    }
}
