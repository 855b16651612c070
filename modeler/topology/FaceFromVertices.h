#ifndef FACETRON_TOPOLOGY_FACEFROMVERTICES_H
#define FACETRON_TOPOLOGY_FACEFROMVERTICES_H

namespace Facetron {

class Body;
class Curve;
class Edge;
class Face;
class Vertex;

// The work of the vertex-array face constructor on a face that already exists (made empty by
// the default constructor), for the constructors that first compute their vertices and curves
// themselves. Same arguments, same errors.
void buildFaceFromVertices(Face* self, Vertex** v, Curve** c, Edge** e, int n, int type,
                           bool splitNonPlanar, Body* body, Edge** out);

}  // namespace Facetron

#endif
