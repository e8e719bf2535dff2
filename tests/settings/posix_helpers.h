#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The ordinary user the checks run as (nobody), and a second one, for what another user on the
// same machine does; and a group both may belong to, as a team does.
constexpr uid_t ordinaryUser = 65534;
constexpr uid_t anotherUser = 65533;
constexpr gid_t teamGroup = 65500;

// Runs the check in a child process as the user, in the user's own group and the groups given,
// since file permissions do not hold for root, who runs the tests in CI. Root stays the saved
// user, so that the check can act as root for a moment (asRoot); the system checks the file
// operations for the effective user. Returns whether the check passed.
inline bool asUser(uid_t user, const std::vector<gid_t>& groups,
                   const std::function<bool()>& check) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(groups.size(), groups.data()) != 0 ||
                               setresgid(user, user, 0) != 0 || setresuid(user, user, 0) != 0)) {
            _exit(2);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline bool asOrdinaryUser(const std::function<bool()>& check) {
    return asUser(ordinaryUser, {}, check);
}

// Runs the action as root for a moment, from within a check that asUser runs: root can make
// files for any user, and so stands in for what another user does meanwhile.
inline void asRoot(const std::function<void()>& action) {
    const uid_t user = geteuid();
    if (seteuid(0) == 0) {
        action();
        // Back to the user the check runs as; a check left running as root would prove nothing.
        if (seteuid(user) != 0) {
            std::abort();
        }
    }
}

// Makes folders of 200-character names, each in the one before, under base until the path is
// at least length bytes long, and returns that path. The system cannot take such a path in
// one call, so every folder is made relative to its parent.
inline std::string makeLongFolder(const std::string& base, std::size_t length) {
    const std::string name(200, 'o');
    std::string path = base;
    int parent = open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (parent >= 0 && path.size() < length) {
        mkdirat(parent, name.c_str(), 0755);
        const int child = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(parent);
        parent = child;
        path += "/" + name;
    }
    if (parent >= 0) {
        close(parent);
    }
    return path;
}

// The content of a file by a path of any length; the folders are opened one by one.
inline std::string readAnyLength(const std::string& path) {
    int folder = open(path[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = path[0] == '/' ? 1 : 0;
    for (std::size_t slash; folder >= 0 && (slash = path.find('/', start)) != std::string::npos;
         start = slash + 1) {
        const int next = openat(folder, path.substr(start, slash - start).c_str(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(folder);
        folder = next;
    }
    std::string content;
    const int file = folder >= 0 ? openat(folder, path.substr(start).c_str(), O_RDONLY) : -1;
    char buffer[256];
    for (ssize_t count; file >= 0 && (count = read(file, buffer, sizeof buffer)) > 0;) {
        content.append(buffer, static_cast<std::size_t>(count));
    }
    if (file >= 0) {
        close(file);
    }
    if (folder >= 0) {
        close(folder);
    }
    return content;
}
