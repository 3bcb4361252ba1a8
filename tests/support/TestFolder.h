#pragma once

#include <filesystem>
#include <string>

// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the object goes away. Unique even when several test processes run at once.
class CTestFolder {
public:
    CTestFolder();
    ~CTestFolder();
    CTestFolder(const CTestFolder&) = delete;
    CTestFolder& operator=(const CTestFolder&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

// The bytes of a file (empty when it cannot be read), and writing bytes to a file.
std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
