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

namespace FacetronTest {

// Runs f and returns the ErrorCode it throws, or eOk.
template <class F>
Facetron::ErrorCode thrownBy(F f) {
    try {
        f();
    } catch (Facetron::ErrorCode e) {
        return e;
    }
    return Facetron::eOk;
}

// An in-memory byte stream: saving appends, restoring reads from the front.
class MemoryStream : public Facetron::SaveRestoreCallback {
public:
    std::vector<unsigned char> bytes;
    size_t readPos = 0;

    void saveBytes(const void* data, int size) override {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), p, p + size);
    }
    void restoreBytes(void* data, int size) override {
        if (readPos + size > bytes.size()) {
            throw Facetron::eFileReadError;
        }
        std::memcpy(data, bytes.data() + readPos, size);
        readPos += size;
    }
    bool allRead() const { return readPos == bytes.size(); }

    // Little-endian fields at a byte offset, decoded independently of the host's order.
    std::uint64_t uint64At(size_t offset) const {
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i) {
            v = (v << 8) | bytes.at(offset + i);
        }
        return v;
    }
    double doubleAt(size_t offset) const {
        const std::uint64_t u = uint64At(offset);
        double d;
        std::memcpy(&d, &u, 8);
        return d;
    }
    std::int32_t int32At(size_t offset) const {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | bytes.at(offset + i);
        }
        return static_cast<std::int32_t>(v);
    }
};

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
