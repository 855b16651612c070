#ifndef FACETRON_TESTS_SAVEDSTREAMTESTSUPPORT_H
#define FACETRON_TESTS_SAVEDSTREAMTESTSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modeler/topology/Body.h"

namespace Facetron {

using Bytes = std::vector<unsigned char>;

// Body::save into memory, and Body::restore from it through a ByteStream.
Bytes saveToBytes(const Body& body);
Body restoreFromBytes(const Bytes& bytes);

// Little-endian fields at a byte offset.
std::int32_t getInt32(const Bytes& b, std::size_t offset);
void putInt32(Bytes& b, std::size_t offset, std::int32_t value);

// Where the records of a current-layout stream lie, found by a reader written from the layout
// alone (independent of the modeler's). ok is false, with a reason, when the bytes do not
// follow the layout exactly to their end.
struct StreamMap {
    bool ok = false;
    std::string problem;
    std::int32_t version = 0;
    std::int32_t vertices = 0, edges = 0, faces = 0, surfaces = 0, curves = 0;
    std::vector<std::size_t> vertexRecords;
    // Per face, the offsets of its edge records in stream order.
    std::vector<std::vector<std::size_t>> loops;
    std::vector<std::size_t> faceRecords;
    std::vector<std::size_t> surfaceRecords;
    std::vector<std::size_t> curveRecords;
    // Offsets of the vertex-surface-data records (after their marker byte).
    std::vector<std::size_t> vertexDataRecords;
};

inline constexpr std::size_t kHeaderSize = 36;
inline constexpr std::size_t kEdgeRecordSize = 16;
inline constexpr std::size_t kFaceRecordSize = 16;

StreamMap mapStream(const Bytes& bytes);

// What saving a restored body gives: the restored loop heads are the edges that were last in
// the saved loops, so each loop's records turn by one (the last comes first) and the
// last-in-loop marker moves to the new last record.
Bytes withLoopsTurned(const Bytes& bytes, const StreamMap& map);

}  // namespace Facetron

#endif
