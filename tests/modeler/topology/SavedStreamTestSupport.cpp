/*
 * Helpers for tests of the saved byte stream. They round-trip a Body through bytes, read and write
 * little-endian 32-bit words, and map the stream into byte offsets for each vertex, edge, face,
 * surface and curve record. mapStream walks the records in stream order and stops at the first
 * inconsistency, recording why. withLoopsTurned uses a successful map to rotate the edge records
 * inside each face loop.
 */
#include "tests/modeler/topology/SavedStreamTestSupport.h"

#include <algorithm>

#include "modeler/geometry/ByteStream.h"

namespace Facetron {

Bytes saveToBytes(const Body& body) {
    ByteStream s;
    body.save(&s);
    return s.bytes;
}

Body restoreFromBytes(const Bytes& bytes) {
    ByteStream s(bytes);
    return Body::restore(&s);
}

// The byte at offset is the least significant. For example, bytes 01 02 00 00 read as 513. at()
// throws if the word runs past the end.
std::int32_t getInt32(const Bytes& b, std::size_t offset) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        u |= static_cast<std::uint32_t>(b.at(offset + i)) << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}

// The inverse of getInt32: writes the least significant byte first.
void putInt32(Bytes& b, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        b.at(offset + i) = static_cast<unsigned char>(u >> (8 * i));
    }
}

namespace {

// Record sizes after the type word.
std::size_t surfaceRecordSize(std::int32_t type) {
    switch (type) {
        case 0:
            return 0;
        case 1:  // cylinder
        case 3:  // sphere
            return 72 + 16;
        case 2:  // cone
        case 4:  // torus
            return 72 + 24;
        default:
            return SIZE_MAX;
    }
}

std::size_t curveRecordSize(std::int32_t type) {
    return type == 0 ? 0 : type == 1 ? 144 : SIZE_MAX;
}

}  // namespace

StreamMap mapStream(const Bytes& b) {
    StreamMap m;
    // Records the reason and returns a copy of the map with ok still false.
    const auto fail = [&m](const std::string& why) {
        m.problem = why;
        return m;
    };
    if (b.size() < kHeaderSize || std::string(b.begin(), b.begin() + 8) != "Facetron") {
        return fail("no header");
    }
    m.version = getInt32(b, 8);
    m.vertices = getInt32(b, 12);
    m.edges = getInt32(b, 16);
    m.faces = getInt32(b, 20);
    m.surfaces = getInt32(b, 24);
    m.curves = getInt32(b, 28);
    if (m.version != 1000) {
        return fail("not version 1000");
    }
    std::size_t at = kHeaderSize;
    // Each vertex takes 24 bytes followed by a chain of marker bytes. A 1 is followed by a 32-byte
    // data record, and a 0 ends the chain, so a vertex with one data record spans 24 + 1 + 32 + 1
    // = 58 bytes.
    for (int i = 0; i < m.vertices; ++i) {
        m.vertexRecords.push_back(at);
        at += 24;
        for (;;) {
            if (at >= b.size()) {
                return fail("vertex record runs past the end");
            }
            const unsigned char marker = b[at++];
            if (marker == 0) {
                break;
            }
            if (marker != 1) {
                return fail("bad vertex data marker");
            }
            m.vertexDataRecords.push_back(at);
            at += 32;
        }
    }
    int edges = 0;
    for (int f = 0; f < m.faces; ++f) {
        m.loops.emplace_back();
        for (;;) {
            // Edge records are grouped by face. The high bit of each record's first word marks the
            // last edge of a loop, so a missing flag runs out of bytes or exceeds the header's
            // edge count.
            if (at + kEdgeRecordSize > b.size() || edges == m.edges) {
                return fail("edge records run out");
            }
            m.loops.back().push_back(at);
            ++edges;
            const bool last = (static_cast<std::uint32_t>(getInt32(b, at)) & 0x80000000u) != 0;
            at += kEdgeRecordSize;
            if (last) {
                break;
            }
        }
    }
    if (edges != m.edges) {
        return fail("edge count differs");
    }
    // Face records have a fixed size and are not bounds-checked here. An overrun shows up in the
    // later checks.
    for (int f = 0; f < m.faces; ++f) {
        m.faceRecords.push_back(at);
        at += kFaceRecordSize;
    }
    for (int s = 0; s < m.surfaces; ++s) {
        if (at + 4 > b.size()) {
            return fail("surface records run out");
        }
        m.surfaceRecords.push_back(at);
        const std::size_t n = surfaceRecordSize(getInt32(b, at));
        if (n == SIZE_MAX) {
            return fail("unknown surface type");
        }
        at += 4 + n;
    }
    for (int c = 0; c < m.curves; ++c) {
        if (at + 4 > b.size()) {
            return fail("curve records run out");
        }
        m.curveRecords.push_back(at);
        const std::size_t n = curveRecordSize(getInt32(b, at));
        if (n == SIZE_MAX) {
            return fail("unknown curve type");
        }
        at += 4 + n;
    }
    // Both trailing bytes and an overrun fail here, so a map is only ok when the records exactly
    // fill the stream.
    if (at != b.size()) {
        return fail("length differs from the records");
    }
    m.ok = true;
    return m;
}

// Each slot i receives the old record i−1, so for a three-edge loop the slots hold old records 2,
// 0 and 1. The last-edge bit is then rewritten so that only the final slot carries it.
Bytes withLoopsTurned(const Bytes& bytes, const StreamMap& map) {
    Bytes out = bytes;
    for (const std::vector<std::size_t>& loop : map.loops) {
        const std::size_t n = loop.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Record i of the new order is record i - 1 of the old one.
            const std::size_t from = loop[(i + n - 1) % n];
            std::copy(bytes.begin() + from, bytes.begin() + from + kEdgeRecordSize,
                      out.begin() + loop[i]);
            auto flags = static_cast<std::uint32_t>(getInt32(out, loop[i]));
            flags = i + 1 == n ? (flags | 0x80000000u) : (flags & ~0x80000000u);
            putInt32(out, loop[i], static_cast<std::int32_t>(flags));
        }
    }
    return out;
}

}  // namespace Facetron
