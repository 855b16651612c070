#ifndef FACETRON_TOPOLOGY_FILESAVERESTORECALLBACK_H
#define FACETRON_TOPOLOGY_FILESAVERESTORECALLBACK_H

#include <cstdio>

#include "modeler/geometry/SaveRestoreCallback.h"

namespace Facetron {

// The byte stream of Body::save(FILE*) and Body::restore(FILE*): whole blocks through fwrite
// and fread on a file the caller has opened in binary mode and will close.
class FileSaveRestoreCallback final : public SaveRestoreCallback {
public:
    // Throws eFilePointerIsNull for a null file.
    explicit FileSaveRestoreCallback(FILE* file);

    // Throws eFileWriteError unless the whole block was written.
    void saveBytes(const void* data, int size) override;
    // Throws eFileReadError unless the whole block was read, so a short file ends a restore.
    void restoreBytes(void* data, int size) override;

private:
    FILE* file_;
};

}  // namespace Facetron

#endif
