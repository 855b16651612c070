#ifndef FACETRON_TOPOLOGY_COLOR_H
#define FACETRON_TOPOLOGY_COLOR_H

namespace Facetron {

// Colour numbers of faces and edges. The modeler stores, copies, saves and compares them and
// gives no meaning to any value except kColorDefault; the DXF output skips edges of colour -1.
enum Color : int { kColorDefault = 1 };

// The colour new faces and edges take; callers may change it.
extern Color gDefaultColor;

}  // namespace Facetron

#endif
