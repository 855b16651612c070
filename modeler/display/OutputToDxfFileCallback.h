#ifndef FACETRON_DISPLAY_OUTPUTTODXFFILECALLBACK_H
#define FACETRON_DISPLAY_OUTPUTTODXFFILECALLBACK_H

#include <cstdio>

#include "modeler/display/DxfGroupWriter.h"
#include "modeler/display/OutputPolylineCallback.h"
#include "modeler/tessellation/OutputTriangleCallback.h"

namespace Facetron {

// Writes triangles and hidden-line drawings as an ASCII DXF file of one ENTITIES section:
// faces and meshes on layer "0", visible lines on "FACETRON_VISIBLE", hidden ones on
// "FACETRON_HIDDEN", each entity in its edge's (face's) colour; edges of colour -1 are not
// drawn. Every write is checked and the first failure throws eFileWriteError, so a full disk
// or a closed pipe never passes for a finished file.
class OutputToDxfFileCallback : public OutputPolylineCallback, public OutputTriangleCallback {
public:
    // Opens name (".dxf" appended unless it ends so in any case) and writes the file's start.
    // Throws eFileNameIsNull, eFilePointerIsNull when the file cannot be opened,
    // eFileWriteError.
    explicit OutputToDxfFileCallback(const char* name);
    // Finishes and closes a file that close() has not; failures can no longer be reported
    // here, so callers that need to know call close().
    virtual ~OutputToDxfFileCallback();
    OutputToDxfFileCallback(const OutputToDxfFileCallback&) = delete;
    OutputToDxfFileCallback& operator=(const OutputToDxfFileCallback&) = delete;

    // Writes the end of the section and of the file and closes it. Throws eFileWriteError
    // when a write or the close fails; the file is closed either way.
    virtual void close();

    // Triangles as 3DFACE entities whose invisible-edge flags mark the diagonals; strips as
    // polyface meshes.
    void outputTriangle(Edge* const* edges, int count) override;
    void outputTriStrip(Edge* const* edges, int count, bool flag) override;
    // Two points with straight segments make a LINE, anything else a POLYLINE with the
    // bulges; only x and y are written. Throw eFilePointerIsNull after close,
    // eEdgePointerIsNull without a first edge.
    void outputPolyline(Edge* const* edges, const Point3d* points, const double* bulges, int count,
                        bool closed, bool visible) override;
    // An ARC with its angles in degrees, or a CIRCLE when the angles are equal.
    void outputArc(Edge* edge, const Point3d& center, double radius, double startAngle,
                   double endAngle, bool visible) override;

protected:
    // Entities go to an already open file; no start is written and close() is the caller's.
    // With byLayer the lines take their layer's colour instead of their edge's.
    OutputToDxfFileCallback(std::FILE* entities, bool byLayer);
    // Hands the file over to the caller, who closes it.
    std::FILE* releaseFile();
    const DxfGroupWriter& writer() const { return w_; }

private:
    // The colour group of a line of edge colour k.
    int lineColor(int k) const { return byLayer_ ? 256 : k; }
    DxfGroupWriter w_;
    bool byLayer_;
};

// Copies in to out and appends ".dxf" unless in ends in ".dxf" in any letter case. out must
// have room for in and five more characters.
void appendDxfExtension(const char* in, char* out);

}  // namespace Facetron

#endif
