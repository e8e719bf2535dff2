// A link swapped in between the look at the settings file and its opening. Another user who may
// write to the folder can put a file of their own at the name, wait until the program has
// looked at it, and put a link to a file of the victim's in its place before the program opens
// it. This program's own openat stands in for the system's, which every open here calls: at
// the moment the settings file is opened, it does the swap first, as that user would.
#include "posix_helpers.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/syscall.h>

using ::testing::HasSubstr;
using ::testing::Value;

namespace {

// Done at the next open of a file of this name, then forgotten.
std::string swapAt;
std::function<void()> swap;

} // namespace

extern "C" int openat(int folder, const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    // Folders are opened only to work in them (O_PATH); the file itself is what is read.
    if (swap && (flags & O_PATH) == 0 && swapAt == path) {
        const auto action = std::exchange(swap, nullptr);
        action();
    }
    return static_cast<int>(syscall(SYS_openat, folder, path, flags, mode));
}

// What a checked build (_FORTIFY_SOURCE) calls instead for an open whose flags the compiler does
// not know and that takes no mode.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" int __openat_2(int folder, const char* path, int flags) {
    return openat(folder, path, flags);
}

namespace {

namespace fs = std::filesystem;

TEST(SwappedLink, ALinkPutInPlaceAfterTheLookIsNotReadThrough) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs other users: runs as root in CI";
    }
    const std::string planted = "#2006-07-14#\r\n#11:00:00#\r\n";
    const std::string secret = "#2040-01-01#\r\n#23:59:59#\r\n";
    struct Case {
        const char* what;
        mode_t sharedMode;
        gid_t sharedGroup;
        uid_t linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"a team member's link in the team's shared folder (drwxrws--T)", 03770, teamGroup,
         anotherUser, false},
        {"another user's link in a sticky folder everyone may write to", 01777, 0, anotherUser,
         false},
        // A link of the user's own there is followed, as at any other time.
        {"the user's own link in the team's shared folder", 03770, teamGroup, ordinaryUser, true},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        chmod(temp.path().c_str(), 0755);
        const std::string shared = temp.file("geteilt");
        const std::string own = temp.file("eigen");
        fs::create_directory(shared);
        ASSERT_EQ(chown(shared.c_str(), 0, c.sharedGroup), 0);
        chmod(shared.c_str(), c.sharedMode);
        // The user's own target, private in the user's own folder.
        fs::create_directory(own);
        TempFolder::writeFile(own + "/privat.ini", secret);
        chmod((own + "/privat.ini").c_str(), 0600);
        ASSERT_EQ(chown(own.c_str(), ordinaryUser, ordinaryUser), 0);
        ASSERT_EQ(chown((own + "/privat.ini").c_str(), ordinaryUser, ordinaryUser), 0);
        // The other user's own file, at the name the program looks at first.
        const std::string file = shared + "/Harrwerk.INI";
        TempFolder::writeFile(file, planted);
        ASSERT_EQ(chown(file.c_str(), c.linkOwner, c.sharedGroup), 0);

        EXPECT_TRUE(asUser(ordinaryUser, {teamGroup}, [&] {
            bool swapped = false;
            swapAt = "Harrwerk.INI";
            swap = [&] {
                asRoot([&] {
                    swapped = rename(file.c_str(), (shared + "/weg").c_str()) == 0 &&
                              symlink((own + "/privat.ini").c_str(), file.c_str()) == 0 &&
                              lchown(file.c_str(), c.linkOwner, c.sharedGroup) == 0;
                });
            };
            const auto loaded = settings::loadTarget(file);
            if (!swapped) {
                return false;
            }
            if (c.followed) {
                return loaded.status == settings::LoadStatus::Loaded &&
                       loaded.target == core::Target{2040, 1, 1, 23, 59, 59};
            }
            // Neither the file looked at nor the one the link leads to is read.
            return loaded.status == settings::LoadStatus::Unusable &&
                   loaded.target == core::defaultTarget &&
                   Value(loaded.reason,
                         HasSubstr("Die Verknüpfung „" + file + "“ gehört einem anderen Benutzer"));
        })) << c.what;
        EXPECT_EQ(TempFolder::readFile(own + "/privat.ini"), secret) << c.what;
    }
}

} // namespace
