/*
 * Checks the little-endian record layer: the recordio field writers and readers on a ByteStream,
 * the 128-byte layout of a saved Transf3d, and the type words written by unspecified surfaces and
 * curves. bytesOf builds the expected bytes of a double without recordio, so the matrix layout is
 * checked byte for byte against an independent encoding.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "modeler/geometry/ByteStream.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/RecordIo.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"

namespace Facetron {
namespace {

using Bytes = std::vector<unsigned char>;

// The little-endian bytes of a double, from its bit pattern.
Bytes bytesOf(double d) {
    // memcpy copies the bit pattern without aliasing the double, and the shifts take the low byte
    // first whatever the host's byte order.
    std::uint64_t u;
    std::memcpy(&u, &d, 8);
    Bytes b;
    for (int i = 0; i < 8; ++i) {
        b.push_back(static_cast<unsigned char>(u >> (8 * i)));
    }
    return b;
}

TEST(RecordIoTest, FieldsAreLittleEndianAndReadBack) {
    ByteStream s;
    recordio::saveInt32(&s, -2);
    recordio::saveUint32(&s, 0x80000001u);
    recordio::saveByte(&s, 0xAB);
    recordio::saveDouble(&s, 1.0);
    recordio::savePadding(&s, 4);
    // Fields are packed with no alignment: the single byte at offset 8 puts the double at offset
    // 9, and savePadding(4) appends four zero bytes, 21 bytes in all.
    const Bytes expected = {0xFE, 0xFF, 0xFF, 0xFF,                          // -2
                            0x01, 0x00, 0x00, 0x80,                          // 0x80000001
                            0xAB,                                            // the byte
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
                            0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(s.bytes == expected);
    // Reading starts at the beginning of the same stream and must follow the order of writing.
    EXPECT_EQ(recordio::restoreInt32(&s), -2);
    EXPECT_EQ(recordio::restoreUint32(&s), 0x80000001u);
    EXPECT_EQ(recordio::restoreByte(&s), 0xAB);
    EXPECT_EQ(recordio::restoreDouble(&s), 1.0);
    recordio::skipPadding(&s, 4);
    // All 21 bytes are used up, so one more byte throws an ErrorCode.
    EXPECT_THROW(recordio::restoreByte(&s), ErrorCode);
}

TEST(RecordIoTest, MatrixIsItsSixteenEntriesInOrder) {
    const Transf3d t = Transf3d::rotation(Line3d(Point3d(1, 2, 3), Vector3d(1, 1, 0)), 0.7);
    ByteStream s;
    t.save(&s);
    ASSERT_EQ(s.bytes.size(), 128u);
    for (int i = 0; i < 16; ++i) {
        // Entry i is row i / 4, column i % 4, so the matrix goes out row by row, eight bytes each.
        const Bytes b = bytesOf(t(i / 4, i % 4));
        EXPECT_TRUE(std::equal(b.begin(), b.end(), s.bytes.begin() + 8 * i)) << i;
    }
    Transf3d r;
    r.restore(&s);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(r(i / 4, i % 4), t(i / 4, i % 4));
    }
    // A short stream leaves the matrix as it was.
    ByteStream shortStream(Bytes(s.bytes.begin(), s.bytes.begin() + 100));
    Transf3d u;
    // The 100 bytes hold twelve whole doubles and part of a thirteenth.
    EXPECT_THROW(u.restore(&shortStream), ErrorCode);
    EXPECT_EQ(u(0, 0), 1.0);
    EXPECT_EQ(u(0, 1), 0.0);
}

TEST(RecordIoTest, TypeWordsOfSurfacesAndCurves) {
    ByteStream s;
    UnspecifiedSurface().save(&s);
    UnspecifiedCurve().save(&s);
    // Together the two objects write exactly eight zero bytes.
    EXPECT_TRUE(s.bytes == Bytes(8, 0));
}

}  // namespace
}  // namespace Facetron
