// The runtime classes of the database, entered in the class dictionary when the library is
// loaded, so that modules can find them by name (and attach extensions to them) at once.

#include "platform/host/TsRxClass.h"
#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDb3dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbCustomEntity.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/db/TsDbLayerTableRecord.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolygonMesh.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbSpline.h"
#include "platform/host/db/TsDbText.h"
#include "platform/host/db/TsDbViewport.h"

// Each line pairs a class with its direct base, matching the C++ declarations: TsDbCircle derives
// from TsDbCurve, TsDbCurve from TsDbEntity, and TsDbBlockTableRecord from TsDbObject. A new
// database class needs its own line here naming its real parent. Its desc must also be added to
// the list below, or it will not be entered when the library loads.
TSRX_DEFINE_MEMBERS(TsDbEntity, TsDbObject)
TSRX_DEFINE_MEMBERS(TsDbLayerTableRecord, TsDbObject)
TSRX_DEFINE_MEMBERS(TsDbBlockTableRecord, TsDbObject)
TSRX_DEFINE_MEMBERS(TsDbCurve, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDbLine, TsDbCurve)
TSRX_DEFINE_MEMBERS(TsDbCircle, TsDbCurve)
TSRX_DEFINE_MEMBERS(TsDbArc, TsDbCurve)
TSRX_DEFINE_MEMBERS(TsDbEllipse, TsDbCurve)
TSRX_DEFINE_MEMBERS(TsDbSpline, TsDbCurve)
TSRX_DEFINE_MEMBERS(TsDbPolyline, TsDbCurve)
TSRX_DEFINE_MEMBERS(TsDb2dPolyline, TsDbCurve)
TSRX_DEFINE_MEMBERS(TsDb3dPolyline, TsDbCurve)
TSRX_DEFINE_MEMBERS(TsDbPoint, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDbVertex, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDb2dVertex, TsDbVertex)
TSRX_DEFINE_MEMBERS(TsDb3dPolylineVertex, TsDbVertex)
TSRX_DEFINE_MEMBERS(TsDbPolygonMeshVertex, TsDbVertex)
TSRX_DEFINE_MEMBERS(TsDbPolyFaceMeshVertex, TsDbVertex)
TSRX_DEFINE_MEMBERS(TsDbFaceRecord, TsDbVertex)
TSRX_DEFINE_MEMBERS(TsDbPolyFaceMesh, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDbPolygonMesh, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDbFace, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDbBlockReference, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDbKernelBodyEntity, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDb3dSolid, TsDbKernelBodyEntity)
TSRX_DEFINE_MEMBERS(TsDbBody, TsDbKernelBodyEntity)
TSRX_DEFINE_MEMBERS(TsDbRegion, TsDbKernelBodyEntity)
TSRX_DEFINE_MEMBERS(TsDbViewport, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDbText, TsDbEntity)
TSRX_DEFINE_MEMBERS(TsDbCustomEntity, TsDbEntity)

namespace {

// Enters every class in the dictionary at load time, parents before children.
const bool kClassesEntered = [] {
    // The braced list deduces as an initializer list of pointers to the static desc functions, and
    // the loop calls them in the order written. Bases must come before derived classes: TsDbObject
    // before TsDbEntity, TsDbEntity before TsDbCurve, TsDbCurve before TsDbLine, TsDbVertex before
    // TsDb2dVertex, and TsDbKernelBodyEntity before TsDb3dSolid. The graphics interface classes
    // lead the list, ahead of every database class. A new entry goes somewhere after its parent's
    // entry.
    for (TsRxClass* (*desc)() : {&TsGiDrawable::desc,
                                 &TsGiGeometry::desc,
                                 &TsGiWorldGeometry::desc,
                                 &TsGiViewportGeometry::desc,
                                 &TsGiSubEntityTraits::desc,
                                 &TsGiContext::desc,
                                 &TsGiViewport::desc,
                                 &TsGiCommonDraw::desc,
                                 &TsGiWorldDraw::desc,
                                 &TsGiViewportDraw::desc,
                                 &TsDbObject::desc,
                                 &TsDbEntity::desc,
                                 &TsDbLayerTableRecord::desc,
                                 &TsDbBlockTableRecord::desc,
                                 &TsDbCurve::desc,
                                 &TsDbLine::desc,
                                 &TsDbCircle::desc,
                                 &TsDbArc::desc,
                                 &TsDbEllipse::desc,
                                 &TsDbSpline::desc,
                                 &TsDbPolyline::desc,
                                 &TsDb2dPolyline::desc,
                                 &TsDb3dPolyline::desc,
                                 &TsDbPoint::desc,
                                 &TsDbVertex::desc,
                                 &TsDb2dVertex::desc,
                                 &TsDb3dPolylineVertex::desc,
                                 &TsDbPolygonMeshVertex::desc,
                                 &TsDbPolyFaceMeshVertex::desc,
                                 &TsDbFaceRecord::desc,
                                 &TsDbPolyFaceMesh::desc,
                                 &TsDbPolygonMesh::desc,
                                 &TsDbFace::desc,
                                 &TsDbBlockReference::desc,
                                 &TsDbKernelBodyEntity::desc,
                                 &TsDb3dSolid::desc,
                                 &TsDbBody::desc,
                                 &TsDbRegion::desc,
                                 &TsDbViewport::desc,
                                 &TsDbText::desc,
                                 &TsDbCustomEntity::desc}) {
        // Called only for its effect of entering the class; the returned class pointer is
        // discarded.
        desc();
    }
    // The constant exists so that the lambda runs during the dynamic initialization of this
    // namespace-scope object; nothing shown reads its value. The order of such initializers across
    // translation units is unspecified. Another file's static initializer therefore cannot count
    // on these classes already being entered.
    return true;
}();

}  // namespace
