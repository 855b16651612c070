// The engine: its view, and the run that turns the collector's entities into result records.

#include <cmath>
#include <utility>
#include <vector>

#include "hlr/OrvHiddenLineBase.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbServices.h"
#include "platform/host/db/TsDbSpline.h"
#include "platform/host/db/TsDbViewport.h"
#include "platform/host/ge/TsGePlane.h"

namespace {

// One full turn in radians; ellipse parameters are angles, so a parameter span of this length
// covers the whole ellipse.
constexpr double kFullTurn = 6.28318530718;

// The run's abort flag and the caller's abort callback, kept where the hidden-line
// computation's abort hook can reach them.
bool gAbortFlag = false;
// run sets the flag to false and stores the callback at its start, and finish clears the callback;
// ahlAbortHook reads both while compute_hidden_line runs.
void (*gAbortCallback)(bool*) = nullptr;

// Given to the hidden-line computation as its abort address: lets the caller's callback set the
// flag and, once it is set, writes 1 to stop; with no callback it leaves stop untouched.
void ahlAbortHook(int* stop) {
    if (gAbortCallback != nullptr) {
        gAbortCallback(&gAbortFlag);
        if (gAbortFlag && stop != nullptr) {
            *stop = 1;
        }
    }
}

// run passes k = 1 / s here, so kernel coordinates shrunk by the scene scale come back at the
// scene's own size.
position scaled(const position& p, double k) {
    return position(p.x() * k, p.y() * k, p.z() * k);
}

// The angle from the normal's arbitrary-axis X direction to the axis, about the normal.
double angleFromPlaneX(const TsGeVector3d& normal, const TsGeVector3d& axis) {
    // Ellipse parameters count from the major axis while arc angles count from the plane's X
    // direction, so this angle is added to convert; a major axis a quarter turn from that X
    // direction turns parameters 0..π/2 into arc angles π/2..π.
    return normal.perpVector().angleTo(axis, normal);
}

// A flat ellipse drawn as the segment it has become: its extreme points along the major axis
// over its parameter range.
TsDbLine* flatEllipseLine(const TsDbEllipse& e) {
    // The end is pushed up by whole turns until it lies above the start, so the loop below can
    // test candidates against an increasing range.
    double t0 = e.startParam(), t1 = e.endParam();
    while (t1 <= t0) {
        t1 += kFullTurn;
    }
    // With the minor axis gone, the point at t is centre + majorAxis * cos t, so the segment spans
    // the smallest and largest cos t over the range; besides the ends, only multiples of π can
    // give cos = ±1. For example t0 = 0.5, t1 = 4: π lies inside, so low = -1, high = cos 0.5 ≈
    // 0.88.
    double low = std::cos(t0), high = low;
    for (double t : {t1, 0.0, kFullTurn, M_PI, M_PI + kFullTurn}) {
        if (t >= t0 && t <= t1) {
            low = std::min(low, std::cos(t));
            high = std::max(high, std::cos(t));
        }
    }
    low = std::min(low, std::cos(t1));
    high = std::max(high, std::cos(t1));
    const TsGePoint3d a = e.center() + e.majorAxis() * low;
    const TsGePoint3d b = e.center() + e.majorAxis() * high;
    return new TsDbLine(a, b);
}

// An ellipse of ratio 1 as a circle or an arc; a flat one as a line; others stay.
TsDbEntity* normalizeEllipse(TsDbEllipse* e) {
    // A ratio at or below 1e-6 counts as flat. Every path consumes e: it is deleted unless it is
    // itself the returned entity.
    if (e->radiusRatio() <= 0.000001) {
        TsDbEntity* line = flatEllipseLine(*e);
        delete e;
        return line;
    }
    // Only an exact ratio of 1 becomes a circle or arc; a ratio such as 0.9999999 stays an
    // ellipse.
    if (e->radiusRatio() != 1.0) {
        return e;
    }
    const double r = e->majorAxis().length();
    TsDbEntity* result = nullptr;
    if (e->isClosed()) {
        result = new TsDbCircle(e->center(), e->normal(), r);
    } else {
        // An open ellipse keeps its parameter range, shifted by theta into arc angles measured
        // from the plane's X direction.
        const double theta = angleFromPlaneX(e->normal(), e->majorAxis());
        result = new TsDbArc(e->center(), e->normal(), r, e->startParam() + theta,
                             e->endParam() + theta);
    }
    delete e;
    return result;
}

// The curve over (t0, t1) as a new host entity, all lengths multiplied by k; null for curves
// the host cannot take.
TsDbEntity* hostCurve(const curve& c, double t0, double t1, double k) {
    // Only straight curves, ellipses and intcurves are converted; any other type gives null, and
    // run then skips that segment.
    switch (c.type()) {
        case STRAIGHT_TYPE:
            return new TsDbLine(toHost(scaled(c.eval_position(t0), k)),
                                toHost(scaled(c.eval_position(t1), k)));
        case ELLIPSE_TYPE: {
            const ellipse& e = static_cast<const ellipse&>(c);
            const TsGePoint3d centre = toHost(scaled(e.centre, k));
            const TsGeVector3d normal = toHost(e.normal);
            const TsGeVector3d major = toHost(e.major_axis) * k;
            // A span equal to a full turn within 1e-6 is the whole ellipse, so no start or end is
            // set, or a full circle is made.
            const bool full = std::fabs(t1 - t0 - kFullTurn) <= 0.000001;
            if (e.radius_ratio != 1.0) {
                TsDbEllipse* result = new TsDbEllipse(centre, normal, major, e.radius_ratio);
                if (!full) {
                    result->setStartParam(t0);
                    result->setEndParam(t1);
                }
                // Scaling leaves the ratio unchanged, so this catches ellipses whose kernel ratio
                // is already that small and draws them as their flat segment.
                if (result->radiusRatio() <= 0.000001) {
                    TsDbEntity* line = flatEllipseLine(*result);
                    delete result;
                    return line;
                }
                return result;
            }
            // A ratio of exactly 1 becomes a circle for a full span, otherwise an arc whose angles
            // are shifted as in normalizeEllipse.
            if (full) {
                return new TsDbCircle(centre, normal, major.length());
            }
            const double theta = angleFromPlaneX(normal, major);
            return new TsDbArc(centre, normal, major.length(), t0 + theta, t1 + theta);
        }
        case INTCURVE_TYPE: {
            const bs3_curve& bs = static_cast<const intcurve&>(c).cur();
            interval range;
            // A spline whose range cannot be read gives no result.
            if (!bs3_curve_range(bs, range).ok()) {
                return nullptr;
            }
            // A span lying wholly before the start or wholly after the end of the range (within
            // 1e-10) is mirrored into -t1..-t0. The second pass mirrors back if the mirrored span
            // is still outside, so the mirror is kept only when it lands in range: with range
            // 0..10, the span -7..-3 becomes 3..7.
            for (int pass = 0; pass < 2; ++pass) {
                const double a = range.start_pt() + 0.0000000001;
                const double b = range.end_pt() - 0.0000000001;
                if ((t0 <= a && t1 <= a) || (t0 >= b && t1 >= b)) {
                    const double s = t0;
                    t0 = -t1;
                    t1 = -s;
                }
            }
            // Only the control points are lengths and get multiplied by k; knots and weights are
            // copied unchanged.
            bs3_curve subset;
            if (!bs3_curve_subset(bs, interval(t0, t1), subset).ok()) {
                return nullptr;
            }
            TsArray<TsGePoint3d> points;
            for (const position& p : subset.ctrlpts) {
                points.append(toHost(scaled(p, k)));
            }
            TsArray<double> knots, weights;
            for (double v : subset.knots) {
                knots.append(v);
            }
            for (double w : subset.weights) {
                weights.append(w);
            }
            TsDbSpline* spline = new TsDbSpline();
            // If the host rejects the NURBS data the spline is deleted and null is returned.
            if (spline->setNurbsData(subset.degree, subset.rational, subset.closed, subset.periodic,
                                     points, knots, weights, 0, 0) != Tesk::eOk) {
                delete spline;
                return nullptr;
            }
            return spline;
        }
        default:
            return nullptr;
    }
}

// The curve projected onto the view plane, normalised; the input is consumed.
TsDbEntity* projectOnto(TsDbEntity* entity, const TsGePlane& plane) {
    // Non-curves pass through untouched. A curve is deleted whether or not its projection
    // succeeds; on failure null is returned and run drops that segment.
    TsDbCurve* curveEntity = TsDbCurve::cast(entity);
    if (curveEntity == nullptr) {
        return entity;
    }
    TsDbCurve* projected = nullptr;
    const Tesk::ErrorStatus status = curveEntity->getOrthoProjectedCurve(plane, projected);
    delete entity;
    if (status != Tesk::eOk || projected == nullptr) {
        return nullptr;
    }
    // A projected ellipse goes through normalizeEllipse, so a ratio of 1 becomes a circle or arc
    // and a ratio at or below 1e-6 becomes a line.
    if (TsDbEllipse* e = TsDbEllipse::cast(projected)) {
        return normalizeEllipse(e);
    }
    return projected;
}

// Everything a run makes for the kernel: the records from the converters, the bodies for the
// hidden-line call, and each listed body paired with the index of its record.
struct RunState {
    TsArray<ConversionRecord*> records{0, 8};
    ENTITY_LIST bodies;
    std::vector<std::pair<BODY*, int>> bodyRecords;

    // Deletes the records and every body still listed, so a run that returns early through finish
    // frees them too when state leaves scope.
    ~RunState() {
        for (ConversionRecord* r : records) {
            delete r;
        }
        for (ENTITY* b : bodies) {
            api_del_entity(b);
        }
    }
};

}  // namespace

// --- Engine

OrvHlrEngine::OrvHlrEngine(int control) : mViewport(new TsDbViewport()), mControl(control) {}

// The default viewport is kept when the id is null, cannot be opened for reading, or opens to
// something other than a viewport; an opened object is closed once copied.
OrvHlrEngine::OrvHlrEngine(TsDbObjectId viewportId, int control)
    : mViewport(new TsDbViewport()), mControl(control) {
    if (viewportId.isNull()) {
        return;
    }
    TsDbObject* object = nullptr;
    if (tsdbOpenTsDbObject(object, viewportId, TsDb::kForRead) != Tesk::eOk || object == nullptr) {
        return;
    }
    if (const TsDbViewport* viewport = TsDbViewport::cast(object)) {
        delete mViewport;
        mViewport = copyViewport(*viewport);
    }
    object->close();
}

// A null viewport gives the default one; otherwise the engine owns its own copy.
OrvHlrEngine::OrvHlrEngine(TsDbViewport* viewport, int control)
    : mViewport(viewport != nullptr ? copyViewport(*viewport) : new TsDbViewport()),
      mControl(control) {}

OrvHlrEngine::OrvHlrEngine(TsGePoint3d& target, TsGeVector3d& viewDirection, int control)
    : mViewport(new TsDbViewport()), mControl(control) {
    mViewport->setViewTarget(target);
    mViewport->setViewDirection(viewDirection);
}

// Each engine owns a separate viewport copy, while the callback pointers are shared.
OrvHlrEngine::OrvHlrEngine(const OrvHlrEngine& other)
    : mViewport(copyViewport(*other.mViewport)),
      mControl(other.mControl),
      mAbort(other.mAbort),
      mAcisProgress(other.mAcisProgress),
      mAhlProgress(other.mAhlProgress),
      mTeskProgress(other.mTeskProgress),
      mPolygonal(other.mPolygonal) {}

OrvHlrEngine& OrvHlrEngine::operator=(const OrvHlrEngine& other) {
    if (this != &other) {
        // The copy is made before the current viewport is deleted.
        TsDbViewport* viewport = copyViewport(*other.mViewport);
        delete mViewport;
        mViewport = viewport;
        mControl = other.mControl;
        mAbort = other.mAbort;
        mAcisProgress = other.mAcisProgress;
        mAhlProgress = other.mAhlProgress;
        mTeskProgress = other.mTeskProgress;
        mPolygonal = other.mPolygonal;
    }
    return *this;
}

OrvHlrEngine::~OrvHlrEngine() {
    delete mViewport;
}

void OrvHlrEngine::cleanHlrCache() {
    OrvHiddenLineBase::clear();
}

void OrvHlrEngine::cleanHlrCache(TsDbEntity* entity, TsDbViewport* viewport) {
    OrvHiddenLineBase::clear(entity, viewport);
}

// A temporary viewport carrying only the target and direction names the view whose cached data is
// cleared.
void OrvHlrEngine::cleanHlrCache(TsDbEntity* entity, TsGePoint3d target,
                                 TsGeVector3d viewDirection) {
    TsDbViewport viewport;
    viewport.setViewTarget(target);
    viewport.setViewDirection(viewDirection);
    OrvHiddenLineBase::clear(entity, &viewport);
}

// --- The run

Tesk::ErrorStatus OrvHlrEngine::run(OrvHlrCollector& collector) {
    TsArray<TsDbEntity*> entities(0, 8);
    // initialize opens the id entries for reading; even an empty input is closed before
    // eInvalidInput is returned.
    const int n = collector.initialize(entities);
    if (n == 0) {
        collector.close(entities);
        return Tesk::eInvalidInput;
    }
    const int control = mControl;
    // Abort polling and every progress callback depend on kHlrReportProgress: without it no
    // callback is called and the run cannot be aborted.
    const bool progress = (control & kHlrReportProgress) != 0;
    gAbortFlag = false;
    gAbortCallback = mAbort;
    // Polls the caller's callback only when progress is reported; otherwise it just returns the
    // current flag.
    auto aborted = [&]() {
        if (progress && mAbort != nullptr) {
            mAbort(&gAbortFlag);
        }
        return gAbortFlag;
    };
    // Every exit after this point goes through finish, which optionally clears the cache, closes
    // what initialize opened and detaches the abort callback.
    auto finish = [&](Tesk::ErrorStatus status) {
        if ((control & kHlrClearCacheAfter) != 0) {
            OrvHiddenLineBase::clear();
        }
        collector.close(entities);
        gAbortCallback = nullptr;
        return status;
    };

    RunState state;
    // 1. Preparation.
    for (int i = 0; i < n; ++i) {
        // An entity without a converter adds no records; one entity may add several records.
        if (OrvHiddenLineBase* converter = converterOf(entities[i])) {
            TsArray<void*> made(0, 8);
            converter->prepare(entities[i], made, control, mViewport);
            for (void* r : made) {
                state.records.append(static_cast<ConversionRecord*>(r));
            }
        }
        if (progress) {
            if (aborted()) {
                return finish(Tesk::eUserBreak);
            }
            if (mAcisProgress != nullptr) {
                // Preparation reports 0 to 50: with n = 4, i = 2 gives 2 * 0.5 / 4 * 100 = 25.
                mAcisProgress(static_cast<int>(i * 0.5 / n * 100));
            }
        }
    }

    // 2. Bodies.
    box scene(position(0, 0, 0), position(0, 0, 0));
    // The scene box starts as the origin point, so the diagonal below spans the origin as well as
    // the bodies.
    const int c = state.records.length();
    for (int d = 0; d < c; ++d) {
        BODY* copy = nullptr;
        // A record whose body step fails or yields no body contributes nothing.
        if (bodyStep(*state.records[d], control, copy) == Tesk::eOk && copy != nullptr) {
            box b;
            if (get_body_box(copy, b).ok() && !b.is_empty()) {
                scene |= b;
            }
            // With kHlrUniteBodies every later copy is united into the first body and never enters
            // bodyRecords, so results on that body link only to the first record; a copy that
            // fails to unite is deleted and its record gives no results.
            if ((control & kHlrUniteBodies) != 0 && state.bodies.count() > 0) {
                if (!api_unite(copy, static_cast<BODY*>(state.bodies[0])).ok()) {
                    api_del_entity(copy);
                }
            } else {
                state.bodies.add(copy);
                state.bodyRecords.emplace_back(copy, d);
            }
        }
        if (progress) {
            if (aborted()) {
                return finish(Tesk::eUserBreak);
            }
            if (mAcisProgress != nullptr) {
                // Body steps report 50 to 100: d = 2 of c = 4 gives 2 * 0.5 / 4 * 100 + 50 = 75.
                mAcisProgress(static_cast<int>(d * 0.5 / c * 100 + 50));
            }
        }
    }
    if (progress && mAcisProgress != nullptr) {
        mAcisProgress(100);
    }

    // 3. Scale: the hidden-line computation works on moderate coordinates.
    double s = 1.0;
    const double diagonal = distance(scene.low(), scene.high());
    // Scenes up to 100000 across stay as they are. A diagonal of 2,000,000 gives s = 0.0005,
    // shrinking the scene to 1000 across, and k = 2000 multiplies every result back.
    if (diagonal > 100000.0) {
        s = 1000.0 / diagonal;
        for (ENTITY* b : state.bodies) {
            api_apply_transf(static_cast<BODY*>(b), scale_transf(s));
            api_change_body_trans(static_cast<BODY*>(b), nullptr);
        }
    }
    const double k = 1.0 / s;

    // 4. View.
    const TsGeVector3d direction = mViewport->viewDirection();
    const TsGePlane viewPlane(mViewport->viewTarget(), direction);
    AHL ahl;
    if (progress && mAhlProgress != nullptr) {
        ahl.set_progress_address(mAhlProgress, 1);
    }
    if (progress && mAbort != nullptr) {
        ahl.set_abort_address(ahlAbortHook);
    }
    ahl.set_method(mPolygonal ? AhlMethod::polygonal : AhlMethod::exact);
    ahl.set_occlusion(1);
    ahl.set_smooth_angle((control & kHlrSmoothAngle) != 0 ? 0.1 : 0.0);
    // Only the direction is passed: the eye is the origin plus the view direction, looking at the
    // origin; the viewport's target only places the plane results are projected onto.
    ahl.set_view(toKernel(TsGePoint3d::kOrigin + direction), position(0, 0, 0), 0);
    std::vector<BODY*> bodies;
    for (ENTITY* b : state.bodies) {
        bodies.push_back(static_cast<BODY*>(b));
    }
    ahl.set_bodies(static_cast<int>(bodies.size()), bodies.data(), nullptr, nullptr);
    // Without a body there is nothing to compute (and the modeler's hidden-line data of an empty
    // scene is never freed).
    if (!bodies.empty()) {
        // With no bodies no results are read below, so the run ends with no records.
        ahl.compute_hidden_line();
    }

    // 5.
    if (gAbortFlag) {
        // Every earlier abort has already returned, so only ahlAbortHook can have set the flag
        // during the computation.
        return finish(Tesk::eUserBreak);
    }

    // 6. Results.
    ENTITY_LIST results;
    ahl.get_hidden_line_results(results);
    const int m = results.count();
    // Results are matched to a record only when some option needs the source record.
    const bool link = (control & (kHlrLinkSource | kHlrNestedPath | kHlrSubentIds |
                                  kHlrPointResults | kHlrMarkSeams | kHlrMarkMeshEdges)) != 0;
    // The index of the last matching body pair, tried before the linear search.
    size_t previous = 0;
    Tesk::ErrorStatus status = Tesk::eOk;
    int f = 0;
    for (; f < m && status == Tesk::eOk; ++f) {
        AHL_EDGE* entry = static_cast<AHL_EDGE*>(results[f]);
        if (progress) {
            if (mTeskProgress != nullptr) {
                mTeskProgress(static_cast<int>(double(f) / m * 100));
            }
            if (aborted()) {
                status = Tesk::eUserBreak;
                break;
            }
        }
        ConversionRecord* record = nullptr;
        if (link) {
            auto matches = [&](size_t i) { return state.bodyRecords[i].first == entry->body(); };
            // A united body is listed once, under its first record, so every entry on it resolves
            // to that record.
            if (previous < state.bodyRecords.size() && matches(previous)) {
                record = state.records[state.bodyRecords[previous].second];
            } else {
                for (size_t i = 0; i < state.bodyRecords.size(); ++i) {
                    if (matches(i)) {
                        previous = i;
                        record = state.records[state.bodyRecords[i].second];
                        break;
                    }
                }
            }
        }
        TsDbSubentId subent;
        if ((control & kHlrSubentIds) != 0 && record != nullptr) {
            // With a subent map the entity's mapped index is used, or 0 when absent; otherwise the
            // id comes from a temporary host body wrapped around the kernel body and detached
            // again before it goes out of scope.
            auto lookup = [&](ENTITY* e, int type) {
                if (record->hasSubentMap) {
                    const auto found = record->subentMap.find(e);
                    return TsDbSubentId(type, found != record->subentMap.end() ? found->second : 0);
                }
                TsDbBody temporary;
                temporary.setBody(entry->body());
                const TsDbSubentId id = temporary.internalSubentId(e);
                temporary.setBody(nullptr);
                return id;
            };
            // The edge's id (type 2) is tried first; a zero index falls back to the face's id
            // (type 1).
            subent = lookup(entry->edge(), 2);
            if (subent.index == 0 && entry->face() != nullptr) {
                subent = lookup(entry->face(), 1);
            }
        }
        // An edge listed in the record's marked edges gives results marked instead of visible or
        // hidden.
        const bool marked = (control & (kHlrMarkSeams | kHlrMarkMeshEdges)) != 0 &&
                            record != nullptr && record->markedEdges.lookup(entry->edge()) >= 0;
        const EDGE* edge = entry->edge();
        for (const ahl_segment& segment : entry->segments()) {
            if (progress && aborted()) {
                status = Tesk::eUserBreak;
                break;
            }
            // Unless kHlrAllSegments is set only visible segments are kept; segments no longer
            // than resabs and edges without geometry are skipped.
            if (((control & kHlrAllSegments) == 0 && segment.visibility != AHL_VISIBLE) ||
                !(segment.range.length() > resabs) || edge == nullptr ||
                edge->geometry() == nullptr) {
                continue;
            }
            double t0 = segment.range.start_pt(), t1 = segment.range.end_pt();
            // A reversed edge's parameters are the curve's negated and swapped: a segment 2..5 on
            // the edge is -5..-2 on its curve.
            if (edge->sense() == REVERSED) {
                const double t = t0;
                t0 = -t1;
                t1 = -t;
            }
            TsDbEntity* result = hostCurve(*edge->geometry(), t0, t1, k);
            if (result == nullptr) {
                continue;
            }
            // For a point entity, a segment whose curve passes within resabs of the point becomes
            // that point, projected onto the view plane if requested; other segments of it are
            // dropped.
            if ((control & kHlrPointResults) != 0 && record != nullptr &&
                (record->flags & kRecordIsPoint) != 0) {
                TsGePoint3d closest;
                const TsDbCurve* curveEntity = TsDbCurve::cast(result);
                const bool onIt =
                    curveEntity != nullptr &&
                    curveEntity->getClosestPointTo(record->pointPosition, closest) == Tesk::eOk &&
                    closest.distanceTo(record->pointPosition) <= resabs;
                delete result;
                result = nullptr;
                if (!onIt) {
                    continue;
                }
                TsGePoint3d at = record->pointPosition;
                if ((control & kHlrProjectResults) != 0) {
                    at = at.orthoProject(viewPlane);
                }
                result = new TsDbPoint(at);
            } else if ((control & kHlrProjectResults) != 0) {
                // Projection consumes the curve; a failed projection drops the segment.
                result = projectOnto(result, viewPlane);
                if (result == nullptr) {
                    continue;
                }
            }
            OrvHlrData* data = new OrvHlrData();
            data->setResultEntity(result);
            if (record != nullptr) {
                data->setEntity(record->sourceEntity);
                data->setObjectIds(record->objectIdPath);
            }
            // The kernel's code is taken directly as the Visibility value.
            const auto code = static_cast<OrvHlrData::Visibility>(segment.visibility);
            // A marked segment keeps the kernel's own visibility in the hidden-line visibility.
            if (marked) {
                data->setVisibility(OrvHlrData::kMarked);
                data->setHlrVisibility(code);
            } else {
                data->setVisibility(code);
            }
            data->setSubentId(subent);
            collector.resultRecords.append(data);
        }
        // Each read entry is freed here, including when the segment loop stopped on an abort.
        api_del_entity(entry);
    }
    // Entries an abort left unread.
    for (int g = status == Tesk::eOk ? m : f; g < m; ++g) {
        api_del_entity(results[g]);
    }
    if (status == Tesk::eOk && progress && mTeskProgress != nullptr) {
        mTeskProgress(100);
    }
    if (status == Tesk::eOk) {
        // Only a run that finished without an abort deletes the modeler bulletins.
        tsdbAcisDeleteModelerBulletins();
    }
    return finish(status);
}
