/*
 * Turns what an entity draws through the host's drawing interface into kernel geometry instead of
 * screen output. Each primitive is mapped by the top of a transform stack, built as kernel edges
 * or as covered planar faces, and handed to the owning OrvCaptureDraw. The owner holds these in
 * lists and records the selection marker current at capture in the subentity map. Faces go through
 * buildFace, which can also send the edges of invisible sides to the marked list, and shell holes
 * go to their own list. A final collect merges the edges and bodies into one body, subtracts the
 * holes and empties every list.
 */
#include "hlr/OrvCapture.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbServices.h"
#include "platform/host/db/TsDbViewport.h"
#include "platform/host/ge/TsGeCircArc3d.h"
#include "platform/host/ge/TsGePlane.h"

namespace {

constexpr double kFullTurn = 6.28318530718;

// How a radius grows under the matrix (the host's own measure of it).
double radiusScale(const TsGeMatrix3d& m) {
    // Only one factor is applied to radii, so a non-uniform scale cannot turn a circle into an
    // ellipse here.
    return m.scale();
}

void deleteAll(ENTITY_LIST& list) {
    // The list is cleared after deleting so a later pass over it cannot reach entities that are
    // already deleted.
    for (ENTITY* e : list) {
        api_del_entity(e);
    }
    list.clear();
}

// Tags the body, each face and each edge reached through the loops' coedges. An edge shared by two
// faces is written twice, with the same marker.
void mapBody(std::map<ENTITY*, int>* map, BODY* body, int marker) {
    if (map == nullptr || body == nullptr) {
        return;
    }
    (*map)[body] = marker;
    for (FACE* face : body->faces()) {
        (*map)[face] = marker;
        for (LOOP* loop : face->loops()) {
            for (COEDGE* c : loop->coedges()) {
                (*map)[c->edge()] = marker;
            }
        }
    }
}

// A wire of the edges, covered into planar faces; null (the edges deleted) on failure.
BODY* coveredWire(std::vector<EDGE*>& edges) {
    BODY* wire = nullptr;
    // On either failure nothing is left behind: the loose edges are deleted, or else the wire that
    // now holds them, and callers pass the null result to captureBody, which ignores it.
    if (!api_make_ewire(static_cast<int>(edges.size()), edges.data(), wire).ok()) {
        for (EDGE* e : edges) {
            api_del_entity(e);
        }
        return nullptr;
    }
    ENTITY_LIST faces;
    if (!api_cover_wires(wire, nullptr, faces).ok()) {
        api_del_entity(wire);
        return nullptr;
    }
    return wire;
}

}  // namespace

TsGeMatrix3d arbitraryAxisMatrix(const TsGeVector3d& normal) {
    return TsGeMatrix3d::planeToWorld(normal);
}

// --- Capture context

OrvCaptureDraw::~OrvCaptureDraw() {
    // collect clears these lists, so only entities captured but never collected are deleted here,
    // and none is deleted twice.
    deleteAll(mEdges);
    deleteAll(mBodies);
    deleteAll(mSubtracted);
}

void OrvCaptureDraw::captureEdge(EDGE* edge) {
    if (edge == nullptr) {
        return;
    }
    mEdges.add(edge);
    // The marker is kept per edge as well, because collect replaces each edge with its own wire
    // body and copies the marker onto that wire.
    mEdgeMarkers[edge] = currentMarker();
    if (mSubentMap != nullptr) {
        (*mSubentMap)[edge] = currentMarker();
    }
}

void OrvCaptureDraw::captureBody(BODY* body) {
    if (body == nullptr) {
        return;
    }
    mBodies.add(body);
    mapBody(mSubentMap, body, currentMarker());
}

void OrvCaptureDraw::captureSubtracted(BODY* body) {
    if (body == nullptr) {
        return;
    }
    mSubtracted.add(body);
    mapBody(mSubentMap, body, currentMarker());
}

BODY* OrvCaptureDraw::collect(ENTITY_LIST& markedEdges) {
    std::vector<BODY*> wires;
    // Each loose edge becomes a one-edge wire so it can be merged like any body; an edge that
    // cannot be wrapped is deleted rather than leaked.
    for (ENTITY* e : mEdges) {
        EDGE* edge = static_cast<EDGE*>(e);
        BODY* wire = nullptr;
        if (api_make_ewire(1, &edge, wire).ok()) {
            const auto found = mEdgeMarkers.find(edge);
            if (mSubentMap != nullptr) {
                (*mSubentMap)[wire] = found != mEdgeMarkers.end() ? found->second : 0;
            }
            wires.push_back(wire);
        } else {
            api_del_entity(edge);
        }
    }
    mEdges.clear();
    mEdgeMarkers.clear();
    BODY* result = nullptr;
    // Wires are merged before the captured bodies, and holes are subtracted only once both are in
    // the result.
    for (BODY* wire : wires) {
        accumulateBody(result, wire, false);
    }
    for (ENTITY* e : mBodies) {
        accumulateBody(result, static_cast<BODY*>(e), false);
    }
    mBodies.clear();
    for (ENTITY* e : mSubtracted) {
        BODY* hole = static_cast<BODY*>(e);
        // A hole with nothing to cut, or whose subtraction fails, is deleted so it does not
        // outlive the capture.
        if (result == nullptr || !api_subtract(hole, result).ok()) {
            api_del_entity(hole);
        }
    }
    mSubtracted.clear();
    mSpare.clear();
    // The marked entities are handed over and the list emptied, so a second collect starts from
    // nothing.
    for (ENTITY* e : mMarked) {
        markedEdges.add(e);
    }
    mMarked.clear();
    return result;
}

// --- Face builder

Tesk::ErrorStatus buildFace(const TsGePoint3d* input, const bool* inputVisible, int n,
                            ENTITY_LIST& marked, std::map<ENTITY*, int>* subentMap, int marker,
                            int /*control*/, BODY*& body) {
    body = nullptr;
    if (n < 2) {
        return Tesk::eInvalidInput;
    }
    // A point equal to its predecessor goes, with the flag of the side that starts at it.
    std::vector<TsGePoint3d> points;
    std::vector<bool> visible;
    for (int i = 0; i < n; ++i) {
        // Only consecutive duplicates are dropped. For A, A, B the second A goes and the kept A
        // keeps its own flag.
        if (!points.empty() && input[i].isEqualTo(points.back())) {
            continue;
        }
        points.push_back(input[i]);
        visible.push_back(inputVisible == nullptr || inputVisible[i]);
    }
    // A closing point that repeats the first is dropped, e.g. A, B, C, A becomes A, B, C with
    // three sides. The size check keeps at least two points.
    while (points.size() > 2 && points.back().isEqualTo(points.front())) {
        points.pop_back();
        visible.pop_back();
    }
    const int count = static_cast<int>(points.size());
    if (count < 2) {
        return Tesk::eInvalidInput;
    }
    std::vector<EDGE*> edges;
    std::vector<bool> edgeVisible;
    // Two points give a single line edge instead of a closed pair of edges running back over it.
    const int sides = count == 2 ? 1 : count;
    for (int i = 0; i < sides; ++i) {
        EDGE* edge = nullptr;
        // The modulo closes the loop: with count 3 the last side runs from point 2 back to point
        // 0.
        if (!api_mk_ed_line(toKernel(points[i]), toKernel(points[(i + 1) % count]), edge).ok()) {
            for (EDGE* e : edges) {
                api_del_entity(e);
            }
            return Tesk::eInvalidInput;
        }
        edges.push_back(edge);
        edgeVisible.push_back(visible[i]);
    }
    BODY* result = nullptr;
    if (!api_make_ewire(static_cast<int>(edges.size()), edges.data(), result).ok()) {
        for (EDGE* e : edges) {
            api_del_entity(e);
        }
        return Tesk::eInvalidInput;
    }
    // Two points are never covered, three are always treated as planar, and four or more are
    // tested against the plane of the first three. If those three are collinear the normal is zero
    // and the outline is left as an uncovered wire, still answered with eOk.
    bool planar = count == 3;
    if (count >= 4) {
        const TsGeVector3d normal =
            (points[1] - points[0]).crossProduct(points[2] - points[0]).normal();
        planar = !normal.isZeroLength();
        const TsGePlane plane(points[0], normal);
        for (int i = 3; planar && i < count; ++i) {
            planar = plane.isOn(points[i]);
        }
    }
    if (planar) {
        ENTITY_LIST faces;
        if (!api_cover_wires(result, nullptr, faces).ok()) {
            api_del_entity(result);
            return Tesk::eInvalidInput;
        }
    }
    // Markers and the marked list are filled only after the body is built, so a failed face leaves
    // neither holding deleted edges.
    for (size_t i = 0; i < edges.size(); ++i) {
        if (subentMap != nullptr) {
            (*subentMap)[edges[i]] = marker;
        }
        if (!edgeVisible[i]) {
            marked.add(edges[i]);
        }
    }
    body = result;
    return Tesk::eOk;
}

// --- Primitives

bool OrvCaptureGeometry::push(const TsGeMatrix3d& matrix) {
    // The new matrix is multiplied on the right, so it acts on points first. Pushing a translation
    // T and then a scale S gives T * S, which scales a point and then moves it.
    mStack.append(top() * matrix);
    return true;
}

bool OrvCaptureGeometry::pushNormal(const TsGeVector3d& normal) {
    return push(arbitraryAxisMatrix(normal));
}

bool OrvCaptureGeometry::pop() {
    // The base identity matrix is never popped, so top() always has an element to read.
    if (mStack.length() <= 1) {
        return false;
    }
    mStack.removeLast();
    return true;
}

void OrvCaptureGeometry::circleWorld(const position& c, double r, const unit_vector& n) {
    // Written as !(r > 0) so that a NaN radius is rejected along with zero and negative ones.
    if (n.is_null() || !(r > 0)) {
        return;
    }
    const TsGeVector3d x = toHost(n).perpVector();
    EDGE* edge = nullptr;
    if (!api_mk_ed_ellipse(c, n, toKernel(x) * r, 1.0, 0.0, kFullTurn, edge).ok()) {
        return;
    }
    // A filled circle becomes a covered disc body. Any other fill type keeps it as a bare edge.
    if (mOwner->traits().fillType() == kTsGiFillAlways) {
        std::vector<EDGE*> edges{edge};
        mOwner->captureBody(coveredWire(edges));
    } else {
        mOwner->captureEdge(edge);
    }
}

void OrvCaptureGeometry::circle(const TsGePoint3d& center, double radius,
                                const TsGeVector3d& normal) {
    const TsGeMatrix3d m = top();
    // Center and normal go through the full matrix, while the radius is scaled by the single
    // factor from radiusScale.
    circleWorld(toKernel(m * center), radius * radiusScale(m), unit_vector(toKernel(m * normal)));
}

void OrvCaptureGeometry::circle3(const TsGePoint3d& p1, const TsGePoint3d& p2,
                                 const TsGePoint3d& p3) {
    const TsGeMatrix3d m = top();
    // The three points are mapped first and the circle is fitted in world space, so its radius
    // needs no further scaling.
    const TsGeCircArc3d arc(m * p1, m * p2, m * p3);
    if (arc.isDegenerate()) {
        return;
    }
    circleWorld(toKernel(arc.center()), arc.radius(), unit_vector(toKernel(arc.normal())));
}

void OrvCaptureGeometry::arcWorld(const position& c, double r, const unit_vector& normal,
                                  const vector& startVector, double sweep, TsGiArcType type) {
    unit_vector n = normal;
    // A negative sweep is made positive by flipping the normal, so the same arc is traced. For
    // example, -90 degrees about +Z becomes +90 degrees about -Z.
    if (sweep < 0) {
        n = unit_vector(-n);
        sweep = -sweep;
    }
    const unit_vector x(startVector);
    if (n.is_null() || x.is_null() || !(r > 0) || !(sweep > 0)) {
        return;
    }
    EDGE* arc = nullptr;
    // Sweeps beyond a full turn are cut to one turn.
    if (!api_mk_ed_ellipse(c, n, x * r, 1.0, 0.0, std::min(sweep, kFullTurn), arc).ok()) {
        return;
    }
    const position start = c + x * r;
    // The end point is where the arc stops after sweep radians, built from x and n * x, the two
    // in-plane directions of the arc. It is needed only by the closing lines below.
    const position end = c + (x * std::cos(sweep) + (n * x) * std::sin(sweep)) * r;
    std::vector<EDGE*> edges{arc};
    auto addLine = [&](const position& a, const position& b) {
        EDGE* line = nullptr;
        if (api_mk_ed_line(a, b, line).ok()) {
            edges.push_back(line);
        }
    };
    // A sector closes through the center with two lines (end to center, then center to start); a
    // chord closes with one line from end to start. A line that fails is simply left out.
    if (type == kTsGiArcSector) {
        addLine(end, c);
        addLine(c, start);
    } else if (type == kTsGiArcChord) {
        addLine(end, start);
    }
    // Only a closed outline can be covered, so an open arc stays a bare edge even when the fill
    // type is always.
    if (mOwner->traits().fillType() == kTsGiFillAlways && edges.size() > 1) {
        mOwner->captureBody(coveredWire(edges));
    } else {
        for (EDGE* e : edges) {
            mOwner->captureEdge(e);
        }
    }
}

void OrvCaptureGeometry::arc(const TsGePoint3d& center, double radius, const TsGeVector3d& normal,
                             const TsGeVector3d& startVector, double sweep, TsGiArcType type) {
    const TsGeMatrix3d m = top();
    arcWorld(toKernel(m * center), radius * radiusScale(m), unit_vector(toKernel(m * normal)),
             toKernel(m * startVector), sweep, type);
}

void OrvCaptureGeometry::arc3(const TsGePoint3d& start, const TsGePoint3d& point,
                              const TsGePoint3d& end, TsGiArcType type) {
    const TsGeMatrix3d m = top();
    const TsGeCircArc3d a(m * start, m * point, m * end);
    if (a.isDegenerate()) {
        return;
    }
    arcWorld(toKernel(a.center()), a.radius(), unit_vector(toKernel(a.normal())),
             toKernel(a.startPoint() - a.center()), a.endAng() - a.startAng(), type);
}

void OrvCaptureGeometry::polyline(std::uint32_t n, const TsGePoint3d* points,
                                  std::int32_t baseMarker) {
    if (points == nullptr || n < 2) {
        return;
    }
    const TsGeMatrix3d m = top();
    OrvCustomSubEntityTraits& traits = mOwner->traits();
    // Each segment is its own edge. A segment that cannot be built is skipped, but i still
    // advances, so per-segment markers stay aligned with segment indices.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        EDGE* edge = nullptr;
        if (!api_mk_ed_line(toKernel(m * points[i]), toKernel(m * points[i + 1]), edge).ok()) {
            continue;
        }
        if (baseMarker != -1) {
            const std::int32_t previous = traits.selectionMarker();
            // Segment i is tagged baseMarker + i. The previous marker is restored afterwards, so
            // later captures are not affected.
            traits.setSelectionMarker(baseMarker + static_cast<std::int32_t>(i));
            mOwner->captureEdge(edge);
            traits.setSelectionMarker(previous);
        } else {
            mOwner->captureEdge(edge);
        }
    }
}

void OrvCaptureGeometry::polygon(std::uint32_t n, const TsGePoint3d* points) {
    if (points == nullptr || n < 2) {
        return;
    }
    if (mOwner->traits().fillType() != kTsGiFillAlways) {
        // Unfilled polygons are passed to polyline with -1, so they take the current marker
        // instead of per-segment ones.
        polyline(n, points, -1);
        return;
    }
    const TsGeMatrix3d m = top();
    std::vector<position> pts;
    for (std::uint32_t i = 0; i < n; ++i) {
        const position p = toKernel(m * points[i]);
        // Duplicates are dropped after transformation, so points that only coincide in world space
        // also merge.
        if (pts.empty() || !(pts.back() == p)) {
            pts.push_back(p);
        }
    }
    while (pts.size() > 2 && pts.back() == pts.front()) {
        pts.pop_back();
    }
    // At least three distinct points are needed to enclose an area; fewer draws nothing.
    if (pts.size() < 3) {
        return;
    }
    std::vector<const curve*> curves(pts.size(), nullptr);
    BODY* wire = nullptr;
    if (!api_build_wire(true, static_cast<int>(pts.size()), pts.data(), curves.data(), wire).ok()) {
        return;
    }
    ENTITY_LIST faces;
    if (!api_cover_wires(wire, nullptr, faces).ok()) {
        api_del_entity(wire);
        return;
    }
    mOwner->captureBody(wire);
}

void OrvCaptureGeometry::buildFace(const TsGePoint3d* p, const bool* visible, int n, bool hole) {
    BODY* body = nullptr;
    const Tesk::ErrorStatus status = ::buildFace(
        p, visible, n, mOwner->markedList(), mOwner->subentMap(), mOwner->currentMarker(), 0, body);
    if (status == Tesk::eOk) {
        hole ? mOwner->captureSubtracted(body) : mOwner->captureBody(body);
        return;
    }
    // Only a rejected quadrilateral gets a second try as two triangles; other counts are dropped.
    if (n != 4) {
        return;
    }
    // Split along the diagonal from the first to the third corner, drawn invisible.
    const TsGePoint3d t1[3] = {p[0], p[1], p[2]};
    // The shared diagonal is flagged invisible in both halves, so both of its edges go to the
    // marked list.
    const bool v1[3] = {visible[0], visible[1], false};
    const TsGePoint3d t2[3] = {p[0], p[2], p[3]};
    const bool v2[3] = {false, visible[2], visible[3]};
    for (int half = 0; half < 2; ++half) {
        BODY* triangle = nullptr;
        if (::buildFace(half == 0 ? t1 : t2, half == 0 ? v1 : v2, 3, mOwner->markedList(),
                        mOwner->subentMap(), mOwner->currentMarker(), 0, triangle) == Tesk::eOk) {
            hole ? mOwner->captureSubtracted(triangle) : mOwner->captureBody(triangle);
        }
    }
}

void OrvCaptureGeometry::mesh(std::uint32_t rows, std::uint32_t columns, const TsGePoint3d* points,
                              const TsGiEdgeData* edgeData) {
    if (points == nullptr || rows < 2 || columns < 2) {
        return;
    }
    const TsGeMatrix3d m = top();
    const std::uint8_t* vis = edgeData != nullptr ? edgeData->visibility() : nullptr;
    // Visibility holds the row edges first, rows * (columns - 1) of them, then the column edges.
    // With rows 2 and columns 3 there are 4 row edges, and column edge (0, 2) sits at index 4 + 0
    // * 3 + 2 = 6.
    const std::uint32_t columnEdges = rows * (columns - 1);
    auto rowEdge = [&](std::uint32_t r, std::uint32_t c) {
        return vis == nullptr || vis[r * (columns - 1) + c] != kTsGiInvisible;
    };
    auto columnEdge = [&](std::uint32_t r, std::uint32_t c) {
        return vis == nullptr || vis[columnEdges + r * columns + c] != kTsGiInvisible;
    };
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
        for (std::uint32_t c = 0; c + 1 < columns; ++c) {
            const TsGePoint3d corners[4] = {
                m * points[r * columns + c], m * points[r * columns + c + 1],
                m * points[(r + 1) * columns + c + 1], m * points[(r + 1) * columns + c]};
            // Sides run corner to corner in the order the corners are listed: the top row edge,
            // the right column edge, the bottom row edge, then the left column edge.
            const bool visible[4] = {rowEdge(r, c), columnEdge(r, c + 1), rowEdge(r + 1, c),
                                     columnEdge(r, c)};
            // Each cell becomes a separate face body; neighbouring cells do not share edges.
            buildFace(corners, visible, 4, false);
        }
    }
}

void OrvCaptureGeometry::shell(std::uint32_t numVertices, const TsGePoint3d* vertices,
                               std::uint32_t faceListSize, const std::int32_t* faceList,
                               const TsGiEdgeData* edgeData) {
    if (vertices == nullptr || faceList == nullptr) {
        return;
    }
    const TsGeMatrix3d m = top();
    const std::uint8_t* vis = edgeData != nullptr ? edgeData->visibility() : nullptr;
    std::uint32_t at = 0;
    std::uint32_t edgeIndex = 0;
    while (at < faceListSize) {
        const std::int32_t signedCount = faceList[at++];
        const bool hole = signedCount < 0;
        // The list holds a count and then that many vertex indices; a negative count marks a hole,
        // e.g. -4 is a four-point hole. The 64-bit negation keeps the most negative count from
        // overflowing.
        const std::uint32_t count = static_cast<std::uint32_t>(
            hole ? -static_cast<std::int64_t>(signedCount) : signedCount);
        // The loop runs only while at is below faceListSize, and at++ leaves at no larger than
        // faceListSize, so this subtraction cannot wrap.
        if (count > faceListSize - at) {
            return;  // a count running past the list: nothing more can be trusted
        }
        std::vector<TsGePoint3d> points;
        std::vector<char> visible;
        bool usable = true;
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::int32_t index = faceList[at + i];
            // One bad index rejects the whole face, but the cursor and edge index still move past
            // it so the following faces stay aligned.
            if (index < 0 || static_cast<std::uint32_t>(index) >= numVertices) {
                usable = false;
                continue;
            }
            points.push_back(m * vertices[index]);
            visible.push_back(vis == nullptr || vis[edgeIndex + i] != kTsGiInvisible);
        }
        at += count;
        edgeIndex += count;
        if (usable && !points.empty()) {
            // The flags are stored as char and copied into a plain bool array, because
            // std::vector<bool> offers no data() pointer to pass on.
            std::unique_ptr<bool[]> flags(new bool[points.size()]);
            for (size_t i = 0; i < points.size(); ++i) {
                flags[i] = visible[i] != 0;
            }
            buildFace(points.data(), flags.get(), static_cast<int>(points.size()), hole);
        }
    }
}

void OrvCaptureGeometry::pline(const TsDbPolyline& polyline) {
    const TsGeMatrix3d m = top();
    const unsigned segments = polyline.numSegments();
    for (unsigned i = 0; i < segments; ++i) {
        EDGE* edge = nullptr;
        if (polyline.segType(i) == TsDbPolyline::kLine) {
            TsGePoint3d a, b;
            polyline.getPointAt(i, a);
            // The modulo lets the last segment of a closed polyline run back to vertex 0.
            polyline.getPointAt((i + 1) % polyline.numVerts(), b);
            api_mk_ed_line(toKernel(m * a), toKernel(m * b), edge);
        } else if (polyline.segType(i) == TsDbPolyline::kArc) {
            TsGeCircArc3d arc;
            if (polyline.getArcSegAt(i, arc) != Tesk::eOk) {
                continue;
            }
            const unit_vector n(toKernel(m * arc.normal()));
            // The arc's reference vector times its radius, mapped by the transform, gives the
            // major axis; the angles are passed on unchanged.
            const vector major = toKernel(m * (arc.refVec() * arc.radius()));
            api_mk_ed_ellipse(toKernel(m * arc.center()), n, major, 1.0, arc.startAng(),
                              arc.endAng(), edge);
        }
        // edge starts out null, and captureEdge ignores a null edge, so segment types other than
        // line and arc add nothing.
        mOwner->captureEdge(edge);
    }
}

bool OrvCaptureGeometry::draw(TsGiDrawable* drawable) {
    TsDbEntity* entity = TsDbEntity::cast(drawable);
    OrvHiddenLineBase* converter = converterOf(entity);
    if (converter == nullptr) {
        return false;
    }
    TsArray<void*> records;
    converter->prepare(entity, records, 0, nullptr);
    BODY* result = nullptr;
    const TsGeMatrix3d m = top();
    for (void* r : records) {
        ConversionRecord* record = static_cast<ConversionRecord*>(r);
        // What is drawn in place lands where the current transform puts it.
        record->workMatrix = m * record->workMatrix;
        BODY* copy = nullptr;
        if (bodyStep(*record, 0, copy) == Tesk::eOk && copy != nullptr) {
            accumulateBody(result, copy, false);
        }
        // Records are deleted here whether or not their conversion succeeded.
        delete record;
    }
    if (result == nullptr) {
        return false;
    }
    mOwner->captureBody(result);
    return true;
}

// --- Traits, context, viewport

OrvCustomSubEntityTraits::OrvCustomSubEntityTraits() {
    const TsDbDatabase* db = s_pServices->workingDatabase();
    // Without a working database the linetype scale defaults to 1.0.
    mLinetypeScale = db != nullptr ? db->ltscale() : 1.0;
}

TsDbDatabase* OrvCustomContext::database() const {
    return s_pServices->workingDatabase();
}

bool OrvCustomViewport::isPerspective() const {
    return mViewport != nullptr && mViewport->isPerspectiveOn();
}

void OrvCustomViewport::getCameraLocation(TsGePoint3d& location) const {
    if (mViewport != nullptr) {
        // The camera is placed one view-direction vector away from the target.
        location = mViewport->viewTarget() + mViewport->viewDirection();
    }
}

void OrvCustomViewport::getCameraTarget(TsGePoint3d& target) const {
    if (mViewport != nullptr) {
        target = mViewport->viewTarget();
    }
}

void OrvCustomViewport::getCameraUpVector(TsGeVector3d& up) const {
    if (mViewport != nullptr) {
        up = -mViewport->viewDirection();
    }
}

std::int32_t OrvCustomViewport::viewportId() const {
    return mViewport != nullptr ? mViewport->number() : 0;
}

bool OrvCustomViewport::getFrontAndBackClipValues(bool& clipFront, bool& clipBack, double& front,
                                                  double& back) const {
    if (mViewport == nullptr) {
        // Without a viewport, every output is zeroed and the call answers false.
        clipFront = clipBack = false;
        front = back = 0;
        return false;
    }
    clipFront = mViewport->isFrontClipOn();
    clipBack = mViewport->isBackClipOn();
    front = mViewport->frontClipDistance();
    back = mViewport->backClipDistance();
    // Answers true only when at least one of the two clips is on; the distances are filled in
    // either way.
    return clipFront || clipBack;
}

TsGeVector3d OrvCustomViewport::viewDir() const {
    // Without a viewport, the view direction defaults to the Z axis.
    return mViewport != nullptr ? mViewport->viewDirection() : TsGeVector3d::kZAxis;
}

TsDbObjectId OrvCustomViewportDraw::viewportObjectId() const {
    // Without a viewport object, a default object id is returned.
    return mViewportObject != nullptr ? mViewportObject->objectId() : TsDbObjectId();
}
