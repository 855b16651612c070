/*
 * Bridges the modeler's value types and the host's types in both directions. The static_asserts
 * stop the build if any pair stops matching in size, alignment or byte-copyability, which the
 * reinterpret_cast views depend on. toTsGe and toFacetron return independent copies, while asTsGe
 * and asFacetron return references to the argument itself, so writes through a view change the
 * original and the view is valid only while the original lives.
 */
#ifndef FACETRON_HOST_GE_TSGEFACETRON_H
#define FACETRON_HOST_GE_TSGEFACETRON_H

// Conversions between the modeler's value types and the host's geometry types. Both sides store
// the same doubles in the same order (x, y[, z]; a 4x4 matrix row-major with points as columns),
// so the conversions copy, and the views reinterpret an object in place where a caller hands a
// modeler value to a host function that takes a reference.

#include <type_traits>

#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector2d.h"
#include "modeler/geometry/Vector3d.h"
#include "platform/host/ge/TsGeMatrix3d.h"
#include "platform/host/ge/TsGePoint2d.h"
#include "platform/host/ge/TsGePoint3d.h"
#include "platform/host/ge/TsGeVector2d.h"
#include "platform/host/ge/TsGeVector3d.h"

namespace tsge_facetron_layout {
// True only when both types have equal size and alignment and both are trivially copyable; each
// checked pair must satisfy all of these.
template <class A, class B>
constexpr bool kSameLayout =
    sizeof(A) == sizeof(B) && alignof(A) == alignof(B) &&
    std::is_trivially_copyable<A>::value&& std::is_trivially_copyable<B>::value;
static_assert(kSameLayout<Facetron::Point2d, TsGePoint2d>, "Point2d and TsGePoint2d differ");
static_assert(kSameLayout<Facetron::Vector2d, TsGeVector2d>, "Vector2d and TsGeVector2d differ");
static_assert(kSameLayout<Facetron::Point3d, TsGePoint3d>, "Point3d and TsGePoint3d differ");
static_assert(kSameLayout<Facetron::Vector3d, TsGeVector3d>, "Vector3d and TsGeVector3d differ");
// The matrix views need Transf3d to occupy exactly the space of sixteen doubles, as TsGeMatrix3d
// does.
static_assert(kSameLayout<Facetron::Transf3d, TsGeMatrix3d>, "Transf3d and TsGeMatrix3d differ");
}  // namespace tsge_facetron_layout

// Copies.
inline TsGePoint2d toTsGe(const Facetron::Point2d& p) {
    return {p.x, p.y};
}
inline TsGeVector2d toTsGe(const Facetron::Vector2d& v) {
    return {v.x, v.y};
}
inline TsGePoint3d toTsGe(const Facetron::Point3d& p) {
    return {p.x, p.y, p.z};
}
inline TsGeVector3d toTsGe(const Facetron::Vector3d& v) {
    return {v.x, v.y, v.z};
}
// t(i, j) is copied into entry[i][j] for all sixteen positions, so the index order of Transf3d's
// call operator must match the host's row-major entry.
inline TsGeMatrix3d toTsGe(const Facetron::Transf3d& t) {
    TsGeMatrix3d m;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m.entry[i][j] = t(i, j);
        }
    }
    return m;
}
inline Facetron::Point2d toFacetron(const TsGePoint2d& p) {
    return {p.x, p.y};
}
inline Facetron::Vector2d toFacetron(const TsGeVector2d& v) {
    return {v.x, v.y};
}
inline Facetron::Point3d toFacetron(const TsGePoint3d& p) {
    return {p.x, p.y, p.z};
}
inline Facetron::Vector3d toFacetron(const TsGeVector3d& v) {
    return {v.x, v.y, v.z};
}
inline Facetron::Transf3d toFacetron(const TsGeMatrix3d& m) {
    Facetron::Transf3d t;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            t(i, j) = m.entry[i][j];
        }
    }
    return t;
}

// In-place views of one object as the other type.
inline TsGePoint3d& asTsGe(Facetron::Point3d& p) {
    // No copy is made: the returned reference is the modeler point reinterpreted, valid because of
    // the layout checks above.
    return reinterpret_cast<TsGePoint3d&>(p);
}
inline const TsGePoint3d& asTsGe(const Facetron::Point3d& p) {
    return reinterpret_cast<const TsGePoint3d&>(p);
}
inline TsGeVector3d& asTsGe(Facetron::Vector3d& v) {
    return reinterpret_cast<TsGeVector3d&>(v);
}
inline const TsGeVector3d& asTsGe(const Facetron::Vector3d& v) {
    return reinterpret_cast<const TsGeVector3d&>(v);
}
// Only non-const views exist for the 2D types, so a const 2D modeler value has to go through
// toTsGe.
inline TsGePoint2d& asTsGe(Facetron::Point2d& p) {
    return reinterpret_cast<TsGePoint2d&>(p);
}
inline TsGeVector2d& asTsGe(Facetron::Vector2d& v) {
    return reinterpret_cast<TsGeVector2d&>(v);
}
inline TsGeMatrix3d& asTsGe(Facetron::Transf3d& t) {
    return reinterpret_cast<TsGeMatrix3d&>(t);
}
inline const TsGeMatrix3d& asTsGe(const Facetron::Transf3d& t) {
    return reinterpret_cast<const TsGeMatrix3d&>(t);
}
// Reverse views exist only for the 3D point, 3D vector and matrix; host 2D values go back through
// toFacetron.
inline Facetron::Point3d& asFacetron(TsGePoint3d& p) {
    return reinterpret_cast<Facetron::Point3d&>(p);
}
inline Facetron::Vector3d& asFacetron(TsGeVector3d& v) {
    return reinterpret_cast<Facetron::Vector3d&>(v);
}
inline Facetron::Transf3d& asFacetron(TsGeMatrix3d& m) {
    return reinterpret_cast<Facetron::Transf3d&>(m);
}
inline const Facetron::Transf3d& asFacetron(const TsGeMatrix3d& m) {
    return reinterpret_cast<const Facetron::Transf3d&>(m);
}

#endif
