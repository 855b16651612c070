#ifndef FACETRON_FACETRON_H
#define FACETRON_FACETRON_H

// The whole public interface of the Facetron modeler.

#include "modeler/geometry/Darray.h"
#include "modeler/geometry/IntInterval1d.h"
#include "modeler/geometry/IntInterval2d.h"
#include "modeler/geometry/IntInterval3d.h"
#include "modeler/geometry/IntPoint2d.h"
#include "modeler/geometry/IntPoint3d.h"
#include "modeler/geometry/Interval1d.h"
#include "modeler/geometry/Interval2d.h"
#include "modeler/geometry/Interval3d.h"
#include "modeler/geometry/Line3d.h"
#include "modeler/geometry/PlanarPredicates.h"
#include "modeler/geometry/Plane.h"
#include "modeler/geometry/Point2d.h"
#include "modeler/geometry/Point3d.h"
#include "modeler/geometry/SaveRestoreCallback.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/geometry/Transf3d.h"
#include "modeler/geometry/Vector2d.h"
#include "modeler/geometry/Vector3d.h"

#include "modeler/topology/AssertFunction.h"
#include "modeler/topology/ErrorCode.h"
#include "modeler/topology/Stopwatch.h"

#endif
