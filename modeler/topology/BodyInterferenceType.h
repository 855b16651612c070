#ifndef FACETRON_TOPOLOGY_BODYINTERFERENCETYPE_H
#define FACETRON_TOPOLOGY_BODYINTERFERENCETYPE_H

namespace Facetron {

// How two bodies meet (Body::interfere); the values grow with the contact.
enum BodyInterferenceType {
    eNoInterference = 0,  // no common point
    eTouching = 1,        // common boundary points, no common interior point
    // The interiors overlap: faces cross, one body lies inside the other, or both are one.
    eInterfering = 2,
};

}  // namespace Facetron

#endif
