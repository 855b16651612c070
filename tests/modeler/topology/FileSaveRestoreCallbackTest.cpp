/*
 * Tests saving and restoring bodies through a C FILE stream. Null file pointers are refused, and a
 * file holds exactly the bytes of a save to memory and restores to an equivalent body. A truncated
 * file fails with eFileReadError and a read-only stream with eFileWriteError. fileBytes reads a
 * file back so it can be compared with saveToBytes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/FileSaveRestoreCallback.h"
#include "tests/modeler/topology/SavedStreamTestSupport.h"
#include "tests/support/BodyChecker.h"
#include "tests/support/ThrownBy.h"

namespace Facetron {
namespace {

// The file is rewound before reading and again after, so a restore that follows starts at the
// beginning of the stream.
Bytes fileBytes(FILE* f) {
    std::rewind(f);
    Bytes out;
    // fgetc returns an int, so EOF cannot be mistaken for a data byte of 255.
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        out.push_back(static_cast<unsigned char>(c));
    }
    std::rewind(f);
    return out;
}

TEST(FileSaveRestoreCallbackTest, NullFileIsRefused) {
    const Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    EXPECT_EQ(thrownBy([&] { b.save(static_cast<FILE*>(nullptr)); }), eFilePointerIsNull);
    EXPECT_EQ(thrownBy([] { Body::restore(static_cast<FILE*>(nullptr)); }), eFilePointerIsNull);
    EXPECT_EQ(thrownBy([] { FileSaveRestoreCallback cb(nullptr); }), eFilePointerIsNull);
}

TEST(FileSaveRestoreCallbackTest, FileHoldsTheSameStreamAsMemory) {
    const Body cyl = Body::cylinder(Line3d(Point3d(0, 0, 0), Vector3d(0, 0, 1)), 2.0, 6);
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    cyl.save(f);
    EXPECT_TRUE(fileBytes(f) == saveToBytes(cyl));
    const Body r = Body::restore(f);
    EXPECT_EQ(checkBody(r), "");
    EXPECT_EQ(r.faceCount(), cyl.faceCount());
    EXPECT_DOUBLE_EQ(r.volume(), cyl.volume());
    // The file stays open and positioned after the stream.
    EXPECT_EQ(std::fgetc(f), EOF);
    std::fclose(f);
}

TEST(FileSaveRestoreCallbackTest, ShortFileThrowsReadError) {
    const Bytes whole = saveToBytes(Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1)));
    for (const std::size_t n :
         {std::size_t{0}, std::size_t{3}, std::size_t{36}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(n);
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fwrite(whole.data(), 1, n, f);
        // The file is rewound so the restore reads the prefix from its start.
        std::rewind(f);
        EXPECT_EQ(thrownBy([f] { Body::restore(f); }), eFileReadError);
        std::fclose(f);
    }
}

TEST(FileSaveRestoreCallbackTest, UnwritableFileThrowsWriteError) {
    // A stream opened for reading only refuses every write.
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // On Linux this /proc path names the temp file's descriptor, so the same file can be opened
    // again for reading only.
    const std::string path = "/proc/self/fd/" + std::to_string(fileno(f));
    FILE* readOnly = std::fopen(path.c_str(), "rb");
    ASSERT_NE(readOnly, nullptr);
    const Body b = Body::box(Point3d(0, 0, 0), Vector3d(1, 1, 1));
    EXPECT_EQ(thrownBy([&] { b.save(readOnly); }), eFileWriteError);
    std::fclose(readOnly);
    std::fclose(f);
}

}  // namespace
}  // namespace Facetron
