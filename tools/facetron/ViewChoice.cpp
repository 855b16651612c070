/*
 * Turns the --view and --perspective texts into a ViewChoice, then into a view transformation.
 * parseView tries three readings in order: a non-empty perspective text, read as an eye point; one
 * of eight exact view names; and finally three comma-separated numbers giving a non-null
 * direction. The check that the eye is not the centre waits for viewTransform, since only it knows
 * the box centre.
 */
#include "tools/facetron/ViewChoice.h"

#include "tools/facetron/NumberList.h"
#include "tools/facetron/ToolError.h"

using namespace Facetron;

namespace FacetronTool {

ViewChoice parseView(const std::string& view, const std::string& perspective) {
    ViewChoice choice;
    if (!perspective.empty()) {
        const std::vector<double> e = numberList(perspective, 3, "--perspective");
        choice.perspective = true;
        choice.eye = Point3d(e[0], e[1], e[2]);
        return choice;
    }
    struct Named {
        const char* name;
        const Transf3d* view;
    };
    static const Named kNamed[] = {
        {"top", &Transf3d::kTopView},
        {"bottom", &Transf3d::kBottomView},
        {"front", &Transf3d::kFrontView},
        {"back", &Transf3d::kBackView},
        {"left", &Transf3d::kLeftView},
        {"right", &Transf3d::kRightView},
        {"isometric", &Transf3d::kIsometricView},
        {"dimetric", &Transf3d::kDimetricView},
    };
    for (const Named& n : kNamed) {
        if (view == n.name) {
            choice.named = n.view;
            return choice;
        }
    }
    // Text without a comma cannot be a number triple, so it is treated as an unknown name and the
    // message lists the names.
    if (view.find(',') == std::string::npos) {
        throw UsageError(
            "--view must be top, bottom, front, back, left, right, isometric, "
            "dimetric or DX,DY,DZ, not \"" +
            view + "\"");
    }
    const std::vector<double> d = numberList(view, 3, "--view");
    choice.direction = Vector3d(d[0], d[1], d[2]);
    if (choice.direction.length() <= 0) {
        throw UsageError("--view: the direction must not be null");
    }
    return choice;
}

Transf3d viewTransform(const ViewChoice& choice, const Point3d& boxCenter) {
    if (choice.named != nullptr) {
        return *choice.named;
    }
    if (choice.perspective) {
        if ((choice.eye - boxCenter).length() <= 0) {
            throw UsageError("--perspective: the eye must not be the centre of the drawing");
        }
        return Transf3d(Transf3d::kPerspective, choice.eye, boxCenter, Vector3d::kNull);
    }
    // The eye of a parallel view is the centre moved by the direction; e.g. centre (1,2,3) and
    // direction 0,0,5 give an eye at (1,2,8).
    return Transf3d(Transf3d::kParallel, boxCenter + choice.direction, boxCenter, Vector3d::kNull);
}

}  // namespace FacetronTool
