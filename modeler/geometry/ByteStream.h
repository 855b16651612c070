#ifndef FACETRON_GEOMETRY_BYTESTREAM_H
#define FACETRON_GEOMETRY_BYTESTREAM_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/SaveRestoreCallback.h"

namespace Facetron {

// A saved stream in memory, for tests, fuzzing and tools: saveBytes appends, restoreBytes
// reads on from the read position and throws eFileReadError, like the file adapter, when the
// bytes run out.
class ByteStream final : public SaveRestoreCallback {
public:
    ByteStream() = default;
    explicit ByteStream(std::vector<unsigned char> bytes) : bytes(std::move(bytes)) {}
    // A copy of size bytes at data, to be read.
    ByteStream(const void* data, std::size_t size)
        : bytes(static_cast<const unsigned char*>(data),
                static_cast<const unsigned char*>(data) + size) {}

    void saveBytes(const void* data, int size) override {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }

    void restoreBytes(void* data, int size) override {
        if (size < 0 || bytes.size() - position < static_cast<std::size_t>(size)) {
            throw eFileReadError;
        }
        std::memcpy(data, bytes.data() + position, static_cast<std::size_t>(size));
        position += static_cast<std::size_t>(size);
    }

    bool allRead() const { return position == bytes.size(); }

    // Little-endian fields at a byte offset, decoded independently of the host's order, for
    // checks of the layout (std::out_of_range beyond the end).
    std::uint64_t uint64At(std::size_t offset) const {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) {
            v = (v << 8) | bytes.at(offset + static_cast<std::size_t>(i));
        }
        return v;
    }
    double doubleAt(std::size_t offset) const {
        const std::uint64_t u = uint64At(offset);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    std::int32_t int32At(std::size_t offset) const {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | bytes.at(offset + static_cast<std::size_t>(i));
        }
        return static_cast<std::int32_t>(v);
    }

    std::vector<unsigned char> bytes;
    std::size_t position = 0;
};

}  // namespace Facetron

#endif
