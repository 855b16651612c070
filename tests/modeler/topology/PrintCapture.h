#ifndef FACETRON_TESTS_TOPOLOGY_PRINTCAPTURE_H
#define FACETRON_TESTS_TOPOLOGY_PRINTCAPTURE_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>

namespace Facetron {

// What fn writes into a file.
inline std::string printed(const std::function<void(FILE*)>& fn) {
    FILE* f = std::tmpfile();
    fn(f);
    std::rewind(f);
    std::string out;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        out.push_back(static_cast<char>(c));
    }
    std::fclose(f);
    return out;
}

// Addresses print as lowercase hexadecimal of the full pointer width, zero-padded.
inline std::string hexAddress(const void* p) {
    std::ostringstream s;
    s << std::hex << std::setfill('0') << std::setw(2 * sizeof(void*))
      << reinterpret_cast<std::uintptr_t>(p);
    return s.str();
}

}  // namespace Facetron

#endif
