#ifndef FACETRON_SUPPORT_BODYCHECKER_H
#define FACETRON_SUPPORT_BODYCHECKER_H

#include <string>

namespace Facetron {

class Body;

struct BodyCheckOptions {
    // A closed body: every partner ring is a pair running in opposite directions, every face
    // has at least three edges, and the Euler characteristic is checked.
    bool closed = true;
    // V - E/2 + F with E counting half-edges: 2 for a sphere-like body, 0 for a torus.
    int eulerCharacteristic = 2;
    // How far the ends of ring members may lie from the segment of the ring's first member.
    double tolerance = 1e-6;
};

// Checks the structural invariants of a body: circular loops with consistent next, prev and
// face; closed partner rings whose members lie on one segment; every referenced vertex,
// surface and curve in the body's lists; approximating and bridge flags equal on both edges
// of a manifold pair; and, for closed bodies, manifold opposite pairs and the Euler
// characteristic. Returns an empty string for a sound body, else a description of the
// problems found (one per line, the first few only). Never follows a pointer it has not
// found in the body's own lists and loops, so it is safe on broken bodies.
std::string checkBody(const Body& body, const BodyCheckOptions& options);
std::string checkBody(const Body& body, int eulerCharacteristic = 2);

// For a body whose shape is not known in advance, such as a Boolean result: the open-body
// rules, then partner rings with as many edges each way along their segment; when every ring
// is a pair, also the closed-body rules with the body's own Euler characteristic (shells
// touching at a vertex make any characteristic possible). Empty for a sound body.
std::string checkBodyOfAnyShape(const Body& body);

}  // namespace Facetron

#endif
