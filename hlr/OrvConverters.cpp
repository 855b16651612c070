/*
 * Turns database entities into modeller bodies stored in conversion records. Each getBody reads
 * the record's working entity, maps its geometry through the record's working matrix and passes
 * the wire or sheet to giveBody, which makes the record own it. Some converters do their work in
 * prepare instead: they swap in a simpler working entity (a polyline, or a short line for a point)
 * or gather the records of a block's members with the block transform composed in. Solids, bodies
 * and regions take a transformed copy and borrow its body. Meshes are built face by face,
 * oriented, and rebuilt reversed when their signed volume comes out negative.
 */
#include "hlr/OrvConverters.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "hlr/OrvCapture.h"
#include "platform/host/TsRxClass.h"
#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDb3dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolygonMesh.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbServices.h"
#include "platform/host/db/TsDbSpline.h"
#include "platform/host/db/TsDbViewport.h"

namespace {

// One full turn in radians; adding it pushes an end parameter past its start without changing the
// point it names.
constexpr double kFullTurn = 6.28318530718;

// The record, when it has a working entity of the class; else null.
template <class T>
ConversionRecord* recordOf(void* r, T*& entity) {
    // T::cast rejects a working entity of another class, so a record of the wrong kind yields null
    // and the caller answers eInvalidInput.
    ConversionRecord* record = static_cast<ConversionRecord*>(r);
    entity = record != nullptr ? T::cast(record->workEntity) : nullptr;
    return entity != nullptr ? record : nullptr;
}

// Takes ownership of body for the record. A null body is refused and leaves the record untouched,
// so a failed conversion reaches the caller as eInvalidInput.
Tesk::ErrorStatus giveBody(ConversionRecord& record, BODY* body) {
    if (body == nullptr) {
        return Tesk::eInvalidInput;
    }
    // Only a body the record owns is freed; a body borrowed from a solid copy (see
    // takeTransformedCopy) is left alone.
    if (record.body != nullptr && (record.flags & kRecordOwnsBody) != 0) {
        api_del_entity(record.body);
    }
    record.body = body;
    record.flags |= kRecordOwnsBody;
    return Tesk::eOk;
}

// A wire swept by the thickness along the normal into a two-sided sheet; the wire itself when
// there is no thickness or the sweep fails.
void applyThickness(BODY* wire, double thickness, const TsGeVector3d& normal,
                    const TsGeMatrix3d& m) {
    if (wire == nullptr || thickness == 0) {
        return;
    }
    // The thickness vector is mapped through the working matrix, so scaling changes the sweep:
    // thickness 2 under a uniform scale of 3 sweeps 6 units.
    const vector path = toKernel(m * (normal.normal() * thickness));
    if (path.len() < resabs) {
        return;
    }
    // If the sweep fails, the wire is left as it was and is still given to the record.
    if (api_rsw_wire_vec(wire, path).ok()) {
        api_body_to_2d(wire);
    }
}

// An elliptical edge through centre + u cos t + v sin t, t from t0 to t1, for any conjugate
// semi-diameters u and v (the images of a circle's axes under the working matrix).
Tesk::ErrorStatus conjugateEdge(const TsGePoint3d& centre, const TsGeVector3d& u,
                                const TsGeVector3d& v, double t0, double t1, EDGE*& edge) {
    edge = nullptr;
    // The conjugate pair is turned into a principal ellipse, whose centre, axis, ratio and
    // parameters the kernel call needs; null means the axes are degenerate.
    TsDbEllipse* principal = TsDbEllipse::fromConjugate(centre, u, v, t0, t1);
    if (principal == nullptr) {
        return Tesk::eDegenerateGeometry;
    }
    double start = principal->startParam();
    double end = principal->endParam();
    // The kernel needs end > start: a start of 5.0 and an end of 1.0 become 5.0 and about 7.28.
    while (end <= start) {
        end += kFullTurn;
    }
    double ratio = principal->radiusRatio();
    outcome made =
        api_mk_ed_ellipse(toKernel(principal->center()), unit_vector(toKernel(principal->normal())),
                          toKernel(principal->majorAxis()), ratio, start, end, edge);
    if (!made.ok()) {
        // A ratio carrying noise in its last digits is tried once more, cut to six decimals.
        ratio = std::floor(ratio * 1000000.0) * 0.000001;
        made = api_mk_ed_ellipse(toKernel(principal->center()),
                                 unit_vector(toKernel(principal->normal())),
                                 toKernel(principal->majorAxis()), ratio, start, end, edge);
    }
    // The principal ellipse is read by both attempts, so it is freed only after the second one.
    delete principal;
    return made.ok() ? Tesk::eOk : Tesk::eCircleEdgeFailed;
}

BODY* wireOf(EDGE* edge) {
    BODY* wire = nullptr;
    // A null edge skips the call and answers a null wire. When the wire cannot be made, the edge
    // is deleted so it does not outlive the failure.
    if (edge != nullptr && !api_make_ewire(1, &edge, wire).ok()) {
        api_del_entity(edge);
        return nullptr;
    }
    return wire;
}

// Keeps only marks on edges the body still holds (stitching and cleaning merge edges).
void keepMarksOf(BODY* body, ENTITY_LIST& marked, int from) {
    // Only marks at index from onward are checked; marks added by earlier conversions are kept
    // whatever the body holds.
    if (marked.count() <= from) {
        return;
    }
    std::set<ENTITY*> live;
    // With a null body the live set stays empty, so every checked mark is removed.
    if (body != nullptr) {
        for (EDGE* e : body->edges()) {
            live.insert(e);
        }
    }
    // Stale marks are gathered first and removed afterwards, so removal never shifts the indices
    // being scanned.
    std::vector<ENTITY*> stale;
    for (int i = from; i < marked.count(); ++i) {
        if (live.count(marked[i]) == 0) {
            stale.push_back(marked[i]);
        }
    }
    for (ENTITY* e : stale) {
        marked.remove(e);
    }
}

// Adds a face to a mesh body: united, or stitched and combined when stitching fails.
void addMeshFace(BODY*& result, BODY* face, bool unite) {
    if (face == nullptr) {
        return;
    }
    // The first face becomes the result itself; later faces are joined to it.
    if (result == nullptr) {
        result = face;
        return;
    }
    if (unite) {
        // A face that will not unite is thrown away and the result stays as it was.
        if (!api_unite(face, result).ok()) {
            api_del_entity(face);
        }
        return;
    }
    // Combining is tried only when stitching fails; the face is deleted only when both fail.
    if (!api_stitch(face, result).ok() && !api_combine_body(face, result).ok()) {
        api_del_entity(face);
    }
}

double signedVolume(BODY* body, const box& extents) {
    double volume = 0;
    // Mass properties are taken about the middle of the extents (the default position for an empty
    // box). A failed call reads as zero, which callers treat as not negative.
    const position root = extents.is_empty() ? position() : extents.mid();
    if (!api_body_mass_pr(body, root, unit_vector(0, 0, 1), 0.001, volume).ok()) {
        return 0;
    }
    return volume;
}

}  // namespace

// --- Curves

Tesk::ErrorStatus OrvLineConverter::getBody(void* r, int) {
    TsDbLine* line = nullptr;
    ConversionRecord* record = recordOf(r, line);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    const TsGeMatrix3d& m = record->workMatrix;
    const position a = toKernel(m * line->startPoint());
    const position b = toKernel(m * line->endPoint());
    // Coincident ends give no wire.
    if (a == b) {
        return Tesk::eInvalidInput;
    }
    // A straight curve from a towards b with parameter scale 1, used as the one curve between the
    // two points below.
    const straight along(a, unit_vector(b - a), 1.0);
    const position pts[2] = {a, b};
    const curve* curves[2] = {&along, nullptr};
    BODY* wire = nullptr;
    // Two points and one curve; the second curve slot is null.
    if (!api_build_wire(false, 2, pts, curves, wire).ok()) {
        return Tesk::eInvalidInput;
    }
    applyThickness(wire, line->thickness(), line->normal(), m);
    return giveBody(*record, wire);
}

Tesk::ErrorStatus OrvCircleConverter::getBody(void* r, int) {
    TsDbCircle* circle = nullptr;
    ConversionRecord* record = recordOf(r, circle);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    const TsGeMatrix3d& m = record->workMatrix;
    const TsGeVector3d n = circle->normal();
    // perpVector gives an axis in the circle's plane, and the cross product gives the second axis.
    // Both axes go through the matrix, so under a non-uniform scale the circle becomes an ellipse,
    // which conjugateEdge handles.
    const TsGeVector3d major = n.perpVector() * circle->radius();
    const TsGeVector3d minor = n.crossProduct(major);
    EDGE* edge = nullptr;
    const Tesk::ErrorStatus status =
        conjugateEdge(m * circle->center(), m * major, m * minor, 0, kFullTurn, edge);
    if (status != Tesk::eOk) {
        // A degenerate ellipse is reported as eCircleEdgeFailed; any other failure is passed
        // through unchanged.
        return status == Tesk::eDegenerateGeometry ? Tesk::eCircleEdgeFailed : status;
    }
    BODY* wire = wireOf(edge);
    // The untransformed normal is passed because applyThickness applies the matrix itself.
    applyThickness(wire, circle->thickness(), n, m);
    return giveBody(*record, wire);
}

Tesk::ErrorStatus OrvArcConverter::getBody(void* r, int) {
    TsDbArc* arc = nullptr;
    ConversionRecord* record = recordOf(r, arc);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    const TsGeMatrix3d& m = record->workMatrix;
    const TsGeVector3d n = arc->normal();
    const TsGeVector3d major = n.perpVector() * arc->radius();
    const TsGeVector3d minor = n.crossProduct(major);
    const double start = arc->startAngle();
    // Example: a start of 0.5 and a sweep of 1.0 give an end of 1.5, measured on the same axes as
    // the circle's.
    const double end = start + arc->sweepAngle();
    EDGE* edge = nullptr;
    // Unlike the circle, any failure here is reported as eInvalidInput.
    if (conjugateEdge(m * arc->center(), m * major, m * minor, start, end, edge) != Tesk::eOk) {
        return Tesk::eInvalidInput;
    }
    BODY* wire = wireOf(edge);
    applyThickness(wire, arc->thickness(), n, m);
    return giveBody(*record, wire);
}

Tesk::ErrorStatus OrvEllipseConverter::getBody(void* r, int) {
    TsDbEllipse* ellipse = nullptr;
    ConversionRecord* record = recordOf(r, ellipse);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    const TsGeMatrix3d& m = record->workMatrix;
    EDGE* edge = nullptr;
    double end = ellipse->endParam();
    // The end is moved past the start by whole turns before use, e.g. start 4, end 1 becomes end
    // about 7.28.
    while (end <= ellipse->startParam()) {
        end += kFullTurn;
    }
    if (conjugateEdge(m * ellipse->center(), m * ellipse->majorAxis(), m * ellipse->minorAxis(),
                      ellipse->startParam(), end, edge) != Tesk::eOk) {
        return Tesk::eInvalidInput;
    }
    // Ellipses get no thickness; a null wire is refused by giveBody.
    return giveBody(*record, wireOf(edge));
}

Tesk::ErrorStatus OrvSplineConverter::getBody(void* r, int) {
    TsDbSpline* spline = nullptr;
    ConversionRecord* record = recordOf(r, spline);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    int degree = 0;
    bool rational = false, closed = false, periodic = false;
    TsArray<TsGePoint3d> points;
    TsArray<double> knots, weights;
    double pointTol = 0, knotTol = 0;
    // A failure to read the NURBS data is returned unchanged.
    const Tesk::ErrorStatus status = spline->getNurbsData(
        degree, rational, closed, periodic, points, knots, weights, pointTol, knotTol);
    if (status != Tesk::eOk) {
        return status;
    }
    // Only control points are transformed; knots and weights are used as read.
    std::vector<position> ctrl;
    for (const TsGePoint3d& p : points) {
        ctrl.push_back(toKernel(record->workMatrix * p));
    }
    EDGE* edge = nullptr;
    // Tolerances have floors: the point tolerance is at least resabs and the knot tolerance at
    // least 1e-10. Weights are passed only for rational splines.
    if (!api_mk_ed_int_ctrlpts(degree, rational, closed, periodic, static_cast<int>(ctrl.size()),
                               ctrl.data(), rational ? weights.asArrayPtr() : nullptr,
                               std::max(pointTol, resabs), knots.length(), knots.asArrayPtr(),
                               std::max(knotTol, 1e-10), edge)
             .ok()) {
        return Tesk::eInvalidInput;
    }
    return giveBody(*record, wireOf(edge));
}

Tesk::ErrorStatus OrvPolylineConverter::getBody(void* r, int control) {
    TsDbPolyline* polyline = nullptr;
    ConversionRecord* record = recordOf(r, polyline);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    TsArray<TsDbEntity*> pieces;
    // The exploded pieces belong to this method and each is deleted after its conversion.
    polyline->explode(pieces);
    BODY* result = nullptr;
    for (TsDbEntity* piece : pieces) {
        OrvHiddenLineBase* converter = converterOf(piece);
        TsArray<void*> records;
        if (converter != nullptr) {
            // Pieces are prepared and stepped with kHlrUniteBodies whatever the caller asked; the
            // caller's control decides only how piece bodies are joined below.
            converter->prepare(piece, records, kHlrUniteBodies, nullptr);
        }
        for (void* p : records) {
            ConversionRecord* pieceRecord = static_cast<ConversionRecord*>(p);
            // Each piece takes the parent's working matrix, so the pieces land where the polyline
            // does.
            pieceRecord->workMatrix = record->workMatrix;
            BODY* copy = nullptr;
            if (bodyStep(*pieceRecord, kHlrUniteBodies, copy) == Tesk::eOk) {
                accumulateBody(result, copy, (control & kHlrUniteBodies) != 0);
            }
            // Each piece record is deleted whether or not its body step succeeded.
            delete pieceRecord;
        }
        delete piece;
    }
    // When no piece converts, result is null and giveBody answers eInvalidInput.
    return giveBody(*record, result);
}

Tesk::ErrorStatus Orv2dPolylineConverter::prepare(TsDbEntity* entity, TsArray<void*>& records,
                                                  int control, const TsDbViewport* viewport) {
    if (TsDb2dPolyline::cast(entity) == nullptr || !passesLayerTest(entity, control)) {
        return Tesk::eInvalidInput;
    }
    // Cached records are reused when the cache flag is set and retrieveData finds them.
    if ((control & kHlrUseCache) != 0 && retrieveData(entity, records, nullptr)) {
        return Tesk::eOk;
    }
    TsDbPolyline* converted = new TsDbPolyline();
    TsDbEntity* source = entity;
    // If conversion fails, the new polyline is freed and nothing is added.
    if (converted->convertFrom(source, false) != Tesk::eOk) {
        delete converted;
        return Tesk::eInvalidInput;
    }
    // The record stands for the original entity, but its working entity is the converted polyline,
    // owned by the record.
    ConversionRecord* record = newRecordFor(entity, viewport);
    record->workEntity = converted;
    record->flags |= kRecordOwnsEntity;
    records.append(record);
    return Tesk::eOk;
}

// Every record is refused; this class contributes only through prepare.
Tesk::ErrorStatus Orv2dPolylineConverter::getBody(void*, int) {
    return Tesk::eInvalidInput;
}

Tesk::ErrorStatus Orv3dPolylineConverter::getBody(void* r, int) {
    TsDb3dPolyline* polyline = nullptr;
    ConversionRecord* record = recordOf(r, polyline);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    // Only simple 3D polylines are converted; other types answer eNotApplicable.
    if (polyline->polyType() != k3dSimplePoly) {
        return Tesk::eNotApplicable;
    }
    std::vector<position> pts;
    TsDbVertexIterator it = polyline->vertexIterator();
    for (it.start(); !it.done(); it.step()) {
        const TsDb3dPolylineVertex* v = TsDb3dPolylineVertex::cast(it.entity());
        if (v == nullptr) {
            continue;
        }
        const position p = toKernel(record->workMatrix * v->position());
        // Consecutive repeats are dropped: (0,0,0), (0,0,0), (1,0,0) give two points.
        if (pts.empty() || !(pts.back() == p)) {
            pts.push_back(p);
        }
    }
    // Fewer than two distinct points cannot make a wire.
    if (pts.size() < 2) {
        return Tesk::eInvalidInput;
    }
    BODY* wire = nullptr;
    if (!api_make_wire(static_cast<int>(pts.size()), pts.data(), wire).ok()) {
        return Tesk::eInvalidInput;
    }
    return giveBody(*record, wire);
}

// --- Faces and meshes

Tesk::ErrorStatus OrvFaceConverter::getBody(void* r, int control) {
    TsDbFace* face = nullptr;
    ConversionRecord* record = recordOf(r, face);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    TsGePoint3d points[4];
    bool visible[4];
    // All four corners and their edge visibilities are read, and the corners are mapped through
    // the working matrix.
    for (int i = 0; i < 4; ++i) {
        face->getVertexAt(i, points[i]);
        points[i] = record->workMatrix * points[i];
        face->isEdgeVisibleAt(i, visible[i]);
    }
    BODY* body = nullptr;
    // The record's marked-edge list goes to buildFace so that list can grow with this face.
    const Tesk::ErrorStatus status =
        buildFace(points, visible, 4, record->markedEdges, nullptr, 0, control, body);
    if (status != Tesk::eOk) {
        return status;
    }
    return giveBody(*record, body);
}

Tesk::ErrorStatus OrvPolyFaceMeshConverter::prepare(TsDbEntity* entity, TsArray<void*>& records,
                                                    int control, const TsDbViewport* viewport) {
    // Records added by this call start at index before; earlier ones are not touched.
    const int before = records.length();
    const Tesk::ErrorStatus status = OrvHiddenLineBase::prepare(entity, records, control, viewport);
    if (viewport != nullptr) {
        for (int i = before; i < records.length(); ++i) {
            ConversionRecord* record = static_cast<ConversionRecord*>(records[i]);
            // A record without a viewport gets its own. Only owned viewports take the caller's
            // target and direction, so a viewport the record shares is never altered.
            if (record->viewport == nullptr) {
                record->viewport = new TsDbViewport();
                record->ownsViewport = true;
            }
            if (record->ownsViewport) {
                record->viewport->setViewTarget(viewport->viewTarget());
                record->viewport->setViewDirection(viewport->viewDirection());
            }
        }
    }
    return status;
}

namespace {

// A face of up to four corners: vertex indices, the visibility of the edge leaving each corner,
// and the number of corners in use.
struct MeshFace {
    int index[4];
    bool visible[4];
    int count;
};

void reverseFace(MeshFace& f) {
    // The visibility flag stays with its edge: edge i (i to i + 1) becomes the edge from the
    // new vertex count-1-i ... so the flags are reversed with a shift of one.
    MeshFace r = f;
    // Example with four corners: indices become 0,3,2,1 and the flags are taken from 3,2,1,0; new
    // edge 0 runs 0 to 3, which is old edge 3.
    for (int i = 0; i < f.count; ++i) {
        r.index[i] = f.index[(f.count - i) % f.count];
        r.visible[i] = f.visible[(2 * f.count - 1 - i) % f.count];
    }
    f = r;
}

// Turns later faces to agree with the earlier faces they share an edge with; answers whether
// any face was turned.
bool orientFaces(std::vector<MeshFace>& faces) {
    // Directed edges of faces already placed, in their final direction.
    std::set<std::pair<int, int>> directed;
    bool turned = false;
    for (MeshFace& f : faces) {
        bool clash = false;
        for (int i = 0; i < f.count && !clash; ++i) {
            // Two consistently oriented faces run a shared edge in opposite directions, so meeting
            // an edge in the same direction means this face is turned the wrong way.
            clash = directed.count({f.index[i], f.index[(i + 1) % f.count]}) != 0;
        }
        if (clash) {
            reverseFace(f);
            turned = true;
        }
        // The face's edges are recorded after any turn, so later faces are checked against its
        // final direction.
        for (int i = 0; i < f.count; ++i) {
            directed.insert({f.index[i], f.index[(i + 1) % f.count]});
        }
    }
    return turned;
}

BODY* buildMesh(const std::vector<TsGePoint3d>& vertices, const std::vector<MeshFace>& faces,
                ConversionRecord& record, int control) {
    // Faces that buildFace rejects are skipped; the answer is null when none succeed.
    BODY* result = nullptr;
    for (const MeshFace& f : faces) {
        TsGePoint3d pts[4];
        for (int i = 0; i < f.count; ++i) {
            pts[i] = vertices[static_cast<size_t>(f.index[i])];
        }
        BODY* face = nullptr;
        if (buildFace(pts, f.visible, f.count, record.markedEdges, nullptr, 0, control, face) ==
            Tesk::eOk) {
            addMeshFace(result, face, (control & kHlrUniteBodies) != 0);
        }
    }
    return result;
}

// Both faces of an interior edge turned to the same side of the view.
void markSameSideEdges(BODY* body, const TsDbViewport* viewport, ENTITY_LIST& marked) {
    const vector d = toKernel(viewport->viewDirection());
    for (EDGE* edge : body->edges()) {
        std::vector<FACE*> faces;
        for (COEDGE* c : edge->coedges()) {
            if (c->loop() != nullptr) {
                faces.push_back(c->loop()->face());
            }
        }
        // Only edges shared by exactly two distinct planar faces are considered.
        if (faces.size() != 2 || faces[0] == faces[1] || faces[0]->surface_type() != PLANE_TYPE ||
            faces[1]->surface_type() != PLANE_TYPE) {
            continue;
        }
        // Example: dot products of 0.3 and 0.7 share a sign and the edge is marked; 0.3 and -0.2
        // differ and it is not. Values within resnor of zero are never marked.
        const double a = static_cast<const plane&>(faces[0]->geometry()).normal % d;
        const double b = static_cast<const plane&>(faces[1]->geometry()).normal % d;
        if (std::fabs(a) > resnor && std::fabs(b) > resnor && (a > 0) == (b > 0)) {
            marked.add(edge);
        }
    }
}

}  // namespace

Tesk::ErrorStatus OrvPolyFaceMeshConverter::getBody(void* r, int control) {
    TsDbPolyFaceMesh* mesh = nullptr;
    ConversionRecord* record = recordOf(r, mesh);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    std::vector<TsGePoint3d> vertices;
    std::vector<MeshFace> faces;
    box extents;
    TsDbVertexIterator it = mesh->vertexIterator();
    for (it.start(); !it.done(); it.step()) {
        // Vertices and face records come in one pass, so a face can refer only to vertices already
        // read.
        if (const TsDbPolyFaceMeshVertex* v = TsDbPolyFaceMeshVertex::cast(it.entity())) {
            vertices.push_back(record->workMatrix * v->position());
            extents |= toKernel(vertices.back());
        } else if (const TsDbFaceRecord* f = TsDbFaceRecord::cast(it.entity())) {
            MeshFace face{};
            bool usable = true;
            for (int i = 0; i < 4; ++i) {
                std::int16_t index = 0;
                f->getVertexAt(i, index);
                // A zero index ends the face early, so a triangle stores three corners.
                if (index == 0) {
                    break;
                }
                // Indices count from 1 and the sign carries visibility: -3 names vertex 2 with a
                // hidden edge.
                const int at = std::abs(index) - 1;
                // An index past the vertices read so far drops the whole face.
                if (at >= static_cast<int>(vertices.size())) {
                    usable = false;
                    break;
                }
                face.index[face.count] = at;
                face.visible[face.count] = index > 0;
                ++face.count;
            }
            // Faces with fewer than two corners are dropped.
            if (usable && face.count >= 2) {
                faces.push_back(face);
            }
        }
    }
    if (faces.empty()) {
        return Tesk::eInvalidInput;
    }
    // Marks from this conversion start here, so the retry and keepMarksOf below touch only them.
    const int marksBefore = record->markedEdges.count();
    const bool turned = orientFaces(faces);
    BODY* body = buildMesh(vertices, faces, *record, control);
    // A rebuild happens only when orientFaces turned some face and the volume came out negative.
    if (body != nullptr && turned && signedVolume(body, extents) < 0) {
        api_del_entity(body);
        // Marks added by the discarded body are removed from the end back to marksBefore.
        while (record->markedEdges.count() > marksBefore) {
            record->markedEdges.remove(record->markedEdges[record->markedEdges.count() - 1]);
        }
        // The first face is reversed and orientFaces brings the later faces into line with it
        // before rebuilding.
        reverseFace(faces[0]);
        orientFaces(faces);
        body = buildMesh(vertices, faces, *record, control);
    }
    if (body == nullptr) {
        return Tesk::eInvalidInput;
    }
    // Same-side edges are marked only when asked for and a viewport is known.
    if ((control & kHlrMarkMeshEdges) != 0 && record->viewport != nullptr) {
        markSameSideEdges(body, record->viewport, record->markedEdges);
    }
    // Cleaning is skipped when kHlrMarkSeams is set, leaving seam edges in place.
    if ((control & kHlrMarkSeams) == 0) {
        api_clean_body(body);
    }
    api_body_to_2d(body);
    // Cleaning and the 2D conversion can merge edges, so marks are checked against the final body.
    keepMarksOf(body, record->markedEdges, marksBefore);
    return giveBody(*record, body);
}

namespace {

// One grid cell: coincident corners and corners where the outline runs straight on dropped.
BODY* buildCell(std::vector<TsGePoint3d> corners, ENTITY_LIST& marked, int control) {
    std::vector<TsGePoint3d> kept;
    for (const TsGePoint3d& p : corners) {
        if (kept.empty() || !p.isEqualTo(kept.back())) {
            kept.push_back(p);
        }
    }
    // A last corner repeating the first is dropped too, so a closed cell is not counted twice.
    while (kept.size() > 1 && kept.back().isEqualTo(kept.front())) {
        kept.pop_back();
    }
    // Corners where the outline runs straight on are removed; after an erase i stays put so the
    // new neighbour is checked. A square with an extra midpoint on one side keeps its four
    // corners.
    for (size_t i = 0; kept.size() > 2 && i < kept.size();) {
        const TsGePoint3d& prev = kept[(i + kept.size() - 1) % kept.size()];
        const TsGePoint3d& next = kept[(i + 1) % kept.size()];
        const TsGeVector3d a = kept[i] - prev, b = next - kept[i];
        if (a.isCodirectionalTo(b)) {
            kept.erase(kept.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Fewer than two corners is no cell.
    if (kept.size() < 2) {
        return nullptr;
    }
    const bool visible[4] = {true, true, true, true};
    BODY* body = nullptr;
    // The status is not checked; the body pointer is answered as buildFace left it.
    buildFace(kept.data(), visible, static_cast<int>(kept.size()), marked, nullptr, 0, control,
              body);
    return body;
}

}  // namespace

Tesk::ErrorStatus OrvPolygonMeshConverter::getBody(void* r, int control) {
    TsDbPolygonMesh* mesh = nullptr;
    ConversionRecord* record = recordOf(r, mesh);
    if (record == nullptr) {
        return Tesk::eInvalidInput;
    }
    // Only simple meshes are converted; others answer eNotApplicable.
    if (mesh->polyMeshType() != kSimpleMesh) {
        return Tesk::eNotApplicable;
    }
    const int m = mesh->mSize(), n = mesh->nSize();
    std::vector<TsGePoint3d> grid;
    box extents;
    TsDbVertexIterator it = mesh->vertexIterator();
    for (it.start(); !it.done(); it.step()) {
        if (const TsDbPolygonMeshVertex* v = TsDbPolygonMeshVertex::cast(it.entity())) {
            grid.push_back(record->workMatrix * v->position());
            extents |= toKernel(grid.back());
        }
    }
    // The vertex count must equal m times n, with at least two in each direction.
    if (m < 2 || n < 2 || static_cast<long>(grid.size()) != static_cast<long>(m) * n) {
        return Tesk::eInvalidInput;
    }
    // A closed direction gets one more row or column that wraps back: m = 3 closed gives rows
    // 0..3, and the last cell joins row 2 to row 0.
    const int rows = m + (mesh->isMClosed() ? 1 : 0);
    const int columns = n + (mesh->isNClosed() ? 1 : 0);
    // The modulo makes row m read as row 0 and column n as column 0.
    auto at = [&](int row, int column) { return grid[(row % m) * n + (column % n)]; };
    for (int attempt = 0; attempt < 2; ++attempt) {
        BODY* body = nullptr;
        for (int row = 0; row + 1 < rows; ++row) {
            for (int column = 0; column + 1 < columns; ++column) {
                // Corners run around the cell; the second attempt reverses them to flip every
                // face.
                std::vector<TsGePoint3d> corners = {at(row, column), at(row, column + 1),
                                                    at(row + 1, column + 1), at(row + 1, column)};
                if (attempt == 1) {
                    std::reverse(corners.begin(), corners.end());
                }
                addMeshFace(body, buildCell(corners, record->markedEdges, control),
                            (control & kHlrUniteBodies) != 0);
            }
        }
        if (body == nullptr) {
            return Tesk::eInvalidInput;
        }
        api_clean_body(body);
        api_body_to_2d(body);
        // A negative volume on the first attempt discards the body, clears the record's marks and
        // tries again reversed; the second attempt's body is kept whatever its sign.
        if (attempt == 0 && signedVolume(body, extents) < 0) {
            api_del_entity(body);
            record->markedEdges.clear();
            continue;
        }
        return giveBody(*record, body);
    }
    return Tesk::eInvalidInput;
}

// --- Points

Tesk::ErrorStatus OrvPointConverter::prepare(TsDbEntity* entity, TsArray<void*>& records,
                                             int control, const TsDbViewport* viewport) {
    TsDbPoint* point = TsDbPoint::cast(entity);
    if (point == nullptr || !passesLayerTest(entity, control)) {
        return Tesk::eInvalidInput;
    }
    if ((control & kHlrUseCache) != 0 && retrieveData(entity, records, nullptr)) {
        return Tesk::eOk;
    }
    // The view direction is needed to place the line.
    if (viewport == nullptr) {
        return Tesk::eInvalidInput;
    }
    // A point is modelled by a line too short to see, across the view.
    const TsGePoint3d p = point->position();
    // The line is 0.00001 long, perpendicular to the view direction.
    TsDbLine* line = new TsDbLine(p, p + viewport->viewDirection().perpVector() * 0.00001);
    ConversionRecord* record = newRecordFor(entity, viewport);
    record->workEntity = line;
    // The untransformed position is kept; block reference prepare maps it with the block
    // transform.
    record->pointPosition = p;
    record->flags |= kRecordOwnsEntity | kRecordIsPoint;
    records.append(record);
    return Tesk::eOk;
}

Tesk::ErrorStatus OrvPointConverter::getBody(void*, int) {
    return Tesk::eInvalidInput;
}

// --- Solids

Tesk::ErrorStatus OrvSolidConverter::prepare(TsDbEntity* entity, TsArray<void*>& records,
                                             int control, const TsDbViewport* viewport) {
    if (entity == nullptr) {
        return Tesk::eInvalidInput;
    }
    // Here the cache is consulted before the layer test.
    if ((control & kHlrUseCache) != 0 && retrieveData(entity, records, nullptr)) {
        return Tesk::eOk;
    }
    if (!passesLayerTest(entity, control)) {
        return Tesk::eInvalidInput;
    }
    // Nothing is converted here; getBody makes the transformed copy later.
    records.append(newRecordFor(entity, viewport));
    return Tesk::eOk;
}

namespace {

// The solid's transformed copy becomes the working entity; its body becomes the record's body
// (still the copy's). Null when the copy cannot be made.
template <class T>
T* takeTransformedCopy(ConversionRecord& record) {
    // The copy carries the working matrix, so later steps need no transform.
    TsDbEntity* copy = nullptr;
    if (record.workEntity->getTransformedCopy(record.workMatrix, copy) != Tesk::eOk ||
        copy == nullptr) {
        return nullptr;
    }
    T* solid = T::cast(copy);
    if (solid == nullptr) {
        delete copy;
        return nullptr;
    }
    // The previous working entity is freed only when the record owns it.
    if ((record.flags & kRecordOwnsEntity) != 0) {
        delete record.workEntity;
    }
    record.workEntity = solid;
    record.flags |= kRecordOwnsEntity;
    // The copy already holds the transform; keeping the matrix would apply it twice.
    record.workMatrix.setToIdentity();
    if (record.body != nullptr && (record.flags & kRecordOwnsBody) != 0) {
        api_del_entity(record.body);
    }
    // The body still belongs to the copy, so the owns-body flag is cleared and giveBody will never
    // free it.
    record.body = solid->body();
    record.flags &= ~kRecordOwnsBody;
    return solid;
}

Tesk::ErrorStatus genericBody(void* r, int control) {
    // The fallback converter is found by querying the curve class; the qualified call runs the
    // base getBody, not an override.
    OrvHiddenLineBase* generic =
        OrvHiddenLineBase::cast(TsDbCurve::desc()->queryX(OrvHiddenLineBase::desc()));
    return generic != nullptr ? generic->OrvHiddenLineBase::getBody(r, control)
                              : Tesk::eInvalidInput;
}

int workingIsolines() {
    const TsDbDatabase* db = s_pServices->workingDatabase();
    // With no working database the count is zero, and addIsolines does nothing.
    return db != nullptr ? db->isolines() : 0;
}

}  // namespace

void addIsolines(BODY* body, int count) {
    if (body == nullptr || count <= 0) {
        return;
    }
    std::vector<EDGE*> curves;
    for (FACE* face : body->faces()) {
        const int type = face->surface_type();
        // Only conical, spherical and toroidal faces get isolines.
        if (type != CONE_TYPE && type != SPHERE_TYPE && type != TORUS_TYPE) {
            continue;
        }
        auto spread = [&](const interval& range, bool u) {
            if (!(range.length() > 0)) {
                return;
            }
            for (int i = 0; i < count; ++i) {
                // Parameters are evenly spaced from the range start: a range of length 6 with
                // count 3 gives offsets 0, 2 and 4, never the end.
                const double t = range.start_pt() + i * range.length() / count;
                EDGE* iso = nullptr;
                const outcome made =
                    u ? api_face_u_iso(t, face, iso) : api_face_v_iso(t, face, iso);
                if (made.ok() && iso != nullptr) {
                    curves.push_back(iso);
                }
            }
        };
        // Cones get isolines in u only; spheres and tori get both directions.
        if (type != CONE_TYPE) {
            spread(face->v_range(), false);
        }
        spread(face->u_range(), true);
    }
    // Wires are added only after every face has been visited, so the face list is not changed
    // during the scan.
    for (EDGE* iso : curves) {
        BODY* wire = wireOf(iso);
        // A wire that cannot be combined is deleted.
        if (wire != nullptr && !api_combine_body(wire, body).ok()) {
            api_del_entity(wire);
        }
    }
}

Tesk::ErrorStatus Orv3dSolidConverter::getBody(void* r, int control) {
    ConversionRecord* record = static_cast<ConversionRecord*>(r);
    if (record == nullptr || TsDb3dSolid::cast(record->workEntity) == nullptr) {
        return Tesk::eInvalidInput;
    }
    // If the transformed copy cannot be made, the generic converter handles the record.
    TsDb3dSolid* solid = takeTransformedCopy<TsDb3dSolid>(*record);
    if (solid == nullptr) {
        return genericBody(r, control);
    }
    // A copy without a body answers eNoBody.
    if (record->body == nullptr) {
        return Tesk::eNoBody;
    }
    if ((control & kHlrSolidIsolines) != 0) {
        addIsolines(record->body, workingIsolines());
    }
    return Tesk::eOk;
}

Tesk::ErrorStatus OrvBodyConverter::getBody(void* r, int control) {
    ConversionRecord* record = static_cast<ConversionRecord*>(r);
    if (record == nullptr || TsDbBody::cast(record->workEntity) == nullptr) {
        return Tesk::eInvalidInput;
    }
    TsDbBody* body = takeTransformedCopy<TsDbBody>(*record);
    if (body == nullptr) {
        return genericBody(r, control);
    }
    if (record->body == nullptr) {
        return Tesk::eNoBody;
    }
    // When the first shell of the first lump holds one face whose surface type is not 3, a 2D copy
    // is made and owned by the record; the borrowed body stays with the copy entity.
    const std::vector<LUMP*>& lumps = record->body->lumps();
    if (!lumps.empty() && !lumps[0]->shells().empty() &&
        lumps[0]->shells()[0]->faces().size() == 1 &&
        lumps[0]->shells()[0]->faces()[0]->surface_type() != 3) {
        BODY* sheet = nullptr;
        if (api_copy_body(record->body, sheet).ok()) {
            api_body_to_2d(sheet);
            record->body = sheet;
            record->flags |= kRecordOwnsBody;
        }
    }
    if ((control & kHlrSolidIsolines) != 0) {
        addIsolines(record->body, workingIsolines());
    }
    return Tesk::eOk;
}

Tesk::ErrorStatus OrvRegionConverter::getBody(void* r, int control) {
    ConversionRecord* record = static_cast<ConversionRecord*>(r);
    if (record == nullptr || TsDbRegion::cast(record->workEntity) == nullptr) {
        return Tesk::eInvalidInput;
    }
    // The copy's body is borrowed as is; regions get no isolines.
    if (takeTransformedCopy<TsDbRegion>(*record) == nullptr) {
        return genericBody(r, control);
    }
    return record->body != nullptr ? Tesk::eOk : Tesk::eNoBody;
}

// --- Block references

Tesk::ErrorStatus OrvBlockReferenceConverter::prepare(TsDbEntity* entity, TsArray<void*>& records,
                                                      int control, const TsDbViewport* viewport) {
    TsDbBlockReference* reference = TsDbBlockReference::cast(entity);
    if (reference == nullptr || !passesLayerTest(entity, control)) {
        return Tesk::eInvalidInput;
    }
    if ((control & kHlrUseCache) != 0 && retrieveData(entity, records, nullptr)) {
        return Tesk::eOk;
    }
    // Member references are prepared through the same converters, so a block that holds itself
    // would recurse without end.
    if (TsDbBlockReference::isSelfReferencing(reference->blockTableRecord())) {
        return Tesk::eInvalidInput;
    }
    const TsGeMatrix3d transform = reference->blockTransform();
    TsDbBlockTableRecord* block = nullptr;
    // A block that cannot be opened for reading gives no records.
    if (tsdbOpenObject(block, reference->blockTableRecord(), TsDb::kForRead) != Tesk::eOk) {
        return Tesk::eInvalidInput;
    }
    TsArray<void*> members(0, 8);
    TsDbBlockTableRecordIterator it(*block);
    for (it.start(); !it.done(); it.step()) {
        TsDbEntity* member = nullptr;
        if (tsdbOpenObject(member, it.getEntityId(), TsDb::kForRead) != Tesk::eOk) {
            continue;
        }
        if (OrvHiddenLineBase* converter = converterOf(member)) {
            // Members are prepared with the cache off, whatever the caller asked.
            converter->prepare(member, members, control & ~kHlrUseCache, viewport);
        }
        // Each member is closed after its prepare, whether or not a converter was found.
        member->close();
    }
    block->close();
    for (void* m : members) {
        ConversionRecord* record = static_cast<ConversionRecord*>(m);
        record->sourceEntity = reference;
        // The member's own matrix is applied first, then the block transform.
        record->workMatrix = transform * record->workMatrix;
        if ((record->flags & kRecordIsPoint) != 0) {
            // The point lands where its short line does.
            record->pointPosition = transform * record->pointPosition;
        }
        if ((control & kHlrNestedPath) != 0 && !reference->objectId().isNull()) {
            // Inner references insert their ids first; the outer one is put in front, so the path
            // runs from the outermost reference inward.
            record->objectIdPath.insertAt(0, reference->objectId());
        }
        records.append(record);
    }
    return Tesk::eOk;
}

// Every record is refused; block references contribute only through the member records from
// prepare.
Tesk::ErrorStatus OrvBlockReferenceConverter::getBody(void*, int) {
    return Tesk::eInvalidInput;
}
