/*
 * Writes a list of curve entities to an ASCII drawing-exchange file of release AC1015 through
 * dxflib. tsDxfWriteCurves writes the header, the tables and the empty model and paper space
 * blocks, then one entity per curve through writeCurve, and counts the curves that are null or of
 * a kind not written. Hidden curves go on the HIDDEN layer and the others on VISIBLE, so their
 * colour and dashed or solid linetype come from the layer definitions in writeTables. Output goes
 * to path plus ".part" and replaces path only when the finished file ends with its EOF marker.
 */
#include "platform/host/dxf/TsDxfWriter.h"

#include <dxflib/dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbSpline.h"

namespace {

// dxflib takes arc angles in degrees, while the database gives them in radians.
constexpr double kRadToDeg = 57.29577951308232;
const char* const kVisibleLayer = "VISIBLE";
const char* const kHiddenLayer = "HIDDEN";

DL_Attributes attributesFor(bool hidden) {
    // Colour and linetype by layer: the layers carry the style.
    return DL_Attributes(hidden ? kHiddenLayer : kVisibleLayer, 256, -1, "BYLAYER", 1.0);
}

// The extrusion groups of a planar entity whose plane is not the XY plane; dxflib's entity
// writers leave them out.
void writeExtrusion(DL_WriterA& dw, const TsGeVector3d& n) {
    // The default extrusion is the Z axis, so the groups are written only for other normals.
    if (n.isEqualTo(TsGeVector3d::kZAxis)) {
        return;
    }
    dw.dxfReal(210, n.x);
    dw.dxfReal(220, n.y);
    dw.dxfReal(230, n.z);
}

void writeTables(DL_Dxf& dxf, DL_WriterA& dw) {
    dw.sectionTables();
    dxf.writeVPort(dw);

    // The count given here must match the four linetypes written below; adding or removing an
    // entry means changing it.
    dw.tableLinetypes(4);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    // A dash of 0.25 followed by a gap of 0.125, written as a negative length; together they give
    // the pattern length of 0.375 passed below.
    double hiddenPattern[2] = {0.25, -0.125};
    dxf.writeLinetype(dw,
                      DL_LinetypeData("HIDDEN", "Hidden __ __ __ __", 0, 2, 0.375, hiddenPattern));
    dw.tableEnd();

    // Three layer entries follow: layer 0 and the two layers named by attributesFor.
    dw.tableLayers(3);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, "CONTINUOUS", 1.0));
    dxf.writeLayer(dw, DL_LayerData(kVisibleLayer, 0), DL_Attributes("", 7, -1, "CONTINUOUS", 1.0));
    // Hidden curves draw in colour 8 with the dashed HIDDEN linetype defined above.
    dxf.writeLayer(dw, DL_LayerData(kHiddenLayer, 0), DL_Attributes("", 8, -1, "HIDDEN", 1.0));
    dw.tableEnd();

    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();

    dw.sectionBlocks();
    dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Model_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space");
    dw.sectionEnd();
}

// Writes one curve; false when the entity is of a kind not written.
bool writeCurve(DL_Dxf& dxf, DL_WriterA& dw, const TsDxfOutputCurve& curve) {
    const DL_Attributes a = attributesFor(curve.hidden);
    if (const TsDbLine* l = TsDbLine::cast(curve.entity)) {
        const TsGePoint3d s = l->startPoint(), e = l->endPoint();
        dxf.writeLine(dw, DL_LineData(s.x, s.y, s.z, e.x, e.y, e.z), a);
        return true;
    }
    if (const TsDbPoint* p = TsDbPoint::cast(curve.entity)) {
        const TsGePoint3d q = p->position();
        dxf.writePoint(dw, DL_PointData(q.x, q.y, q.z), a);
        return true;
    }
    if (const TsDbCircle* c = TsDbCircle::cast(curve.entity)) {
        // Arcs and circles are stored in the coordinate system of their plane.
        const TsGePoint3d o = TsGeMatrix3d::worldToPlane(c->normal()) * c->center();
        dxf.writeCircle(dw, DL_CircleData(o.x, o.y, o.z, c->radius()), a);
        // The extrusion groups must follow the circle's own groups directly, so that they belong
        // to this entity and not the next.
        writeExtrusion(dw, c->normal());
        return true;
    }
    if (const TsDbArc* r = TsDbArc::cast(curve.entity)) {
        const TsGePoint3d o = TsGeMatrix3d::worldToPlane(r->normal()) * r->center();
        dxf.writeArc(dw,
                     DL_ArcData(o.x, o.y, o.z, r->radius(), r->startAngle() * kRadToDeg,
                                r->endAngle() * kRadToDeg),
                     a);
        writeExtrusion(dw, r->normal());
        return true;
    }
    if (const TsDbEllipse* e = TsDbEllipse::cast(curve.entity)) {
        const TsGePoint3d c = e->center();
        const TsGeVector3d m = e->majorAxis();
        double start = e->startParam(), end = e->endParam();
        // A closed ellipse is written as a full turn from 0 to 2π, whatever parameters it stores.
        if (e->isClosed()) {
            start = 0;
            end = 6.283185307179586;
        }
        dxf.writeEllipse(
            dw, DL_EllipseData(c.x, c.y, c.z, m.x, m.y, m.z, e->radiusRatio(), start, end), a);
        writeExtrusion(dw, e->normal());
        return true;
    }
    if (const TsDbSpline* s = TsDbSpline::cast(curve.entity)) {
        // A spline that fails this check is not written, and the caller counts it as skipped.
        if (!s->isValidNurbs()) {
            return false;
        }
        // Flag bits are 1 closed, 2 periodic, 4 rational and 8 planar; a closed rational spline
        // gets 8|1|4 = 13.
        const int flags =
            8 | (s->isClosed() ? 1 : 0) | (s->isPeriodic() ? 2 : 0) | (s->isRational() ? 4 : 0);
        dxf.writeSpline(
            dw, DL_SplineData(s->degree(), s->knots().length(), s->numControlPoints(), 0, flags),
            a);
        for (double k : s->knots()) {
            dxf.writeKnot(dw, DL_KnotData(k));
        }
        for (int i = 0; i < s->numControlPoints(); ++i) {
            const TsGePoint3d& p = s->controlPoints()[i];
            dxf.writeControlPoint(
                dw, DL_ControlPointData(p.x, p.y, p.z, s->isRational() ? s->weights()[i] : 1.0));
        }
        return true;
    }
    return false;
}

}  // namespace

Tesk::ErrorStatus tsDxfWriteCurves(const std::string& path,
                                   const std::vector<TsDxfOutputCurve>& curves, int& skipped,
                                   std::string& error) {
    // The outputs are reset first, so a failed call never reports counts or text left over from an
    // earlier one.
    skipped = 0;
    error.clear();
    const std::string temporary = path + ".part";
    DL_Dxf dxf;
    std::unique_ptr<DL_WriterA> dw(dxf.out(temporary.c_str(), DL_Codes::AC1015));
    // On open failure any partial temporary file is removed, and path itself is never touched.
    if (dw == nullptr || dw->openFailed()) {
        error = path + ": cannot create the file";
        std::remove(temporary.c_str());
        return Tesk::eFileError;
    }
    dxf.writeHeader(*dw);
    // writeHeader leaves the header section open, so it is closed here before the tables begin.
    dw->sectionEnd();
    writeTables(dxf, *dw);
    dw->sectionEntities();
    for (const TsDxfOutputCurve& curve : curves) {
        // A null entry is not an error: it only adds to skipped, like an entity of a kind not
        // written.
        if (curve.entity == nullptr || !writeCurve(dxf, *dw, curve)) {
            ++skipped;
        }
    }
    dw->sectionEnd();
    dxf.writeObjects(*dw);
    dxf.writeObjectsEnd(*dw);
    dw->dxfEOF();
    dw->close();
    // The writer is closed and freed so that everything is on disk before the file is reopened for
    // the check.
    dw.reset();
    // dxflib does not report failed writes; check that the whole file reached the disk.
    std::FILE* check = std::fopen(temporary.c_str(), "rb");
    bool complete = false;
    if (check != nullptr) {
        // The file ends with the EOF group, so the last 8 bytes must contain "EOF"; a truncated
        // write fails this test.
        std::fseek(check, -8, SEEK_END);
        char tail[9] = {0};
        const size_t n = std::fread(tail, 1, 8, check);
        complete = n > 0 && std::string(tail, n).find("EOF") != std::string::npos;
        std::fclose(check);
    }
    // path is replaced only by a complete file; otherwise the temporary file is deleted and path
    // is left as it was.
    if (!complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = path + ": cannot write the file";
        return Tesk::eFileError;
    }
    return Tesk::eOk;
}
