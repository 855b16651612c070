// Loading a drawing: the file is split into group pairs and checked here (structure, numbers,
// declared counts against the data), the entities the database cannot hold are set aside,
// dxflib interprets the rest into staged entities, the block structure is checked, and only
// then does anything reach the database.

#include "platform/host/dxf/TsDxfReader.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDb3dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbLayerTableRecord.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolygonMesh.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbSpline.h"

namespace {

// π/180. dxflib gives ARC angles and INSERT rotations in degrees, and they are converted to
// radians before reaching the entities.
constexpr double kDegToRad = 0.017453292519943295;
// dxflib reads lines into buffers of 1024 characters; a longer line would stall its reader.
constexpr size_t kMaxLineLength = 1000;
// The most entities model space may stand for with every block reference followed.
constexpr double kMaxExpandedEntities = 10e6;

// One code/value pair. line is the 1-based line of the code, so error messages give line + 1 for a
// bad value.
struct Group {
    int code;
    std::string value;  // without surrounding white space
    int line;           // of the group code
};

// Thrown by every check. tsDxfLoadFromMemory turns it into the error text and eBadDxfFile.
struct BadDxf {
    std::string message;
};

// Strips spaces, tabs and carriage returns at both ends, so CRLF files read like LF ones. An
// all-blank line becomes empty.
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return "";
    }
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Codes whose values must be finite reals, such as 10 for a control point or 40 for a knot.
bool isRealCode(int c) {
    return (c >= 10 && c <= 59) || (c >= 110 && c <= 149) || (c >= 210 && c <= 239) ||
           (c >= 460 && c <= 469) || (c >= 1010 && c <= 1059);
}

// Codes whose values must be integers, such as 70 for flags, 62 for colour and 90 for a vertex
// count.
bool isIntegerCode(int c) {
    return (c >= 60 && c <= 99) || (c >= 170 && c <= 179) || (c >= 270 && c <= 289) ||
           (c >= 370 && c <= 389) || (c >= 400 && c <= 409) || (c >= 420 && c <= 429) ||
           (c >= 440 && c <= 459) || (c >= 1060 && c <= 1071);
}

// The whole string must be a base-10 integer in ±2147483647. For example, '5x' fails because end
// does not reach the terminator, and '99999999999' fails on errno or the range test.
bool parseInteger(const std::string& s, long& value) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    // errno is cleared so that an ERANGE left by an earlier call cannot fail this one.
    errno = 0;
    value = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && value >= -2147483647L && value <= 2147483647L;
}

// strtod accepts forms such as '1e3' or '.5'. 'inf' and 'nan' parse but are refused by the
// finiteness test, and trailing text is refused by the end test.
bool parseReal(const std::string& s, double& value) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    value = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(value);
}

// Splits the data into checked group pairs, up to the EOF marker.
std::vector<Group> readGroups(const std::string& data) {
    // No data at all is refused before any splitting.
    if (data.empty()) {
        throw BadDxf{"the file is empty"};
    }
    // Binary drawing-exchange files start with this 18-character sentinel, so they are refused
    // before being split into lines.
    if (data.compare(0, 18, "AutoCAD Binary DXF") == 0) {
        throw BadDxf{"binary drawing-exchange files are not supported, only ASCII ones"};
    }
    std::vector<std::string> lines;
    // A UTF-8 byte-order mark is skipped so that the first group code parses as a number.
    size_t start = data.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // The test is start <= size so that data ending in a newline yields a final empty line, which
    // is dropped below. Data without a final newline still gives its last line.
    while (start <= data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) {
            end = data.size();
        }
        // Measured before trimming, so a trailing '\r' or spaces count: a line of 1001 characters
        // fails.
        if (end - start > kMaxLineLength) {
            throw BadDxf{"line " + std::to_string(lines.size() + 1) + " is longer than " +
                         std::to_string(kMaxLineLength) + " characters"};
        }
        lines.push_back(data.substr(start, end - start));
        if (end == data.size()) {
            break;
        }
        start = end + 1;
    }
    // Only one trailing blank line is dropped, the empty one that a final newline leaves.
    if (!lines.empty() && trim(lines.back()).empty()) {
        lines.pop_back();
    }
    std::vector<Group> groups;
    // Lines pair up: an even index holds the code and the next line its value.
    for (size_t i = 0; i < lines.size(); i += 2) {
        const int lineNumber = static_cast<int>(i + 1);
        const std::string codeText = trim(lines[i]);
        long code = 0;
        // Codes are limited to 0..1071, the top of the ranges the type tests know.
        if (!parseInteger(codeText, code) || code < 0 || code > 1071) {
            throw BadDxf{"line " + std::to_string(lineNumber) + ": '" + codeText.substr(0, 40) +
                         "' is not a group code"};
        }
        // An odd number of lines leaves the last code without a value.
        if (i + 1 >= lines.size()) {
            throw BadDxf{"truncated: group code " + std::to_string(code) + " at line " +
                         std::to_string(lineNumber) + " has no value"};
        }
        Group g{static_cast<int>(code), trim(lines[i + 1]), lineNumber};
        long integer = 0;
        double real = 0;
        // Values are checked by code range only; other codes, such as names, keep any text.
        if (isRealCode(g.code) && !parseReal(g.value, real)) {
            throw BadDxf{"line " + std::to_string(lineNumber + 1) + ": '" + g.value.substr(0, 40) +
                         "' is not a finite number (group code " + std::to_string(code) + ")"};
        }
        if (isIntegerCode(g.code) && !parseInteger(g.value, integer)) {
            throw BadDxf{"line " + std::to_string(lineNumber + 1) + ": '" + g.value.substr(0, 40) +
                         "' is not an integer (group code " + std::to_string(code) + ")"};
        }
        // Reading stops at the first 0/EOF pair, so anything after it is never checked or loaded.
        const bool eof = g.code == 0 && g.value == "EOF";
        groups.push_back(std::move(g));
        if (eof) {
            return groups;
        }
    }
    // Running out of lines before the EOF marker counts as truncation, even when everything read
    // so far was well formed.
    throw BadDxf{"truncated: the data ends at line " + std::to_string(lines.size()) +
                 " without the EOF marker"};
}

// These are the record types the Adapter turns into entities, plus the block, vertex and
// sequence-end records their structure needs. Any other type in ENTITIES or BLOCKS is counted as
// skipped.
const std::set<std::string>& loadedTypes() {
    static const std::set<std::string> types = {
        "LINE",     "ARC",    "CIRCLE", "ELLIPSE", "SPLINE", "POINT", "LWPOLYLINE",
        "POLYLINE", "VERTEX", "SEQEND", "3DFACE",  "INSERT", "BLOCK", "ENDBLK"};
    return types;
}

// What the check of the group structure hands on: the groups dxflib is to see.
struct Filtered {
    // The groups dxflib is to see, in file order.
    std::vector<Group> groups;
    // How many records of each type were set aside, keyed by type, or by type plus " in paper
    // space".
    std::map<std::string, int> skipped;
};

// Counts the groups with the given code in the half-open range [begin, end) of one record.
int countCode(const std::vector<Group>& g, size_t begin, size_t end, int code) {
    int n = 0;
    for (size_t i = begin; i < end; ++i) {
        n += g[i].code == code ? 1 : 0;
    }
    return n;
}

// Gives the first parseable value of the code in the range, or def when the code is absent.
long intValue(const std::vector<Group>& g, size_t begin, size_t end, int code, long def) {
    for (size_t i = begin; i < end; ++i) {
        long v = 0;
        if (g[i].code == code && parseInteger(g[i].value, v)) {
            return v;
        }
    }
    return def;
}

// Compares a declared count with the number of item groups. For example, an LWPOLYLINE with 90 = 4
// but three 10 groups fails.
void checkCount(const std::vector<Group>& g, size_t begin, size_t end, int countCode_, int itemCode,
                const char* what) {
    const long declared = intValue(g, begin, end, countCode_, -1);
    const int actual = countCode(g, begin, end, itemCode);
    // A record without the count group gets -1 and passes unchecked.
    if (declared >= 0 && declared != actual) {
        throw BadDxf{g[begin].value + " at line " + std::to_string(g[begin].line) + " declares " +
                     std::to_string(declared) + " " + what + " but has " + std::to_string(actual)};
    }
    // A literal -1 is told apart from an absent count by counting the count groups themselves; any
    // value below -1 fails outright.
    if (declared < -1 || (declared == -1 && countCode(g, begin, end, countCode_) != 0)) {
        throw BadDxf{g[begin].value + " at line " + std::to_string(g[begin].line) +
                     " declares a negative number of " + what};
    }
}

// Walks sections and records; keeps the sections and records the loader uses.
Filtered filterGroups(const std::vector<Group>& g) {
    Filtered out;
    // Holds the name of the open section, empty between sections. Every check below tests this
    // state.
    std::string section;
    size_t i = 0;
    while (i < g.size()) {
        // Only a comment before the first record can reach this branch. Comments inside a record
        // travel with that record.
        if (g[i].code == 999) {  // comments may stand anywhere
            ++i;
            continue;
        }
        // Only groups before the first 0 group can get here, because each record below is consumed
        // up to the next 0 group.
        if (g[i].code != 0) {
            if (section.empty()) {
                throw BadDxf{"line " + std::to_string(g[i].line) + ": group code " +
                             std::to_string(g[i].code) + " outside any section"};
            }
            ++i;
            continue;
        }
        // A record runs from its 0 group to the next one.
        size_t end = i + 1;
        while (end < g.size() && g[end].code != 0) {
            ++end;
        }
        const std::string& type = g[i].value;
        // Sections may not nest, and the name must be the group right after the 0 group, as in
        // 0/SECTION then 2/ENTITIES.
        if (type == "SECTION") {
            if (!section.empty()) {
                throw BadDxf{"line " + std::to_string(g[i].line) + ": section " + section +
                             " is not closed before the next one"};
            }
            if (end == i + 1 || g[i + 1].code != 2) {
                throw BadDxf{"line " + std::to_string(g[i].line) + ": section without a name"};
            }
            section = g[i + 1].value;
            out.groups.insert(out.groups.end(), g.begin() + i, g.begin() + end);
        } else if (type == "ENDSEC") {
            if (section.empty()) {
                throw BadDxf{"line " + std::to_string(g[i].line) + ": ENDSEC outside a section"};
            }
            section.clear();
            out.groups.insert(out.groups.end(), g.begin() + i, g.begin() + end);
        } else if (type == "EOF") {
            // An EOF marker inside an open section means the file was cut short.
            if (!section.empty()) {
                throw BadDxf{"truncated: section " + section + " is not closed at the EOF marker"};
            }
            out.groups.push_back(g[i]);
        } else if (section.empty()) {
            throw BadDxf{"line " + std::to_string(g[i].line) + ": " + type.substr(0, 40) +
                         " outside any section"};
        } else if (section == "HEADER") {
            out.groups.insert(out.groups.end(), g.begin() + i, g.begin() + end);
        } else if (section == "TABLES") {
            if (type == "LAYER") {
                out.groups.insert(out.groups.end(), g.begin() + i, g.begin() + end);
            }
        } else if (section == "ENTITIES" || section == "BLOCKS") {
            if (loadedTypes().count(type) == 0) {
                ++out.skipped[type];
            } else if (section == "ENTITIES" && intValue(g, i + 1, end, 67, 0) == 1) {
                ++out.skipped[type + " in paper space"];
            } else {
                if (type == "LWPOLYLINE") {
                    checkCount(g, i, end, 90, 10, "vertices");
                }
                if (type == "SPLINE") {
                    checkCount(g, i, end, 72, 40, "knots");
                    checkCount(g, i, end, 73, 10, "control points");
                    checkCount(g, i, end, 74, 11, "fit points");
                    // Weights (41) are optional, but when present there must be one per control
                    // point: four control points with three weights fails.
                    const int weights = countCode(g, i, end, 41);
                    if (weights != 0 && weights != countCode(g, i, end, 10)) {
                        throw BadDxf{"SPLINE at line " + std::to_string(g[i].line) + " has " +
                                     std::to_string(weights) + " weights for " +
                                     std::to_string(countCode(g, i, end, 10)) + " control points"};
                    }
                }
                out.groups.insert(out.groups.end(), g.begin() + i, g.begin() + end);
            }
        }
        // Records are consumed whole, so the loop lands on the next 0 group.
        i = end;
    }
    return out;
}

// ---- staging

struct StagedEntity {
    // Owned here until commit; it is released only when the database accepts it.
    std::unique_ptr<TsDbEntity> entity;
    // The record type it came from, used as the key of report.loaded.
    std::string type;
    std::string layer;
    std::string insertedBlock;  // INSERT only
    int line = 0;
};

// Block names are kept as written; every lookup compares them upper-cased.
struct StagedBlock {
    std::string name;
    TsGePoint3d origin;
    std::vector<StagedEntity> entities;
    int line = 0;
};

// Everything dxflib produced, held apart from the database until checkBlocks has passed.
struct Staging {
    std::vector<DL_LayerData> layers;
    std::vector<StagedBlock> blocks;
    std::vector<StagedEntity> modelSpace;
    // -1 and 0 mean the header gave no value; commit applies only isolines >= 0 and ltscale > 0.
    int isolines = -1;
    double ltscale = 0;
};

// Receives dxflib's callbacks. dxflib reports a record only when the next 0 group arrives, so
// mCompletedType and mCompletedLine name the record being reported, while mRawType and mRaw gather
// the one being read.
class Adapter : public DL_CreationAdapter {
public:
    Adapter(DL_Dxf& dxf, const std::vector<Group>& groups, Staging& staging)
        : mDxf(dxf), mGroups(groups), mStaging(staging) {}

    const std::string& error() const { return mError; }

    // Every group passes here first: it tells which record dxflib is completing (the one
    // before the 0 group), and it collects the polyface face records dxflib leaves out.
    void processCodeValuePair(unsigned int code, const std::string& value) override {
        // The text handed to dxflib is exactly the filtered groups, so this running count indexes
        // mGroups to recover the source line.
        const size_t index = mPairs++;
        if (code == 0) {
            // The previous record is complete at this point, so a face record is finished before
            // the state moves on.
            finishRawRecord();
            mCompletedType = mRawType;
            mCompletedLine = mRawLine;
            mRawType = value;
            mRawLine = index < mGroups.size() ? mGroups[index].line : 0;
            mRaw.clear();
            // A block or section end closes any polyline, so later vertices cannot attach to it.
            if (value == "ENDSEC" || value == "ENDBLK") {
                mPolyline = nullptr;
            }
        } else if (mRaw.count(static_cast<int>(code)) == 0) {
            mRaw[static_cast<int>(code)] = value;
        }
    }

    // Only $ISOLINES is taken; other integer header variables are ignored.
    void setVariableInt(const std::string& key, int value, int) override {
        if (key == "$ISOLINES") {
            mStaging.isolines = value;
        }
    }
    void setVariableDouble(const std::string& key, double value, int) override {
        if (key == "$LTSCALE") {
            mStaging.ltscale = value;
        }
    }

    // A layer that is off has a negative colour number; dxflib's flag does not always say so.
    void addLayer(const DL_LayerData& data) override {
        DL_LayerData layer = data;
        // getIntValue reads the current record's group 62, defaulting to 7, so a colour of -5
        // turns the layer off.
        layer.off = data.off || mDxf.getIntValue(62, 7) < 0;
        mStaging.layers.push_back(layer);
    }

    // Pending spline data is flushed first because it belongs to the previous entity.
    // mCompletedLine is the line of this block's 0/BLOCK group.
    void addBlock(const DL_BlockData& data) override {
        flushSpline();
        mStaging.blocks.push_back(
            StagedBlock{data.name, TsGePoint3d(data.bpx, data.bpy, data.bpz), {}, mCompletedLine});
        mInBlock = true;
        mPolyline = nullptr;
    }
    void endBlock() override {
        flushSpline();
        mInBlock = false;
        mPolyline = nullptr;
    }

    // End points are kept as read, with the extrusion set only as the normal. Circle and arc
    // centres, by contrast, are taken from object coordinates into world coordinates.
    void addLine(const DL_LineData& d) override {
        auto* line = new TsDbLine(TsGePoint3d(d.x1, d.y1, d.z1), TsGePoint3d(d.x2, d.y2, d.z2));
        line->setNormal(extrusion());
        line->setThickness(thickness());
        add(line);
    }

    void addPoint(const DL_PointData& d) override {
        auto* point = new TsDbPoint(TsGePoint3d(d.x, d.y, d.z));
        point->setNormal(extrusion());
        point->setThickness(thickness());
        add(point);
    }

    void addCircle(const DL_CircleData& d) override {
        const TsGeVector3d n = extrusion();
        auto* circle = new TsDbCircle(ocsToWorld(n, d.cx, d.cy, d.cz), n, d.radius);
        circle->setThickness(thickness());
        add(circle);
    }

    void addArc(const DL_ArcData& d) override {
        const TsGeVector3d n = extrusion();
        auto* arc = new TsDbArc(ocsToWorld(n, d.cx, d.cy, d.cz), n, d.radius, d.angle1 * kDegToRad,
                                d.angle2 * kDegToRad);
        arc->setThickness(thickness());
        add(arc);
    }

    // The ellipse's axis vector, ratio and start and end parameters go through without the degree
    // conversion that arc angles get.
    void addEllipse(const DL_EllipseData& d) override {
        add(new TsDbEllipse(TsGePoint3d(d.cx, d.cy, d.cz), extrusion(),
                            TsGeVector3d(d.mx, d.my, d.mz), d.ratio, d.angle1, d.angle2));
    }

    void add3dFace(const DL_3dFaceData& d) override {
        // Bits 1, 2, 4 and 8 of group 70 hide edges one to four. Each edge is visible while its
        // bit is clear, so 70 = 5 hides the first and third edges.
        const int invisible = mDxf.getIntValue(70, 0);
        TsGePoint3d p[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = TsGePoint3d(d.x[i], d.y[i], d.z[i]);
        }
        add(new TsDbFace(p[0], p[1], p[2], p[3], (invisible & 1) == 0, (invisible & 2) == 0,
                         (invisible & 4) == 0, (invisible & 8) == 0));
    }

    // The spline is staged empty at once. add runs before mSpline is replaced, so it flushes the
    // previous spline first.
    void addSpline(const DL_SplineData& d) override {
        TsDbSpline* spline = new TsDbSpline();
        add(spline);
        mSpline = spline;
        mSplineDegree = static_cast<int>(d.degree);
        mSplineFlags = d.flags;
        mSplinePoints = TsArray<TsGePoint3d>();
        mSplineWeights = TsArray<double>();
        mSplineKnots = TsArray<double>();
        mSplineFit = TsArray<TsGePoint3d>();
    }

    // The spline's data arrives piece by piece after it; it is set once all of it is there.
    void flushSpline() {
        // Called before any other entity is added, at block and section ends, and after reading,
        // so each spline's data is set once.
        if (mSpline != nullptr) {
            updateSpline();
            mSpline = nullptr;
        }
    }
    void endSection() override { flushSpline(); }
    // Every control point brings a weight; updateSpline later decides from them whether the spline
    // is rational.
    void addControlPoint(const DL_ControlPointData& d) override {
        if (mSpline != nullptr) {
            mSplinePoints.append(TsGePoint3d(d.x, d.y, d.z));
            mSplineWeights.append(d.w);
        }
    }
    void addKnot(const DL_KnotData& d) override {
        if (mSpline != nullptr) {
            mSplineKnots.append(d.k);
        }
    }
    void addFitPoint(const DL_FitPointData& d) override {
        if (mSpline != nullptr) {
            mSplineFit.append(TsGePoint3d(d.x, d.y, d.z));
        }
    }

    // dxflib reports LWPOLYLINE and POLYLINE here alike, so mCompletedType tells them apart. For
    // POLYLINE the flags choose the kind: 64 polyface mesh, then 16 polygon mesh, then 8 3D
    // polyline, otherwise 2D.
    void addPolyline(const DL_PolylineData& d) override {
        const TsGeVector3d n = extrusion();
        const int flags = d.flags;
        TsDbEntity* made = nullptr;
        if (mCompletedType == "LWPOLYLINE") {
            auto* p = new TsDbPolyline();
            p->setClosed((flags & 1) != 0);
            p->setNormal(n);
            // A lightweight polyline takes its elevation from group 38; a 2D heavy polyline below
            // takes it from group 30.
            p->setElevation(mDxf.getRealValue(38, 0));
            p->setThickness(thickness());
            made = p;
        } else if ((flags & 64) != 0) {
            made = new TsDbPolyFaceMesh();
        } else if ((flags & 16) != 0) {
            const long m = mDxf.getIntValue(71, 0), nn = mDxf.getIntValue(72, 0);
            // Each mesh size must lie in 0..32767 before construction, so 71 = 40000 fails the
            // load.
            if (m < 0 || m > 32767 || nn < 0 || nn > 32767) {
                fail("POLYLINE at line " + std::to_string(mCompletedLine) + " declares a mesh of " +
                     std::to_string(m) + " x " + std::to_string(nn) + " vertices");
                return;
            }
            const int surface = mDxf.getIntValue(75, 0);
            // Surface types 5, 6 and 8 pick the smoothed kinds; any other value gives a simple
            // mesh.
            auto* mesh = new TsDbPolygonMesh(surface == 5   ? kQuadSurfaceMesh
                                             : surface == 6 ? kCubicSurfaceMesh
                                             : surface == 8 ? kBezierSurfaceMesh
                                                            : kSimpleMesh,
                                             static_cast<int>(m), static_cast<int>(nn));
            mesh->setMClosed((flags & 1) != 0);
            mesh->setNClosed((flags & 32) != 0);
            made = mesh;
        } else if ((flags & 8) != 0) {
            auto* p = new TsDb3dPolyline();
            p->setClosed((flags & 1) != 0);
            const int surface = mDxf.getIntValue(75, 0);
            // Flag 4 marks a spline fit; surface type 5 makes it quadratic and anything else
            // cubic.
            if ((flags & 4) != 0) {
                p->setPolyType(surface == 5 ? k3dQuadSplinePoly : k3dCubicSplinePoly);
            }
            made = p;
        } else {
            auto* p = new TsDb2dPolyline();
            p->setClosed((flags & 1) != 0);
            p->setNormal(n);
            p->setElevation(mDxf.getRealValue(30, 0));
            p->setThickness(thickness());
            const int surface = mDxf.getIntValue(75, 0);
            if ((flags & 4) != 0) {
                p->setPolyType(surface == 5 ? k2dQuadSplinePoly : k2dCubicSplinePoly);
            } else if ((flags & 2) != 0) {
                p->setPolyType(k2dFitCurvePoly);
            }
            made = p;
        }
        // add clears mPolyline, so the new polyline is recorded only afterwards, ready for its
        // vertices.
        add(made);
        mPolyline = made;
    }

    void addVertex(const DL_VertexData& d) override {
        if (mPolyline == nullptr) {
            return;  // a vertex without its polyline carries nothing to load
        }
        // For LWPOLYLINE points the completed type is LWPOLYLINE, so their flags stay 0.
        const int flags = mCompletedType == "VERTEX" ? mDxf.getIntValue(70, 0) : 0;
        if (auto* lw = TsDbPolyline::cast(mPolyline)) {
            lw->addVertexAt(lw->numVerts(), TsGePoint2d(d.x, d.y), d.bulge);
        } else if (auto* p2 = TsDb2dPolyline::cast(mPolyline)) {
            // A 2D vertex takes the polyline's elevation as its z, and its widths from groups 40
            // and 41.
            auto* v = new TsDb2dVertex(TsGePoint3d(d.x, d.y, p2->elevation()), d.bulge,
                                       mDxf.getRealValue(40, 0), mDxf.getRealValue(41, 0));
            // Flags are tested in order 16, 8, 1, so flags of 24 give a spline control vertex.
            v->setVertexType((flags & 16) != 0  ? k2dSplineCtlVertex
                             : (flags & 8) != 0 ? k2dSplineFitVertex
                             : (flags & 1) != 0 ? k2dCurveFitVertex
                                                : k2dVertex);
            p2->appendVertex(v);
        } else if (auto* p3 = TsDb3dPolyline::cast(mPolyline)) {
            auto* v = new TsDb3dPolylineVertex(TsGePoint3d(d.x, d.y, d.z));
            v->setVertexType((flags & 16) != 0  ? k3dControlVertex
                             : (flags & 8) != 0 ? k3dFitVertex
                                                : k3dSimpleVertex);
            p3->appendVertex(v);
        } else if (auto* mesh = TsDbPolygonMesh::cast(mPolyline)) {
            mesh->appendVertex(new TsDbPolygonMeshVertex(TsGePoint3d(d.x, d.y, d.z)));
        } else if (auto* faces = TsDbPolyFaceMesh::cast(mPolyline)) {
            faces->appendVertex(new TsDbPolyFaceMeshVertex(TsGePoint3d(d.x, d.y, d.z)));
        }
    }

    void addInsert(const DL_InsertData& d) override {
        const TsGeVector3d n = extrusion();
        // Columns or rows below 1 count as 1, so a plain INSERT gives one reference.
        const int columns = std::max(1, d.cols), rows = std::max(1, d.rows);
        // The product is computed in long so that huge counts cannot overflow before the test; 200
        // x 60 = 12000 fails.
        if (static_cast<long>(columns) * rows > 10000) {
            fail("MINSERT at line " + std::to_string(mCompletedLine) + " asks for " +
                 std::to_string(columns) + " x " + std::to_string(rows) + " copies");
            return;
        }
        const double angle = d.angle * kDegToRad;
        const TsGeMatrix3d ocs = TsGeMatrix3d::planeToWorld(n);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // Array copies step along the reference's turned X and Y axes.
                const double ox = c * d.colSp, oy = r * d.rowSp;
                // The offset is turned by the rotation, so at 90° a column step of 2 moves the
                // copy by (0, 2).
                const TsGePoint3d p(d.ipx + ox * std::cos(angle) - oy * std::sin(angle),
                                    d.ipy + ox * std::sin(angle) + oy * std::cos(angle), d.ipz);
                auto* ref = new TsDbBlockReference();
                // The insertion point is read in the reference's object coordinates and taken to
                // world coordinates; the reference keeps the normal.
                ref->setPosition(ocs * p);
                ref->setNormal(n);
                ref->setRotation(angle);
                ref->setScaleFactors(TsGeScale3d(d.sx, d.sy, d.sz));
                StagedEntity& staged = add(ref);
                // The name stays for checkBlocks to verify and for commit to link the reference.
                staged.insertedBlock = d.name;
            }
        }
    }

private:
    // Only the first message is kept; later problems do not overwrite it.
    void fail(const std::string& message) {
        if (mError.empty()) {
            mError = message;
        }
    }

    // A face record of a polyface mesh: dxflib reports no vertex for it.
    void finishRawRecord() {
        // Runs at the next 0 group, when mRaw holds the whole VERTEX record. Only VERTEX records
        // under a polyface mesh with flag 128 set and 64 clear are taken, with the indices in
        // groups 71..74.
        if (mRawType != "VERTEX" || mPolyline == nullptr) {
            return;
        }
        const int flags = rawInt(70, 0);
        auto* mesh = TsDbPolyFaceMesh::cast(mPolyline);
        if (mesh == nullptr || (flags & 128) == 0 || (flags & 64) != 0) {
            return;
        }
        std::int16_t index[4];
        for (int k = 0; k < 4; ++k) {
            const int v = rawInt(71 + k, 0);
            // Anything outside ±32767 fails the load rather than being cut to 16 bits.
            if (v < -32767 || v > 32767) {
                fail("face record at line " + std::to_string(mRawLine) + " names vertex " +
                     std::to_string(v));
                return;
            }
            index[k] = static_cast<std::int16_t>(v);
        }
        mesh->appendFaceRecord(new TsDbFaceRecord(index[0], index[1], index[2], index[3]));
    }

    // Uses atoi on the first value of the code. readGroups has already checked codes 70..74 as
    // integers.
    int rawInt(int code, int def) const {
        const auto it = mRaw.find(code);
        return it != mRaw.end() ? std::atoi(it->second.c_str()) : def;
    }

    // Groups 210, 220 and 230 default to (0,0,1). A zero vector, such as all three given as 0,
    // falls back to the Z axis instead of giving a zero normal.
    TsGeVector3d extrusion() {
        const TsGeVector3d n(mDxf.getRealValue(210, 0), mDxf.getRealValue(220, 0),
                             mDxf.getRealValue(230, 1));
        const TsGeVector3d unit = n.normal();
        return unit.isZeroLength() ? TsGeVector3d::kZAxis : unit;
    }

    double thickness() { return mDxf.getRealValue(39, 0); }

    static TsGePoint3d ocsToWorld(const TsGeVector3d& n, double x, double y, double z) {
        return TsGeMatrix3d::planeToWorld(n) * TsGePoint3d(x, y, z);
    }

    // The spline is rational when any weight differs from exactly 1.0, so weights 1, 1, 0.5 make
    // it rational. Flag 1 marks it closed and flag 2 periodic.
    void updateSpline() {
        bool rational = false;
        for (double w : mSplineWeights) {
            rational = rational || w != 1.0;
        }
        const int flags = mSplineFlags;
        mSpline->setNurbsData(mSplineDegree, rational, (flags & 1) != 0, (flags & 2) != 0,
                              mSplinePoints, mSplineKnots, mSplineWeights);
        mSpline->setFitPoints(mSplineFit);
    }

    // Every entity passes here: any pending spline is flushed, the open polyline is ended, and
    // colour and linetype come from dxflib's current attributes. The entity is then staged in the
    // open block or in model space.
    StagedEntity& add(TsDbEntity* entity) {
        flushSpline();
        mPolyline = nullptr;
        const DL_Attributes attributes = getAttributes();
        entity->setColorIndex(attributes.getColor());
        entity->setLinetype(attributes.getLinetype());
        std::vector<StagedEntity>& list = mInBlock && !mStaging.blocks.empty()
                                              ? mStaging.blocks.back().entities
                                              : mStaging.modelSpace;
        list.push_back(StagedEntity{std::unique_ptr<TsDbEntity>(entity), mCompletedType,
                                    attributes.getLayer(), "", mCompletedLine});
        // The reference stays valid only until the next push_back to the same list; addInsert uses
        // it at once.
        return list.back();
    }

    DL_Dxf& mDxf;
    const std::vector<Group>& mGroups;
    Staging& mStaging;
    std::string mError;
    size_t mPairs = 0;
    std::string mRawType, mCompletedType;
    int mRawLine = 0, mCompletedLine = 0;
    std::map<int, std::string> mRaw;
    bool mInBlock = false;
    // Not owning; the staged entity owns what this and mSpline point to.
    TsDbEntity* mPolyline = nullptr;
    TsDbSpline* mSpline = nullptr;
    int mSplineDegree = 0;
    int mSplineFlags = 0;
    TsArray<TsGePoint3d> mSplinePoints;
    TsArray<double> mSplineWeights;
    TsArray<double> mSplineKnots;
    TsArray<TsGePoint3d> mSplineFit;
};

// Block names compare case-insensitively through this, so 'Door' and 'DOOR' are one name.
std::string upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// Undefined blocks, blocks inserting themselves and nesting too deep.
void checkBlocks(const Staging& staging) {
    std::map<std::string, const StagedBlock*> byName;
    for (const StagedBlock& b : staging.blocks) {
        // Two blocks differing only in case count as the same block defined twice.
        if (!byName.emplace(upper(b.name), &b).second) {
            throw BadDxf{"block '" + b.name + "' at line " + std::to_string(b.line) +
                         " is defined twice"};
        }
    }
    // Every INSERT must name a defined block. This runs first, so the byName.at calls below cannot
    // fail.
    auto checkInsert = [&](const StagedEntity& e) {
        if (!e.insertedBlock.empty() && byName.count(upper(e.insertedBlock)) == 0) {
            throw BadDxf{"INSERT at line " + std::to_string(e.line) + " names block '" +
                         e.insertedBlock + "', which is not defined"};
        }
    };
    for (const StagedEntity& e : staging.modelSpace) {
        checkInsert(e);
    }
    for (const StagedBlock& b : staging.blocks) {
        for (const StagedEntity& e : b.entities) {
            checkInsert(e);
        }
    }
    // Depth of each block's nesting, by depth-first search; a block met on its own path
    // inserts itself.
    std::map<std::string, int> depth;
    std::set<std::string> onPath;
    // depth remembers finished blocks so that shared ones are searched once; onPath holds the
    // current chain.
    std::function<int(const StagedBlock&)> visit = [&](const StagedBlock& b) -> int {
        const std::string key = upper(b.name);
        const auto known = depth.find(key);
        if (known != depth.end()) {
            return known->second;
        }
        if (onPath.count(key) != 0) {
            throw BadDxf{"block '" + b.name + "' inserts itself"};
        }
        // Checked before going deeper, so recursion stops once the chain is longer than
        // kMaxNesting.
        if (onPath.size() > static_cast<size_t>(TsDbBlockReference::kMaxNesting)) {
            throw BadDxf{"blocks nest deeper than " +
                         std::to_string(TsDbBlockReference::kMaxNesting) + " levels (at block '" +
                         b.name + "')"};
        }
        onPath.insert(key);
        int deepest = 0;
        for (const StagedEntity& e : b.entities) {
            if (!e.insertedBlock.empty()) {
                deepest = std::max(deepest, 1 + visit(*byName.at(upper(e.insertedBlock))));
            }
        }
        onPath.erase(key);
        depth[key] = deepest;
        return deepest;
    };
    for (const StagedBlock& b : staging.blocks) {
        // A block's depth is the longest chain of inserts below it; a block with no inserts has
        // depth 0.
        if (visit(b) > TsDbBlockReference::kMaxNesting) {
            throw BadDxf{"blocks nest deeper than " +
                         std::to_string(TsDbBlockReference::kMaxNesting) + " levels (at block '" +
                         b.name + "')"};
        }
    }
    // How many entities each block stands for once its references are followed: blocks that
    // each insert the next many times would make a small file draw without end.
    std::map<std::string, double> expanded;
    // Remembered per block, so a block inserted many times is counted once. Doubles absorb huge
    // totals: ten blocks each inserting the next ten times give more than 10^10 for the outermost
    // one.
    std::function<double(const StagedBlock&)> size = [&](const StagedBlock& b) -> double {
        const std::string key = upper(b.name);
        const auto known = expanded.find(key);
        if (known != expanded.end()) {
            return known->second;
        }
        double n = 0;
        for (const StagedEntity& e : b.entities) {
            n += 1 + (e.insertedBlock.empty() ? 0 : size(*byName.at(upper(e.insertedBlock))));
        }
        expanded[key] = n;
        return n;
    };
    double total = 0;
    for (const StagedEntity& e : staging.modelSpace) {
        total += 1 + (e.insertedBlock.empty() ? 0 : size(*byName.at(upper(e.insertedBlock))));
    }
    // kMaxExpandedEntities is 10e6, that is ten million.
    if (total > kMaxExpandedEntities) {
        throw BadDxf{"the drawing's block references expand to more than " +
                     std::to_string(static_cast<long>(kMaxExpandedEntities)) + " entities"};
    }
}

// An empty name means layer "0". An unknown name gets a new layer counted in layersMade; if the
// database refuses it, the entity goes on layer zero.
TsDbObjectId layerFor(TsDbDatabase& db, const std::string& name, int& layersMade) {
    const std::string n = name.empty() ? "0" : name;
    TsDbObjectId id = db.layerId(n);
    if (id.isNull()) {
        auto* layer = new TsDbLayerTableRecord(n);
        if (db.addLayer(id, layer) != Tesk::eOk) {
            delete layer;
            return db.layerZero();
        }
        ++layersMade;
    }
    return id;
}

// Nothing reaches the database before this runs, so a file rejected by any earlier check leaves it
// untouched.
void commit(Staging& staging, TsDbDatabase& db, TsDxfLoadReport& report) {
    int layersMade = 0;
    // Existing layers are reused and take the file's frozen and off state; flag bit 1 means
    // frozen.
    for (const DL_LayerData& l : staging.layers) {
        TsDbObjectId id = db.layerId(l.name);
        if (id.isNull()) {
            auto* layer = new TsDbLayerTableRecord(l.name);
            if (db.addLayer(id, layer) != Tesk::eOk) {
                // The database did not take the record, so it is deleted here.
                delete layer;
                continue;
            }
            ++layersMade;
        }
        TsDbLayerTableRecord* layer = nullptr;
        if (tsdbOpenObject(layer, id, TsDb::kForWrite) == Tesk::eOk) {
            layer->setIsFrozen((l.flags & 1) != 0);
            layer->setIsOff(l.off);
            layer->close();
        }
    }
    // Blocks first, so that references find them; a name the database already has (its model
    // space, or a block loaded before) gets a fresh name of its own.
    std::map<std::string, TsDbObjectId> blockIds;
    for (StagedBlock& b : staging.blocks) {
        const std::string key = upper(b.name);
        // A block named like model space is not made. Its own entities are never placed, and
        // references to it are counted as skipped.
        if (key == upper(TsDbDatabase::kModelSpace)) {
            continue;
        }
        std::string name = b.name;
        // A taken name gets a suffix: 'DOOR' becomes 'DOOR$1', then 'DOOR$2'.
        for (int k = 1; !db.blockId(name).isNull(); ++k) {
            name = b.name + "$" + std::to_string(k);
        }
        TsDbObjectId id;
        auto* block = new TsDbBlockTableRecord(name);
        block->setOrigin(b.origin);
        db.addBlock(id, block);
        // Keyed by the upper-cased name from the file, whatever name the block finally got.
        blockIds[key] = id;
        ++report.blocks;
    }
    auto place = [&](StagedEntity& e, TsDbBlockTableRecord* target) {
        if (auto* ref = TsDbBlockReference::cast(e.entity.get())) {
            const auto it = blockIds.find(upper(e.insertedBlock));
            if (it == blockIds.end()) {
                ++report.skipped["INSERT of model space"];
                return;
            }
            // The reference is linked by id, so every block must exist before any entity is
            // placed.
            ref->setBlockTableRecord(it->second);
        }
        e.entity->setLayer(layerFor(db, e.layer, layersMade));
        TsDbObjectId id;
        if (target->appendTsDbEntity(id, e.entity.get()) == Tesk::eOk) {
            // Ownership passes to the block only on success; otherwise the unique_ptr deletes the
            // entity along with the staging.
            e.entity.release();
            ++report.loaded[e.type];
        }
    };
    // Block contents are placed before model space, each into its opened block record.
    for (StagedBlock& b : staging.blocks) {
        const auto it = blockIds.find(upper(b.name));
        TsDbBlockTableRecord* block = nullptr;
        if (it == blockIds.end() ||
            tsdbOpenObject(block, it->second, TsDb::kForWrite) != Tesk::eOk) {
            continue;
        }
        for (StagedEntity& e : b.entities) {
            place(e, block);
        }
        block->close();
    }
    TsDbBlockTableRecord* model = nullptr;
    if (tsdbOpenObject(model, db.modelSpaceId(), TsDb::kForWrite) == Tesk::eOk) {
        for (StagedEntity& e : staging.modelSpace) {
            place(e, model);
        }
        model->close();
    }
    if (staging.isolines >= 0) {
        db.setIsolines(staging.isolines);
    }
    if (staging.ltscale > 0) {
        db.setLtscale(staging.ltscale);
    }
    report.layers = layersMade;
}

}  // namespace

// Sums the per-type counts.
int TsDxfLoadReport::numLoaded() const {
    int n = 0;
    for (const auto& e : loaded) {
        n += e.second;
    }
    return n;
}

int TsDxfLoadReport::numSkipped() const {
    int n = 0;
    for (const auto& e : skipped) {
        n += e.second;
    }
    return n;
}

// Produces text such as "a.dxf: 12 entities loaded in 2 blocks and model space, 3 layers; skipped:
// 1 HATCH", with skipped types in the map's sorted order.
std::string TsDxfLoadReport::summary(const std::string& name) const {
    std::string s = name + ": " + std::to_string(numLoaded()) + " entities loaded in " +
                    std::to_string(blocks) + " blocks and model space, " + std::to_string(layers) +
                    " layers";
    if (!skipped.empty()) {
        s += "; skipped:";
        bool first = true;
        for (const auto& e : skipped) {
            s += (first ? " " : ", ") + std::to_string(e.second) + " " + e.first;
            first = false;
        }
    }
    return s;
}

Tesk::ErrorStatus tsDxfLoadFromMemory(const std::string& data, const std::string& name,
                                      TsDbDatabase& database, TsDxfLoadReport& report,
                                      std::string& error) {
    // The report and error are cleared first and cleared again on failure, so a failed load
    // reports no counts.
    report = TsDxfLoadReport();
    error.clear();
    try {
        const std::vector<Group> groups = readGroups(data);
        Filtered filtered = filterGroups(groups);
        std::string text;
        // The text is rebuilt from trimmed values joined by '\n', so dxflib sees only checked
        // groups.
        for (const Group& g : filtered.groups) {
            text += std::to_string(g.code);
            text += '\n';
            text += g.value;
            text += '\n';
        }
        Staging staging;
        DL_Dxf dxf;
        Adapter adapter(dxf, filtered.groups, staging);
        // dxflib passes every group to processCodeValuePair only when it reads a file by name
        // (its stream reader skips that callback), so the checked data goes through an
        // anonymous in-memory file.
        const int fd = memfd_create("tsdxf", MFD_CLOEXEC);
        if (fd < 0) {
            throw BadDxf{"cannot make a scratch file for the loader"};
        }
        size_t written = 0;
        // write may take only part of the data, so it loops until every byte is in.
        while (written < text.size()) {
            const ssize_t n = write(fd, text.data() + written, text.size() - written);
            if (n <= 0) {
                close(fd);
                throw BadDxf{"cannot fill the loader's scratch file"};
            }
            written += static_cast<size_t>(n);
        }
        // Through /proc/self/fd the open memfd is read by name. It is closed right after, whether
        // or not dxflib succeeded.
        const bool opened = dxf.in("/proc/self/fd/" + std::to_string(fd), &adapter);
        close(fd);
        if (!opened) {
            throw BadDxf{"the loader cannot read its scratch file"};
        }
        // Flushes a spline still pending after dxflib returns.
        adapter.flushSpline();
        // Problems the Adapter found while staging fail the whole load with its first message.
        if (!adapter.error().empty()) {
            throw BadDxf{adapter.error()};
        }
        // Block structure is checked only after all blocks and references are staged, and before
        // commit.
        checkBlocks(staging);
        report.skipped = filtered.skipped;
        commit(staging, database, report);
        return Tesk::eOk;
    } catch (const BadDxf& bad) {
        error = name + ": " + bad.message;
    } catch (const std::bad_alloc&) {
        error = name + ": not enough memory to load the drawing";
    }
    report = TsDxfLoadReport();
    return Tesk::eBadDxfFile;
}

Tesk::ErrorStatus tsDxfLoad(const std::string& path, TsDbDatabase& database,
                            TsDxfLoadReport& report, std::string& error) {
    // Read in binary so that line endings reach readGroups untouched; trim then removes any '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report = TsDxfLoadReport();
        error = path + ": cannot open the file";
        return Tesk::eFileNotFound;
    }
    std::ostringstream data;
    data << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot read the file";
        return Tesk::eFileError;
    }
    return tsDxfLoadFromMemory(data.str(), path, database, report, error);
}
