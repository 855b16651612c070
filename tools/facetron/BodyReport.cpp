/*
 * Gathers a body's counts, vertex box, mass properties and validity into BodyFacts, and renders a
 * list of them, with an optional interference result, as aligned text or as JSON. measureBody
 * fills the facts. reportText and reportJson read the same fields, and both halve the half-edge
 * count to give edges. isValidQuietly silences standard output at the descriptor level around the
 * validity check, so nothing the check prints ends up in the report.
 */
#include "tools/facetron/BodyReport.h"

#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cstdio>

using namespace Facetron;
using nlohmann::json;

namespace FacetronTool {

namespace {

std::string format(const char* fmt, double a, double b, double c) {
    char buffer[160];
    // snprintf cuts the text at the buffer size; three %.10g values fit within 160 characters.
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

std::string triple(const Point3d& p) {
    return format("%.10g %.10g %.10g", p.x, p.y, p.z);
}

json array(const Point3d& p) {
    return json::array({p.x, p.y, p.z});
}

}  // namespace

bool isValidQuietly(const Body& body) {
    // Flushed first so text already buffered reaches the real output before the descriptor is
    // swapped.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    // If either descriptor could not be opened, the check still runs, only with output not
    // redirected.
    if (saved >= 0 && null >= 0) {
        dup2(null, STDOUT_FILENO);
    }
    const bool valid = body.isValid();
    // Flushed again so whatever the check buffered goes to /dev/null before the original
    // descriptor comes back.
    std::fflush(stdout);
    if (saved >= 0 && null >= 0) {
        dup2(saved, STDOUT_FILENO);
    }
    if (saved >= 0) {
        close(saved);
    }
    if (null >= 0) {
        close(null);
    }
    return valid;
}

BodyFacts measureBody(const Body& body, const std::string& name) {
    BodyFacts f;
    f.name = name;
    f.vertices = body.vertexCount();
    f.halfEdges = body.edgeCount();
    f.faces = body.faceCount();
    f.surfaces = body.surfaceCount();
    f.curves = body.curveCount();
    f.triangles = body.triangleCount();
    bool first = true;
    for (const Vertex* v = body.vertexList(); v != nullptr; v = v->next()) {
        const Point3d& p = v->point();
        if (first) {
            // The first vertex seeds both corners; a body without vertices keeps the origin
            // defaults of BodyFacts.
            f.boxMin = f.boxMax = p;
            first = false;
        }
        // For example, vertices (1,5,0) and (3,2,4) give boxMin (1,2,0) and boxMax (3,5,4).
        f.boxMin = Point3d(std::min(f.boxMin.x, p.x), std::min(f.boxMin.y, p.y),
                           std::min(f.boxMin.z, p.z));
        f.boxMax = Point3d(std::max(f.boxMax.x, p.x), std::max(f.boxMax.y, p.y),
                           std::max(f.boxMax.z, p.z));
    }
    body.massProperties(f.area, f.volume, f.centroid, f.moments, f.products);
    f.valid = isValidQuietly(body);
    return f;
}

const char* interferenceName(BodyInterferenceType type) {
    switch (type) {
        case eNoInterference:
            return "none";
        case eTouching:
            return "touching";
        default:
            // Every interference type other than the two named above is reported as interfering.
            return "interfering";
    }
}

std::string reportText(const std::vector<BodyFacts>& bodies,
                       std::optional<BodyInterferenceType> interference) {
    std::string out;
    for (const BodyFacts& f : bodies) {
        // snprintf cuts this block at 400 characters, the name included.
        char line[400];
        std::snprintf(line, sizeof line,
                      "%s\n"
                      "  vertices   %d\n  edges      %d\n  faces      %d\n"
                      "  surfaces   %d\n  curves     %d\n  triangles  %d\n",
                      f.name.c_str(), f.vertices, f.halfEdges / 2, f.faces, f.surfaces, f.curves,
                      f.triangles);
        out += line;
        out += "  box        " + triple(f.boxMin) + "  to  " + triple(f.boxMax) + "\n";
        std::snprintf(line, sizeof line, "  volume     %.10g\n  area       %.10g\n", f.volume,
                      f.area);
        out += line;
        out += "  centroid   " + triple(f.centroid) + "\n";
        out += "  moments    " + triple(f.moments) + "\n";
        out += "  products   " + triple(f.products) + "\n";
        out += std::string("  valid      ") + (f.valid ? "yes" : "no") + "\n";
    }
    if (interference) {
        out += std::string("interference ") + interferenceName(*interference) + "\n";
    }
    return out;
}

json reportJson(const std::vector<BodyFacts>& bodies,
                std::optional<BodyInterferenceType> interference) {
    json list = json::array();
    for (const BodyFacts& f : bodies) {
        list.push_back({{"file", f.name},
                        {"vertices", f.vertices},
                        {"edges", f.halfEdges / 2},
                        {"halfEdges", f.halfEdges},
                        {"faces", f.faces},
                        {"surfaces", f.surfaces},
                        {"curves", f.curves},
                        {"triangles", f.triangles},
                        {"box", {{"min", array(f.boxMin)}, {"max", array(f.boxMax)}}},
                        {"volume", f.volume},
                        {"area", f.area},
                        {"centroid", array(f.centroid)},
                        {"moments", array(f.moments)},
                        {"products", array(f.products)},
                        {"valid", f.valid}});
    }
    // The interference key is added only when a value is given.
    json out = {{"bodies", list}};
    if (interference) {
        out["interference"] = interferenceName(*interference);
    }
    return out;
}

}  // namespace FacetronTool
