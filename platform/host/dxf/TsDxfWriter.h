#ifndef FACETRON_HOST_DXF_TSDXFWRITER_H
#define FACETRON_HOST_DXF_TSDXFWRITER_H

#include <string>
#include <vector>

#include "platform/host/TeskErrorStatus.h"

class TsDbEntity;

// One curve of a hidden-line drawing and whether it is hidden.
struct TsDxfOutputCurve {
    const TsDbEntity* entity;
    bool hidden;
};

// Writes the curves (TsDbLine, TsDbArc, TsDbCircle, TsDbEllipse, TsDbSpline with NURBS data,
// TsDbPoint; other entities are not written and counted in skipped) to an ASCII
// drawing-exchange file of release 2000: visible curves on layer VISIBLE (linetype
// CONTINUOUS), hidden ones on layer HIDDEN (linetype HIDDEN). The file is written beside its
// final name and renamed into place, so a failure leaves no partial file; error then holds one
// line naming the file and the problem. Answers eOk or eFileError.
Tesk::ErrorStatus tsDxfWriteCurves(const std::string& path,
                                   const std::vector<TsDxfOutputCurve>& curves, int& skipped,
                                   std::string& error);

#endif
