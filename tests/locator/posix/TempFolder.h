/*
 * Gives each test a private folder, made by mkdtemp under the gtest temporary folder. Files
 * beneath it are written and read by relative path, and the whole tree is removed when the object
 * is destroyed. Copying is deleted, so exactly one object owns and removes each folder.
 */
#ifndef FACETRON_TESTS_LOCATOR_POSIX_TEMPFOLDER_H
#define FACETRON_TESTS_LOCATOR_POSIX_TEMPFOLDER_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Tsfind {

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "tsfind-XXXXXX";
        // mkdtemp rewrites the six X characters in place, so it is handed the string's own
        // storage. On failure path_ stays empty and the destructor removes nothing.
        if (mkdtemp(&pattern[0]) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) {
            // The error_code overload keeps a removal failure from throwing out of the destructor.
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes `contents` to the file at `relative`, making its folders first.
    std::string write(const std::string& relative, const std::string& contents) const {
        const std::string file = *this / relative;
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }
    std::string makeFolder(const std::string& relative) const {
        std::filesystem::create_directories(*this / relative);
        return *this / relative;
    }

    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};

}  // namespace Tsfind

#endif
