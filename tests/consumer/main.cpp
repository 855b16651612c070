// A minimal program built against the installed Facetron package.
#include <facetron/Facetron.h>

#include <cstdio>
#include <cstring>

int main() {
    using namespace Facetron;
    const Point3d p = Transf3d::rotation(Line3d::kZAxis, kHalfPi) * Point3d(1, 0, 0);
    if (!p.isEqual(Point3d(0, 1, 0)) || std::strcmp(errorString(eBadPlane), "eBadPlane") != 0) {
        std::puts("Facetron consumer: unexpected result");
        return 1;
    }
    std::puts("Facetron consumer OK");
    return 0;
}
