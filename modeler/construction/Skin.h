#ifndef FACETRON_CONSTRUCTION_SKIN_H
#define FACETRON_CONSTRUCTION_SKIN_H

#include <vector>

namespace Facetron {

class Body;
class Face;
class MorphingMap;

// The side faces of a skin: for each pair of profiles, for each entry of its map (vertex k for
// an empty map), the faces made from that entry's vertex on (two for a split quadrilateral).
using SkinSideFaces = std::vector<std::vector<std::vector<Face*>>>;

// Body::skin, also handing back the two cap faces of an open skin (null for a closed one) so
// that callers can tell them from the side faces, and the side faces when sides is not null.
Body skinProfiles(Body** profiles, int count, bool closed, bool splitIfNotPlanar,
                  MorphingMap** maps, Face** firstCap, Face** lastCap,
                  SkinSideFaces* sides = nullptr);

}  // namespace Facetron

#endif
