#ifndef FACETRON_TOPOLOGY_DIAGNOSTICOUTPUT_H
#define FACETRON_TOPOLOGY_DIAGNOSTICOUTPUT_H

#include <cstdint>
#include <cstdio>

namespace Facetron {

// Helpers of the diagnostic printers, which must cope with the broken bodies they are asked
// to show.
namespace diagnostic {

// Addresses as lowercase hexadecimal digits of the full pointer width, zero-padded (16 digits
// on a 64-bit host), without prefix.
inline void printHexAddress(FILE* file, const void* p) {
    std::fprintf(file, "%0*llx", static_cast<int>(2 * sizeof(void*)),
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
}

// Addresses as unsigned decimal numbers of the full pointer width.
inline void printDecimalAddress(FILE* file, const void* p) {
    std::fprintf(file, "%llu",
                 static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
}

// A running number kept in a pointer-sized scratch word, as printed with %d.
inline int number(std::intptr_t tag) {
    return static_cast<int>(tag);
}

// Calls fn for each element of the chain from start along step until the chain ends in null
// or comes back to start. A chain that runs into a cycle not passing start is cut off once
// the cycle is detected (Brent's method), so a corrupt chain is shown in part, never
// endlessly; some of its members may then be shown twice.
template <class T, class Step, class Fn>
void forEachInChain(T* start, Step step, Fn fn) {
    if (start == nullptr) {
        return;
    }
    T* mark = start;
    int power = 1;
    int sinceMark = 0;
    for (T* e = start;;) {
        fn(e);
        e = step(e);
        if (e == nullptr || e == start || e == mark) {
            return;
        }
        if (++sinceMark == power) {
            mark = e;
            power *= 2;
            sinceMark = 0;
        }
    }
}

}  // namespace diagnostic
}  // namespace Facetron

#endif
