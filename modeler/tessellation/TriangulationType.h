#ifndef FACETRON_TESSELLATION_TRIANGULATIONTYPE_H
#define FACETRON_TESSELLATION_TRIANGULATIONTYPE_H

namespace Facetron {

// What a triangulation hands to its OutputTriangleCallback. The underlying type is fixed so
// that the headers of bodies and faces can declare it ahead, and so that any int a caller
// passes is a value of the type (an unknown one is then refused or read as eTriangles).
enum TriangulationType : int {
    eTriangles = 0,            // outputTriangle with 3 corners
    eTrianglesAndQuads = 1,    // also convex quadrilaterals, with 4 corners
    eTriStrips = 2,            // outputTriStrip; needs the body's triangle cache
    eTriStripsPerSurface = 3,  // strips that keep to one surface (or planar face); cached only
};

}  // namespace Facetron

#endif
