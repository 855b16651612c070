#ifndef FACETRON_TOPOLOGY_MAKEEDGELOOP_H
#define FACETRON_TOPOLOGY_MAKEEDGELOOP_H

namespace Facetron {

class Body;
class Curve;
class Edge;
class Face;
class Vertex;
struct Circle3d;

// Loop types (the int type arguments here and in the face constructors): 0 links edge i,
// starting at v[i], in array order, so the loop runs v[0], v[1], ..., v[n-1]; 1 keeps edge i
// starting at v[i] but runs the loop v[0], v[n-1], ..., v[1]; 2 is as 0 and also builds the
// reversed loop, edge by edge partnered with the first, in f2: a two-sided lamina.

// Makes n edges, edge i starting at v[i] with curve c[i] (none when c is null) and joined to
// the partner ring of e[i] (none when e or e[i] is null), linked as the loop type says. The
// edges go into f's loop; with f null they form a loop of their own without a face. For
// type 2 the reversed partner loop goes into f2 (or into a loop without a face). f's loop
// head becomes the edge of v[0] and f2's that edge's partner in f2. Returns the edge of v[0],
// or null for n < 1, when nothing is made. Throws, before anything is made,
// eVertexPointerIsNull for a null v or v[i], then eBadInput for an unknown type, a partner
// ring or a loop of f or f2 that does not close.
Edge* makeEdgeLoop(Vertex** v, Curve** c, Edge** e, int n, int type, Face* f, Face* f2);

// The loop of the regular approx-gon inscribed in the circle, starting at the circle's local
// x axis and turning counter-clockwise about its normal (type 1 reverses the loop, type 2
// adds the partner loop in f2 as above). The vertices and one CircleCurve, which every edge
// carries, are made in b. Returns the first edge. Throws eCircleIsNotValid,
// eApproximationMustBeAtLeastFour, then eBadInput as above, before anything is made.
Edge* makeEdgeLoop(const Circle3d& circle, int type, int approx, Face* f, Face* f2, Body* b);

}  // namespace Facetron

#endif
