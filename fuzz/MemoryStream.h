#ifndef FACETRON_FUZZ_MEMORYSTREAM_H
#define FACETRON_FUZZ_MEMORYSTREAM_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/SaveRestoreCallback.h"

namespace Facetron {

// Reads from a caller's buffer without copying it and appends to its own; running out of
// input throws eFileReadError, as a short file does.
class MemoryStream final : public SaveRestoreCallback {
public:
    MemoryStream() = default;
    MemoryStream(const std::uint8_t* data, std::size_t size) : in_(data), size_(size) {}

    void saveBytes(const void* data, int size) override {
        const auto* p = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), p, p + size);
    }

    void restoreBytes(void* data, int size) override {
        if (size < 0 || size_ - position_ < static_cast<std::size_t>(size)) {
            throw eFileReadError;
        }
        std::memcpy(data, in_ + position_, static_cast<std::size_t>(size));
        position_ += static_cast<std::size_t>(size);
    }

    std::vector<std::uint8_t> out;

private:
    const std::uint8_t* in_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};

}  // namespace Facetron

#endif
