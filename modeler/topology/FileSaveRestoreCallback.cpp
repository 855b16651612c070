/*
 * Moves each save or restore block with one fwrite or fread call on a file the caller opened, and
 * throws an error code for a null file or any incomplete transfer.
 */
#include "modeler/topology/FileSaveRestoreCallback.h"

#include "modeler/geometry/ErrorCode.h"

namespace Facetron {

FileSaveRestoreCallback::FileSaveRestoreCallback(FILE* file) : file_(file) {
    if (file == nullptr) {
        throw eFilePointerIsNull;
    }
}

void FileSaveRestoreCallback::saveBytes(const void* data, int size) {
    // A negative size would become a huge size_t.
    if (size < 0 || std::fwrite(data, static_cast<std::size_t>(size), 1, file_) != 1) {
        throw eFileWriteError;
    }
}

void FileSaveRestoreCallback::restoreBytes(void* data, int size) {
    // One item of size bytes is asked for, so a partial read counts as zero items and throws, as
    // does a size of 0, for which fread returns 0.
    if (size < 0 || std::fread(data, static_cast<std::size_t>(size), 1, file_) != 1) {
        throw eFileReadError;
    }
}

}  // namespace Facetron
