/*
 * Implements the program's commands on top of the file, report, mesh and drawing helpers. Commands
 * that write a body, mesh or drawing check the output name first, so a wrong extension is reported
 * before any body is read or built. Each then reads its inputs and runs one modeler operation,
 * turning its ErrorCode into a ToolError that names the files. Finally it writes the result and
 * prints a one-line account. Output bodies go through writeBody, so their target is replaced only
 * when the body is complete.
 */
#include "tools/facetron/Commands.h"

#include <facetron/Facetron.h>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "tools/facetron/BodyFiles.h"
#include "tools/facetron/BodyReport.h"
#include "tools/facetron/Drawings.h"
#include "tools/facetron/ExampleModel.h"
#include "tools/facetron/FileNames.h"
#include "tools/facetron/MeshWriters.h"
#include "tools/facetron/ModelBuilder.h"
#include "tools/facetron/NumberList.h"
#include "tools/facetron/ToolError.h"
#include "tools/facetron/ViewChoice.h"

using namespace Facetron;

namespace FacetronTool {

namespace {

MeshFormat meshFormatFor(const std::string& path, bool ascii) {
    const std::string ext = lowerExtension(path);
    if (ext == ".stl") {
        // STL is the only format with a choice; --ascii on another known format is a usage error
        // rather than being ignored.
        return ascii ? MeshFormat::kStlAscii : MeshFormat::kStlBinary;
    }
    if (ascii && (ext == ".obj" || ext == ".dxf")) {
        throw UsageError("--ascii applies to STL output only");
    }
    if (ext == ".obj") {
        return MeshFormat::kObj;
    }
    if (ext == ".dxf") {
        return MeshFormat::kDxf;
    }
    // Unknown or missing extensions, such as "out.ply" or "out", end here.
    throw UsageError("cannot tell the mesh format of " + path +
                     ": its name must end in .stl, .obj or .dxf");
}

void requireBodyExtension(const std::string& path) {
    if (lowerExtension(path) != ".fct") {
        throw UsageError("the output body " + path + " must be a .fct file");
    }
}

void printWritten(const std::string& path, const Body& body) {
    // Adding 0 turns the -0 of a flat body (a lone face) into 0.
    std::printf("wrote %s: %d faces, volume %.10g\n", path.c_str(), body.faceCount(),
                body.volume() + 0.0);
}

}  // namespace

void buildCommand(const std::string& modelPath, const std::string& outPath) {
    requireBodyExtension(outPath);
    // The model path is passed along for messages; the text itself is read here.
    const Body body = buildModel(modelPath, readText(modelPath));
    writeBody(body, outPath);
    printWritten(outPath, body);
}

void reportCommand(const std::vector<std::string>& bodyPaths, bool asJson) {
    std::vector<Body> bodies;
    bodies.reserve(bodyPaths.size());
    for (const std::string& path : bodyPaths) {
        bodies.push_back(readBody(path));
    }
    std::vector<BodyFacts> facts;
    // Every file is read before any is measured, so an unreadable later file stops the command
    // before anything is printed.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        facts.push_back(measureBody(bodies[i], bodyPaths[i]));
    }
    std::optional<BodyInterferenceType> interference;
    // Interference is computed only for exactly two bodies; with one or with more than two, the
    // report leaves it out.
    if (bodies.size() == 2) {
        try {
            interference = bodies[0].interfere(bodies[1]);
        } catch (ErrorCode code) {
            throw ToolError("interference of " + bodyPaths[0] + " and " + bodyPaths[1] +
                            " failed: " + errorString(code));
        }
    }
    if (asJson) {
        // The JSON is pretty-printed with two-space indentation.
        std::printf("%s\n", reportJson(facts, interference).dump(2).c_str());
    } else {
        std::printf("%s", reportText(facts, interference).c_str());
    }
}

void meshCommand(const std::string& bodyPath, const std::string& outPath, bool ascii) {
    const MeshFormat format = meshFormatFor(outPath, ascii);
    const Body body = readBody(bodyPath);
    const int triangles = writeMesh(body, outPath, format);
    std::printf("wrote %s: %d triangles\n", outPath.c_str(), triangles);
}

void booleanCommand(const std::string& operation, const std::string& aPath,
                    const std::string& bPath, const std::string& outPath) {
    requireBodyExtension(outPath);
    // Any name other than union or difference becomes intersection, so the caller must pass one of
    // the three names.
    const BoolOperType type = operation == "union"        ? eUnion
                              : operation == "difference" ? eDifference
                                                          : eIntersection;
    Body a = readBody(aPath);
    Body b = readBody(bPath);
    // Default-constructed so the result can be assigned inside the try and used after it.
    Body result;
    try {
        result = a.boolOper(b, type);
    } catch (ErrorCode code) {
        throw ToolError(operation + " of " + aPath + " and " + bPath +
                        " failed: " + errorString(code));
    }
    writeBody(result, outPath);
    printWritten(outPath, result);
}

void sectionCommand(const std::string& bodyPath, const std::string& plane,
                    const std::string& outPath) {
    requireBodyExtension(outPath);
    // Four numbers are required; "--plane" names the option in numberList's messages.
    const std::vector<double> p = numberList(plane, 4, "--plane");
    // The modeler wants a unit normal; scaling the whole equation keeps the plane.
    const Vector3d n(p[0], p[1], p[2]);
    const double length = n.length();
    // For example, 0,0,2,-4 has length 2 and becomes normal (0,0,1) with d = -2, keeping the same
    // side z > 2. A zero normal is passed on unscaled.
    const Plane cut = length > 0 ? Plane(n / length, p[3] / length) : Plane(n, p[3]);
    Body body = readBody(bodyPath);
    try {
        // section changes the body in place, and the changed body is what gets written.
        body.section(cut);
    } catch (ErrorCode code) {
        throw ToolError("section of " + bodyPath + " failed: " + errorString(code));
    }
    writeBody(body, outPath);
    printWritten(outPath, body);
}

void drawCommand(const std::vector<std::string>& bodyPaths, const std::string& view,
                 const std::string& perspective, const std::string& hidden,
                 const std::string& outPath) {
    // The name is checked before any body is read, so a bad output name costs no work.
    if (!isDrawingPath(outPath)) {
        throw UsageError("cannot tell the drawing format of " + outPath +
                         ": its name must end in .svg or .dxf");
    }
    const ViewChoice choice = parseView(view, perspective);
    std::vector<Body> bodies;
    bodies.reserve(bodyPaths.size());
    for (const std::string& path : bodyPaths) {
        bodies.push_back(readBody(path));
    }
    // The view is centred on the box of all the bodies together, so they share one picture.
    const Transf3d transform = viewTransform(choice, drawingCenter(bodies));
    // Any hidden value other than "off" gives dashed hidden lines.
    writeDrawing(bodies, transform, hidden == "off" ? HiddenLines::kOff : HiddenLines::kDashed,
                 outPath);
    std::printf("wrote %s\n", outPath.c_str());
}

void exampleCommand(const std::string& folder) {
    // An existing folder is reused, and files in it with the same names are replaced.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        throw ToolError("cannot make the folder " + folder + ": " + std::strerror(errno));
    }
    const Body part = buildModel(kExampleModelName, kExampleModel);
    const std::string fct = folder + "/part.fct";
    const std::string stl = folder + "/part.stl";
    writeBody(part, fct);
    const int triangles = writeMesh(part, stl, MeshFormat::kStlBinary);
    std::vector<Body> drawn;
    // writeDrawing needs a vector of bodies it may change, and part is const, so a copy goes in.
    drawn.push_back(part.copy());
    writeDrawing(drawn, Transf3d::kIsometricView, HiddenLines::kDashed, folder + "/part.svg");
    writeDrawing(drawn, Transf3d::kTopView, HiddenLines::kDashed, folder + "/part-top.dxf");
    std::printf("Built the example bracket and wrote into %s/:\n", folder.c_str());
    std::printf("  part.fct      the body in the modeler's saved form\n");
    std::printf("  part.stl      %d triangles (binary STL)\n", triangles);
    std::printf("  part.svg      isometric drawing, hidden lines dashed\n");
    std::printf("  part-top.dxf  drawing seen from the top\n\n");
    // The report reads the saved file back, so it also shows that the file restores whole.
    const Body restored = readBody(fct);
    std::printf("%s", reportText({measureBody(restored, fct)}, std::nullopt).c_str());
}

}  // namespace FacetronTool
