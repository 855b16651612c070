// facetron: builds solids from model files, reports on them, meshes them and combines them.
#include <facetron/Facetron.h>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tools/facetron/Commands.h"
#include "tools/facetron/ToolError.h"

using namespace FacetronTool;

namespace {

// Exit statuses: 0 for success and for help, 1 when a command or the modeler fails, and 2 for
// misuse of the command line, whether CLI11 finds it while parsing or a command finds it later as
// a UsageError.
const int kDone = 0;
const int kFailed = 1;
const int kUsage = 2;

// The help that shows up for every CLI11 error and for --help is the same formatter's; parse
// errors go to standard error with a pointer to --help and exit status 2.
int usageError(const CLI::App& app, const std::string& message) {
    std::fprintf(stderr, "facetron: %s\n", message.c_str());
    // The app is given the name "facetron" when it is constructed, so the fallback only matters
    // for an app built without a name.
    std::fprintf(stderr, "Run '%s --help' for usage.\n",
                 app.get_name().empty() ? "facetron" : app.get_name().c_str());
    return kUsage;
}

}  // namespace

// Declares every subcommand and its options, parses once, runs at most one command, and turns each
// kind of exception into a message on standard error and an exit status.
int main(int argc, char** argv) {
    CLI::App app(
        "Builds facetted solids from model files, reports on them, meshes them, draws "
        "them and combines them. Without a command, builds the example bracket into "
        "./facetron-out/ and reports on it.",
        "facetron");
    // Zero or one subcommand: none runs the example build, and a second one is a parse error.
    app.require_subcommand(0, 1);

    // Subcommands share these variables (mesh, boolean and section all fill body and out). This
    // works because only the single parsed subcommand's options are filled.
    std::string model, out, body, other, operation, plane, perspective;
    std::string view = "isometric", hidden = "dashed";
    std::vector<std::string> bodies, drawnBodies;
    bool asJson = false, ascii = false;

    CLI::App* build = app.add_subcommand("build", "Build the output body of a model file");
    build->add_option("MODEL", model, "model file (JSON)")->required();
    build->add_option("-o,--output", out, "body file to write (.fct)")->required();

    CLI::App* report = app.add_subcommand(
        "report",
        "Report counts, box, mass properties and validity of one body, or of two "
        "bodies with their interference");
    // One or two values: a single body is reported alone, and two are reported with their
    // interference.
    report->add_option("BODY", bodies, "one or two body files (.fct)")->required()->expected(1, 2);
    report->add_flag("--json", asJson, "report as JSON");

    CLI::App* mesh = app.add_subcommand("mesh", "Write the triangles of a body");
    mesh->add_option("BODY", body, "body file (.fct)")->required();
    mesh->add_option("-o,--output", out,
                     "mesh file to write: .stl (binary), .obj or .dxf (3D faces)")
        ->required();
    mesh->add_flag("--ascii", ascii, "write ASCII STL instead of binary STL");

    CLI::App* draw = app.add_subcommand(
        "draw", "Draw one or more bodies together with hidden lines removed or dashed");
    draw->add_option("BODY", drawnBodies, "body files (.fct)")->required();
    // The handle is kept so that --perspective can exclude it; giving both options fails in
    // parsing with status 2.
    CLI::Option* viewOption = draw->add_option(
        "--view", view,
        "top, bottom, front, back, left, right, isometric, dimetric, or DX,DY,DZ (the "
        "direction towards the viewer); default isometric");
    draw->add_option("--perspective", perspective,
                     "EX,EY,EZ: a perspective view from this eye point towards the centre of "
                     "the bodies")
        ->excludes(viewOption);
    draw->add_option("--hidden", hidden, "dashed (default) or off")
        ->check(CLI::IsMember({"dashed", "off"}));
    draw->add_option("-o,--output", out, "drawing file to write: .svg or .dxf")->required();

    CLI::App* boolean =
        app.add_subcommand("boolean", "Union, difference or intersection of two bodies");
    boolean->add_option("OPERATION", operation, "union, difference or intersection")
        ->required()
        ->check(CLI::IsMember({"union", "difference", "intersection"}));
    boolean->add_option("A", body, "first body file (.fct)")->required();
    boolean->add_option("B", other, "second body file (.fct)")->required();
    boolean->add_option("-o,--output", out, "body file to write (.fct)")->required();

    CLI::App* section = app.add_subcommand(
        "section", "Keep the part of a body on the side of a plane its normal points to");
    section->add_option("BODY", body, "body file (.fct)")->required();
    section
        ->add_option("--plane", plane,
                     "NX,NY,NZ,D: keeps the points where NX*x + NY*y + NZ*z + D > 0")
        ->required();
    section->add_option("-o,--output", out, "body file to write (.fct)")->required();

    try {
        // Help requested at the top level throws CallForHelp.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return kDone;
    } catch (const CLI::ParseError& e) {
        // Help asked of a subcommand arrives as CallForHelp too, from the subcommand's parse.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(e);
        }
        return usageError(app, e.what());
    }

    try {
        // A subcommand converts to true only when it was parsed, so at most one branch runs.
        if (*build) {
            buildCommand(model, out);
        } else if (*report) {
            reportCommand(bodies, asJson);
        } else if (*mesh) {
            meshCommand(body, out, ascii);
        } else if (*draw) {
            drawCommand(drawnBodies, view, perspective, hidden, out);
        } else if (*boolean) {
            booleanCommand(operation, body, other, out);
        } else if (*section) {
            sectionCommand(body, plane, out);
        } else {
            // The output folder is relative to the current directory.
            exampleCommand("facetron-out");
        }
    } catch (const UsageError& e) {
        return usageError(app, e.what());
    } catch (const ToolError& e) {
        std::fprintf(stderr, "facetron: %s\n", e.what());
        return kFailed;
    } catch (Facetron::ErrorCode code) {
        std::fprintf(stderr, "facetron: the modeler failed: %s\n", Facetron::errorString(code));
        return kFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "facetron: %s\n", e.what());
        return kFailed;
    }
    return kDone;
}
