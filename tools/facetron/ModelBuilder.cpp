/*
 * Turns the JSON text of a model into a Body. buildModel parses the text into a JsonDocument that
 * remembers where each value sits, then runs ModelBuilder::build over it. Every mistake is thrown
 * as a ModelError that carries a JSON pointer, and buildModel turns it into a ToolError of the
 * form "name:line:column: message". Bodies named under "/bodies" are built through named(), which
 * builds each one once into built_ and hands out copies, and which uses inProgress_ to refuse
 * cycles and over-deep chains. A body node has exactly one kind key; kinds() maps that key to a
 * member function and to the parameter keys it accepts. The modeler's ErrorCode exceptions are
 * caught where a node, a boolean operand, a corner or a morphing map entry is made, and they are
 * reported at that place.
 */
#include "tools/facetron/ModelBuilder.h"

#include <climits>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "tools/facetron/JsonDocument.h"
#include "tools/facetron/ProfilePolygon.h"
#include "tools/facetron/Progress.h"
#include "tools/facetron/ToolError.h"

using namespace Facetron;
using nlohmann::json;

namespace FacetronTool {

namespace {

// A mistake at the value (or, with atKey, the key) that a JSON pointer names.
struct ModelError {
    // A JSON pointer into the document; "" names the root.
    std::string pointer;
    // Chooses the key's position over the value's when the error is turned into a line and column.
    bool atKey;
    std::string message;
};

// A value of the model together with its place.
struct Value {
    // A reference into the document's tree, so a Value must not outlive the JsonDocument.
    const json& v;
    std::string pointer;
};

// All numeric types (integer, unsigned and floating) fall to the default branch.
std::string typeName(const json& v) {
    switch (v.type()) {
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::null:
            return "null";
        default:
            return "a number";
    }
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

ModelError wrongType(const Value& value, const std::string& expected) {
    return ModelError{value.pointer, false,
                      "expected " + expected + ", found " + typeName(value.v)};
}

// For example {"a", "b"} gives "a, b", and an empty list gives "".
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
}

// Holds per-model state. build() must run first, because named() reads bodies_, which only build()
// sets.
class ModelBuilder {
public:
    // Files a model names (DXF profiles) are looked for relative to folder.
    ModelBuilder(const JsonDocument& doc, std::filesystem::path folder, ModelFiles files)
        : doc_(doc), folder_(std::move(folder)), files_(files) {}

    Body build();

private:
    using Maker = Body (ModelBuilder::*)(const Value&);
    // An empty key list marks kinds whose parameters are a list rather than an object; these are
    // the booleans, and boolean() checks their list.
    struct Kind {
        Maker make;
        std::vector<std::string> keys;
    };
    static const std::map<std::string, Kind>& kinds();

    // Objects and their keys.
    void expectObject(const Value& value, const std::string& what) const;
    void checkKeys(const Value& object, const std::vector<std::string>& known,
                   const std::string& what) const;
    std::optional<Value> optional(const Value& object, const char* key) const;
    Value required(const Value& object, const char* key) const;

    // Scalars and geometry.
    double number(const Value& value) const;
    double number(const Value& object, const char* key) const {
        return number(required(object, key));
    }
    int integer(const Value& value) const;
    int facetCount(const Value& value) const;
    int approx(const Value& object, const char* key) const;
    Point3d point(const Value& value) const;
    Point3d point(const Value& object, const char* key) const {
        return point(required(object, key));
    }
    Vector3d vector(const Value& object, const char* key) const;
    Vector3d optionalVector(const Value& object, const char* key) const;
    Line3d line(const Value& object, const char* key) const;
    Plane plane(const Value& object, const char* key) const;
    double angle(const Value& object, const char* key) const;
    double angle(const Value& value) const { return number(value) * kPi / 180.0; }
    bool flag(const Value& object, const char* key, bool fallback) const;
    Circle3d circle(const Value& object, const char* key) const;

    // Profiles: augmented polygons with arcs and fillets, given corner by corner or read from
    // a DXF polyline.
    ProfilePolygon profile(const Value& params) const;
    ProfilePolygon corners(const Value& list, const Value& params) const;
    std::unique_ptr<PolygonVertexData> corner(const Value& value, const Value& params,
                                              Point3d& at) const;
    MorphingMap morphingMap(const Value& value) const;

    // Bodies.
    Body reference(const Value& value);
    Body named(const std::string& name, const std::string& pointer);
    Body node(const Value& value);
    Body boolean(const Value& params, BoolOperType type, const char* name);

    // The kinds of node.
    Body box(const Value& p);
    Body tetrahedron(const Value& p);
    Body sphere(const Value& p);
    Body cylinder(const Value& p);
    Body cone(const Value& p);
    Body pipe(const Value& p);
    Body pipeConic(const Value& p);
    Body torus(const Value& p);
    Body reducingElbow(const Value& p);
    Body convexHull(const Value& p);
    Body unite(const Value& p) { return boolean(p, eUnion, "union"); }
    Body subtract(const Value& p) { return boolean(p, eDifference, "difference"); }
    Body intersect(const Value& p) { return boolean(p, eIntersection, "intersection"); }
    Body translate(const Value& p);
    Body rotate(const Value& p);
    Body scale(const Value& p);
    Body mirror(const Value& p);
    Body section(const Value& p);
    Body face(const Value& p);
    Body extrusion(const Value& p);
    Body pyramid(const Value& p);
    Body endpointRevolution(const Value& p);
    Body axisRevolution(const Value& p);
    // The fixed point, scale and twist of the long extrusion and axis revolution, when any of
    // them is given.
    struct Growth {
        Point3d fixedPoint;
        double scale;
        double twistAngle;
    };
    std::optional<Growth> growth(const Value& p, const ProfilePolygon& profile) const;
    Body skin(const Value& p);
    Body extrusionAlongPath(const Value& p);
    Body rectangleToCircleReducer(const Value& p);

    // Building follows references recursively; a longer chain of bodies built one from another
    // than any model needs is refused before it could exhaust the stack.
    static constexpr std::size_t kMaxChain = 500;
    // The upper bound that facetCount puts on any facet count.
    static constexpr int kMaxApprox = 1000;

    const JsonDocument& doc_;
    const std::filesystem::path folder_;
    const ModelFiles files_;
    // Points at the "bodies" object in doc_'s tree; it stays null until build() sets it.
    const json* bodies_ = nullptr;
    // The model-wide "approx", used by approx() when a node gives no count of its own.
    std::optional<int> defaultApprox_;
    // Each named body is built once. Callers receive copy() of the stored body, so transforming
    // their copy leaves the cache untouched.
    std::map<std::string, Body> built_;
    // The names currently being built, innermost last. named() uses it for cycle detection and for
    // the depth limit.
    std::vector<std::string> inProgress_;
    Progress* progress_ = nullptr;
};

const std::map<std::string, ModelBuilder::Kind>& ModelBuilder::kinds() {
    // A std::map, so the list of known kinds in the error message comes out in alphabetical order.
    static const std::map<std::string, Kind> table = {
        {"box", {&ModelBuilder::box, {"corner", "size"}}},
        {"tetrahedron", {&ModelBuilder::tetrahedron, {"a", "b", "c", "d"}}},
        {"sphere", {&ModelBuilder::sphere, {"center", "radius", "approx"}}},
        {"cylinder", {&ModelBuilder::cylinder, {"axis", "baseNormal", "radius", "approx"}}},
        {"cone", {&ModelBuilder::cone, {"axis", "baseNormal", "radius1", "radius2", "approx"}}},
        {"pipe",
         {&ModelBuilder::pipe, {"axis", "baseNormal", "outerRadius", "innerRadius", "approx"}}},
        {"pipeConic",
         {&ModelBuilder::pipeConic,
          {"axis", "baseNormal", "outerRadius1", "innerRadius1", "outerRadius2", "innerRadius2",
           "approx"}}},
        {"torus",
         {&ModelBuilder::torus,
          {"axis", "majorRadius", "minorRadius", "majorApprox", "minorApprox"}}},
        {"reducingElbow",
         {&ModelBuilder::reducingElbow,
          {"elbowCenter", "startCenter", "endCenter", "startRadius", "endRadius", "majorApprox",
           "minorApprox"}}},
        {"convexHull", {&ModelBuilder::convexHull, {"points"}}},
        {"union", {&ModelBuilder::unite, {}}},
        {"difference", {&ModelBuilder::subtract, {}}},
        {"intersection", {&ModelBuilder::intersect, {}}},
        {"translate", {&ModelBuilder::translate, {"body", "vector"}}},
        {"rotate", {&ModelBuilder::rotate, {"body", "axis", "angle"}}},
        {"scale", {&ModelBuilder::scale, {"body", "center", "factor"}}},
        {"mirror", {&ModelBuilder::mirror, {"body", "plane"}}},
        {"section", {&ModelBuilder::section, {"body", "plane"}}},
        {"face", {&ModelBuilder::face, {"points", "dxf", "normal", "approx"}}},
        {"extrusion",
         {&ModelBuilder::extrusion,
          {"points", "dxf", "normal", "approx", "extrusion", "fixedPoint", "scale", "twistAngle"}}},
        {"pyramid", {&ModelBuilder::pyramid, {"points", "dxf", "normal", "approx", "apex"}}},
        {"endpointRevolution",
         {&ModelBuilder::endpointRevolution, {"points", "dxf", "normal", "approx", "angle"}}},
        {"axisRevolution",
         {&ModelBuilder::axisRevolution,
          {"points", "dxf", "normal", "approx", "axis", "angle", "fixedPoint", "scale",
           "twistAngle"}}},
        {"skin", {&ModelBuilder::skin, {"profiles", "closed", "splitIfNotPlanar", "maps"}}},
        {"extrusionAlongPath",
         {&ModelBuilder::extrusionAlongPath,
          {"startProfile", "endProfile", "path", "closed", "checkSelfIntersection", "fixedPoint",
           "scale", "twistAngle", "map", "approx"}}},
        {"rectangleToCircleReducer",
         {&ModelBuilder::rectangleToCircleReducer, {"corner", "sizes", "topCircle", "approx"}}},
    };
    return table;
}

Body ModelBuilder::build() {
    const Value root{doc_.root(), ""};
    expectObject(root, "a model");
    checkKeys(root, {"bodies", "output", "approx", "comment"}, "a model");
    if (const auto comment = optional(root, "comment"); comment && !comment->v.is_string()) {
        throw wrongType(*comment, "a string");
    }
    // Read before any body is built, so that every approx() call can fall back to it.
    if (const auto a = optional(root, "approx")) {
        defaultApprox_ = facetCount(*a);
    }
    const Value bodies = required(root, "bodies");
    expectObject(bodies, "the named bodies");
    if (bodies.v.empty()) {
        throw ModelError{bodies.pointer, false, "a model needs at least one body"};
    }
    bodies_ = &bodies.v;

    std::optional<Value> output = optional(root, "output");
    // A model of a single body may leave out "output", and that body is then the result.
    if (!output && bodies.v.size() > 1) {
        throw ModelError{"", false, "a model of several bodies must name its \"output\" body"};
    }

    // Every body is built, also those the output does not use, so that a model file is checked
    // as a whole; each is built once and copied where it is used.
    Progress progress("building", static_cast<int>(bodies.v.size()));
    // Lets named() advance the progress display as each named body finishes.
    progress_ = &progress;
    // Bodies are visited in key order. A body already built as another body's dependency is
    // skipped, so each one is built only once.
    for (const auto& entry : bodies.v.items()) {
        const std::string pointer = JsonDocument::child(bodies.pointer, entry.key());
        if (built_.count(entry.key()) == 0) {
            named(entry.key(), pointer);
        }
    }
    progress.finish();
    if (!output) {
        // Only one body exists here, so built_ holds exactly that body.
        return built_.begin()->second.copy();
    }
    // "output" may be a name or an inline node. An inline node is built here and is not cached.
    return reference(*output);
}

void ModelBuilder::expectObject(const Value& value, const std::string& what) const {
    if (!value.v.is_object()) {
        throw ModelError{value.pointer, false,
                         what + " must be an object, not " + typeName(value.v)};
    }
}

void ModelBuilder::checkKeys(const Value& object, const std::vector<std::string>& known,
                             const std::string& what) const {
    // The first unknown key in iteration order is reported, at the key's own position.
    for (const auto& entry : object.v.items()) {
        bool found = false;
        for (const std::string& k : known) {
            found = found || k == entry.key();
        }
        if (!found) {
            throw ModelError{JsonDocument::child(object.pointer, entry.key()), true,
                             "unknown key " + inQuotes(entry.key()) + " in " + what +
                                 " (known keys: " + joined(known) + ")"};
        }
    }
}

// A key that is present but null still yields a Value, and the caller's type check then rejects
// it.
std::optional<Value> ModelBuilder::optional(const Value& object, const char* key) const {
    const auto it = object.v.find(key);
    if (it == object.v.end()) {
        return std::nullopt;
    }
    return Value{*it, JsonDocument::child(object.pointer, key)};
}

Value ModelBuilder::required(const Value& object, const char* key) const {
    std::optional<Value> v = optional(object, key);
    if (!v) {
        // Reported at the object that lacks the key, since the key itself has no position.
        throw ModelError{object.pointer, false, "missing key " + inQuotes(key)};
    }
    return *v;
}

double ModelBuilder::number(const Value& value) const {
    if (!value.v.is_number()) {
        throw wrongType(value, "a number");
    }
    const double d = value.v.get<double>();
    // Only finite values pass, so no infinity or NaN reaches the modeler.
    if (!std::isfinite(d)) {
        throw ModelError{value.pointer, false, "the number is too large"};
    }
    return d;
}

int ModelBuilder::integer(const Value& value) const {
    if (!value.v.is_number_integer()) {
        throw wrongType(value, "a whole number");
    }
    // The range is checked before get<int> so that the conversion cannot wrap. Unsigned values are
    // compared on their own, so 3000000000 is refused. A value written as 4.0 is not an integer
    // and fails the earlier check.
    if (value.v.is_number_unsigned()
            ? value.v.get<std::uint64_t>() > INT_MAX
            : (value.v.get<std::int64_t>() > INT_MAX || value.v.get<std::int64_t>() < INT_MIN)) {
        throw ModelError{value.pointer, false, "the number is too large"};
    }
    return value.v.get<int>();
}

// The node's own key comes first, then the model-wide default, and only when neither exists is it
// an error.
int ModelBuilder::approx(const Value& object, const char* key) const {
    if (const auto v = optional(object, key)) {
        return facetCount(*v);
    }
    if (defaultApprox_) {
        return *defaultApprox_;
    }
    throw ModelError{object.pointer, false,
                     "missing key " + inQuotes(key) + " (or a model-wide \"approx\")"};
}

int ModelBuilder::facetCount(const Value& value) const {
    const int n = integer(value);
    // Fewer than four is the modeler's to refuse; far more than any drawing or mesh needs would
    // only exhaust memory (a sphere has about n * n / 2 faces).
    if (n > kMaxApprox) {
        throw ModelError{value.pointer, false,
                         "at most " + std::to_string(kMaxApprox) + " facets around a circle"};
    }
    return n;
}

Point3d ModelBuilder::point(const Value& value) const {
    if (!value.v.is_array() || value.v.size() != 3) {
        throw wrongType(value, "three coordinates [x, y, z]");
    }
    double c[3];
    for (std::size_t i = 0; i < 3; ++i) {
        c[i] = number(Value{value.v[i], JsonDocument::child(value.pointer, i)});
    }
    return Point3d(c[0], c[1], c[2]);
}

Vector3d ModelBuilder::vector(const Value& object, const char* key) const {
    // A vector is read as three coordinates, like a point, and taken relative to the origin.
    return point(object, key) - Point3d::kNull;
}

Vector3d ModelBuilder::optionalVector(const Value& object, const char* key) const {
    const auto v = optional(object, key);
    // An absent key gives the null vector, which is passed on as it is.
    return v ? point(*v) - Point3d::kNull : Vector3d::kNull;
}

Line3d ModelBuilder::line(const Value& object, const char* key) const {
    const Value v = required(object, key);
    expectObject(v, inQuotes(key));
    checkKeys(v, {"point", "direction"}, "a line");
    return Line3d(point(v, "point"), vector(v, "direction"));
}

// A plane given by a normal and the offset d of normal . p + d = 0, or by a point and a normal.
// It is scaled so that its normal has unit length, as the modeler expects; a null normal is left
// for the modeler to refuse.
Plane ModelBuilder::plane(const Value& object, const char* key) const {
    const Value v = required(object, key);
    expectObject(v, inQuotes(key));
    checkKeys(v, {"normal", "d", "point"}, "a plane");
    // The normal is required in both forms of a plane.
    const Vector3d n = vector(v, "normal");
    const auto through = optional(v, "point");
    const auto offset = optional(v, "d");
    if (through && offset) {
        throw ModelError{offset->pointer, true,
                         "a plane takes either \"d\" or \"point\", not both"};
    }
    if (!through && !offset) {
        throw ModelError{v.pointer, false, "a plane needs \"d\" or \"point\""};
    }
    // From n·p + d = 0 follows d = -n·p. For example, normal (0,0,2) through (0,0,3) gives d = -6,
    // which scaling turns into normal (0,0,1) and d = -3, the plane z = 3.
    const double d = through ? -(n % (point(*through) - Point3d::kNull)) : number(*offset);
    const double length = n.length();
    if (length <= 0) {
        return Plane(n, d);
    }
    return Plane(n / length, d / length);
}

double ModelBuilder::angle(const Value& object, const char* key) const {
    // Degrees become radians; for example, 90 becomes π/2.
    return number(object, key) * kPi / 180.0;
}

Body ModelBuilder::reference(const Value& value) {
    if (value.v.is_string()) {
        return named(value.v.get<std::string>(), value.pointer);
    }
    if (value.v.is_object()) {
        return node(value);
    }
    throw wrongType(value, "the name of a body or a body");
}

Body ModelBuilder::named(const std::string& name, const std::string& pointer) {
    // A cached body is returned as a copy, so repeated references to it do not rebuild it.
    const auto done = built_.find(name);
    if (done != built_.end()) {
        return done->second.copy();
    }
    // Checked before the cycle search, so a misspelt name is reported as unknown.
    if (!bodies_->contains(name)) {
        throw ModelError{pointer, false, "there is no body named " + inQuotes(name)};
    }
    // The cycle is spelled from the first occurrence of the name. If a is building b and b refers
    // to a, the message reads "a -> b -> a".
    for (std::size_t i = 0; i < inProgress_.size(); ++i) {
        if (inProgress_[i] == name) {
            std::string cycle;
            for (std::size_t j = i; j < inProgress_.size(); ++j) {
                cycle += inProgress_[j] + " -> ";
            }
            throw ModelError{
                pointer, false,
                "body " + inQuotes(name) + " depends on itself (" + cycle + name + ")"};
        }
    }
    if (inProgress_.size() >= kMaxChain) {
        throw ModelError{pointer, false, "bodies depend on one another too deeply"};
    }
    inProgress_.push_back(name);
    // The body is built at its own pointer under "/bodies", so mistakes inside it are reported
    // where it is defined, not where it is referenced.
    Body body = reference(Value{(*bodies_)[name], JsonDocument::child("/bodies", name)});
    inProgress_.pop_back();
    if (progress_ != nullptr) {
        progress_->advance(name);
    }
    // The built body is stored under its name, and the caller gets a copy of the stored body.
    built_.emplace(name, body);
    return built_.at(name).copy();
}

Body ModelBuilder::node(const Value& value) {
    const std::map<std::string, Kind>& table = kinds();
    std::string kind;
    // "comment" keys are skipped after their type check. Every other key must be a kind, and there
    // may be only one.
    for (const auto& entry : value.v.items()) {
        const std::string pointer = JsonDocument::child(value.pointer, entry.key());
        if (entry.key() == "comment") {
            if (!entry.value().is_string()) {
                throw wrongType(Value{entry.value(), pointer}, "a string");
            }
            continue;
        }
        if (table.count(entry.key()) == 0) {
            std::vector<std::string> names;
            for (const auto& k : table) {
                names.push_back(k.first);
            }
            throw ModelError{pointer, true,
                             "unknown kind of body " + inQuotes(entry.key()) +
                                 " (known kinds: " + joined(names) + ")"};
        }
        if (!kind.empty()) {
            throw ModelError{
                pointer, true,
                "a body is made one way, but this one is both a " + kind + " and a " + entry.key()};
        }
        kind = entry.key();
    }
    if (kind.empty()) {
        throw ModelError{value.pointer, false,
                         "a body needs a kind, such as \"box\", \"union\" or \"translate\""};
    }
    const Kind& k = table.at(kind);
    const Value params{value.v.at(kind), JsonDocument::child(value.pointer, kind)};
    // Only kinds with a key list take an object of parameters. For the booleans the list itself is
    // checked in boolean().
    if (!k.keys.empty()) {
        expectObject(params, "the parameters of " + inQuotes(kind));
        checkKeys(params, k.keys, "a " + kind);
    }
    // Only the modeler's ErrorCode is caught here. ModelErrors from nested nodes pass through and
    // keep their own, deeper positions.
    try {
        return (this->*k.make)(params);
    } catch (ErrorCode code) {
        throw ModelError{params.pointer, true, kind + " failed: " + errorString(code)};
    }
}

Body ModelBuilder::boolean(const Value& params, BoolOperType type, const char* name) {
    // The bodies are combined from the left, ((b0 op b1) op b2) and so on. A difference of [a, b,
    // c] is therefore a minus b minus c, and a failure is reported at the operand being combined.
    if (!params.v.is_array()) {
        throw wrongType(params, "a list of bodies");
    }
    if (params.v.size() < 2) {
        throw ModelError{params.pointer, false,
                         std::string("a ") + name + " needs at least two bodies"};
    }
    Body result = reference(Value{params.v[0], JsonDocument::child(params.pointer, 0)});
    for (std::size_t i = 1; i < params.v.size(); ++i) {
        const Value operand{params.v[i], JsonDocument::child(params.pointer, i)};
        Body other = reference(operand);
        try {
            result = result.boolOper(other, type);
        } catch (ErrorCode code) {
            throw ModelError{operand.pointer, false,
                             std::string(name) + " with this body failed: " + errorString(code)};
        }
    }
    return result;
}

Body ModelBuilder::box(const Value& p) {
    return Body::box(point(p, "corner"), vector(p, "size"));
}

Body ModelBuilder::tetrahedron(const Value& p) {
    return Body::tetrahedron(point(p, "a"), point(p, "b"), point(p, "c"), point(p, "d"));
}

Body ModelBuilder::sphere(const Value& p) {
    return Body::sphere(point(p, "center"), number(p, "radius"), approx(p, "approx"));
}

Body ModelBuilder::cylinder(const Value& p) {
    return Body::cylinder(line(p, "axis"), optionalVector(p, "baseNormal"), number(p, "radius"),
                          approx(p, "approx"));
}

Body ModelBuilder::cone(const Value& p) {
    return Body::cone(line(p, "axis"), optionalVector(p, "baseNormal"), number(p, "radius1"),
                      number(p, "radius2"), approx(p, "approx"));
}

Body ModelBuilder::pipe(const Value& p) {
    return Body::pipe(line(p, "axis"), optionalVector(p, "baseNormal"), number(p, "outerRadius"),
                      number(p, "innerRadius"), approx(p, "approx"));
}

Body ModelBuilder::pipeConic(const Value& p) {
    return Body::pipeConic(line(p, "axis"), optionalVector(p, "baseNormal"),
                           number(p, "outerRadius1"), number(p, "innerRadius1"),
                           number(p, "outerRadius2"), number(p, "innerRadius2"),
                           approx(p, "approx"));
}

Body ModelBuilder::torus(const Value& p) {
    return Body::torus(line(p, "axis"), number(p, "majorRadius"), number(p, "minorRadius"),
                       approx(p, "majorApprox"), approx(p, "minorApprox"));
}

Body ModelBuilder::reducingElbow(const Value& p) {
    return Body::reducingElbow(point(p, "elbowCenter"), point(p, "startCenter"),
                               point(p, "endCenter"), number(p, "startRadius"),
                               number(p, "endRadius"), approx(p, "majorApprox"),
                               approx(p, "minorApprox"));
}

Body ModelBuilder::convexHull(const Value& p) {
    const Value list = required(p, "points");
    if (!list.v.is_array()) {
        throw wrongType(list, "a list of points");
    }
    std::vector<Point3d> points;
    for (std::size_t i = 0; i < list.v.size(); ++i) {
        points.push_back(point(Value{list.v[i], JsonDocument::child(list.pointer, i)}));
    }
    return Body::convexHull(points.data(), static_cast<int>(points.size()));
}

Body ModelBuilder::translate(const Value& p) {
    // The node's own parameters are read before the referenced body is built, so a mistake in them
    // is reported first; rotate and scale keep the same order.
    const Vector3d v = vector(p, "vector");
    Body b = reference(required(p, "body"));
    b.translate(v);
    return b;
}

Body ModelBuilder::rotate(const Value& p) {
    const Line3d axis = line(p, "axis");
    const double a = angle(p, "angle");
    Body b = reference(required(p, "body"));
    b.rotate(axis, a);
    return b;
}

Body ModelBuilder::scale(const Value& p) {
    const Point3d center = point(p, "center");
    const Value factor = required(p, "factor");
    Body b;
    // An array gives a factor for each axis, and a single number scales uniformly.
    if (factor.v.is_array()) {
        const Vector3d f = point(factor) - Point3d::kNull;
        b = reference(required(p, "body"));
        b.scale(center, f);
    } else {
        const double f = number(factor);
        b = reference(required(p, "body"));
        b.scale(center, f);
    }
    return b;
}

Body ModelBuilder::mirror(const Value& p) {
    const Plane pl = plane(p, "plane");
    Body b = reference(required(p, "body"));
    b.mirror(pl);
    return b;
}

Body ModelBuilder::section(const Value& p) {
    const Plane pl = plane(p, "plane");
    Body b = reference(required(p, "body"));
    b.section(pl);
    return b;
}

bool ModelBuilder::flag(const Value& object, const char* key, bool fallback) const {
    const auto v = optional(object, key);
    if (!v) {
        return fallback;
    }
    if (!v->v.is_boolean()) {
        throw wrongType(*v, "true or false");
    }
    return v->v.get<bool>();
}

// A circle by centre, normal and radius; the normal is scaled to unit length (a null one is
// left for the modeler to refuse).
Circle3d ModelBuilder::circle(const Value& object, const char* key) const {
    const Value v = required(object, key);
    expectObject(v, inQuotes(key));
    checkKeys(v, {"center", "normal", "radius"}, "a circle");
    const Point3d center = point(v, "center");
    Vector3d n = vector(v, "normal");
    const double length = n.length();
    if (length > 0) {
        n = n / length;
    }
    return Circle3d(Line3d(center, n), number(v, "radius"));
}

// A profile comes from exactly one of "points" or "dxf", and a "normal" is accepted only together
// with "points".
ProfilePolygon ModelBuilder::profile(const Value& params) const {
    const auto points = optional(params, "points");
    const auto dxf = optional(params, "dxf");
    if (points && dxf) {
        throw ModelError{dxf->pointer, true,
                         "a profile is given by either \"points\" or \"dxf\", not both"};
    }
    if (!points && !dxf) {
        throw ModelError{params.pointer, false, "a profile needs \"points\" or \"dxf\""};
    }
    if (points) {
        ProfilePolygon profile = corners(*points, params);
        profile.normal = optionalVector(params, "normal");
        return profile;
    }
    if (const auto normal = optional(params, "normal")) {
        throw ModelError{normal->pointer, true,
                         "a profile read from a DXF file takes its normal from the file"};
    }
    if (!dxf->v.is_string()) {
        throw wrongType(*dxf, "the name of a DXF file");
    }
    // A relative name is looked for beside the model file, wherever the program runs.
    const std::filesystem::path path = folder_ / dxf->v.get<std::string>();
    // The facet count is read before files are refused, so a missing "approx" is reported even
    // when files are not read.
    const int n = approx(params, "approx");
    if (files_ == ModelFiles::kRefuse) {
        throw ModelError{dxf->pointer, false, "profile files are not read here"};
    }
    try {
        return readDxfProfile(path.string(), n);
    } catch (const ProfileFileError& e) {
        throw ModelError{dxf->pointer, false,
                         "cannot read a profile from " + path.string() + ": " + e.message};
    }
}

ProfilePolygon ModelBuilder::corners(const Value& list, const Value& params) const {
    if (!list.v.is_array()) {
        throw wrongType(list, "a list of corners");
    }
    ProfilePolygon profile;
    // Each corner yields its point and a record, which is null for a plain corner, and the profile
    // keeps the two side by side.
    for (std::size_t i = 0; i < list.v.size(); ++i) {
        Point3d at;
        std::unique_ptr<PolygonVertexData> record =
            corner(Value{list.v[i], JsonDocument::child(list.pointer, i)}, params, at);
        profile.add(at, std::move(record));
    }
    return profile;
}

// A corner is a point, or an object of a point and at most one way of rounding it or of
// running on to the next corner: "filletRadius", "bulge", "arcRadius" with "leftCenter", or
// "circle"; the arc's facets per full circle come from its "approx", else from the node's.
std::unique_ptr<PolygonVertexData> ModelBuilder::corner(const Value& value, const Value& params,
                                                        Point3d& at) const {
    if (value.v.is_array()) {
        at = point(value);
        return nullptr;
    }
    if (!value.v.is_object()) {
        throw wrongType(value, "a point or a corner object");
    }
    static const std::vector<std::string> ways = {"filletRadius", "bulge", "arcRadius", "circle"};
    checkKeys(value,
              {"point", "filletRadius", "bulge", "arcRadius", "leftCenter", "circle", "approx"},
              "a corner");
    at = point(value, "point");
    std::string way;
    // When a corner has more than one way, the error names the first two in the order of ways and
    // points at the second one's key.
    for (const std::string& w : ways) {
        if (const auto v = optional(value, w.c_str())) {
            if (!way.empty()) {
                throw ModelError{v->pointer, true,
                                 "a corner takes one of " + joined(ways) + ", but this one has " +
                                     inQuotes(way) + " and " + inQuotes(w)};
            }
            way = w;
        }
    }
    const auto leftCenter = optional(value, "leftCenter");
    if (leftCenter && way != "arcRadius") {
        throw ModelError{leftCenter->pointer, true, "\"leftCenter\" goes with \"arcRadius\""};
    }
    if (way.empty()) {
        if (const auto a = optional(value, "approx")) {
            throw ModelError{a->pointer, true,
                             "\"approx\" goes with an arc or a fillet (" + joined(ways) + ")"};
        }
        return nullptr;
    }
    // The arc's own parameters are read before its facet count, so that a mistake in them is
    // what is reported.
    const auto facets = [&] {
        // The corner's own "approx" wins, then the node's, then the model-wide default through
        // approx().
        return optional(value, "approx") ? approx(value, "approx") : approx(params, "approx");
    };
    try {
        if (way == "filletRadius") {
            const double radius = number(value, "filletRadius");
            return std::make_unique<PolygonVertexData>(PolygonVertexData::kFilletByRadius, radius,
                                                       facets());
        }
        if (way == "bulge") {
            const double bulge = number(value, "bulge");
            return std::make_unique<PolygonVertexData>(PolygonVertexData::kArcByBulge, bulge,
                                                       facets());
        }
        if (way == "arcRadius") {
            const double radius = number(value, "arcRadius");
            // "leftCenter" must be written explicitly even though flag() has a fallback; flag()
            // then only checks that it is true or false.
            if (!leftCenter) {
                throw ModelError{value.pointer, false,
                                 "missing key \"leftCenter\" (which of the two circles)"};
            }
            const bool left = flag(value, "leftCenter", false);
            return std::make_unique<PolygonVertexData>(PolygonVertexData::kArcByRadius, radius,
                                                       left, facets());
        }
        const Circle3d c = circle(value, "circle");
        return std::make_unique<PolygonVertexData>(PolygonVertexData::kArc3d, c, facets());
    } catch (ErrorCode code) {
        // A modeler error while making the corner's record is reported at the key of the way that
        // was chosen.
        throw ModelError{JsonDocument::child(value.pointer, way), true,
                         way + " failed: " + errorString(code)};
    }
}

// A morphing map as a list of [from, to, flags] entries.
MorphingMap ModelBuilder::morphingMap(const Value& value) const {
    if (!value.v.is_array()) {
        throw wrongType(value, "a list of [from, to, flags] entries");
    }
    MorphingMap map;
    for (std::size_t i = 0; i < value.v.size(); ++i) {
        const Value entry{value.v[i], JsonDocument::child(value.pointer, i)};
        // Each entry must be exactly three whole numbers; any other shape is reported as a wrong
        // type at that entry.
        if (!entry.v.is_array() || entry.v.size() != 3) {
            throw wrongType(entry, "an entry [from, to, flags]");
        }
        int e[3];
        for (std::size_t k = 0; k < 3; ++k) {
            e[k] = integer(Value{entry.v[k], JsonDocument::child(entry.pointer, k)});
        }
        try {
            map.add(e[0], e[1], e[2]);
        } catch (ErrorCode code) {
            throw ModelError{entry.pointer, false,
                             std::string("morphing map entry failed: ") + errorString(code)};
        }
    }
    return map;
}

Body ModelBuilder::face(const Value& p) {
    ProfilePolygon pr = profile(p);
    Body b;
    // The face belongs to the body from its construction on.
    new Face(pr.points.data(), pr.data.data(), pr.count(), pr.normal, 0, false, &b);
    return b;
}

// Without a fixedPoint the profile grows and turns about its first point, which lies in its
// plane as the library requires.
std::optional<ModelBuilder::Growth> ModelBuilder::growth(const Value& p,
                                                         const ProfilePolygon& profile) const {
    // Giving any one of the three keys selects the longer modeler call, and the others then
    // default to scale 1, twist 0 and the profile's first point. An empty profile falls back to
    // the origin.
    const auto fixedGiven = optional(p, "fixedPoint");
    const auto scaleGiven = optional(p, "scale");
    const auto twistGiven = optional(p, "twistAngle");
    if (!fixedGiven && !scaleGiven && !twistGiven) {
        return std::nullopt;
    }
    Growth g{profile.points.empty() ? Point3d::kNull : profile.points[0], 1.0, 0.0};
    if (fixedGiven) {
        g.fixedPoint = point(*fixedGiven);
    }
    if (scaleGiven) {
        g.scale = number(*scaleGiven);
    }
    if (twistGiven) {
        g.twistAngle = angle(*twistGiven);
    }
    return g;
}

Body ModelBuilder::extrusion(const Value& p) {
    ProfilePolygon pr = profile(p);
    const Vector3d along = vector(p, "extrusion");
    if (const auto g = growth(p, pr)) {
        return Body::extrusion(pr.points.data(), pr.data.data(), pr.count(), pr.normal, along,
                               g->fixedPoint, g->scale, g->twistAngle);
    }
    return Body::extrusion(pr.points.data(), pr.data.data(), pr.count(), pr.normal, along);
}

Body ModelBuilder::pyramid(const Value& p) {
    ProfilePolygon pr = profile(p);
    const Point3d apex = point(p, "apex");
    return Body::pyramid(pr.points.data(), pr.data.data(), pr.count(), pr.normal, apex);
}

Body ModelBuilder::endpointRevolution(const Value& p) {
    ProfilePolygon pr = profile(p);
    const double a = angle(p, "angle");
    return Body::endpointRevolution(pr.points.data(), pr.data.data(), pr.count(), pr.normal, a,
                                    approx(p, "approx"));
}

Body ModelBuilder::axisRevolution(const Value& p) {
    ProfilePolygon pr = profile(p);
    const Line3d axis = line(p, "axis");
    const double a = angle(p, "angle");
    const int n = approx(p, "approx");
    if (const auto g = growth(p, pr)) {
        return Body::axisRevolution(pr.points.data(), pr.data.data(), pr.count(), pr.normal, axis,
                                    a, n, g->fixedPoint, g->scale, g->twistAngle);
    }
    return Body::axisRevolution(pr.points.data(), pr.data.data(), pr.count(), pr.normal, axis, a,
                                n);
}

Body ModelBuilder::skin(const Value& p) {
    const Value list = required(p, "profiles");
    if (!list.v.is_array()) {
        throw wrongType(list, "a list of profile bodies");
    }
    std::vector<Body> profiles;
    profiles.reserve(list.v.size());
    for (std::size_t i = 0; i < list.v.size(); ++i) {
        // Profile bodies are built, or copied from the cache, in list order.
        profiles.push_back(reference(Value{list.v[i], JsonDocument::child(list.pointer, i)}));
    }
    const bool closed = flag(p, "closed", false);
    const bool split = flag(p, "splitIfNotPlanar", false);
    std::vector<MorphingMap> maps;
    std::vector<MorphingMap*> mapPointers;
    if (const auto given = optional(p, "maps")) {
        if (!given->v.is_array()) {
            throw wrongType(*given, "a list of morphing maps");
        }
        // The skin reads one map per joint: one fewer than the profiles, or as many when closed.
        const std::size_t joints =
            closed ? profiles.size() : profiles.size() - (profiles.empty() ? 0 : 1);
        if (given->v.size() != joints) {
            throw ModelError{given->pointer, false,
                             "a skin of " + std::to_string(profiles.size()) + " profiles takes " +
                                 std::to_string(joints) +
                                 " morphing maps (one per joint, null for vertex to vertex), not " +
                                 std::to_string(given->v.size())};
        }
        maps.reserve(joints);
        for (std::size_t i = 0; i < joints; ++i) {
            const Value m{given->v[i], JsonDocument::child(given->pointer, i)};
            // A null entry becomes an empty map.
            maps.push_back(m.v.is_null() ? MorphingMap() : morphingMap(m));
        }
        // Pointers are taken only once maps is complete, so no later push_back can move the maps
        // they point to.
        for (MorphingMap& m : maps) {
            mapPointers.push_back(&m);
        }
    }
    std::vector<Body*> pointers;
    for (Body& b : profiles) {
        pointers.push_back(&b);
    }
    // Without a "maps" key the modeler is given no maps at all rather than a list of empty ones.
    return Body::skin(pointers.data(), static_cast<int>(pointers.size()), closed, split,
                      mapPointers.empty() ? nullptr : mapPointers.data());
}

Body ModelBuilder::extrusionAlongPath(const Value& p) {
    // The path is read as corners, with the node as params, so arcs along the path fall back to
    // the node's "approx".
    ProfilePolygon path = corners(required(p, "path"), p);
    const bool closed = flag(p, "closed", false);
    const bool check = flag(p, "checkSelfIntersection", true);
    const auto fixedGiven = optional(p, "fixedPoint");
    // By default the profile grows and turns about where the path starts, which lies in it.
    const Point3d fixed =
        fixedGiven ? point(*fixedGiven) : (path.points.empty() ? Point3d::kNull : path.points[0]);
    const auto scaleGiven = optional(p, "scale");
    const double factor = scaleGiven ? number(*scaleGiven) : 1.0;
    const auto twistGiven = optional(p, "twistAngle");
    const double twist = twistGiven ? angle(*twistGiven) : 0.0;
    const auto mapGiven = optional(p, "map");
    const MorphingMap map = mapGiven ? morphingMap(*mapGiven) : MorphingMap();
    const Body start = reference(required(p, "startProfile"));
    const auto endGiven = optional(p, "endProfile");
    // Without "endProfile" an empty default Body is passed.
    const Body end = endGiven ? reference(*endGiven) : Body();
    return Body::extrusionAlongPath(start, end, path.points.data(), path.data.data(), path.count(),
                                    closed, check, fixed, factor, twist, map);
}

Body ModelBuilder::rectangleToCircleReducer(const Value& p) {
    const Point3d corner = point(p, "corner");
    const Value sizes = required(p, "sizes");
    // Exactly two numbers, which become the rectangle's sizes along x and y.
    if (!sizes.v.is_array() || sizes.v.size() != 2) {
        throw wrongType(sizes, "two sizes [x, y]");
    }
    const double x = number(Value{sizes.v[0], JsonDocument::child(sizes.pointer, 0)});
    const double y = number(Value{sizes.v[1], JsonDocument::child(sizes.pointer, 1)});
    return Body::rectangleToCircleReducer(corner, Vector2d(x, y), circle(p, "topCircle"),
                                          approx(p, "approx"));
}

}  // namespace

// The folder for profile files is the directory of sourceName, so "models/a.json" looks in
// "models". A bare file name gives an empty folder, and relative names then resolve against the
// current directory.
Body buildModel(const std::string& sourceName, const std::string& text, ModelFiles files) {
    // Held in an optional because the document must be built inside the try but outlive it, since
    // ModelError positions are looked up in it afterwards.
    std::optional<JsonDocument> doc;
    try {
        doc.emplace(text);
    } catch (const JsonSyntaxError& e) {
        throw ToolError(sourceName + ":" + std::to_string(e.position.line) + ":" +
                        std::to_string(e.position.column) + ": " + e.what());
    }
    try {
        return ModelBuilder(*doc, std::filesystem::path(sourceName).parent_path(), files).build();
    } catch (const ModelError& e) {
        // An unknown pointer falls back to the start of the text.
        const TextPosition at =
            e.atKey ? doc->keyPosition(e.pointer) : doc->valuePosition(e.pointer);
        throw ToolError(sourceName + ":" + std::to_string(at.line) + ":" +
                        std::to_string(at.column) + ": " + e.message);
    }
}

}  // namespace FacetronTool
