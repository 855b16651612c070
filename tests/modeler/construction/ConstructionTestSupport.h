#ifndef FACETRON_TESTS_CONSTRUCTION_CONSTRUCTIONTESTSUPPORT_H
#define FACETRON_TESTS_CONSTRUCTION_CONSTRUCTIONTESTSUPPORT_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modeler/geometry/Circle3d.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/SaveRestoreCallback.h"
#include "tests/support/ThrownBy.h"

namespace FacetronTest {

using Facetron::thrownBy;

// What print writes, captured through a temporary file.
template <class T>
std::string printed(const T& object) {
    std::FILE* f = std::tmpfile();
    if (f == nullptr) {
        return "<no temporary file>";
    }
    object.print(f);
    std::string text;
    std::rewind(f);
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        text += static_cast<char>(c);
    }
    std::fclose(f);
    return text;
}

// The indentation of every detail line of the printed records.
inline const std::string kIndent(20, ' ');

// The unit gradient of f at p by central differences: the outward normal of the surface
// f = 0 when f grows outwards.
template <class F>
Facetron::Vector3d numericNormal(F f, const Facetron::Point3d& p, double h = 1e-6) {
    Facetron::Vector3d g;
    for (int i = 0; i < 3; ++i) {
        Facetron::Point3d a = p, b = p;
        a[i] += h;
        b[i] -= h;
        g[i] = (f(a) - f(b)) / (2 * h);
    }
    return g.normalize();
}

// Points spread over the whole circle (its own radius sign ignored).
inline std::vector<Facetron::Point3d> pointsOf(const Facetron::Circle3d& c, int n = 7) {
    const Facetron::Vector3d nrm = c.axis.direction.normalize();
    const Facetron::Vector3d u = nrm.perpend(), w = nrm * u;
    std::vector<Facetron::Point3d> pts;
    for (int i = 0; i < n; ++i) {
        pts.push_back(c.axis.point +
                      (u * std::cos(0.9 * i) + w * std::sin(0.9 * i)) * std::fabs(c.radius));
    }
    return pts;
}

}  // namespace FacetronTest

#endif
