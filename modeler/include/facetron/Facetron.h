#ifndef FACETRON_FACETRON_H
#define FACETRON_FACETRON_H

// The whole public interface of the Facetron modeler.

#include "modeler/geometry/Darray.h"
#include "modeler/geometry/SaveRestoreCallback.h"

#include "modeler/topology/AssertFunction.h"
#include "modeler/topology/ErrorCode.h"
#include "modeler/topology/Stopwatch.h"

#endif
