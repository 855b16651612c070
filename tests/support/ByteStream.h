#ifndef FACETRON_SUPPORT_BYTESTREAM_H
#define FACETRON_SUPPORT_BYTESTREAM_H

#include <cstddef>
#include <cstring>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/SaveRestoreCallback.h"

namespace Facetron {

// A saved stream in memory: saveBytes appends, restoreBytes reads on from the read position
// and throws eFileReadError, like the file adapter, when the bytes run out.
class ByteStream final : public SaveRestoreCallback {
public:
    ByteStream() = default;
    explicit ByteStream(std::vector<unsigned char> bytes) : bytes(std::move(bytes)) {}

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

    std::vector<unsigned char> bytes;
    std::size_t position = 0;
};

}  // namespace Facetron

#endif
