#include "temp_folder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#ifdef _WIN32
#include <random>
#else
#include <stdlib.h>
#endif

namespace {

std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace

TempFolder::TempFolder() {
#ifdef _WIN32
    // Windows has no mkdtemp: try random names until one can be made.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("harrwerk-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            m_path = candidate;
        }
    }
    if (m_path.empty()) {
        throw std::runtime_error("cannot make a temporary folder");
    }
#else
    std::string pattern =
        (std::filesystem::temp_directory_path() / "harrwerk-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
#endif
    m_utf8 = utf8Of(m_path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Give back rights a test may have taken away, so that everything can go.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
#ifdef _WIN32
    // Windows does not delete read-only files.
    for (auto entry = std::filesystem::recursive_directory_iterator(m_path, ignored);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored)) {
        std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ignored);
    }
#endif
    std::filesystem::remove_all(m_path, ignored);
}

std::filesystem::path TempFolder::fromUtf8(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    writeFile(file(name), bytes);
}

std::string TempFolder::read(const std::string& name) const {
    return readFile(file(name));
}

void TempFolder::writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(fromUtf8(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempFolder::readFile(const std::string& path) {
    std::ifstream in(fromUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
