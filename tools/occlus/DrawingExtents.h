#ifndef FACETRON_TOOLS_OCCLUS_DRAWINGEXTENTS_H
#define FACETRON_TOOLS_OCCLUS_DRAWINGEXTENTS_H

#include "platform/host/db/TsDbEntity.h"
#include "platform/host/ge/TsGePoint3d.h"

// The box around what entities draw (circles and arcs by the boxes of their whole circles),
// found by letting them draw themselves into a context that only measures.
class DrawingExtents {
public:
    void add(TsDbEntity* entity);
    bool isEmpty() const { return mEmpty; }
    TsGePoint3d low() const { return mLow; }
    TsGePoint3d high() const { return mHigh; }
    TsGePoint3d centre() const;
    void extend(const TsGePoint3d& p);

private:
    bool mEmpty = true;
    TsGePoint3d mLow, mHigh;
};

#endif
