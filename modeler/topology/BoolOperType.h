#ifndef FACETRON_TOPOLOGY_BOOLOPERTYPE_H
#define FACETRON_TOPOLOGY_BOOLOPERTYPE_H

namespace Facetron {

// The kind of Boolean operation of Body::boolOper.
enum BoolOperType {
    eUnion = 0,         // A + B
    eDifference = 1,    // A - B
    eIntersection = 2,  // A * B
};

}  // namespace Facetron

#endif
