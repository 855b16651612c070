#ifndef FACETRON_GEOMETRY_SAVERESTORECALLBACK_H
#define FACETRON_GEOMETRY_SAVERESTORECALLBACK_H

namespace Facetron {

// Byte sink and source of the saved form. Transformations, bodies, surfaces and curves write
// and read themselves through it, so the caller decides where the bytes go (file, memory,
// network). Implementations report failures by throwing an ErrorCode.
class SaveRestoreCallback {
public:
    SaveRestoreCallback() = default;
    SaveRestoreCallback(const SaveRestoreCallback&) = default;
    SaveRestoreCallback& operator=(const SaveRestoreCallback&) = default;

    // Appends size bytes to the stream.
    virtual void saveBytes(const void* data, int size) = 0;
    // Reads exactly size bytes from the stream into data.
    virtual void restoreBytes(void* data, int size) = 0;

protected:
    // Not virtual, so the two operations above are the only slots of the dispatch table;
    // protected, so nobody deletes an implementation through this interface.
    ~SaveRestoreCallback() = default;
};

}  // namespace Facetron

#endif
