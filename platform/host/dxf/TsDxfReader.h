#ifndef FACETRON_HOST_DXF_TSDXFREADER_H
#define FACETRON_HOST_DXF_TSDXFREADER_H

#include <map>
#include <string>

#include "platform/host/TeskErrorStatus.h"

class TsDbDatabase;

// What a drawing load brought in and what it left out.
struct TsDxfLoadReport {
    // Entities loaded, by drawing-exchange type (LINE, POLYLINE, INSERT...), model space and
    // blocks together.
    std::map<std::string, int> loaded;
    // Entities counted and skipped, by type: those the database cannot represent (3DSOLID,
    // BODY and REGION carry data in a proprietary format; text, dimensions, hatches...).
    std::map<std::string, int> skipped;
    int layers = 0;
    int blocks = 0;

    int numLoaded() const;
    int numSkipped() const;
    // One line: "NAME: 12 entities loaded in 2 blocks and model space, 3 layers; skipped: 2
    // 3DSOLID, 1 TEXT".
    std::string summary(const std::string& name) const;
};

// Loads an ASCII drawing-exchange file (releases R12 to 2018) into the database: its layers
// (frozen and off), its blocks, and the entities of its model space and blocks that the
// database represents (LINE, ARC, CIRCLE, ELLIPSE, SPLINE, POINT, LWPOLYLINE, POLYLINE as 2D,
// 3D, polyface and polygon mesh, 3DFACE, INSERT and MINSERT); header values $ISOLINES and
// $LTSCALE. Other entities are counted in the report and skipped.
//
// The file is checked as a whole before anything reaches the database: on any failure the
// database is unchanged and error holds one line naming the file and the problem (truncated
// or malformed group data, counts that do not match the data, undefined or self-inserting
// blocks, blocks nesting deeper than 64). Answers eOk, eFileNotFound or eBadDxfFile.
Tesk::ErrorStatus tsDxfLoad(const std::string& path, TsDbDatabase& database,
                            TsDxfLoadReport& report, std::string& error);

// The same for drawing data already in memory; name stands for the file in messages.
Tesk::ErrorStatus tsDxfLoadFromMemory(const std::string& data, const std::string& name,
                                      TsDbDatabase& database, TsDxfLoadReport& report,
                                      std::string& error);

#endif
