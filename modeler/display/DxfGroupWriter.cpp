/*
 * Every group goes out through code(), which alone throws eFilePointerIsNull for a missing file,
 * and then the value line; check() turns any negative fprintf result into eFileWriteError.
 */
#include "modeler/display/DxfGroupWriter.h"

#include "modeler/geometry/ErrorCode.h"

namespace Facetron {

namespace {

void check(int written) {
    if (written < 0) {
        throw eFileWriteError;
    }
}

}  // namespace

void DxfGroupWriter::code(int c) const {
    if (file_ == nullptr) {
        throw eFilePointerIsNull;
    }
    check(std::fprintf(file_, "%3d\n", c));
}

void DxfGroupWriter::g(int c, const char* text) const {
    code(c);
    check(std::fprintf(file_, "%s\n", text));
}

void DxfGroupWriter::g(int c, int value) const {
    code(c);
    check(std::fprintf(file_, "%d\n", value));
}

void DxfGroupWriter::g(int c, double value) const {
    code(c);
    check(std::fprintf(file_, "%.17g\n", value));
}

void DxfGroupWriter::g(int c, const Point2d& p) const {
    g(c, p.x);
    g(c + 10, p.y);
}

void DxfGroupWriter::g(int c, const Point3d& p) const {
    g(c, p.x);
    g(c + 10, p.y);
    g(c + 20, p.z);
}

}  // namespace Facetron
