// The geometry library's constants and its process-wide tolerance.

#include "platform/host/ge/TsGeMatrix3d.h"
#include "platform/host/ge/TsGePlane.h"
#include "platform/host/ge/TsGePoint2d.h"
#include "platform/host/ge/TsGePoint3d.h"
#include "platform/host/ge/TsGeTol.h"

// All the shown default tolerance arguments read this one object, so changing it changes later
// comparisons everywhere.
TsGeTol TsGeContext::gTol;

// The vector named kIdentity is the zero vector, not an axis.
const TsGeVector3d TsGeVector3d::kIdentity(0, 0, 0);
const TsGeVector3d TsGeVector3d::kXAxis(1, 0, 0);
const TsGeVector3d TsGeVector3d::kYAxis(0, 1, 0);
const TsGeVector3d TsGeVector3d::kZAxis(0, 0, 1);
const TsGePoint3d TsGePoint3d::kOrigin(0, 0, 0);
const TsGeVector2d TsGeVector2d::kXAxis(1, 0);
const TsGeVector2d TsGeVector2d::kYAxis(0, 1);
const TsGePoint2d TsGePoint2d::kOrigin(0, 0);
// Default construction gives the identity matrix.
const TsGeMatrix3d TsGeMatrix3d::kIdentity;
const TsGePlane TsGePlane::kXYPlane;
