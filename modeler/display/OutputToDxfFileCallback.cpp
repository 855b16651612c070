/*
 * Writes DXF entities through the group writer w_. The naming constructor opens the file and
 * writes the start of the ENTITIES section. Each output method then adds one entity. close() or
 * the destructor writes ENDSEC and EOF and closes the file. Once close() or releaseFile() has
 * cleared the writer's file, the destructor writes nothing, and line and arc outputs throw
 * eFilePointerIsNull. Triangles and strips go to layer "0" in their face's colour; lines and arcs
 * go to a visibility layer and are skipped for edge colour -1.
 */
#include "modeler/display/OutputToDxfFileCallback.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/Tolerances.h"
#include "modeler/topology/Edge.h"
#include "modeler/topology/Face.h"
#include "modeler/topology/Vertex.h"

namespace Facetron {

namespace {

const char* layerOf(bool visible) {
    return visible ? "FACETRON_VISIBLE" : "FACETRON_HIDDEN";
}

}  // namespace

// A name of four characters or fewer is tested whole: ".DXF" stays as it is and "a.dx" becomes
// "a.dx.dxf". "part.Dxf" keeps its name because only the lower-cased last four characters are
// compared.
void appendDxfExtension(const char* in, char* out) {
    const std::size_t n = std::strlen(in);
    std::memcpy(out, in, n + 1);
    const char* tail = n > 4 ? in + n - 4 : in;
    char lower[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 4 && tail[i] != '\0'; ++i) {
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(tail[i])));
    }
    if (std::strcmp(lower, ".dxf") != 0) {
        std::strcat(out, ".dxf");
    }
}

OutputToDxfFileCallback::OutputToDxfFileCallback(const char* name) : byLayer_(false) {
    if (name == nullptr) {
        throw eFileNameIsNull;
    }
    // Room for the name, the four characters of ".dxf" and the terminator.
    std::vector<char> fileName(std::strlen(name) + 5);
    appendDxfExtension(name, fileName.data());
    w_.setFile(std::fopen(fileName.data(), "w"));
    // A constructor that throws gets no destructor call, so an opened file must be closed here
    // before the exception goes on.
    try {
        w_.g(999, "This file was produced by Facetron facetted solid modeler");
        w_.g(0, "SECTION");
        w_.g(2, "ENTITIES");
    } catch (...) {
        if (w_.file() != nullptr) {
            std::fclose(w_.file());
        }
        throw;
    }
}

OutputToDxfFileCallback::OutputToDxfFileCallback(std::FILE* entities, bool byLayer)
    : w_(entities), byLayer_(byLayer) {}

OutputToDxfFileCallback::~OutputToDxfFileCallback() {
    if (w_.file() == nullptr) {
        return;
    }
    try {
        w_.g(0, "ENDSEC");
        w_.g(0, "EOF");
    } catch (...) {
        // Nothing can be reported from a destructor; close() reports.
    }
    std::fclose(w_.file());
}

void OutputToDxfFileCallback::close() {
    std::FILE* const f = w_.file();
    if (f == nullptr) {
        return;
    }
    bool failed = false;
    try {
        w_.g(0, "ENDSEC");
        w_.g(0, "EOF");
    } catch (...) {
        failed = true;
    }
    // fflush and fclose come first in their expressions, so they run even after an earlier
    // failure, and the file is closed whatever happened.
    failed = std::fflush(f) != 0 || std::ferror(f) != 0 || failed;
    failed = std::fclose(f) != 0 || failed;
    // Clearing the file keeps the destructor from writing the end a second time and makes later
    // line outputs throw.
    w_.setFile(nullptr);
    if (failed) {
        throw eFileWriteError;
    }
}

// After this, neither close() nor the destructor writes to or closes the file.
std::FILE* OutputToDxfFileCallback::releaseFile() {
    std::FILE* const f = w_.file();
    w_.setFile(nullptr);
    return f;
}

void OutputToDxfFileCallback::outputTriangle(Edge* const* edges, int n) {
    // Bit i marks side i, from corner i to the next, as invisible when it is a diagonal (edge i is
    // not followed by edge i + 1 in its loop), when it is a bridge, or when the first edge's
    // colour -1 hides the whole face.
    int flags = 0;
    for (int i = 0; i < n; ++i) {
        if (edges[i]->next() != edges[(i + 1) % n] || edges[i]->isBridge() ||
            edges[0]->color() == -1) {
            flags += 1 << i;
        }
    }
    // A triangle repeats its last corner as the fourth, so side 3 lies on side 2 and takes its
    // flag: flags 4 become 12.
    if (n == 3 && (flags & 4) != 0) {
        flags += 8;
    }
    w_.g(0, "3DFACE");
    w_.g(8, "0");
    w_.g(62, static_cast<int>(edges[0]->face()->color()));
    for (int i = 0; i < 4; ++i) {
        w_.g(10 + i, edges[i < n ? i : n - 1]->vertex()->point());
    }
    w_.g(70, flags);
}

void OutputToDxfFileCallback::outputTriStrip(Edge* const* edges, int n, bool flag) {
    // A polyface mesh (flag 64) with n vertices (flag 192) and n - 2 face records (flag 128). Each
    // face record's 1-based corner index is negative where the side starting there is not drawn.
    w_.g(0, "POLYLINE");
    w_.g(8, "0");
    w_.g(66, "1");
    w_.g(70, "64");
    w_.g(71, n);
    w_.g(72, n - 2);
    for (int i = 0; i < n; ++i) {
        w_.g(0, "VERTEX");
        w_.g(8, "0");
        w_.g(10, edges[i]->vertex()->point());
        w_.g(70, "192");
    }
    auto startsAt = [](const Edge* e, const Edge* corner) {
        return e->vertex() == corner->vertex();
    };
    // Swapping a and b on every other triangle keeps one winding along the strip: with flag true,
    // triangle 0 is 0,1,2 and triangle 1 is 2,1,3.
    bool orientation = flag;
    for (int j = 0; j + 2 < n; ++j) {
        const int a = orientation ? j : j + 1;
        const int b = orientation ? j + 1 : j;
        const int c = j + 2;
        bool visible[3];
        // The first triangle tests side k by whether the edge after corner k's edge starts at
        // corner k + 1 and corner k's edge is no bridge. Later triangles test their sides through
        // the neighbouring edges of b, a and c.
        if (j == 0) {
            const int corner[3] = {a, b, c};
            for (int k = 0; k < 3; ++k) {
                const Edge* e = edges[corner[k]];
                visible[k] = startsAt(e->next(), edges[corner[(k + 1) % 3]]) && !e->isBridge();
            }
        } else {
            visible[0] =
                orientation ? startsAt(edges[b]->next(), edges[a]) && !edges[b]->isBridge()
                            : startsAt(edges[a]->prev(), edges[b]) && !edges[a]->prev()->isBridge();
            visible[1] = startsAt(edges[c]->prev(), edges[b]) && !edges[c]->prev()->isBridge();
            visible[2] = startsAt(edges[c]->next(), edges[a]) && !edges[c]->isBridge();
        }
        w_.g(0, "VERTEX");
        w_.g(8, "0");
        w_.g(10, Point3d(0.0, 0.0, 0.0));
        w_.g(70, "128");
        w_.g(71, visible[0] ? a + 1 : -(a + 1));
        w_.g(72, visible[1] ? b + 1 : -(b + 1));
        w_.g(73, visible[2] ? c + 1 : -(c + 1));
        orientation = !orientation;
    }
    w_.g(0, "SEQEND");
    w_.g(8, "0");
}

void OutputToDxfFileCallback::outputPolyline(Edge* const* edges, const Point3d* points,
                                             const double* bulges, int n, bool closed,
                                             bool visible) {
    if (w_.file() == nullptr) {
        throw eFilePointerIsNull;
    }
    if (edges == nullptr || edges[0] == nullptr) {
        throw eEdgePointerIsNull;
    }
    // Colour -1 marks an edge that is not drawn, so nothing is written for it.
    const int k = static_cast<int>(edges[0]->color());
    if (k == -1) {
        return;
    }
    const char* layer = layerOf(visible);
    // With byLayer the colour is 256, DXF's BYLAYER, so the layer decides.
    const int color = lineColor(k);
    // Both bulges are read, so a two-point call must still pass two of them.
    if (n == 2 && bulges[0] == 0.0 && bulges[1] == 0.0) {
        w_.g(0, "LINE");
        w_.g(8, layer);
        w_.g(62, color);
        w_.g(10, Point2d(points[0].x, points[0].y));
        w_.g(11, Point2d(points[1].x, points[1].y));
        return;
    }
    w_.g(0, "POLYLINE");
    w_.g(8, layer);
    w_.g(62, color);
    w_.g(66, "1");
    // The vertices carry the positions. A bulge is written only when it differs from DXF's default
    // of 0.
    w_.g(10, Point3d(0.0, 0.0, 0.0));
    if (closed) {
        w_.g(70, "1");
    }
    for (int i = 0; i < n; ++i) {
        w_.g(0, "VERTEX");
        w_.g(8, layer);
        w_.g(62, color);
        w_.g(10, Point2d(points[i].x, points[i].y));
        if (bulges[i] != 0.0) {
            w_.g(42, bulges[i]);
        }
    }
    w_.g(0, "SEQEND");
    w_.g(8, layer);
    w_.g(62, color);
}

void OutputToDxfFileCallback::outputArc(Edge* edge, const Point3d& center, double radius,
                                        double startAngle, double endAngle, bool visible) {
    if (w_.file() == nullptr) {
        throw eFilePointerIsNull;
    }
    if (edge == nullptr) {
        throw eEdgePointerIsNull;
    }
    const int k = static_cast<int>(edge->color());
    if (k == -1) {
        return;
    }
    const char* layer = layerOf(visible);
    // Any two equal angles, not only two zeros, give a full CIRCLE.
    w_.g(0, startAngle != endAngle ? "ARC" : "CIRCLE");
    w_.g(8, layer);
    w_.g(62, lineColor(k));
    w_.g(10, Point2d(center.x, center.y));
    w_.g(40, radius);
    if (startAngle != endAngle) {
        w_.g(50, startAngle / kDeg2Rad);
        w_.g(51, endAngle / kDeg2Rad);
    }
}

}  // namespace Facetron
