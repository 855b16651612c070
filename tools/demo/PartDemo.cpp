// A machined part built with Booleans: a plate with drilled holes, a bored boss on top and two
// pockets, then cut by an oblique plane. The part is saved, read back and compared.
#include <facetron/Facetron.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/BodyChecker.h"
#include "tools/demo/DemoSections.h"

using namespace Facetron;

namespace {

const int kHoleSegments = 32;
const int kBossSegments = 48;

// The area of the regular polygon a cylinder of n segments has for its circle.
double polygonArea(double radius, int n) {
    return 0.5 * n * radius * radius * std::sin(2 * kPi / n);
}

Body drill(double x, double y, double zLow, double zHigh, double radius, int n) {
    return Body::cylinder(Line3d(Point3d(x, y, zLow), Vector3d(0, 0, zHigh - zLow)), radius, n);
}

void report(const char* label, const Body& body, int euler, double expectedVolume) {
    const std::string problems = checkBody(body, euler);
    std::printf("  %-36s V %4d  F %4d  E %5d  volume %12.4f", label, body.vertexCount(),
                body.faceCount(), body.edgeCount(), body.volume());
    if (expectedVolume > 0) {
        std::printf(" (expected %12.4f)", expectedVolume);
    } else {
        std::printf("%25s", "");
    }
    std::printf("  %s\n", problems.empty() ? "well formed" : problems.c_str());
}

// The development report of a body as lines, with the addresses that differ from one run, or
// one copy, to the next blanked out.
std::vector<std::string> reportLines(const Body& body) {
    std::vector<std::string> lines;
    std::FILE* f = std::tmpfile();
    if (f == nullptr) {
        return lines;
    }
    body.print(f);
    std::rewind(f);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
        std::string line(buffer);
        const bool bodyLine = line.compare(0, 5, "Body ") == 0;
        const bool faceLine = line.compare(0, 5, "Face[") == 0;
        if (bodyLine || faceLine) {
            const std::size_t from = line.find(' ');
            std::size_t to = from + 1;
            while (to < line.size() && std::isxdigit(static_cast<unsigned char>(line[to]))) {
                ++to;
            }
            line.replace(from + 1, to - from - 1, "<address>");
        }
        lines.push_back(line);
    }
    std::fclose(f);
    return lines;
}

// Saves the part to path, reads it back and reports whether the copy is the same body.
void saveAndRestore(const Body& part, const char* path) {
    std::FILE* out = std::fopen(path, "wb");
    if (out == nullptr) {
        std::printf("\nCould not write %s.\n", path);
        return;
    }
    part.save(out);
    const long bytes = std::ftell(out);
    std::fclose(out);

    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr) {
        std::printf("\nCould not read %s back.\n", path);
        return;
    }
    Body restored = Body::restore(in);
    std::fclose(in);

    // The reader makes the last edge of each saved loop the loop's head, so a restored loop
    // starts one edge later than the saved one. Turned back, every line must match.
    for (Face* f = restored.faceList(); f != nullptr; f = f->next()) {
        f->setEdgeLoop(f->edgeLoop()->next());
    }
    const std::vector<std::string> before = reportLines(part);
    const std::vector<std::string> after = reportLines(restored);
    std::size_t differing =
        before.size() > after.size() ? before.size() - after.size() : after.size() - before.size();
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        differing += before[i] != after[i] ? 1 : 0;
    }

    std::printf("\nSaved the part to %s (%ld bytes) and read it back:\n", path, bytes);
    std::printf("  development report: %zu lines, %s\n", before.size(),
                differing == 0 ? "the same for both bodies"
                               : (std::to_string(differing) + " lines differ").c_str());
    std::printf("  isValid: original %s, restored %s\n", part.isValid() ? "yes" : "no",
                restored.isValid() ? "yes" : "no");
}

// Draws the part in an isometric view with its hidden lines dashed, as an SVG drawing and a
// DXF drawing next to each other.
void drawPart(Body& part, const char* drawingBase) {
    part.setHiddenLineParams(kHiddenLinesShown, false, false);
    const std::string svgPath = std::string(drawingBase) + ".svg";
    const std::string dxfPath = std::string(drawingBase) + ".dxf";
    const std::string entitiesPath = std::string(drawingBase) + "-entities.dxf";
    try {
        SvgDrawing svg;
        startClock();
        part.hideDisplay(Transf3d::kIsometricView, &svg, true, kImproveArcs);
        const double seconds = getClock();
        svg.write(svgPath.c_str());
        DxfDrawing dxf(dxfPath.c_str());
        part.hideDisplay(Transf3d::kIsometricView, &dxf, true, kImproveArcs);
        dxf.close();
        // The plain file of entities alone, as older DXF readers of the modeler's output expect.
        part.hideDisplayDxf(Transf3d::kIsometricView, entitiesPath.c_str(), true, kImproveArcs);
        std::printf(
            "\nIsometric drawing of the part, hidden lines dashed (%d visible and %d hidden "
            "lines and arcs, %.1f ms):\n  %s\n  %s (and its entities alone: %s)\n",
            svg.visibleCount(), svg.hiddenCount(), seconds * 1e3, svgPath.c_str(), dxfPath.c_str(),
            entitiesPath.c_str());
    } catch (ErrorCode e) {
        std::printf("\nCould not draw the part: %s\n", errorString(e));
    }
}

}  // namespace

void showPart(const char* partPath, const char* drawingBase) {
    std::printf("\nA part made with Booleans (mm):\n");
    const double length = 120, width = 80, thickness = 10;
    const double holeRadius = 4, bossRadius = 15, bossHeight = 20, boreRadius = 8;
    const double pocketLength = 18, pocketWidth = 40, pocketDepth = 4;

    Body part = Body::box(Point3d(0, 0, 0), Vector3d(length, width, thickness));
    double expected = length * width * thickness;
    report("plate 120 x 80 x 10", part, 2, expected);

    int holes = 0;
    for (double x : {12.0, 108.0}) {
        for (double y : {12.0, 40.0, 68.0}) {
            part -= drill(x, y, -1, thickness + 1, holeRadius, kHoleSegments);
            ++holes;
        }
    }
    expected -= holes * polygonArea(holeRadius, kHoleSegments) * thickness;
    report("minus 6 drilled holes", part, 2 - 2 * holes, expected);

    part += drill(60, 40, thickness, thickness + bossHeight, bossRadius, kBossSegments);
    expected += polygonArea(bossRadius, kBossSegments) * bossHeight;
    report("plus a boss on top", part, 2 - 2 * holes, expected);

    part -= drill(60, 40, -1, thickness + bossHeight + 1, boreRadius, kBossSegments);
    expected -= polygonArea(boreRadius, kBossSegments) * (thickness + bossHeight);
    report("minus a bore through boss and plate", part, -2 * holes, expected);

    for (double x : {20.0, 82.0}) {
        part -= Body::box(Point3d(x, 20, thickness - pocketDepth),
                          Vector3d(pocketLength, pocketWidth, pocketDepth + 1));
        expected -= pocketLength * pocketWidth * pocketDepth;
    }
    report("minus two pockets", part, -2 * holes, expected);

    // An oblique cut through the bore and the pockets leaves three holes whole on either side;
    // the bore becomes a notch. The two sides must add up to the part.
    const Point3d onCut(60, 40, 0);
    const Vector3d cutNormal(0.15, -1, 0.25);
    Body front = part.copy();
    front.section(Plane(onCut, cutNormal));
    report("front of an oblique cut", front, 2 - 2 * 3, 0);
    Body back = part.copy();
    back.section(Plane(onCut, -cutNormal));
    report("back of the cut", back, 2 - 2 * 3, 0);
    const double sides = front.volume() + back.volume();
    std::printf("  the two sides add up to %.4f, %s\n", sides,
                std::fabs(sides - part.volume()) <= 1e-9 * part.volume() ? "the part's volume"
                                                                         : "NOT the part's volume");

    saveAndRestore(part, partPath);
    drawPart(part, drawingBase);
}
