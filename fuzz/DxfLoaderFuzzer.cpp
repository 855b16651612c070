// Feeds arbitrary bytes to the drawing loader. Any input must either load, with every entity
// drawable, transformable and (for block references) explodable, or be refused with a one-line
// error naming the file and leaving the database empty; never a crash, leak, undefined
// behaviour or hang.
//
// A run, from the repository root after building in build/fuzz (see CMakeLists.txt):
//   mkdir -p /tmp/dxf-corpus
//   build/fuzz/fuzz/dxf_loader_fuzzer /tmp/dxf-corpus tests/data/dxf
//       -max_total_time=1800 -rss_limit_mb=2048 -timeout=10 -max_len=65536
//       -artifact_prefix=/tmp/dxf-
// Inputs it reports become cases of the loader tests' table of broken drawings.
// fuzz/corpus/dxf_loader keeps the small inputs (under 3 KB) of earlier runs, merged (-merge=1),
// for CI to replay.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/dxf/TsDxfReader.h"
#include "tests/platform/host/support/RecordingDraw.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "dxf_loader_fuzzer: %s\n", what);
        std::abort();
    }
}

// Draws, copies under a transform and explodes every entity of a block.
void exercise(TsDbObjectId block) {
    TsDbBlockTableRecord* record = nullptr;
    if (tsdbOpenObject(record, block, TsDb::kForRead) != Tesk::eOk) {
        return;
    }
    const TsGeMatrix3d move =
        TsGeMatrix3d::translation({1, 2, 3}) * TsGeMatrix3d::rotation(0.5, TsGeVector3d(1, 1, 0));
    for (TsDbBlockTableRecordIterator it(*record); !it.done(); it.step()) {
        TsDbEntity* entity = nullptr;
        if (tsdbOpenObject(entity, it.getEntityId(), TsDb::kForRead) != Tesk::eOk) {
            continue;
        }
        // A reference draws its whole block tree, up to the loader's limit of ten million
        // entities; its drawing is left to the tests, its explode (one level) is done here.
        if (TsDbBlockReference::cast(entity) == nullptr) {
            RecordingDraw draw;
            entity->worldDraw(&draw);
            require(draw.recorder().depth() == 1, "a drawing left a transform pushed");
        }
        TsDbEntity* copy = nullptr;
        if (entity->getTransformedCopy(move, copy) == Tesk::eOk) {
            delete copy;
        }
        TsArray<TsDbEntity*> pieces;
        entity->explode(pieces);
        for (TsDbEntity* piece : pieces) {
            delete piece;
        }
        entity->close();
    }
    record->close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TsDbDatabase db;
    const int empty = db.numObjects();
    TsDxfLoadReport report;
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (tsDxfLoadFromMemory(text, "fuzz.dxf", db, report, error) != Tesk::eOk) {
        require(error.rfind("fuzz.dxf: ", 0) == 0, "an error that does not name the file");
        require(error.find('\n') == std::string::npos, "an error of more than one line");
        require(db.numObjects() == empty, "a refused drawing changed the database");
        return 0;
    }
    require(error.empty(), "a loaded drawing with an error");
    for (const TsDbObjectId& block : db.blockIds()) {
        exercise(block);
    }
    return 0;
}
