/*
 * Finds the centre of several bodies for the view and writes their combined hidden-line drawing.
 * writeDrawing first sets each body's hidden-line mode. It then links the bodies into a chain for
 * the duration of one hideDisplay call on the first body. The output is either an SVG string
 * written to the temporary file or a DXF drawing that opens the temporary file by name. commit()
 * then puts the file in place.
 */
#include "tools/facetron/Drawings.h"

#include <algorithm>
#include <cstdio>

#include "tools/facetron/AtomicFile.h"
#include "tools/facetron/FileNames.h"
#include "tools/facetron/ToolError.h"

using namespace Facetron;

namespace FacetronTool {

namespace {

// Chains the bodies through next() for the display, which draws a chain in one view so that
// each body hides what lies behind it; the links are undone whatever happens.
class BodyChain {
public:
    explicit BodyChain(std::vector<Body>& bodies) : bodies_(bodies) {
        // The last body is not linked here; the destructor clears every body's link, the last one
        // included.
        for (std::size_t i = 0; i + 1 < bodies_.size(); ++i) {
            bodies_[i].setNext(&bodies_[i + 1]);
        }
    }
    ~BodyChain() {
        for (Body& b : bodies_) {
            b.setNext(nullptr);
        }
    }
    BodyChain(const BodyChain&) = delete;
    BodyChain& operator=(const BodyChain&) = delete;

private:
    std::vector<Body>& bodies_;
};

}  // namespace

Point3d drawingCenter(const std::vector<Body>& bodies) {
    bool any = false;
    Point3d lo(0, 0, 0), hi(0, 0, 0);
    for (const Body& body : bodies) {
        for (const Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
            const Point3d& p = v->point();
            if (!any) {
                lo = hi = p;
                any = true;
            }
            lo = Point3d(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Point3d(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    }
    // For example, vertices spanning x 0..4, y -2..2 and z 1..1 give the centre (2,0,1).
    return any ? Point3d((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2) : Point3d::kNull;
}

bool isDrawingPath(const std::string& path) {
    const std::string ext = lowerExtension(path);
    return ext == ".svg" || ext == ".dxf";
}

void writeDrawing(std::vector<Body>& bodies, const Transf3d& view, HiddenLines hidden,
                  const std::string& path) {
    if (bodies.empty()) {
        throw ToolError("nothing to draw");
    }
    for (Body& b : bodies) {
        // Every body gets the same mode, so hidden lines are dashed or left out throughout the
        // drawing.
        b.setHiddenLineParams(
            hidden == HiddenLines::kDashed ? kHiddenLinesShown : kHiddenLinesHidden, false, false);
    }
    const bool svg = lowerExtension(path) == ".svg";
    // Created outside the try, so any exception before commit() leaves the destructor to remove
    // the temporary file.
    AtomicFile out(path);
    try {
        // Scoped inside the try so the links are undone before an error is converted or the file
        // is committed.
        BodyChain chain(bodies);
        if (svg) {
            SvgDrawing drawing;
            bodies.front().hideDisplay(view, &drawing, true, kImproveArcs);
            const std::string document = drawing.document();
            std::fwrite(document.data(), 1, document.size(), out.file());
        } else {
            // The DXF drawing opens its file by name, the temporary one.
            out.closeStream();
            DxfDrawing drawing(out.temporaryPath().c_str());
            bodies.front().hideDisplay(view, &drawing, true, kImproveArcs);
            drawing.close();
        }
    } catch (ErrorCode code) {
        throw ToolError("drawing " + path + " failed: " + errorString(code));
    }
    out.commit();
}

}  // namespace FacetronTool
