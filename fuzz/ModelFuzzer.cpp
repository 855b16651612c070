// Feeds arbitrary text to the facetron program's model reader. Any input must either build a
// body or be refused with one ToolError message that names a line and a column, without crash,
// leak, undefined behaviour or hang. Profile files are refused (the DXF polyline reader has a
// fuzzer of its own), so that made-up names cannot reach files on the machine.
//
// A run, from the repository root after building in build/fuzz (see CMakeLists.txt):
//   mkdir -p /tmp/model-corpus
//   build/fuzz/fuzz/model_fuzzer /tmp/model-corpus fuzz/corpus/model -dict=fuzz/model.dict
//       -max_total_time=600 -rss_limit_mb=2048 -timeout=10 -artifact_prefix=/tmp/model-
// Inputs it reports become files under fuzz/corpus/model/, which CI replays.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/facetron/ModelBuilder.h"
#include "tools/facetron/ToolError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const Facetron::Body body =
            FacetronTool::buildModel("m.json", text, FacetronTool::ModelFiles::kRefuse);
    } catch (const FacetronTool::ToolError& e) {
        const std::string message = e.what();
        // "m.json:LINE:COLUMN: what is wrong", on one line.
        if (message.compare(0, 7, "m.json:") != 0 || message.find('\n') != std::string::npos) {
            std::fprintf(stderr, "model_fuzzer: malformed message: %s\n", message.c_str());
            std::abort();
        }
    }
    return 0;
}
