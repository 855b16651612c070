#include <vector>

#include "modeler/construction/MorphingMap.h"
#include "modeler/construction/SkinProfile.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

int cyclicStep(int a, int b, int n) {
    return ((b - a) % n + n) % n;
}

std::vector<Point3d> loopPoints(const Body& profile) {
    std::vector<Point3d> p;
    const Edge* const head = profile.faceList()->edgeLoop();
    const Edge* e = head;
    do {
        p.push_back(e->vertex()->point());
        e = e->next();
    } while (e != head);
    return p;
}

}  // namespace

void splitMorphingMap(const Body& firstProfile, const Body& secondProfile, const MorphingMap& map,
                      Body& middle, MorphingMap& mapMiddle, MorphingMap& map1, MorphingMap& map2) {
    middle = Body();
    mapMiddle.init();
    map1.init();
    map2.init();
    checkProfile(firstProfile);
    checkProfile(secondProfile);
    const std::vector<Point3d> first = loopPoints(firstProfile);
    const int c1 = static_cast<int>(first.size());
    const int c2 = secondProfile.faceList()->edgeCount();
    checkMorphingMap(map, c1, c2);
    MorphingMap identity;
    const MorphingMap* walk = &map;
    if (map.isNull()) {
        for (int k = 0; k < c1; ++k) {
            identity.add(k, k, 0);
        }
        walk = &identity;
    }
    // One middle vertex per generator of the skin from the first profile to the second, in the
    // order skinning makes them: the first index of each, the second, and its two marks.
    struct Generator {
        int from, to;
        bool edgeMark, generatorMark;
    };
    std::vector<Generator> generators;
    const int d = walk->length();
    for (int i = 0; i < d; ++i) {
        int f, t, flags, f1, t1, unused;
        walk->get(i, f, t, flags);
        walk->get((i + 1) % d, f1, t1, unused);
        int df = cyclicStep(f, f1, c1);
        int dt = cyclicStep(t, t1, c2);
        if (d == 1) {
            df = c1;
            dt = c2;
        }
        const int steps = df > dt ? df : dt;
        for (int s = 0; s < steps; ++s) {
            const int a = (f + (df > 0 ? s : 0)) % c1;
            const int b = (t + (dt > 0 ? s : 0)) % c2;
            generators.push_back({a, b, (flags & 2) != 0 || s > 0, (flags & 1) != 0});
        }
    }
    const int count = static_cast<int>(generators.size());
    std::vector<Vertex*> vertices(count);
    for (int e = 0; e < count; ++e) {
        vertices[e] = new Vertex(first[generators[e].from], &middle);
    }
    // Generators of a fan share their first vertex, so the middle outline has edges of length
    // zero there; the morph along the path pulls them apart.
    new Face(vertices.data(), nullptr, nullptr, count, 0, false, &middle, nullptr);
    for (int e = 0; e < count; ++e) {
        const Generator& g = generators[e];
        const int flags = (g.edgeMark ? 1 : 0) | (g.generatorMark ? 2 : 0);
        map1.add(g.from, e, g.edgeMark ? 1 : 0);
        mapMiddle.add(e, e, flags);
        map2.add(e, g.to, flags);
    }
    checkMorphingMap(map1, c1, count);
    checkMorphingMap(mapMiddle, count, count);
    checkMorphingMap(map2, count, c2);
}

}  // namespace Facetron
