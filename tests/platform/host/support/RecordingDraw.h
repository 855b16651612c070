/*
 * A test draw context that records primitive calls instead of drawing them. RecordingDraw owns a
 * RecordingGeometry and hands it out from geometry(). Each override builds a RecordedCall through
 * make, which maps the points by top(), the current model transform of the inherited stack. Nested
 * drawables are drawn back through the owning RecordingDraw, so their calls land in the same list
 * under whatever transform is pushed at that time. Every override returns false.
 */
#ifndef FACETRON_TESTS_HOST_RECORDINGDRAW_H
#define FACETRON_TESTS_HOST_RECORDINGDRAW_H

// A world-draw context for tests that records every primitive an entity calls, with its
// points mapped to world coordinates by the model-transform stack, so that tests compare what
// an entity draws against independent arithmetic.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/gi/TsGiPlainDraw.h"

struct RecordedCall {
    std::string name;                 // "circle", "arc", "polyline", "shell", "mesh", "text"...
    std::vector<TsGePoint3d> points;  // world points
    std::vector<double> numbers;      // radius, sweep angle... (radii scaled to world)
    std::vector<int> ints;            // face lists, edge visibility, arc type, marker...
    TsGeVector3d normal;              // world normal where the primitive has one
    std::string text;
};

class RecordingGeometry : public TsGiStackedWorldGeometry {
public:
    explicit RecordingGeometry(TsGiWorldDraw* owner) : mOwner(owner) {}

    std::vector<RecordedCall> calls;

    // The centre goes through make, the radius is multiplied by the transform's scale, and the
    // normal is transformed and renormalised.
    bool circle(const TsGePoint3d& c, double r, const TsGeVector3d& n) override {
        RecordedCall call = make("circle", {c});
        call.numbers = {r * top().scale()};
        call.normal = (top() * n).normal();
        calls.push_back(call);
        return false;
    }
    bool circle(const TsGePoint3d& a, const TsGePoint3d& b, const TsGePoint3d& c) override {
        calls.push_back(make("circle3", {a, b, c}));
        return false;
    }
    bool circularArc(const TsGePoint3d& c, double r, const TsGeVector3d& n,
                     const TsGeVector3d& start, double sweep, TsGiArcType type) override {
        // The start point is c + r * unit(start) in model coordinates; make then maps both points.
        // The sweep is recorded unchanged.
        RecordedCall call = make("arc", {c, c + start.normal() * r});
        call.numbers = {r * top().scale(), sweep};
        call.ints = {type};
        call.normal = (top() * n).normal();
        calls.push_back(call);
        return false;
    }
    bool circularArc(const TsGePoint3d& a, const TsGePoint3d& b, const TsGePoint3d& c,
                     TsGiArcType type) override {
        RecordedCall call = make("arc3", {a, b, c});
        call.ints = {type};
        calls.push_back(call);
        return false;
    }
    // The per-vertex normals are ignored; only the points and the marker are recorded.
    bool polyline(std::uint32_t n, const TsGePoint3d* p, const TsGeVector3d*,
                  std::int32_t marker) override {
        RecordedCall call = make("polyline", std::vector<TsGePoint3d>(p, p + n));
        call.ints = {marker};
        calls.push_back(call);
        return false;
    }
    bool polygon(std::uint32_t n, const TsGePoint3d* p) override {
        calls.push_back(make("polygon", std::vector<TsGePoint3d>(p, p + n)));
        return false;
    }
    bool mesh(std::uint32_t rows, std::uint32_t columns, const TsGePoint3d* p,
              const TsGiEdgeData*) override {
        // The mesh holds rows * columns points, in the order given.
        RecordedCall call = make("mesh", std::vector<TsGePoint3d>(p, p + rows * columns));
        call.ints = {static_cast<int>(rows), static_cast<int>(columns)};
        calls.push_back(call);
        return false;
    }
    bool shell(std::uint32_t nv, const TsGePoint3d* v, std::uint32_t size,
               const std::int32_t* faces, const TsGiEdgeData* edges) override {
        RecordedCall call = make("shell", std::vector<TsGePoint3d>(v, v + nv));
        call.ints.assign(faces, faces + size);
        // Edge visibilities follow the face list, one per face edge.
        if (edges != nullptr && edges->visibility() != nullptr) {
            size_t numEdges = 0;
            // The face list holds a count followed by that many indices, and the count's sign is
            // dropped. For {4,0,1,2,3, 3,0,2,4}, i steps 0 then 5 and the edge total is 4 + 3 = 7.
            for (std::uint32_t i = 0; i < size; i += 1 + std::abs(faces[i])) {
                numEdges += static_cast<size_t>(std::abs(faces[i]));
            }
            call.numbers.assign(edges->visibility(), edges->visibility() + numEdges);
        }
        calls.push_back(call);
        return false;
    }
    // Only the position is mapped; the height and the direction vectors are recorded in model
    // terms or not at all.
    bool text(const TsGePoint3d& p, const TsGeVector3d&, const TsGeVector3d&, double height, double,
              double, const char* message) override {
        RecordedCall call = make("text", {p});
        call.numbers = {height};
        call.text = message;
        calls.push_back(call);
        return false;
    }
    bool xline(const TsGePoint3d& a, const TsGePoint3d& b) override {
        calls.push_back(make("xline", {a, b}));
        return false;
    }
    bool ray(const TsGePoint3d& a, const TsGePoint3d& b) override {
        calls.push_back(make("ray", {a, b}));
        return false;
    }
    // Vertices are read with getPointAt, then mapped by make like any other points.
    bool pline(const TsDbPolyline& p, std::uint32_t, std::uint32_t) override {
        std::vector<TsGePoint3d> points;
        for (unsigned i = 0; i < p.numVerts(); ++i) {
            TsGePoint3d q;
            p.getPointAt(i, q);
            points.push_back(q);
        }
        calls.push_back(make("pline", points));
        return false;
    }
    // Drawing through mOwner routes the nested drawable's primitives back into this recorder.
    bool draw(TsGiDrawable* drawable) override {
        drawable->worldDraw(mOwner);
        return false;
    }
    // Points given as world coordinates skip make and are stored untransformed.
    bool worldLine(const TsGePoint3d points[2]) override {
        RecordedCall call;
        call.name = "worldLine";
        call.points = {points[0], points[1]};
        calls.push_back(call);
        return false;
    }

private:
    // Takes the points by value and maps each by top() before storing them.
    RecordedCall make(const char* name, std::vector<TsGePoint3d> points) const {
        RecordedCall call;
        call.name = name;
        for (TsGePoint3d& p : points) {
            p.transformBy(top());
        }
        call.points = std::move(points);
        return call;
    }

    TsGiWorldDraw* mOwner;
};

class RecordingDraw : public TsGiPlainWorldDraw {
public:
    RecordingDraw() : mGeometry(this) {}

    std::vector<RecordedCall>& calls() { return mGeometry.calls; }
    RecordingGeometry& recorder() { return mGeometry; }

    TsGiWorldGeometry& geometry() const override { return mGeometry; }

private:
    // mutable lets the const geometry() override return a non-const reference.
    mutable RecordingGeometry mGeometry;
};

#endif
