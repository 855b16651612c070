#ifndef FACETRON_CONSTRUCTION_SKIN_H
#define FACETRON_CONSTRUCTION_SKIN_H

namespace Facetron {

class Body;
class Face;
class MorphingMap;

// Body::skin, also handing back the two cap faces of an open skin (null for a closed one) so
// that callers can tell them from the side faces.
Body skinProfiles(Body** profiles, int count, bool closed, bool splitIfNotPlanar,
                  MorphingMap** maps, Face** firstCap, Face** lastCap);

}  // namespace Facetron

#endif
