#ifndef FACETRON_TESTS_HLR_HLRTESTSUPPORT_H
#define FACETRON_TESTS_HLR_HLRTESTSUPPORT_H

// What the service's tests share: the module loaded as the host loads it, a drawing to put
// entities in, and the results of a run read back as plain segments.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hlr/OrvHlr.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbEntity.h"

namespace hlrtest {

// The module's application handle while it is loaded (the test program loads it once).
void* moduleHandle();
bool loadModule();
bool unloadModule();

// A drawing whose model space takes the test's entities; it is the working database while it
// lives.
class Drawing {
public:
    Drawing();
    ~Drawing();
    TsDbDatabase& db() { return *mDb; }
    // Adds to model space and answers the id.
    TsDbObjectId add(TsDbEntity* entity);
    // A layer, frozen or off as asked.
    TsDbObjectId layer(const char* name, bool frozen, bool off);
    // A block holding the entities, and its id.
    TsDbObjectId block(const char* name, const std::vector<TsDbEntity*>& entities);

private:
    std::unique_ptr<TsDbDatabase> mDb;
};

// One result read back: the end points of a line (or a sampled curve's ends), its visibility.
struct Piece {
    TsGePoint3d a, b;
    int visibility;
    int hlrVisibility;
    double length;
    TsDbEntity* source;
    std::vector<TsDbObjectId> path;
    TsDbSubentId subent;
    bool isPoint;
    bool isLine;
};

std::vector<Piece> piecesOf(OrvHlrCollector& collector);

// Runs the engine for the view over the given ids and entities; answers the status.
Tesk::ErrorStatus runView(OrvHlrCollector& collector, TsGePoint3d target, TsGeVector3d direction,
                          int control);

// The number of distinct line segments among pieces whose visibility passes (ends compared
// without regard to order, within tol).
int distinctSegments(const std::vector<Piece>& pieces, bool (*accept)(const Piece&),
                     double tol = 1e-6);
inline bool isVisible(const Piece& p) {
    return p.visibility == 0;
}
inline bool isHidden(const Piece& p) {
    return p.visibility == 1 || p.visibility == 2;
}
double totalLength(const std::vector<Piece>& pieces, bool (*accept)(const Piece&));

// Six 3D faces of the axis-aligned cube [lo, hi]^3, each with its outward corners in order.
std::vector<TsDbEntity*> cubeFaces(double lo, double hi);

}  // namespace hlrtest

#endif
