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
#include "modeler/topology/Body.h"
#include "modeler/topology/Color.h"
#include "modeler/topology/Curve.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/EdgeWalk.h"
#include "modeler/topology/Entity.h"
#include "modeler/topology/ErrorCode.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/FlagMasks.h"
#include "modeler/topology/HiddenLinesDisplay.h"
#include "modeler/topology/Stopwatch.h"
#include "modeler/topology/Surface.h"
#include "modeler/topology/TriangleCache.h"
#include "modeler/topology/UnspecifiedCurve.h"
#include "modeler/topology/UnspecifiedSurface.h"
#include "modeler/topology/Vertex.h"
#include "modeler/topology/VertexSurfaceData.h"

#include "modeler/construction/Circle3d.h"
#include "modeler/construction/DeviationToApprox.h"

#endif
