#ifndef FACETRON_HOST_GI_TSGITYPES_H
#define FACETRON_HOST_GI_TSGITYPES_H

#include <cstdint>

// Values passed through the graphics interfaces while an entity draws itself.

// Why the host asks for a drawing.
enum TsGiRegenType {
    kTsGiStandardDisplay = 0,
    kTsGiHideOrShadeCommand = 1,
    kTsGiShadedDisplay = 2,
    kTsGiForExplode = 3,
    kTsGiSaveWorldDrawForProxy = 4,
};

// Which closing lines an arc primitive adds: none, the two radii to the centre, or the chord.
enum TsGiArcType {
    kTsGiArcSimple = 0,
    kTsGiArcSector = 1,
    kTsGiArcChord = 2,
};

// Whether closed primitives are drawn filled.
enum TsGiFillType {
    kTsGiFillAlways = 1,
    kTsGiFillNever = 2,
};

// What a deviation request is about.
enum TsGiDeviationType {
    kTsGiMaxDevForCircle = 0,
    kTsGiMaxDevForCurve = 1,
    kTsGiMaxDevForBoundary = 2,
    kTsGiMaxDevForIsoline = 3,
    kTsGiMaxDevForFacet = 4,
};

// Edge visibility values of mesh and shell edge data.
enum TsGiVisibility : std::uint8_t {
    kTsGiInvisible = 0,
    kTsGiVisible = 1,
    kTsGiSilhouette = 2,
};

// Per-edge data of a mesh or shell primitive. Only visibility is carried: one value per edge,
// in the primitive's edge order (see TsGiGeometry::mesh and shell). The array is not owned.
class TsGiEdgeData {
public:
    void setVisibility(const std::uint8_t* visibility) { mVisibility = visibility; }
    const std::uint8_t* visibility() const { return mVisibility; }

private:
    const std::uint8_t* mVisibility = nullptr;
};

#endif
