// Saves where the permissions, links and folder names of a POSIX system decide what happens.
#include "posix_helpers.h"
#include "settings/program_folder.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

using settings::LoadStatus;
using settings::SaveStatus;
namespace fs = std::filesystem;

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::Value;

namespace {

constexpr core::Target newTarget{2027, 12, 24, 25, 30, 0};
const std::string oldBytes = "#2006-07-14#\r\n#11:00:00#\r\n";
const std::string newBytes = "#2027-12-24#\r\n#1899-12-31 01:30:00#\r\n";

// Every name in the folder that is not one of the given ones.
std::vector<std::string> strayFiles(const fs::path& folder,
                                    std::initializer_list<std::string> expected) {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
            stray.push_back(name);
        }
    }
    return stray;
}

// Every name below the folder, links not followed; nothing when it is not there.
std::vector<std::string> everything(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    for (auto entry = fs::recursive_directory_iterator(folder, missing);
         entry != fs::recursive_directory_iterator(); ++entry) {
        names.push_back(entry->path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A temporary folder that an ordinary user may enter, with a program folder inside.
struct ProgramFolder {
    ProgramFolder() {
        chmod(temp.path().c_str(), 0755);
        fs::create_directory(path);
    }
    TempFolder temp;
    std::string path{temp.file("Programm")};
    std::string file{path + "/Harrwerk.INI"};
};

} // namespace

TEST(Permissions, AreHonouredTheRightWayRound) {
    struct Case {
        const char* what;
        mode_t folderMode;
        std::optional<mode_t> fileMode; // none: no file
        SaveStatus status;
        const char* reason;
    };
    const Case cases[] = {
        {"a read-only file is kept", 0777, 0444, SaveStatus::Failed, "schreibgeschützt"},
        {"a writable file in a read-only folder is written in place", 0555, 0666, SaveStatus::Saved,
         nullptr},
        {"a read-only file in a read-only folder is kept", 0555, 0444, SaveStatus::Failed,
         "schreibgeschützt"},
        {"no file in a read-only folder", 0555, std::nullopt, SaveStatus::Failed,
         "Keine Berechtigung"},
        {"a new file in a writable folder", 0777, std::nullopt, SaveStatus::Saved, nullptr},
    };
    for (const Case& c : cases) {
        ProgramFolder program;
        if (c.fileMode) {
            TempFolder::writeFile(program.file, oldBytes);
            chmod(program.file.c_str(), *c.fileMode);
        }
        chmod(program.path.c_str(), c.folderMode);
        EXPECT_TRUE(asOrdinaryUser([&] {
            const auto saved = settings::saveTarget(program.file, newTarget);
            // The old file is said to be kept only where there was one.
            const auto kept = HasSubstr("bleibt unverändert");
            return saved.status == c.status &&
                   (!c.reason || Value(saved.reason, HasSubstr(c.reason))) &&
                   (!c.reason ||
                    (c.fileMode ? Value(saved.reason, kept) : Value(saved.reason, Not(kept))));
        })) << c.what;
        if (c.fileMode) {
            // Whether kept or written in place, the file keeps its permissions.
            EXPECT_EQ(modeOf(program.file), *c.fileMode) << c.what;
        }
        chmod(program.path.c_str(), 0755);
        if (c.fileMode) {
            chmod(program.file.c_str(), 0644);
        }
        const std::string expected =
            c.status == SaveStatus::Saved ? newBytes : (c.fileMode ? oldBytes : "");
        EXPECT_EQ(TempFolder::readFile(program.file), expected) << c.what;
        EXPECT_EQ(strayFiles(program.path, {"Harrwerk.INI"}), std::vector<std::string>{}) << c.what;
    }
}

// A program installed for the whole system: its folder takes no file of an ordinary user.
TEST(UserFile, KeepsTheTargetWhereTheProgramsFolderTakesNoFile) {
    struct Case {
        const char* what;
        mode_t folderMode;
        bool portable; // the program's folder holds a Harrwerk.INI
        bool besideTheProgram;
    };
    const Case cases[] = {
        {"a folder only root may write", 0555, false, false},
        {"a portable copy's own file in such a folder", 0555, true, true},
        {"a folder the user may write", 0777, false, true},
    };
    for (const Case& c : cases) {
        ProgramFolder program;
        // Neither the user's configuration folder nor the folder above it is there yet.
        const std::string home = program.temp.file("Benutzer");
        fs::create_directory(home);
        chmod(home.c_str(), 0777);
        const std::string configHome = home + "/config";
        const std::string userFile = configHome + "/harrwerk/Harrwerk.INI";
        if (c.portable) {
            TempFolder::writeFile(program.file, oldBytes);
        }
        chmod(program.path.c_str(), c.folderMode);
        const auto user = settings::userDirectory(configHome.c_str(), home.c_str());
        EXPECT_TRUE(asOrdinaryUser([&] {
            const std::string path = settings::settingsFilePath(program.path, user, '/');
            const auto first = settings::loadTarget(path);
            const auto saved = settings::saveTarget(path, newTarget, user);
            // Started again, the program finds the same file and the saved target.
            const std::string again = settings::settingsFilePath(program.path, user, '/');
            const auto loaded = settings::loadTarget(again);
            if (c.portable) {
                return path == program.file && first.status == LoadStatus::Loaded &&
                       saved.status == SaveStatus::Failed &&
                       Value(saved.reason, HasSubstr("Keine Berechtigung"));
            }
            return path == (c.besideTheProgram ? program.file : userFile) &&
                   first.status == LoadStatus::Absent && first.target == core::defaultTarget &&
                   saved.status == SaveStatus::Saved && again == path &&
                   loaded.status == LoadStatus::Loaded &&
                   loaded.target == core::Target{2027, 12, 25, 1, 30, 0};
        })) << c.what;
        chmod(program.path.c_str(), 0755);
        EXPECT_EQ(fs::exists(userFile), !c.besideTheProgram) << c.what;
        if (!c.besideTheProgram) {
            EXPECT_EQ(modeOf(configHome), 0700u) << c.what;
            EXPECT_EQ(modeOf(configHome + "/harrwerk"), 0700u) << c.what;
        }
        const std::string expected = c.portable ? oldBytes : (c.besideTheProgram ? newBytes : "");
        EXPECT_EQ(TempFolder::readFile(program.file), expected) << c.what;
    }
}

TEST(UserFile, FolderIsMadeOnlyWhenTheFirstTargetIsSaved) {
    ProgramFolder program;
    chmod(program.path.c_str(), 0555);
    const std::string configHome = program.temp.file("config");
    const auto user = settings::userDirectory(configHome.c_str(), nullptr);
    EXPECT_TRUE(asOrdinaryUser([&] {
        const std::string path = settings::settingsFilePath(program.path, user, '/');
        return settings::loadTarget(path).status == LoadStatus::Absent;
    }));
    chmod(program.path.c_str(), 0755);
    EXPECT_FALSE(fs::exists(configHome));
}

TEST(UserFile, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    struct Case {
        const char* what;
        // Makes what stands in the temporary folder, and gives XDG_CONFIG_HOME and HOME.
        std::function<std::pair<std::string, std::string>(const std::string&)> make;
        std::string folder; // the one that cannot be made, below the temporary folder
        const char* reason;
    };
    const Case cases[] = {
        {"a configuration folder the user may not write to",
         [](const std::string& base) {
             fs::create_directory(base + "/konfig");
             chmod((base + "/konfig").c_str(), 0555);
             return std::pair(base + "/konfig", base + "/heim");
         },
         "/konfig/harrwerk", "Keine Berechtigung."},
        {"a file where the configuration folder should be",
         [](const std::string& base) {
             TempFolder::writeFile(base + "/konfig", "");
             return std::pair(base + "/konfig", base + "/heim");
         },
         "/konfig", "An seiner Stelle steht eine Datei."},
        {"a home folder that is not there",
         [](const std::string& base) { return std::pair(std::string(), base + "/weg"); }, "/weg",
         "Keine Berechtigung."},
    };
    for (const Case& c : cases) {
        ProgramFolder program;
        chmod(program.path.c_str(), 0555);
        const auto [configHome, home] = c.make(program.temp.path().string());
        const auto user = settings::userDirectory(configHome.c_str(), home.c_str());
        const std::string expected = "Der Ordner „" + program.temp.path().string() + c.folder +
                                     "“ kann nicht angelegt werden. " + c.reason;
        EXPECT_TRUE(asOrdinaryUser([&] {
            const std::string path = settings::settingsFilePath(program.path, user, '/');
            const auto saved = settings::saveTarget(path, newTarget, user);
            return path != program.file && saved.status == SaveStatus::Failed &&
                   Value(saved.reason, HasSubstr(expected)) &&
                   Value(saved.reason, Not(HasSubstr("nicht vorhanden")));
        })) << c.what;
        chmod(program.path.c_str(), 0755);
    }
}

// Whether the program's folder takes a new file is asked for the user the system checks the
// file operations for, the effective one, as whether the file may be written is.
TEST(UserFile, TheProgramsFolderIsJudgedForTheUserWhoseRightsCount) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs to change its own user: runs as root in CI";
    }
    ProgramFolder program;
    const std::string home = program.temp.file("heim");
    const auto user = settings::userDirectory(nullptr, home.c_str());
    const pid_t child = fork();
    if (child == 0) {
        // Still root as the real user, an ordinary one as the effective user.
        if (setresgid(0, ordinaryUser, 0) != 0 || setresuid(0, ordinaryUser, 0) != 0) {
            _exit(2);
        }
        const std::string path = settings::settingsFilePath(program.path, user, '/');
        _exit(path == home + "/.config/harrwerk/Harrwerk.INI" ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Permissions, AReplacedFileKeepsItsPermissions) {
    const mode_t modes[] = {0600, 0640, 0664, 0602};
    for (const mode_t mode : modes) {
        ProgramFolder program;
        TempFolder::writeFile(program.file, oldBytes);
        chmod(program.file.c_str(), mode);
        ASSERT_EQ(settings::saveTarget(program.file, newTarget).status, SaveStatus::Saved);
        EXPECT_EQ(modeOf(program.file), mode);
        EXPECT_EQ(TempFolder::readFile(program.file), newBytes);
    }
}

TEST(Permissions, AReadOnlyFileIsKeptEvenForRoot) {
    ProgramFolder program;
    TempFolder::writeFile(program.file, oldBytes);
    chmod(program.file.c_str(), 0444);
    const auto saved = settings::saveTarget(program.file, newTarget);
    EXPECT_EQ(saved.status, SaveStatus::Failed);
    EXPECT_THAT(saved.reason, HasSubstr("schreibgeschützt"));
    EXPECT_EQ(TempFolder::readFile(program.file), oldBytes);
    EXPECT_EQ(modeOf(program.file), 0444u);
}

TEST(Permissions, AnotherUsersFileIsNotReplaced) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs a second user: runs as root in CI";
    }
    ProgramFolder program;
    chmod(program.path.c_str(), 0777);
    TempFolder::writeFile(program.file, oldBytes);
    chmod(program.file.c_str(), 0644);
    EXPECT_TRUE(asOrdinaryUser([&] {
        const auto saved = settings::saveTarget(program.file, newTarget);
        return saved.status == SaveStatus::Failed &&
               Value(saved.reason, HasSubstr("Keine Berechtigung"));
    }));
    EXPECT_EQ(TempFolder::readFile(program.file), oldBytes);
    EXPECT_EQ(strayFiles(program.path, {"Harrwerk.INI"}), std::vector<std::string>{});
}

TEST(Permissions, AFailedWriteInPlacePutsTheOldBytesBack) {
    // The limit on file sizes lets the write of the new, longer content fail half-way, while
    // the old, shorter content still fits.
    const std::string shortOld = "#2006-07-14#,#11:00:00#";
    const mode_t folderModes[] = {0555, 0777};
    for (const mode_t folderMode : folderModes) {
        ProgramFolder program;
        TempFolder::writeFile(program.file, shortOld);
        chmod(program.file.c_str(), 0666);
        chmod(program.path.c_str(), folderMode);
        EXPECT_TRUE(asOrdinaryUser([&] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{30, 30};
            setrlimit(RLIMIT_FSIZE, &limit);
            const auto saved = settings::saveTarget(program.file, newTarget);
            return saved.status == SaveStatus::Failed &&
                   Value(saved.reason, HasSubstr("bleibt unverändert"));
        })) << std::oct
            << folderMode;
        chmod(program.path.c_str(), 0755);
        EXPECT_EQ(TempFolder::readFile(program.file), shortOld) << std::oct << folderMode;
        EXPECT_EQ(strayFiles(program.path, {"Harrwerk.INI"}), std::vector<std::string>{});
    }
}

TEST(Permissions, AFileThatCannotBeReplacedIsWrittenInPlace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs a second user: runs as root in CI";
    }
    const std::string notes = "\r\nNotizen:\r\n" + std::string(4990, 'n');
    struct Case {
        const char* what;
        mode_t folderMode;
        std::string content;
        SaveStatus status;
        const char* reason;
    };
    const Case cases[] = {
        // A file with notes after its lines loads; it saves as well.
        {"a file with notes of 5 KB in a folder that takes no new file", 0555, oldBytes + notes,
         SaveStatus::Saved, nullptr},
        // Everyone may make files here, but only an owner may replace one.
        {"root's file that everyone may write, in a sticky folder everyone may write to", 01777,
         oldBytes, SaveStatus::Saved, nullptr},
        // Cut short by a failed write, it could not be put back whole.
        {"a file of more than a megabyte in a folder that takes no new file", 0555,
         oldBytes + std::string(1100000, 'n'), SaveStatus::Failed, "zu groß"},
    };
    for (const Case& c : cases) {
        ProgramFolder program;
        TempFolder::writeFile(program.file, c.content);
        chmod(program.file.c_str(), 0666);
        chmod(program.path.c_str(), c.folderMode);
        EXPECT_TRUE(asOrdinaryUser([&] {
            const auto loaded = settings::loadTarget(program.file);
            const auto saved = settings::saveTarget(program.file, newTarget);
            return loaded.status == LoadStatus::Loaded && saved.status == c.status &&
                   (!c.reason || (Value(saved.reason, HasSubstr(c.reason)) &&
                                  Value(saved.reason, HasSubstr("bleibt unverändert"))));
        })) << c.what;
        chmod(program.path.c_str(), 0755);
        EXPECT_EQ(TempFolder::readFile(program.file),
                  c.status == SaveStatus::Saved ? newBytes : c.content)
            << c.what;
        struct stat info {};
        ASSERT_EQ(stat(program.file.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 0u) << c.what;
        EXPECT_EQ(info.st_mode & 07777, 0666u) << c.what;
        EXPECT_EQ(strayFiles(program.path, {"Harrwerk.INI"}), std::vector<std::string>{}) << c.what;
    }
}

TEST(Links, ASaveReplacesTheFileTheLinkLeadsTo) {
    static const std::string longName = std::string(239, 'n') + ".ini";
    struct Case {
        const char* what;
        // Makes the link at "Programm/Harrwerk.INI" and returns the real file it leads to;
        // the temporary folder holds the folders "Programm" and "Daten".
        std::function<std::string(const TempFolder&)> make;
    };
    const Case cases[] = {
        {"a link beside it",
         [](const TempFolder& temp) {
             TempFolder::writeFile(temp.file("Programm/echt.ini"), oldBytes);
             fs::create_symlink("echt.ini", temp.file("Programm/Harrwerk.INI"));
             return temp.file("Programm/echt.ini");
         }},
        {"an absolute link into another folder",
         [](const TempFolder& temp) {
             TempFolder::writeFile(temp.file("Daten/echt.ini"), oldBytes);
             fs::create_symlink(temp.file("Daten/echt.ini"), temp.file("Programm/Harrwerk.INI"));
             return temp.file("Daten/echt.ini");
         }},
        {"a chain of relative links, each read from its own folder",
         [](const TempFolder& temp) {
             TempFolder::writeFile(temp.file("Daten/echt.ini"), oldBytes);
             fs::create_symlink("echt.ini", temp.file("Daten/zwischen"));
             fs::create_symlink("../Daten/zwischen", temp.file("Programm/Harrwerk.INI"));
             return temp.file("Daten/echt.ini");
         }},
        {"a link to a file that does not exist yet",
         [](const TempFolder& temp) {
             fs::create_symlink("../Daten/neu.ini", temp.file("Programm/Harrwerk.INI"));
             return temp.file("Daten/neu.ini");
         }},
        // A temporary file named after this one would pass the 255 bytes a name may have.
        {"a link to a file of a 243-character name",
         [](const TempFolder& temp) {
             TempFolder::writeFile(temp.file("Daten/" + longName), oldBytes);
             fs::create_symlink("../Daten/" + longName, temp.file("Programm/Harrwerk.INI"));
             return temp.file("Daten/" + longName);
         }},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::create_directory(temp.file("Programm"));
        fs::create_directory(temp.file("Daten"));
        const std::string real = c.make(temp);
        const std::string link = temp.file("Programm/Harrwerk.INI");
        const auto saved = settings::saveTarget(link, newTarget);
        ASSERT_EQ(saved.status, SaveStatus::Saved) << c.what << ": " << saved.reason;
        EXPECT_TRUE(fs::is_symlink(link)) << c.what;
        EXPECT_EQ(TempFolder::readFile(real), newBytes) << c.what;
        EXPECT_EQ(settings::loadTarget(link).target, (core::Target{2027, 12, 25, 1, 30, 0}))
            << c.what;
        EXPECT_EQ(strayFiles(temp.file("Programm"), {"Harrwerk.INI", "echt.ini"}),
                  std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(strayFiles(temp.file("Daten"), {"echt.ini", "zwischen", "neu.ini", longName}),
                  std::vector<std::string>{})
            << c.what;
    }
}

TEST(Links, ALinkThatLeadsNowhereUsableIsRefusedAndKept) {
    struct Case {
        const char* what;
        std::function<void(const TempFolder&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"to a read-only file",
         [](const TempFolder& temp) {
             TempFolder::writeFile(temp.file("Daten/echt.ini"), oldBytes);
             chmod(temp.file("Daten/echt.ini").c_str(), 0444);
             fs::create_symlink("../Daten/echt.ini", temp.file("Programm/Harrwerk.INI"));
         },
         "schreibgeschützt"},
        {"to a folder",
         [](const TempFolder& temp) {
             fs::create_symlink("../Daten", temp.file("Programm/Harrwerk.INI"));
         },
         "Ordner"},
        {"to a folder, written with a closing slash",
         [](const TempFolder& temp) {
             fs::create_symlink("../Daten/", temp.file("Programm/Harrwerk.INI"));
         },
         "Ordner"},
        {"into a missing folder",
         [](const TempFolder& temp) {
             fs::create_symlink("../Fehlt/echt.ini", temp.file("Programm/Harrwerk.INI"));
         },
         "nicht vorhanden"},
        {"to a device",
         [](const TempFolder& temp) {
             fs::create_symlink("/dev/null", temp.file("Programm/Harrwerk.INI"));
         },
         "keine gewöhnliche Datei"},
        {"in a circle",
         [](const TempFolder& temp) {
             fs::create_symlink("../Daten/b", temp.file("Programm/Harrwerk.INI"));
             fs::create_symlink("../Programm/Harrwerk.INI", temp.file("Daten/b"));
         },
         "im Kreis"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        fs::create_directory(temp.file("Programm"));
        fs::create_directory(temp.file("Daten"));
        c.make(temp);
        const std::string link = temp.file("Programm/Harrwerk.INI");
        const fs::path leadsTo = fs::read_symlink(link);
        const auto saved = settings::saveTarget(link, newTarget);
        EXPECT_EQ(saved.status, SaveStatus::Failed) << c.what;
        EXPECT_THAT(saved.reason, HasSubstr(c.reason)) << c.what << ": " << saved.reason;
        EXPECT_THAT(saved.reason, Not(HasSubstr("Systemfehler"))) << c.what << ": " << saved.reason;
        EXPECT_EQ(fs::read_symlink(link), leadsTo) << c.what;
        EXPECT_EQ(strayFiles(temp.file("Programm"), {"Harrwerk.INI"}), std::vector<std::string>{})
            << c.what;
    }
}

// In a sticky folder that others than its owner may write to, such as /tmp or a team's shared
// folder, another user can put a link named Harrwerk.INI that leads to a file of yours. Linux
// follows a link in such a folder only for its owner or the folder's when everyone may write
// there, and not at all on its own where a group may; the program keeps that rule for both.
TEST(Links, ALinkAnotherUserPlantedInASharedFolderIsNeverFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs other users: runs as root in CI";
    }
    const std::string notes = "Meine Notizen\n";
    struct Case {
        const char* what;
        mode_t sharedMode;
        gid_t sharedGroup;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky folder everyone may write to", 01777, 0, anotherUser,
         false},
        {"the user's own link there", 01777, 0, ordinaryUser, true},
        {"a link of the folder's owner there", 01777, 0, 0, true},
        {"another user's link in a folder everyone may write to, not sticky", 0777, 0, anotherUser,
         true},
        {"a team member's link in the team's shared folder (drwxrws--T)", 03770, teamGroup,
         anotherUser, false},
        {"the user's own link in the team's shared folder", 03770, teamGroup, ordinaryUser, true},
        {"another user's link in a sticky folder its group may write to, others read", 01775, 0,
         anotherUser, false},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        chmod(temp.path().c_str(), 0755);
        const std::string shared = temp.file("geteilt");
        const std::string own = temp.file("eigen");
        fs::create_directory(shared);
        ASSERT_EQ(chown(shared.c_str(), 0, c.sharedGroup), 0);
        chmod(shared.c_str(), c.sharedMode);
        fs::create_directory(own);
        TempFolder::writeFile(own + "/notizen.txt", notes);
        ASSERT_EQ(chown(own.c_str(), ordinaryUser, ordinaryUser), 0);
        ASSERT_EQ(chown((own + "/notizen.txt").c_str(), ordinaryUser, ordinaryUser), 0);
        const std::string link = shared + "/Harrwerk.INI";
        fs::create_symlink(own + "/notizen.txt", link);
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.sharedGroup), 0);

        // The user belongs to the team, as its members do.
        EXPECT_TRUE(asUser(ordinaryUser, {teamGroup}, [&] {
            const auto loaded = settings::loadTarget(link);
            const auto saved = settings::saveTarget(link, newTarget);
            if (c.followed) {
                return loaded.status == LoadStatus::Unusable &&
                       Value(loaded.reason, HasSubstr("erste Zeile")) &&
                       saved.status == SaveStatus::Saved;
            }
            const std::string refused = "Die Verknüpfung „" + link +
                                        "“ gehört einem anderen Benutzer und liegt in einem "
                                        "Ordner, in den auch andere schreiben dürfen; ihr wird "
                                        "nicht gefolgt.";
            return loaded.status == LoadStatus::Unusable &&
                   Value(loaded.reason, HasSubstr(refused)) &&
                   Value(loaded.reason, Not(HasSubstr("Datei bleibt unverändert"))) &&
                   saved.status == SaveStatus::Failed && Value(saved.reason, HasSubstr(refused));
        })) << c.what;
        EXPECT_EQ(TempFolder::readFile(own + "/notizen.txt"), c.followed ? newBytes : notes)
            << c.what;
        EXPECT_TRUE(fs::is_symlink(link)) << c.what;
        EXPECT_EQ(strayFiles(shared, {"Harrwerk.INI"}), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(strayFiles(own, {"notizen.txt"}), std::vector<std::string>{}) << c.what;
    }
}

// Root run with an ordinary user's HOME (sudo -E, su -m) or from that user's folder would read
// and write wherever a link of that user leads, such as /etc/shadow; a file or a folder that
// user owns or may write to could be turned into such a link at any moment. Root keeps out of
// them and says why; its own files in its own folders it reads and saves as before.
TEST(Root, KeepsOutOfWhatAnotherUserCanChange) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs to be root and have other users: runs as root in CI";
    }
    const std::string rootBytes = "#2031-01-02#\r\n#03:04:05#\r\n";
    const std::string usersBytes = "#2032-02-03#\r\n#04:05:06#\r\n";
    // The temporary folder holds root's private file "geheim.ini", root's home "root", the
    // ordinary user's home "heim" with the configuration folder .config, and the program folders
    // "usr/bin" (the package's program, whose prefix is "usr"), "programm" (root's copy) and
    // "kopie" (a copy in the user's folder).
    struct Where {
        std::string program;
        std::string home;
        std::string prefix;
    };
    struct Case {
        const char* what;
        // Makes what the case needs and tells where the program and the home are.
        std::function<Where(const TempFolder&)> make;
        std::string file;          // the settings file the program takes, in the temporary folder
        const char* reason;        // {} for the temporary folder; none: root reads and saves it
        bool foundAtStart{true};   // the start-up already tells the reason
        std::string usersFile{""}; // a file of the user's that stays as it is
    };
    const auto usersFolder = [](const std::string& path, mode_t mode) {
        fs::create_directories(path);
        ASSERT_EQ(chown(path.c_str(), ordinaryUser, ordinaryUser), 0);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    };
    const auto usersLink = [](const std::string& target, const std::string& link) {
        fs::create_symlink(target, link);
        ASSERT_EQ(lchown(link.c_str(), ordinaryUser, ordinaryUser), 0);
    };
    const Case cases[] = {
        {"the package's program with the user's HOME, a link of the user's in its folder",
         [&](const TempFolder& temp) {
             usersFolder(temp.file("heim/.config/harrwerk"), 0700);
             usersLink(temp.file("geheim.ini"), temp.file("heim/.config/harrwerk/Harrwerk.INI"));
             return Where{temp.file("usr/bin"), temp.file("heim"), temp.file("usr")};
         },
         "heim/.config/harrwerk/Harrwerk.INI",
         "Der Ordner „{}/heim/.config/harrwerk“ gehört einem anderen Benutzer; das Programm läuft "
         "als root und liest und schreibt dort nichts"},
        {"the same, the user's folder not made yet",
         [&](const TempFolder& temp) {
             usersFolder(temp.file("heim/.config"), 0755);
             return Where{temp.file("usr/bin"), temp.file("heim"), temp.file("usr")};
         },
         "heim/.config/harrwerk/Harrwerk.INI", "Der Ordner „{}/heim/.config“ gehört einem anderen",
         false},
        {"root's copy in the user's folder, a link of the user's beside it",
         [&](const TempFolder& temp) {
             usersFolder(temp.file("kopie"), 0755);
             usersLink(temp.file("geheim.ini"), temp.file("kopie/Harrwerk.INI"));
             return Where{temp.file("kopie"), temp.file("root"), ""};
         },
         "kopie/Harrwerk.INI", "Der Ordner „{}/kopie“ gehört einem anderen Benutzer"},
        {"a link of the user's in root's folder",
         [&](const TempFolder& temp) {
             usersLink(temp.file("geheim.ini"), temp.file("programm/Harrwerk.INI"));
             return Where{temp.file("programm"), temp.file("root"), ""};
         },
         "programm/Harrwerk.INI",
         "Die Verknüpfung „{}/programm/Harrwerk.INI“ gehört einem anderen Benutzer; das "
         "Programm läuft als root und folgt ihr nicht, denn sie könnte zu jeder Datei des "
         "Systems führen."},
        {"a file of the user's in root's folder",
         [&](const TempFolder& temp) {
             TempFolder::writeFile(temp.file("programm/Harrwerk.INI"), usersBytes);
             EXPECT_EQ(
                 chown(temp.file("programm/Harrwerk.INI").c_str(), ordinaryUser, ordinaryUser), 0);
             return Where{temp.file("programm"), temp.file("root"), ""};
         },
         "programm/Harrwerk.INI",
         "Sie gehört einem anderen Benutzer; das Programm läuft als root und öffnet keine Datei, "
         "über die ein anderer Benutzer bestimmt.",
         true, "programm/Harrwerk.INI"},
        {"root's own link in a sticky folder everyone may write to",
         [&](const TempFolder& temp) {
             chmod(temp.file("programm").c_str(), 01777);
             fs::create_symlink(temp.file("geheim.ini"), temp.file("programm/Harrwerk.INI"));
             return Where{temp.file("programm"), temp.file("root"), ""};
         },
         "programm/Harrwerk.INI",
         "In den Ordner „{}/programm“ dürfen auch andere Benutzer schreiben; das Programm läuft "
         "als root und liest und schreibt dort nichts"},
        // What root does with its own: the rule takes nothing away from it.
        {"the package's program with root's own HOME, a link of root's in its folder",
         [&](const TempFolder& temp) {
             fs::create_directories(temp.file("root/.config/harrwerk"));
             fs::create_symlink(temp.file("geheim.ini"),
                                temp.file("root/.config/harrwerk/Harrwerk.INI"));
             return Where{temp.file("usr/bin"), temp.file("root"), temp.file("usr")};
         },
         "root/.config/harrwerk/Harrwerk.INI", nullptr},
        {"root's copy in root's folder, a link of root's beside it",
         [&](const TempFolder& temp) {
             fs::create_symlink("../geheim.ini", temp.file("programm/Harrwerk.INI"));
             return Where{temp.file("programm"), temp.file("heim"), ""};
         },
         "programm/Harrwerk.INI", nullptr},
    };
    const auto replaced = [](std::string text, const std::string& folder) {
        const std::size_t at = text.find("{}");
        return at == std::string::npos ? text : text.replace(at, 2, folder);
    };
    for (const Case& c : cases) {
        TempFolder temp;
        chmod(temp.path().c_str(), 0755);
        usersFolder(temp.file("heim"), 0755);
        fs::create_directories(temp.file("usr/bin"));
        fs::create_directories(temp.file("programm"));
        fs::create_directories(temp.file("root"));
        chmod(temp.file("root").c_str(), 0700);
        const std::string secret = temp.file("geheim.ini");
        TempFolder::writeFile(secret, rootBytes);
        chmod(secret.c_str(), 0600);
        struct stat before {};
        stat(secret.c_str(), &before);
        const Where where = c.make(temp);
        const auto usersThings = everything(temp.file("heim"));
        const auto copysThings = everything(temp.file("kopie"));
        const std::string usersFile = c.usersFile.empty() ? "" : temp.file(c.usersFile);

        // As app/ starts the program: the user's folder from the environment.
        const auto user = settings::userDirectory(nullptr, where.home.c_str());
        const std::string path = settings::settingsFilePath(where.program, user, '/', where.prefix);
        EXPECT_EQ(path, temp.file(c.file)) << c.what;
        const auto loaded = settings::loadTarget(path);
        const auto saved = settings::saveTarget(path, newTarget, user);
        struct stat after {};
        stat(secret.c_str(), &after);
        if (!c.reason) {
            EXPECT_EQ(loaded.status, LoadStatus::Loaded) << c.what << ": " << loaded.reason;
            EXPECT_EQ(loaded.target, (core::Target{2031, 1, 2, 3, 4, 5})) << c.what;
            EXPECT_EQ(saved.status, SaveStatus::Saved) << c.what << ": " << saved.reason;
            EXPECT_EQ(TempFolder::readFile(secret), newBytes) << c.what;
            continue;
        }
        const std::string reason = replaced(c.reason, temp.utf8());
        if (c.foundAtStart) {
            EXPECT_EQ(loaded.status, LoadStatus::Unusable) << c.what;
            EXPECT_THAT(loaded.reason, HasSubstr(reason)) << c.what;
        } else {
            EXPECT_EQ(loaded.status, LoadStatus::Absent) << c.what << ": " << loaded.reason;
        }
        EXPECT_EQ(loaded.target, core::defaultTarget) << c.what;
        EXPECT_EQ(saved.status, SaveStatus::Failed) << c.what;
        EXPECT_THAT(saved.reason, HasSubstr(reason)) << c.what;
        // Root's file is as it was: its bytes, and the file itself with its owner and mode.
        EXPECT_EQ(TempFolder::readFile(secret), rootBytes) << c.what;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
        EXPECT_EQ(after.st_uid, 0u) << c.what;
        EXPECT_EQ(after.st_mode & 07777, 0600u) << c.what;
        if (!usersFile.empty()) {
            struct stat info {};
            stat(usersFile.c_str(), &info);
            EXPECT_EQ(TempFolder::readFile(usersFile), usersBytes) << c.what;
            EXPECT_EQ(info.st_uid, ordinaryUser) << c.what;
        }
        // Nothing of root's was left in the user's folders.
        EXPECT_EQ(everything(temp.file("heim")), usersThings) << c.what;
        EXPECT_EQ(everything(temp.file("kopie")), copysThings) << c.what;
    }
}

TEST(Links, AChainThroughAnotherUsersLinkNamesThatLink) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs other users: runs as root in CI";
    }
    ProgramFolder program;
    chmod(program.path.c_str(), 0777);
    const std::string shared = program.temp.file("geteilt");
    fs::create_directory(shared);
    chmod(shared.c_str(), 01777);
    TempFolder::writeFile(program.temp.file("echt.ini"), oldBytes);
    fs::create_symlink("../echt.ini", shared + "/zwischen");
    ASSERT_EQ(lchown((shared + "/zwischen").c_str(), anotherUser, anotherUser), 0);
    fs::create_symlink("../geteilt/zwischen", program.file);
    ASSERT_EQ(lchown(program.file.c_str(), ordinaryUser, ordinaryUser), 0);
    EXPECT_TRUE(asOrdinaryUser([&] {
        const auto saved = settings::saveTarget(program.file, newTarget);
        return saved.status == SaveStatus::Failed &&
               Value(saved.reason,
                     HasSubstr("Die Verknüpfung „" + program.path + "/../geteilt/zwischen“"));
    }));
    EXPECT_EQ(TempFolder::readFile(program.temp.file("echt.ini")), oldBytes);
}

TEST(UnusualFolders, NamesThatAreNotTextAndPathsLongerThanTheSystemTakes) {
    struct Case {
        const char* what;
        std::function<std::string(const TempFolder&)> make; // returns the program folder
    };
    const Case cases[] = {
        {"a Latin-1 name",
         [](const TempFolder& temp) {
             fs::create_directory(temp.file("Gr\xFC\xDF"
                                            "e"));
             return temp.file("Gr\xFC\xDF"
                              "e");
         }},
        {"a name with bytes that are never UTF-8",
         [](const TempFolder& temp) {
             fs::create_directory(temp.file("\xFF\xFE\x80"));
             return temp.file("\xFF\xFE\x80");
         }},
        {"a folder whose file path just passes 4096 bytes",
         [](const TempFolder& temp) { return makeLongFolder(temp.path().string(), 4090); }},
        {"a folder path of more than 4096 bytes",
         [](const TempFolder& temp) { return makeLongFolder(temp.path().string(), 9000); }},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const std::string folder = c.make(temp);
        const std::string path = settings::settingsPath(folder, '/');
        const auto saved = settings::saveTarget(path, newTarget);
        ASSERT_EQ(saved.status, SaveStatus::Saved) << c.what << ": " << saved.reason;
        EXPECT_EQ(readAnyLength(path), newBytes) << c.what;
        // Saved again over the first file, and read back.
        ASSERT_EQ(settings::saveTarget(path, {2030, 1, 2, 3, 4, 5}).status, SaveStatus::Saved);
        const auto loaded = settings::loadTarget(path);
        EXPECT_EQ(loaded.status, LoadStatus::Loaded) << c.what << ": " << loaded.reason;
        EXPECT_EQ(loaded.target, (core::Target{2030, 1, 2, 3, 4, 5})) << c.what;
    }
}

TEST(FullDisk, ASaveOnAFullDiskSaysSoAndKeepsTheOldFile) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs a small file system of its own: runs as root in CI";
    }
    TempFolder temp;
    const std::string disk = temp.file("Datenträger");
    fs::create_directory(disk);
    // The child gets its own view of the mounts, so the small disk goes away with it.
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("harrwerk-test", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            _exit(2);
        }
        const std::string file = disk + "/Harrwerk.INI";
        TempFolder::writeFile(file, oldBytes);
        // Fill every block that is left.
        const int filler = open((disk + "/Füllung").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'x');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        while (write(filler, block.data(), 1) > 0) {
        }
        close(filler);
        const auto saved = settings::saveTarget(file, newTarget);
        const bool ok = saved.status == SaveStatus::Failed &&
                        Value(saved.reason, HasSubstr("kein Platz mehr")) &&
                        Value(saved.reason, HasSubstr("bleibt unverändert")) &&
                        TempFolder::readFile(file) == oldBytes &&
                        strayFiles(disk, {"Harrwerk.INI", "Füllung"}).empty();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
