#ifndef FACETRON_TESSELLATION_TRIANGLECOVER_H
#define FACETRON_TESSELLATION_TRIANGLECOVER_H

namespace Facetron {

class Face;

// The unsigned areas of the triangles a face is cut into, added up. Triangles that fold over
// each other, or reach outside the loop, show up as a surplus over the loop's area.
double triangulatedArea(const Face* f);

// Whether the face's triangles cover its loop once: their unsigned areas add up to loopArea
// (the area the loop encloses, as Face::area gives it) within a relative 1e-4. A loop that
// runs back along itself, or crosses itself, cannot be cut into triangles that do; the
// validity check and the Boolean's last look at its result ask the same question.
bool trianglesCoverLoop(const Face* f, double loopArea);

}  // namespace Facetron

#endif
