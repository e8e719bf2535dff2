// A write that takes no byte and reports no error, as a faulty network or FUSE file system can
// answer: the save ends with an error instead of trying for ever. This program's own pwrite
// stands in for the system's, which every save here calls.
#include "posix_helpers.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/syscall.h>

using ::testing::HasSubstr;
using ::testing::Value;

namespace {

std::atomic<bool> writesTakeNothing{false};

} // namespace

extern "C" ssize_t pwrite(int file, const void* buffer, size_t size, off_t offset) {
    if (writesTakeNothing) {
        return 0;
    }
    return syscall(SYS_pwrite64, file, buffer, size, offset);
}

TEST(ZeroWrites, EndTheSaveWithAnError) {
    const std::string oldBytes = "#2006-07-14#,#11:00:00#";
    // Replaced by a new file, and, in a folder that takes no new file, written in place.
    const mode_t folderModes[] = {0777, 0555};
    for (const mode_t folderMode : folderModes) {
        TempFolder folder;
        chmod(folder.path().c_str(), folderMode);
        const std::string path = folder.file("Harrwerk.INI");
        TempFolder::writeFile(path, oldBytes);
        chmod(path.c_str(), 0666);
        const pid_t child = fork();
        if (child == 0) {
            alarm(30);
            if (geteuid() == 0 && (setgid(ordinaryUser) != 0 || setuid(ordinaryUser) != 0)) {
                _exit(2);
            }
            writesTakeNothing = true;
            const auto saved = settings::saveTarget(path, {2027, 12, 24, 18, 0, 0});
            writesTakeNothing = false;
            _exit(saved.status == settings::SaveStatus::Failed &&
                          Value(saved.reason, HasSubstr("Ein-/Ausgabefehler"))
                      ? 0
                      : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status))
            << "the save never ended, in a folder of mode " << std::oct << folderMode;
        EXPECT_EQ(WEXITSTATUS(status), 0) << std::oct << folderMode;
        chmod(folder.path().c_str(), 0755);
        if (folderMode == 0777) {
            EXPECT_EQ(folder.read("Harrwerk.INI"), oldBytes);
        }
    }
}
