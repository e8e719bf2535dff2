#include "platform/qt/program_folder.h"

#if defined(__linux__) || defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define HARRWERK_HAS_READLINK 1
#endif

#ifndef __linux__
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#endif

namespace platform::qt {

std::optional<std::string> folderOfLinkTarget([[maybe_unused]] const char* link) {
#ifdef HARRWERK_HAS_READLINK
    // The link's size is not known beforehand (the system reports 0 for /proc's links), and a
    // target that fills the buffer may have been cut short: grow until it fits.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(link, target.data(), target.size());
        if (length < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        if (target.size() >= (std::size_t{1} << 20)) {
            return std::nullopt;
        }
        target.resize(target.size() * 2);
    }
    const std::size_t slash = target.rfind('/');
    if (target.empty() || target.front() != '/' || slash == std::string::npos) {
        return std::nullopt;
    }
    return slash == 0 ? std::string("/") : target.substr(0, slash);
#else
    return std::nullopt;
#endif
}

std::optional<std::string> programFolder() {
#ifdef __linux__
    // The system's own link to the running program gives the folder's exact bytes; a
    // conversion to text could lose them or come back empty.
    return folderOfLinkTarget("/proc/self/exe");
#else
    const QString folder = QCoreApplication::applicationDirPath();
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(QDir::toNativeSeparators(folder)).toStdString();
#endif
}

} // namespace platform::qt
