#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder, removed with everything in it. Paths
// are UTF-8, as the program keeps them.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    const std::string& utf8() const { return m_utf8; }
    std::string file(const std::string& name) const { return m_utf8 + separator + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

    // The same for a file anywhere by its full UTF-8 path; reading a missing file gives "".
    static void writeFile(const std::string& path, const std::string& bytes);
    static std::string readFile(const std::string& path);
    static std::filesystem::path fromUtf8(const std::string& path);

#ifdef _WIN32
    static constexpr char separator = '\\';
#else
    static constexpr char separator = '/';
#endif

private:
    std::filesystem::path m_path;
    std::string m_utf8;
};
