/*
 * Each restore function reads exactly the bytes its save counterpart writes: eight for 64-bit
 * values and doubles, four for 32-bit ones, one for a byte and 24 for a tuple. Nothing in the
 * stream marks where a field begins or ends, so a record must be restored field by field in the
 * order it was saved.
 */
#ifndef FACETRON_GEOMETRY_RECORDIO_H
#define FACETRON_GEOMETRY_RECORDIO_H

#include <cstdint>
#include <cstring>

#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/SaveRestoreCallback.h"
#include "modeler/geometry/Vector3d.h"

namespace Facetron {

// Field codecs of the saved body stream and its surface, curve and matrix records. Saved streams
// are little-endian on every host, so each field is assembled byte by byte instead of copying the
// host's representation.
namespace recordio {

inline void saveUint64(SaveRestoreCallback* cb, std::uint64_t v) {
    unsigned char b[8];
    // Byte i holds bits 8i to 8i + 7, so 0x0102 is written as 02 01 followed by six zero bytes.
    for (int i = 0; i < 8; ++i) {
        b[i] = static_cast<unsigned char>(v >> (8 * i));
    }
    cb->saveBytes(b, 8);
}

inline std::uint64_t restoreUint64(SaveRestoreCallback* cb) {
    unsigned char b[8];
    cb->restoreBytes(b, 8);
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) {
        v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
    }
    return v;
}

inline void saveUint32(SaveRestoreCallback* cb, std::uint32_t u) {
    unsigned char b[4];
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<unsigned char>(u >> (8 * i));
    }
    cb->saveBytes(b, 4);
}

inline std::uint32_t restoreUint32(SaveRestoreCallback* cb) {
    unsigned char b[4];
    cb->restoreBytes(b, 4);
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(b[i]) << (8 * i);
    }
    return u;
}

// The value passes through its unsigned form: -1 is saved as FF FF FF FF and restored as -1.
inline void saveInt32(SaveRestoreCallback* cb, std::int32_t v) {
    saveUint32(cb, static_cast<std::uint32_t>(v));
}

inline std::int32_t restoreInt32(SaveRestoreCallback* cb) {
    return static_cast<std::int32_t>(restoreUint32(cb));
}

inline void saveByte(SaveRestoreCallback* cb, unsigned char v) {
    cb->saveBytes(&v, 1);
}

inline unsigned char restoreByte(SaveRestoreCallback* cb) {
    unsigned char v = 0;
    cb->restoreBytes(&v, 1);
    return v;
}

inline void saveDouble(SaveRestoreCallback* cb, double v) {
    static_assert(sizeof(double) == 8, "doubles are saved as IEEE 754 binary64");
    // memcpy keeps the exact bit pattern, so infinities, NaNs and negative zero survive a round
    // trip.
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    saveUint64(cb, u);
}

inline double restoreDouble(SaveRestoreCallback* cb) {
    const std::uint64_t u = restoreUint64(cb);
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

// Reserved bytes: written as zero, skipped on reading.
inline void savePadding(SaveRestoreCallback* cb, int n) {
    // n must not exceed 8, the size of this buffer and of the one that skipPadding reads into.
    static const unsigned char zeros[8] = {};
    cb->saveBytes(zeros, n);
}

inline void skipPadding(SaveRestoreCallback* cb, int n) {
    unsigned char ignored[8];
    cb->restoreBytes(ignored, n);
}

template <class T>
void saveTuple(SaveRestoreCallback* cb, const T& t) {
    saveDouble(cb, t.x);
    saveDouble(cb, t.y);
    saveDouble(cb, t.z);
}

template <class T>
T restoreTuple(SaveRestoreCallback* cb) {
    // The coordinates are read into locals first because the evaluation order of constructor
    // arguments is unspecified; reading inside T(...) could put the doubles in the wrong
    // coordinates.
    const double x = restoreDouble(cb);
    const double y = restoreDouble(cb);
    const double z = restoreDouble(cb);
    return T(x, y, z);
}

}  // namespace recordio

}  // namespace Facetron

#endif
