// The save's steps, over a file system kept in memory that keeps the promises of
// file_access_system.h as Windows does: a new temporary is hidden by its mark, takeOver() takes
// the mark off, the rename replaces the file at once. The program is killed after each step in
// turn, as the task manager can do: every time, the file holds the old or the new target, and a
// temporary left behind is hidden, unless it was killed between its last two steps, when it
// holds the whole new target. (Under Wine a file is hidden by its leading dot whatever its
// mark, and a new file gets its mark only after it is made, so killed saves there cannot show
// this.)
#include "settings/file_access.h"

#include <gtest/gtest.h>

#include <map>

namespace settings::file_access::system {

namespace {

struct StoredFile {
    std::string content;
    bool hidden{false};
};

// One folder in memory, and a process that dies after a given number of steps: from then on,
// nothing it asks for happens.
struct Disk {
    std::map<std::string, StoredFile> files;
    std::map<std::intptr_t, std::string> open;
    std::intptr_t nextHandle{1};
    int steps{0};
    int lastStep{-1}; // the process dies after this step; -1: it never dies
    Error error;

    bool step() {
        if (lastStep >= 0 && steps >= lastStep) {
            error = Error{Failure::Other, 1};
            return false;
        }
        ++steps;
        return true;
    }
    StoredFile* file(std::intptr_t handle) {
        const auto name = open.find(handle);
        return name == open.end() ? nullptr : &files[name->second];
    }
};

Disk disk;

Facts factsOf(const StoredFile& file) {
    Facts facts;
    facts.kind = Kind::File;
    facts.size = file.content.size();
    facts.hidden = file.hidden;
    return facts;
}

Handle handleTo(const std::string& name) {
    disk.open[disk.nextHandle] = name;
    return Handle(disk.nextHandle++);
}

} // namespace

void close(std::intptr_t native) {
    disk.open.erase(native);
}

Error lastError() {
    return disk.error;
}

std::string pathOf(const Place& place) {
    return place.name;
}

std::optional<Place> place(const std::string& path) {
    return Place{Handle(), "", path};
}

std::optional<Facts> look(Place& place) {
    if (!disk.step()) {
        return std::nullopt;
    }
    const auto found = disk.files.find(place.name);
    if (found == disk.files.end()) {
        return Facts{};
    }
    return factsOf(found->second);
}

// The folder holds no links, and its user is no root: neither is asked.
bool follow(Place&) {
    return false;
}

std::optional<FolderFacts> folderFacts(const Place&) {
    return std::nullopt;
}

User user() {
    return {};
}

bool mayWrite(const Place&) {
    return disk.step();
}

bool mayCreate(const Place&) {
    return disk.step();
}

Handle open(const Place& place, Access) {
    if (!disk.step() || !disk.files.contains(place.name)) {
        return Handle();
    }
    return handleTo(place.name);
}

std::optional<Facts> facts(const Handle& handle) {
    const StoredFile* file = disk.file(handle.get());
    if (!disk.step() || !file) {
        return std::nullopt;
    }
    return factsOf(*file);
}

std::optional<std::size_t> read(const Handle& handle, char* buffer, std::size_t size) {
    const StoredFile* file = disk.file(handle.get());
    if (!disk.step() || !file) {
        return std::nullopt;
    }
    const std::size_t count = std::min(size, file->content.size());
    file->content.copy(buffer, count);
    return count;
}

Handle create(const Place&, const std::string& name, bool) {
    if (!disk.step()) {
        return Handle();
    }
    if (disk.files.contains(name)) {
        disk.error = Error{Failure::NameTaken};
        return Handle();
    }
    disk.files[name] = StoredFile{"", true};
    return handleTo(name);
}

// Two steps, as on a disk: the file is cut, then written.
bool put(const Handle& handle, std::string_view bytes) {
    StoredFile* file = disk.file(handle.get());
    if (!file || !disk.step()) {
        return false;
    }
    file->content.clear();
    if (!disk.step()) {
        return false;
    }
    file->content = bytes;
    return true;
}

bool takeOver(const Handle& handle, const Facts*) {
    StoredFile* file = disk.file(handle.get());
    if (!file || !disk.step()) {
        return false;
    }
    file->hidden = false;
    return true;
}

bool rename(const Place& place, const std::string& name) {
    if (!disk.step()) {
        return false;
    }
    disk.files[place.name] = disk.files[name];
    disk.files.erase(name);
    return true;
}

void remove(const Place&, const std::string& name) {
    if (disk.step()) {
        disk.files.erase(name);
    }
}

} // namespace settings::file_access::system

namespace {

using settings::file_access::system::disk;

TEST(SaveSteps, ASaveKilledAfterAnyStepLeavesOneWholeFileAndHiddenTemporaries) {
    const std::string oldBytes = "#2006-07-14#\r\n#11:00:00#\r\n";
    const std::string newBytes = "#2027-12-24#\r\n#18:00:00#\r\n";
    for (const bool existed : {true, false}) {
        bool finished = false;
        for (int lastStep = 0; !finished; ++lastStep) {
            disk = {};
            if (existed) {
                disk.files["Harrwerk.INI"] = {oldBytes, false};
            }
            disk.lastStep = lastStep;
            {
                settings::file_access::SaveFile file("Harrwerk.INI",
                                                     [](std::chrono::milliseconds) {});
                finished = file.open() && file.commit(newBytes);
            }
            const std::string when =
                (existed ? "over a file, killed after step " : "a new file, killed after step ") +
                std::to_string(lastStep);
            for (const auto& [name, file] : disk.files) {
                if (name == "Harrwerk.INI") {
                    EXPECT_TRUE(file.content == newBytes || (existed && file.content == oldBytes))
                        << when;
                    EXPECT_FALSE(file.hidden) << when;
                } else {
                    // Its mark comes off as the last step before the rename, when it is whole.
                    EXPECT_TRUE(file.hidden || file.content == newBytes)
                        << when << ": " << name << " can be seen, cut short";
                }
            }
            if (finished) {
                EXPECT_EQ(disk.files.size(), 1u) << when;
                EXPECT_EQ(disk.files["Harrwerk.INI"].content, newBytes) << when;
            }
            ASSERT_LT(lastStep, 100) << "the save never finished";
        }
    }
}

} // namespace
