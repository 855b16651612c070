#ifndef FACETRON_HLR_ORVCONVERTERS_H
#define FACETRON_HLR_ORVCONVERTERS_H

// The converters that read an entity's data instead of capturing its drawing, or that replace
// the prepare step, one per host entity class.

#include "hlr/OrvHiddenLineBase.h"

#define ORV_CONVERTER_PREPARE                                                           \
    Tesk::ErrorStatus prepare(TsDbEntity* entity, TsArray<void*>& records, int control, \
                              const TsDbViewport* viewport) override;
#define ORV_CONVERTER_GETBODY Tesk::ErrorStatus getBody(void* record, int control) override;

class OrvPolygonMeshConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_GETBODY
};
class OrvPointConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_PREPARE
    ORV_CONVERTER_GETBODY
};
class OrvSplineConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_GETBODY
};
class OrvArcConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_GETBODY
};
class OrvPolyFaceMeshConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_PREPARE
    ORV_CONVERTER_GETBODY
};
class OrvFaceConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_GETBODY
};
class Orv3dPolylineConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_GETBODY
};
class Orv2dPolylineConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_PREPARE
    ORV_CONVERTER_GETBODY
};
class OrvPolylineConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_GETBODY
};
class OrvEllipseConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_GETBODY
};
class OrvCircleConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_GETBODY
};
class OrvLineConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_GETBODY
};
// 3D solids, bodies and regions share the prepare step.
class OrvSolidConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_PREPARE
};
class OrvBodyConverter : public OrvSolidConverter {
public:
    ORV_CONVERTER_GETBODY
};
class OrvRegionConverter : public OrvSolidConverter {
public:
    ORV_CONVERTER_GETBODY
};
class Orv3dSolidConverter : public OrvSolidConverter {
public:
    ORV_CONVERTER_GETBODY
};
class OrvBlockReferenceConverter : public OrvHiddenLineBase {
public:
    ORV_CONVERTER_PREPARE
    ORV_CONVERTER_GETBODY

private:
    // Carried for layout compatibility with older callers; unused.
    TsArray<void*> mSpareA{0, 8};
    TsArray<void*> mSpareB{0, 8};
};

// Isoparametric curves of cones, spheres and tori, combined into the body as wires.
void addIsolines(BODY* body, int count);

#endif
