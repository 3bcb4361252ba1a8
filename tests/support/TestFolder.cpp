/*
 * Gives a test its own temporary folder and whole-file reading and writing of bytes. The
 * constructor creates the folder and the destructor removes it; if creation fails, Root() stays
 * empty and the destructor does nothing.
 */
#include "TestFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <system_error>

CTestFolder::CTestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kurvex-test-XXXXXX").string();
    // mkdtemp replaces the X characters inside the string's own buffer, so pattern holds the real
    // name afterwards.
    if (mkdtemp(pattern.data()) != nullptr) {
        m_root = pattern;
    }
}

CTestFolder::~CTestFolder() {
    if (!m_root.empty()) {
        std::error_code ignored;
        // a test may have taken permissions away; give them back so that everything can go
        std::filesystem::permissions(m_root, std::filesystem::perms::owner_all, ignored);
        // The body runs before the iterator steps into the entry, so a locked subfolder is opened
        // up in time to be walked.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root, ignored)) {
            if (entry.is_directory(ignored)) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::remove_all(m_root, ignored);
    }
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
