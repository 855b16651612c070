#ifndef FACETRON_QUERY_BODYINTEGRITY_H
#define FACETRON_QUERY_BODYINTEGRITY_H

#include <vector>

namespace Facetron {

class Body;
class Face;

// Lets an operation that rewires loops and rings refuse a body it could not walk safely,
// before it changes anything. Throws eVertexPointerIsNull for an edge without a start vertex,
// and eBadInput for a loop that does not close or whose prev links disagree, an edge whose
// face is not the face holding it, an edge in two loops, a vertex or curve that is not in the
// body's lists, or a partner ring that leaves the body's edges or does not close.
// A vertex, curve or partner pointer is followed to read its flag word before it is known to
// be the body's: it may lead to another body, but not to an entity already freed.
void checkLoopsAndRings(const Body& body);
// The same check; also lists, in the order of the face list, the faces whose loop holds a
// bridge edge.
void checkLoopsAndRings(const Body& body, std::vector<Face*>& facesWithBridges);

}  // namespace Facetron

#endif
