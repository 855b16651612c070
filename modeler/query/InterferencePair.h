#ifndef FACETRON_QUERY_INTERFERENCEPAIR_H
#define FACETRON_QUERY_INTERFERENCEPAIR_H

#include <memory>
#include <vector>

#include "modeler/geometry/Point3d.h"
#include "modeler/topology/BodyInterferenceType.h"

namespace Facetron {

class Edge;
class Face;

// One point of a face pair on the line of their planes, as the interference test needs it:
// where each face's boundary passes, how each face's crossing state changes, and the edges of
// each face that run along the line from here towards greater keys.
struct InterferencePoint {
    static constexpr int kMaxSegmentEdges = 2;

    Point3d point;
    // The coordinate along the pair's axis.
    double key;
    // The boundary of face c passes through the point (or, once walked, the point lies in or
    // on face c).
    int onFace[2];
    Edge* segmentEdges[2][kMaxSegmentEdges];
    int segmentCount[2];
    // Change of face c's crossing state here (-2..2), and the state after the point: 0 outside
    // the face, 1 on a boundary edge along the line, 2 inside.
    int delta[2];
    int state[2];
    InterferencePoint* next;

    void clear();
};

// Whether face a of one body and face b of another meet along the line of their planes, and
// how: the points where either boundary crosses or touches the line are collected as for a
// Boolean, without splitting or creating anything, and the stretches inside or on both faces
// decide. A stretch where each face continues to the material side of the other means the
// interiors overlap.
class InterferencePairTest {
public:
    // Entries of the distance and sign buffers: the vertices of both faces of a pair, each
    // face's run with one extra entry at either end, must stay below the last one.
    static constexpr int kBufferEntries = 20001;

    // The buffers hold kBufferEntries entries each.
    InterferencePairTest(double* distances, int* signs);
    InterferencePairTest(const InterferencePairTest&) = delete;
    InterferencePairTest& operator=(const InterferencePairTest&) = delete;
    ~InterferencePairTest();

    BodyInterferenceType run(Face* a, Face* b);

    // Walks points in key order from first up to (not including) end, carrying both faces'
    // states: eTouching where both boundaries meet or a stretch lies in or on both faces,
    // eInterfering at the first such stretch along which the faces penetrate. Throws internal
    // code 1039 for a state outside 0..2 and 1040 for one that does not return to 0.
    static BodyInterferenceType walk(Face* a, Face* b, InterferencePoint* first,
                                     const InterferencePoint* end);

    // Along a stretch in or on both faces, with ea (eb) the edge of a (b) that runs along it
    // when the stretch lies on that face's boundary, null when inside it: whether the faces
    // continue to the material side of each other. Throws internal code 1034 when a face of
    // the other body at a common edge cannot be found.
    static bool penetrate(const Face* a, const Face* b, const Edge* ea, const Edge* eb);

private:
    bool computeDistances();
    void addPointsOfFace(int c);
    void addPoint(int c, Edge* e, double t, int sp, int sn);
    InterferencePoint* newPoint();

    double* distances_;
    int* signs_;
    Face* face_[2];
    int count_[2];
    int base_[2];
    int axis_;
    bool dirPositive_;
    double min_[2], max_[2];
    InterferencePoint head_;
    // Points are reused from pair to pair.
    std::vector<std::unique_ptr<InterferencePoint>> pool_;
    size_t used_;
};

}  // namespace Facetron

#endif
