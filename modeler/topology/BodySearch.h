#ifndef FACETRON_TOPOLOGY_BODYSEARCH_H
#define FACETRON_TOPOLOGY_BODYSEARCH_H

namespace Facetron {

class Body;
class Darray;
class Edge;
class Vertex;
struct Plane;
struct Point3d;

// The first vertex in list order within gEpsAbs of p, or null.
Vertex* findVertex(const Body& b, const Point3d& p);

// Empties out and fills it, in list order, with the faces whose plane equals pl (same
// orientation, Plane::isEqual).
void findFace(const Body& b, const Plane& pl, Darray& out);

// Empties out and fills it with the fan of edges that leave e's start vertex and are connected
// with e around it, reached face by face across partner edges; e comes first.
void getAllConnectedEdgesSharingVertex(const Edge* e, Darray& out);

// An edge of b that starts at p. When p lies inside an edge, a vertex is made there and the
// edge (with its partners) is split. Null when p is on no edge.
Edge* breakEdge(Body& b, const Point3d& p);

// Makes p and q vertices of b as above and returns an edge from p's vertex to q's vertex among
// the edges around p connected with the first, or null.
Edge* breakEdge(Body& b, const Point3d& p, const Point3d& q);

}  // namespace Facetron

#endif
