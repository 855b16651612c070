/*
 * Provides what the hidden-line tests share. A gtest global environment loads the module once
 * through the dynamic linker before the first test and unloads it after the last. Drawing gives
 * each test its own working database, and its destructor empties the engine's cache. Data goes
 * from cubeFaces or a test's entities through Drawing::add into a collector, through runView into
 * the collector's result records, and out through piecesOf as Piece values that distinctSegments
 * and totalLength count and measure.
 */
#include "tests/hlr/HlrTestSupport.h"

#include <cmath>

#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxDynamicLinker.h"
#include "platform/host/TsRxRuntime.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbLayerTableRecord.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbServices.h"
#include "platform/host/db/TsDbSpline.h"

namespace hlrtest {

namespace {

// Handle of the loaded module, null while no module is loaded. loadModule and unloadModule keep it
// current.
void* gHandle = nullptr;

// Looks the dynamic linker up in the system registry on each call.
TsRxDynamicLinker* linker() {
    return TsRxDynamicLinker::cast(tsrxSysRegistry()->at(kTsRxDynamicLinker));
}

// Loads the module for the whole test program, as the host does at start.
class ModuleEnvironment : public ::testing::Environment {
public:
    // A failed load fails the environment setup, with the linker's last error as the message.
    void SetUp() override { ASSERT_TRUE(loadModule()) << linker()->lastError(); }
    void TearDown() override { unloadModule(); }
};

// Registering during static initialisation lets gtest run SetUp before the first test and TearDown
// after the last. gtest owns the environment object from here on.
const ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment());

// Length of a result curve: exact for lines, arcs and circles, sampled for ellipses and splines,
// and 0 for any other type.
double curveLength(const TsDbEntity* e) {
    if (const TsDbLine* line = TsDbLine::cast(e)) {
        return line->startPoint().distanceTo(line->endPoint());
    }
    if (const TsDbArc* arc = TsDbArc::cast(e)) {
        // Arc length is radius times sweep angle in radians. For example, a quarter arc of radius
        // 2 gives 2 * pi/2 = pi.
        return arc->radius() * arc->sweepAngle();
    }
    if (const TsDbCircle* circle = TsDbCircle::cast(e)) {
        return 2 * M_PI * circle->radius();
    }
    // Sums 512 chords between evenly spaced parameters. A chord never exceeds its arc, so the
    // result runs slightly short on curved spans.
    auto sampled = [](auto&& at, double t0, double t1) {
        double sum = 0;
        TsGePoint3d previous = at(t0);
        for (int i = 1; i <= 512; ++i) {
            const TsGePoint3d p = at(t0 + (t1 - t0) * i / 512);
            sum += p.distanceTo(previous);
            previous = p;
        }
        return sum;
    };
    if (const TsDbEllipse* ellipse = TsDbEllipse::cast(e)) {
        double t1 = ellipse->endParam();
        // The end parameter is lifted above the start. For example, start 5 and end 1 become 5 to
        // 1 + 2pi ≈ 7.28, and equal parameters mean a full turn.
        while (t1 <= ellipse->startParam()) {
            t1 += 2 * M_PI;
        }
        return sampled([&](double t) { return ellipse->pointAtParam(t); }, ellipse->startParam(),
                       t1);
    }
    if (const TsDbSpline* spline = TsDbSpline::cast(e)) {
        return sampled([&](double t) { return spline->pointAtParam(t); }, spline->startParam(),
                       spline->endParam());
    }
    return 0;
}

}  // namespace

void* moduleHandle() {
    return gHandle;
}

bool loadModule() {
    gHandle = linker()->loadModule(ORV_OCCLUS_MODULE);
    return gHandle != nullptr;
}

bool unloadModule() {
    if (gHandle == nullptr) {
        return false;
    }
    const bool done = linker()->unloadModule(gHandle);
    // The handle is dropped even when unloading fails, so a second call answers false.
    gHandle = nullptr;
    return done;
}

Drawing::Drawing() : mDb(std::make_unique<TsDbDatabase>()) {
    // Each new Drawing makes its own database the working one.
    s_pServices->setWorkingDatabase(mDb.get());
}

Drawing::~Drawing() {
    // The cache knows entities by address only: it must not outlive them.
    OrvHlrEngine::cleanHlrCache();
    // Resets the working database only if no later Drawing has taken it since, so that Drawing's
    // setting survives this destruction.
    if (s_pServices->workingDatabase() == mDb.get()) {
        s_pServices->setWorkingDatabase(nullptr);
    }
}

TsDbObjectId Drawing::add(TsDbEntity* entity) {
    TsDbBlockTableRecord* space = nullptr;
    TsDbObjectId id;
    // If model space cannot be opened, the entity is not appended and the returned id stays null.
    if (tsdbOpenObject(space, mDb->modelSpaceId(), TsDb::kForWrite) == Tesk::eOk) {
        space->appendTsDbEntity(id, entity);
        space->close();
    }
    return id;
}

TsDbObjectId Drawing::layer(const char* name, bool frozen, bool off) {
    auto* layer = new TsDbLayerTableRecord(name);
    layer->setIsFrozen(frozen);
    layer->setIsOff(off);
    TsDbObjectId id;
    mDb->addLayer(id, layer);
    return id;
}

TsDbObjectId Drawing::block(const char* name, const std::vector<TsDbEntity*>& entities) {
    TsDbObjectId id;
    mDb->addBlock(id, new TsDbBlockTableRecord(name));
    TsDbBlockTableRecord* block = nullptr;
    if (tsdbOpenObject(block, id, TsDb::kForWrite) == Tesk::eOk) {
        for (TsDbEntity* e : entities) {
            // The ids of the block's entities are not needed; only the block's own id is returned.
            TsDbObjectId unused;
            block->appendTsDbEntity(unused, e);
        }
        block->close();
    }
    return id;
}

std::vector<Piece> piecesOf(OrvHlrCollector& collector) {
    std::vector<Piece> pieces;
    for (OrvHlrData* record : collector.resultRecords) {
        // Value-initialised, so a result that is neither a point nor a curve keeps zero ends,
        // length 0 and both flags false.
        Piece p{};
        const TsDbEntity* e = record->getResultEntity();
        p.visibility = record->getVisibility();
        p.hlrVisibility = record->getHlrVisibility();
        p.source = record->getEntity();
        for (const TsDbObjectId& id : record->getObjectIds()) {
            p.path.push_back(id);
        }
        p.subent = record->getSubentId();
        if (const TsDbPoint* point = TsDbPoint::cast(e)) {
            p.isPoint = true;
            // A point becomes a piece of zero length with both ends at its position.
            p.a = p.b = point->position();
        } else if (const TsDbCurve* c = TsDbCurve::cast(e)) {
            c->getStartPoint(p.a);
            c->getEndPoint(p.b);
            // isLine marks only true lines, which are the only pieces distinctSegments counts.
            // Other curves still get their ends and a length.
            p.isLine = TsDbLine::cast(e) != nullptr;
            p.length = curveLength(e);
        }
        pieces.push_back(p);
    }
    return pieces;
}

Tesk::ErrorStatus runView(OrvHlrCollector& collector, TsGePoint3d target, TsGeVector3d direction,
                          int control) {
    OrvHlrEngine engine(target, direction, control);
    return engine.run(collector);
}

int distinctSegments(const std::vector<Piece>& pieces, bool (*accept)(const Piece&), double tol) {
    std::vector<const Piece*> kept;
    for (const Piece& p : pieces) {
        // Only accepted lines take part. A segment matches a kept one when the ends agree in
        // either order, so (0,0,0)-(10,0,0) and (10,0,0)-(0,0,0) count once. Each piece is checked
        // against every kept one.
        if (!accept(p) || !p.isLine) {
            continue;
        }
        bool seen = false;
        for (const Piece* k : kept) {
            if ((k->a.distanceTo(p.a) < tol && k->b.distanceTo(p.b) < tol) ||
                (k->a.distanceTo(p.b) < tol && k->b.distanceTo(p.a) < tol)) {
                seen = true;
                break;
            }
        }
        if (!seen) {
            kept.push_back(&p);
        }
    }
    return static_cast<int>(kept.size());
}

double totalLength(const std::vector<Piece>& pieces, bool (*accept)(const Piece&)) {
    double sum = 0;
    for (const Piece& p : pieces) {
        if (accept(p)) {
            // Unlike distinctSegments, this adds every accepted piece, curves included, and counts
            // overlapping duplicates each time.
            sum += p.length;
        }
    }
    return sum;
}

std::vector<TsDbEntity*> cubeFaces(double lo, double hi) {
    // P maps each corner flag to lo (0) or hi (1). The caller owns the returned faces, which the
    // tests hand to Drawing::add.
    auto P = [&](int x, int y, int z) {
        return TsGePoint3d(x ? hi : lo, y ? hi : lo, z ? hi : lo);
    };
    return {
        new TsDbFace(P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0)),  // bottom
        new TsDbFace(P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)),  // top
        new TsDbFace(P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)),  // front
        new TsDbFace(P(0, 1, 0), P(0, 1, 1), P(1, 1, 1), P(1, 1, 0)),  // back
        new TsDbFace(P(0, 0, 0), P(0, 0, 1), P(0, 1, 1), P(0, 1, 0)),  // left
        new TsDbFace(P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1)),  // right
    };
}

}  // namespace hlrtest
