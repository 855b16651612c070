#ifndef FACETRON_DISPLAY_DXFGROUPWRITER_H
#define FACETRON_DISPLAY_DXFGROUPWRITER_H

#include <cstdio>

#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Point3d.h"

namespace Facetron {

// Writes DXF group code/value pairs: the code right-aligned in three characters, then the
// value, each on its own line. Every write is checked: eFilePointerIsNull without a file,
// eFileWriteError when the stream reports a failure.
class DxfGroupWriter {
public:
    explicit DxfGroupWriter(std::FILE* file = nullptr) : file_(file) {}

    std::FILE* file() const { return file_; }
    void setFile(std::FILE* file) { file_ = file; }

    void g(int code, const char* text) const;
    void g(int code, int value) const;
    // Seventeen significant digits, so that doubles read back exactly.
    void g(int code, double value) const;
    // x with code, y with code + 10 (and z with code + 20).
    void g(int code, const Point2d& p) const;
    void g(int code, const Point3d& p) const;

private:
    void code(int c) const;
    std::FILE* file_;
};

}  // namespace Facetron

#endif
