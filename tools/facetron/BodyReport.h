#ifndef FACETRON_TOOLS_FACETRON_BODYREPORT_H
#define FACETRON_TOOLS_FACETRON_BODYREPORT_H

#include <facetron/Facetron.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace FacetronTool {

// What the report tells about one body.
struct BodyFacts {
    std::string name;
    int vertices = 0;
    int halfEdges = 0;
    int faces = 0;
    int surfaces = 0;
    int curves = 0;
    int triangles = 0;
    // The box of the vertices (both corners at the origin for an empty body).
    Facetron::Point3d boxMin{0, 0, 0};
    Facetron::Point3d boxMax{0, 0, 0};
    double area = 0;
    double volume = 0;
    Facetron::Point3d centroid{0, 0, 0};
    Facetron::Point3d moments{0, 0, 0};
    Facetron::Point3d products{0, 0, 0};
    bool valid = false;
};

BodyFacts measureBody(const Facetron::Body& body, const std::string& name);

// isValid without the body dump it prints to standard output when a check fails, which would
// otherwise mix into the report.
bool isValidQuietly(const Facetron::Body& body);

// The report as text, or as JSON, of one body or of two with their interference.
std::string reportText(const std::vector<BodyFacts>& bodies,
                       std::optional<Facetron::BodyInterferenceType> interference);
nlohmann::json reportJson(const std::vector<BodyFacts>& bodies,
                          std::optional<Facetron::BodyInterferenceType> interference);

const char* interferenceName(Facetron::BodyInterferenceType type);

}  // namespace FacetronTool

#endif
