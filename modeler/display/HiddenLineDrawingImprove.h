#ifndef FACETRON_DISPLAY_HIDDENLINEDRAWINGIMPROVE_H
#define FACETRON_DISPLAY_HIDDENLINEDRAWINGIMPROVE_H

namespace Facetron {

// How much the hidden-line display works on its pieces before handing them out.
enum HiddenLineDrawingImprove : int {
    kImproveNone = 0,       // every piece at once as a two-point polyline
    kImprovePolylines = 1,  // overlaps removed, pieces joined into polylines
    kImproveArcs = 2,       // as 1, and runs on a known circle become arcs
};

}  // namespace Facetron

#endif
