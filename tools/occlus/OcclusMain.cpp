// occlus: hidden lines of a drawing's model space, seen from a direction, as DXF and SVG.
//
//   occlus DRAWING.dxf [--view DX,DY,DZ] [--target X,Y,Z] [--control WORD]
//                      [--dxf OUT.dxf] [--svg OUT.svg] [--quiet]
//
// Exit status: 0 done, 1 unreadable or unusable drawing (or an output that cannot be written),
// 2 usage error, 3 interrupted.

#include <dlfcn.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hlr/OrvHlr.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxDynamicLinker.h"
#include "platform/host/TsRxRuntime.h"
#include "platform/host/db/TsDbBlockTableRecord.h"
#include "platform/host/db/TsDbDatabase.h"
#include "platform/host/db/TsDbServices.h"
#include "platform/host/dxf/TsDxfReader.h"
#include "platform/host/dxf/TsDxfWriter.h"
#include "tools/occlus/DrawingExtents.h"
#include "tools/occlus/HlrSvgDrawing.h"

namespace {

// Written only by the SIGINT handler and read by abortCallback; volatile sig_atomic_t is the type
// a signal handler may portably write.
volatile std::sig_atomic_t gInterrupted = 0;

void onInterrupt(int) {
    gInterrupted = 1;
}

// Ctrl-C reaches the run through its abort callback.
void abortCallback(bool* stop) {
    // Leaves *stop alone until a SIGINT has arrived.
    if (gInterrupted != 0) {
        *stop = true;
    }
}

// --- Progress bar on standard error

bool gShowProgress = false;
// -1 means nothing has been drawn yet, and endProgress then prints no newline.
int gLastShown = -1;
// Compared by pointer with the phase passed in, together with the percentage, so that repeated
// reports can be dropped.
const char* gPhase = "";

void showProgress(const char* phase, int percent) {
    // Out-of-range reports are clamped, e.g. 130 to 100 and -5 to 0.
    percent = std::max(0, std::min(100, percent));
    if (!gShowProgress || (phase == gPhase && percent == gLastShown)) {
        return;
    }
    gPhase = phase;
    gLastShown = percent;
    const int width = 30;
    // E.g. 50% fills 50*30/100 = 15 of the 30 places.
    const int filled = percent * width / 100;
    // The leading \r and the fixed field widths make each report overwrite the one before it on
    // the same line.
    std::fprintf(stderr, "\r%-12s [%s%s] %3d%%", phase, std::string(filled, '#').c_str(),
                 std::string(width - filled, '.').c_str(), percent);
    std::fflush(stderr);
}

void conversionProgress(int percent) {
    showProgress("converting", percent);
}
void hiddenLineProgress(int percent) {
    showProgress("hiding", percent);
}
void resultProgress(int percent) {
    showProgress("results", percent);
}

void endProgress() {
    if (gShowProgress && gLastShown >= 0) {
        // The newline keeps the last bar on screen and puts later output below it.
        std::fprintf(stderr, "\n");
    }
}

// --- Arguments

bool parseTriple(const std::string& text, double out[3]) {
    // Reads a number, a comma, a number, a comma and a number, allowing spaces between them and
    // after them; e.g. "1,-1,1" passes, while "1,2" and "1,2,3x" fail.
    std::stringstream in(text);
    char comma1 = 0, comma2 = 0;
    in >> out[0] >> comma1 >> out[1] >> comma2 >> out[2];
    return !in.fail() && comma1 == ',' && comma2 == ',' && (in >> std::ws).eof() &&
           std::isfinite(out[0]) && std::isfinite(out[1]) && std::isfinite(out[2]);
}

bool parseControl(const std::string& text, int& control) {
    try {
        size_t used = 0;
        // Base 0 takes decimal, 0x hexadecimal and leading-zero octal; e.g. "0x21E" is 542.
        const unsigned long value = std::stoul(text, &used, 0);
        // Trailing text such as "12abc" and values over 0xFFFF are refused; stoul throws for
        // non-numbers and for overflow, and both are caught below.
        if (used != text.size() || value > 0xFFFFul) {
            return false;
        }
        control = static_cast<int>(value);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Where the module that this program uses lives, to load it as the host loads modules.
std::string modulePath() {
    Dl_info info{};
    // dladdr names the shared object that holds createBodyFromTriangles, so the module loaded is
    // the one this program already uses.
    if (dladdr(reinterpret_cast<void*>(&createBodyFromTriangles), &info) == 0 ||
        info.dli_fname == nullptr) {
        // An empty path makes main report that the module cannot be loaded.
        return {};
    }
    return info.dli_fname;
}

// Usage errors give status 2 and general failures status 1, matching the exit statuses listed at
// the top.
int usage(const std::string& message) {
    std::fprintf(stderr, "occlus: %s\nTry 'occlus --help'.\n", message.c_str());
    return 2;
}

int failure(const std::string& message) {
    std::fprintf(stderr, "occlus: %s\n", message.c_str());
    return 1;
}

// Writes text under a temporary name beside path; answers the temporary name or empty.
bool writeText(const std::string& path, const std::string& text, std::string& error) {
    // Answers true on success; on failure it sets error and removes whatever was written.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Checked after close(), so errors in the final flush count too.
    if (!out) {
        error = path + ": cannot be written";
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Hidden lines of a drawing's model space, as DXF and SVG.", "occlus"};
    std::string drawingPath, viewText = "1,-1,1", targetText, controlText, dxfPath, svgPath;
    bool quiet = false;
    app.add_option("DRAWING.dxf", drawingPath, "drawing-exchange file to read")->required();
    app.add_option("--view", viewText,
                   "direction from the target towards the viewer, DX,DY,DZ (default 1,-1,1)");
    app.add_option("--target", targetText,
                   "point looked at, X,Y,Z (default: the centre of the drawing's extents)");
    app.add_option("--control", controlText,
                   "control word of the run, decimal or 0x hexadecimal (default 0x21E)");
    app.add_option("--dxf", dxfPath,
                   "DXF output (visible lines on layer VISIBLE, hidden on HIDDEN)");
    app.add_option("--svg", svgPath, "SVG output (hidden lines dashed under the visible ones)");
    app.add_flag("--quiet", quiet, "no progress bar");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Every other parse error gets the usage hint and status 2.
        return usage(e.what());
    }

    // view is always overwritten by parsing, since viewText defaults to "1,-1,1"; target is used
    // only when --target is given.
    double view[3] = {1, -1, 1}, target[3] = {0, 0, 0};
    if (!parseTriple(viewText, view)) {
        return usage("--view wants three numbers DX,DY,DZ: " + viewText);
    }
    const TsGeVector3d direction(view[0], view[1], view[2]);
    if (direction.isZeroLength()) {
        return usage("--view must not be the null vector");
    }
    if (!targetText.empty() && !parseTriple(targetText, target)) {
        return usage("--target wants three numbers X,Y,Z: " + targetText);
    }
    int control = kHlrDefaultControl;
    if (!controlText.empty() && !parseControl(controlText, control)) {
        return usage("--control wants a number from 0 to 0xFFFF: " + controlText);
    }
    // With neither output named, both are written to the current directory under the input's stem,
    // e.g. plans/house.dxf gives house.hlr.dxf and house.hlr.svg; naming only one output writes
    // only that one.
    if (dxfPath.empty() && svgPath.empty()) {
        const std::string stem = std::filesystem::path(drawingPath).stem().string();
        dxfPath = stem + ".hlr.dxf";
        svgPath = stem + ".hlr.svg";
    }

    const auto started = std::chrono::steady_clock::now();
    TsDbDatabase db;
    s_pServices->setWorkingDatabase(&db);
    TsDxfLoadReport report;
    std::string error;
    if (tsDxfLoad(drawingPath, db, report, error) != Tesk::eOk) {
        return failure(error);
    }

    TsRxDynamicLinker* linker = TsRxDynamicLinker::cast(tsrxSysRegistry()->at(kTsRxDynamicLinker));
    const std::string module = modulePath();
    // The module is loaded only when both the linker and its path were found.
    void* handle =
        linker != nullptr && !module.empty() ? linker->loadModule(module.c_str()) : nullptr;
    if (handle == nullptr) {
        return failure("the hidden-line module cannot be loaded: " +
                       std::string(linker != nullptr ? linker->lastError() : "no linker"));
    }

    // Every model-space entity, by id, and the extents for the default target.
    OrvHlrCollector collector;
    DrawingExtents extents;
    int entitiesRead = 0;
    {
        TsDbBlockTableRecord* space = nullptr;
        // Extents are measured only without --target, since the centre is needed only then.
        if (tsdbOpenObject(space, db.modelSpaceId(), TsDb::kForRead) == Tesk::eOk) {
            for (const TsDbObjectId& id : space->entityIds()) {
                collector.addEntity(id);
                ++entitiesRead;
                if (targetText.empty()) {
                    TsDbEntity* entity = nullptr;
                    if (tsdbOpenObject(entity, id, TsDb::kForRead) == Tesk::eOk) {
                        extents.add(entity);
                        entity->close();
                    }
                }
            }
            space->close();
        }
    }
    // An empty model space ends the run here, and the module is unloaded first.
    if (entitiesRead == 0) {
        linker->unloadModule(handle);
        return failure(drawingPath + ": the drawing's model space holds no entity");
    }
    TsGePoint3d at(target[0], target[1], target[2]);
    if (targetText.empty()) {
        at = extents.centre();
    }

    // The bar shows only without --quiet and only when standard error is a terminal.
    gShowProgress = !quiet && isatty(STDERR_FILENO) != 0;
    // The handler is installed for the run only and reset right after it, so a later Ctrl-C ends
    // the program as usual.
    std::signal(SIGINT, onInterrupt);
    TsGeVector3d viewDirection = direction;
    // The abort callback is only polled when progress is reported.
    OrvHlrEngine engine(at, viewDirection, control | kHlrReportProgress);
    // Progress reporting is always requested in the control word, so Ctrl-C is noticed even under
    // --quiet, when the callbacks draw nothing.
    engine.setAbortCallback(abortCallback);
    engine.setAcisConversionProgressCallBack(conversionProgress);
    engine.setAhlProgressCallBack(hiddenLineProgress);
    engine.setTeskConversionProgressCallBack(resultProgress);
    const Tesk::ErrorStatus status = engine.run(collector);
    // The bar's line is ended before any message below is printed.
    endProgress();
    std::signal(SIGINT, SIG_DFL);
    // On every exit after the run, the collector is cleared before the module is unloaded.
    if (status == Tesk::eUserBreak) {
        collector.clear();
        linker->unloadModule(handle);
        std::fprintf(stderr, "occlus: interrupted; nothing written\n");
        return 3;
    }
    if (status != Tesk::eOk) {
        collector.clear();
        linker->unloadModule(handle);
        return failure(drawingPath + ": no entity of the drawing can be used");
    }

    // Results: visible ones on VISIBLE, the others on HIDDEN.
    std::vector<TsDxfOutputCurve> curves;
    HlrSvgDrawing svg(direction);
    int visible = 0, hidden = 0;
    for (OrvHlrData* record : collector.resultRecords) {
        // Any visibility other than kVisible counts as hidden.
        const bool isHidden = record->getVisibility() != OrvHlrData::kVisible;
        curves.push_back({record->getResultEntity(), isHidden});
        svg.add(record->getResultEntity(), isHidden);
        // The counts take every record, whatever svg.add answers for its type.
        ++(isHidden ? hidden : visible);
    }

    // Both outputs are written beside their names first, then put in place together.
    int status1 = 0;
    // Pairs of part file and final name; the renames are done only after every write has
    // succeeded.
    std::vector<std::pair<std::string, std::string>> moves;
    if (!dxfPath.empty()) {
        const std::string part = dxfPath + ".part";
        int skipped = 0;
        if (tsDxfWriteCurves(part, curves, skipped, error) != Tesk::eOk) {
            status1 = failure(error);
        } else {
            moves.emplace_back(part, dxfPath);
        }
    }
    // The SVG is tried only after the DXF write has succeeded.
    if (status1 == 0 && !svgPath.empty()) {
        const std::string part = svgPath + ".part";
        if (!writeText(part, svg.document(), error)) {
            status1 = failure(error);
        } else {
            moves.emplace_back(part, svgPath);
        }
    }
    // Once a step has failed, no further rename is tried and each remaining part file is removed,
    // but a file renamed before the failure stays in place. A failed write leaves only earlier
    // parts, and these are removed here.
    for (const auto& move : moves) {
        std::error_code failed;
        if (status1 == 0) {
            std::filesystem::rename(move.first, move.second, failed);
            if (failed) {
                status1 = failure(move.second + ": " + failed.message());
            }
        }
        if (status1 != 0) {
            std::filesystem::remove(move.first, failed);
        }
    }
    // The number of result records for the summary, taken before clear().
    const int records = collector.resultRecords.length();
    collector.clear();
    linker->unloadModule(handle);
    if (status1 != 0) {
        return status1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The summary goes to standard output, apart from the progress and error messages on standard
    // error.
    std::printf(
        "%s: %d entities read, %d records converted, %d visible and %d hidden curves, "
        "%.2f s\n",
        drawingPath.c_str(), entitiesRead, records, visible, hidden, seconds);
    return 0;
}
