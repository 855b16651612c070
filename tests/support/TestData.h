#ifndef FACETRON_TESTS_SUPPORT_TESTDATA_H
#define FACETRON_TESTS_SUPPORT_TESTDATA_H

#include <filesystem>
#include <string>

namespace Facetron {

// A file or folder under tests/data. The folder is fixed when the tests are configured, so the
// tests find their data from any working directory and whatever paths the compiler was given.
inline std::filesystem::path testDataPath(const std::string& relative) {
    return std::filesystem::path(FACETRON_TEST_DATA_DIR) / relative;
}

}  // namespace Facetron

#endif
