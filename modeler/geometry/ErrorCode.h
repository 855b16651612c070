/*
 * Defines the modeler's error codes from a single X-macro list. The list expands here into the
 * ErrorCode enumeration, and in ErrorCode.cpp into the table of names that errorString reads, so
 * the two stay aligned position by position. A code's value is its position in the list, so the
 * order is binding: inserting, removing or reordering a name shifts every later value, and the
 * static_assert below fails whenever the count or one of the values it checks changes. ErrorCode
 * has int as its fixed underlying type, so it can also carry values that have no enumerator, such
 * as the internal codes thrown from 1001 upward.
 */
#ifndef FACETRON_GEOMETRY_ERRORCODE_H
#define FACETRON_GEOMETRY_ERRORCODE_H

namespace Facetron {

// Every failure of the modeler is reported by throwing one of these values itself; callers
// catch Facetron::ErrorCode. The numbering is part of the interface and never changes.
// X(name) for every named code, in the order of their values from 0: the enumeration and the
// names errorString gives are both made from this one list.
#define FACETRON_ERROR_CODES(X)                                     \
    X(eOk)                                                          \
    X(eFail)                                                        \
    X(eViewPointLiesInsideScene)                                    \
    X(eBadBodyGeometry)                                             \
    X(eBadSurfaceType)                                              \
    X(eBadCurveType)                                                \
    X(eBadInput)                                                    \
    X(eNullVector)                                                  \
    X(eNullNormalVector)                                            \
    X(eBadPlane)                                                    \
    X(eBadLine)                                                     \
    X(eBadAxis)                                                     \
    X(eBadTransform)                                                \
    X(ePointLiesInPlane)                                            \
    X(eInputBodiesMustNotBeNegated)                                 \
    X(eRadiusMustBePositive)                                        \
    X(eRadiusMustBeNonNegative)                                     \
    X(eRadiusMustNotBeZero)                                         \
    X(eApproximationMustBeAtLeastFour)                              \
    X(eScaleFactorMustBePositive)                                   \
    X(eAngleMustNotBeZero)                                          \
    X(eBodyPointerIsNull)                                           \
    X(eFacePointerIsNull)                                           \
    X(eEdgePointerIsNull)                                           \
    X(eVertexPointerIsNull)                                         \
    X(ePolygonPointerIsNull)                                        \
    X(eProfilePolygonPointerIsNull)                                 \
    X(ePathPolygonPointerIsNull)                                    \
    X(eBodyIsNegative)                                              \
    X(eIntervalIsNull)                                              \
    X(eFileNameIsNull)                                              \
    X(eBadFile)                                                     \
    X(eIncorrectFile)                                               \
    X(eFilePointerIsNull)                                           \
    X(eFileOpenError)                                               \
    X(eFileReadError)                                               \
    X(eFileWriteError)                                              \
    X(eSaveError)                                                   \
    X(eRestoreError)                                                \
    X(eBadDataRestored)                                             \
    X(eFileIsNewerThanCurrentVersionOfModeler)                      \
    X(eBoxSizesMustNotBeZero)                                       \
    X(eMajorRadiusMustBeGreaterThanMinorRadius)                     \
    X(eInnerRadiusMustBeSmallerThanOuterRadius)                     \
    X(eInnerRadiusCanBeZeroOnlyIfOuterRadiusIsZero)                 \
    X(eViewPointCoincidesWithTargetPoint)                           \
    X(eEpsilonMustBePositive)                                       \
    X(eCallbackObjectPointerIsNull)                                 \
    X(ePickingNotPossible)                                          \
    X(eAtLeast4NonCoplanarPointsRequired)                           \
    X(ePointsDoNotDefineConvexPolyhedron)                           \
    X(eApexMustNotLieInPolygon)                                     \
    X(eExtrusionVectorMustNotBeParallelToPolygon)                   \
    X(eAxisOfRevolutionMustLieInPolygonPlane)                       \
    X(eAxisOfRevolutionIntersectsPolygon)                           \
    X(eBadNormal)                                                   \
    X(eBadPolygon)                                                  \
    X(ePolygonIsSelfIntersectingOrTouching)                         \
    X(eBadRelativePolygonPosition)                                  \
    X(eCannotCreateFillet)                                          \
    X(eBadArcCenter)                                                \
    X(eRadiusTooSmall)                                              \
    X(eFilletRadiusMustBePositive)                                  \
    X(eCannotFilletVerticesBelongingToArcs)                         \
    X(eFirstAndLastVertexInEndpointRevolutionMustNotBeFilleted)     \
    X(eArcBetweenLastAndFirstVertexNotAllowedForEndpointRevolution) \
    X(eEntitiesSectionNotFoundInDxfFile)                            \
    X(ePolylineEntityNotFoundInDxfFile)                             \
    X(ePolylineMustBeClosed)                                        \
    X(e3dPolylineOrMeshNotAllowed)                                  \
    X(eBadDxfFile)                                                  \
    X(ePointsAreColinearOrCoincident)                               \
    X(eSourceArgumentsAreColinearOrCoincident)                      \
    X(eDestinationArgumentsAreColinearOrCoincident)                 \
    X(ePointsAreCoplanar)                                           \
    X(eChamferingDistanceMustBePositive)                            \
    X(eOnlyManifoldEdgesCanBeFilletedAndChamfered)                  \
    X(eOnlyStraightAndCircularEdgesCanBeFilletedAndChamfered)       \
    X(ePlanarEdgesCannotBeFilletedAndChamfered)                     \
    X(eAtLeastOneEdgeExpected)                                      \
    X(eFilletRadiusTooLarge)                                        \
    X(eChamferDistanceTooLarge)                                     \
    X(eCannotFilletEdge)                                            \
    X(eCannotMitreEdgesOfDifferentConvexity)                        \
    X(eTooComplexMixedConvexityCap)                                 \
    X(eNotYetImplemented)                                           \
    X(eCircleIsNotValid)                                            \
    X(eBaseNormalPerpendicularToAxisVector)                         \
    X(eEndCentersMustHaveEqualDistance)                             \
    X(eFaceMustNotBelongToABody)                                    \
    X(eFaceHasNoEdges)                                              \
    X(eOneSidedFaceExpected)                                        \
    X(eProfileFacesMustHaveTheSameNumberOfEdges)                    \
    X(eAtLeastTwoProfilesExpected)                                  \
    X(eBodyProfileMustContainExactlyOneFace)                        \
    X(eProfileFaceHasNoEdges)                                       \
    X(eBadMorphingMap)                                              \
    X(eEdgesOfFirstProfileCannotBeMarkedApproximating)              \
    X(eBaseSizesMustBePositive)                                     \
    X(eTopCircleMustLieAboveBaseRectangle)                          \
    X(eFilletByRadiusOrArcByBulgeTypeExpected)                      \
    X(eArcByRadiusTypeExpected)                                     \
    X(eArc3dTypeExpected)                                           \
    X(eCannotCreateTouchingCircle)                                  \
    X(eNonPlanarPolygon)                                            \
    X(eNonPlanarProfileFace)                                        \
    X(eFaceMustHaveAtLeastThreeEdges)                               \
    X(ePolygonPointsCoincide)                                       \
    X(eBadPath)                                                     \
    X(eBadProfileAndPathOrientation)                                \
    X(eFirstPathPointMustLieInStartProfilePlane)                    \
    X(eLastPathPointMustLieInEndProfilePlane)                       \
    X(eWidthTooSmall)                                               \
    X(eHeightTooSmall)                                              \
    X(eEndProfileNotAllowedWhenPathIsClosed)                        \
    X(eScaleFactorNotAllowedWhenPathIsClosed)                       \
    X(eTwistAngleNotAllowedWhenPathIsClosed)                        \
    X(eMorphingMustBeIdentityWhenPathIsClosed)                      \
    X(eExtrusionBodyLooksSelfIntersecting)                          \
    X(eMorphingMapRequiresEndProfile)                               \
    X(eNegativeIndexInMorphingMap)                                  \
    X(eFixedPointMustLieInPolygonPlane)                             \
    X(eTriStripsMayBeGeneratedOnlyWhenCachingTriangles)             \
    X(eStartProfileNormalHasOppositeDirectionThanFirstPathSegment)  \
    X(eEndProfileNormalHasOppositeDirectionThanLastPathSegment)     \
    X(eStartProfileIsParallelWithFirstPathSegment)                  \
    X(eEndProfileIsParallelWithLastPathSegment)                     \
    X(eProfilePolygomNustContainAtLeastOnePoint)                    \
    X(eArcByRadiusNotAllowedForPathPolygons_UseArc3d)               \
    X(eArcByBulgeNotAllowedForPathPolygons_UseArc3d)                \
    X(eNumberOfLinearSegmentsMustBeAtLeastOne)                      \
    X(eZeroBulgeNotAllowed)                                         \
    X(eFixedPointMustLieInStartProfilePlane)                        \
    X(eBodyCannotBeClosed)                                          \
    X(ePolygonNormalNotPerpendicularToPolygonPlane)                 \
    X(eSizeMustBePositive)                                          \
    X(ePointerIsNull)                                               \
    X(eToleranceMustBePositive)                                     \
    X(eValueMustBePositive)

// The enumerators have no explicit values, so each is the previous one plus one, starting at 0:
// eOk is 0, eFail is 1, and eBadInput, seventh in the list, is 6. Because the underlying type is
// fixed as int, converting any int to ErrorCode is well defined. throwInternal relies on this when
// it throws an InternalCode value such as 1013 as an ErrorCode. errorString then gives such a
// value as decimal text, because it is not below kErrorCodeCount.
enum ErrorCode : int {
// Each X(name) in the list becomes the bare token name followed by a comma. A comma after the last
// enumerator is allowed in an enumeration, so every entry expands the same way and the list needs
// no special last item. The helper macro is undefined right after this one use, so it does not
// leak into files that include this header.
#define FACETRON_ERROR_ENUMERATOR(name) name,
    // Expands the whole list in order. Appending X(newName) after eValueMustBePositive gives the
    // new code 139 and leaves every existing value unchanged. kErrorCodeCount then becomes 140, so
    // the count check below must change with it. The same expansion in ErrorCode.cpp adds the new
    // name to kErrorNames, where a static_assert checks that there is one name per code.
    FACETRON_ERROR_CODES(FACETRON_ERROR_ENUMERATOR)
#undef FACETRON_ERROR_ENUMERATOR
};

// Number of named codes; values outside [0, kErrorCodeCount) appear only inside the Boolean and
// interference algorithms as internal consistency codes.
constexpr int kErrorCodeCount = eValueMustBePositive + 1;
// Pins the count and five sample values at compile time. The count follows from the last code:
// ePointerIsNull is 136, eToleranceMustBePositive 137 and eValueMustBePositive 138, so
// kErrorCodeCount is 138 + 1 = 139. Inserting or removing a name before any of the checked codes
// changes its value, and growing or shrinking the list changes the count; either stops the build
// here.
static_assert(kErrorCodeCount == 139 && eOk == 0 && eBadInput == 6 && eRestoreError == 38 &&
                  eNotYetImplemented == 85 && ePointerIsNull == 136,
              "the numbering is part of the interface");

// The enumerator's name for a named code; any other value as decimal text in one static buffer
// that the next such call overwrites.
char* errorString(ErrorCode code);

}  // namespace Facetron

#endif
