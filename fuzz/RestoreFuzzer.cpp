// Feeds arbitrary bytes to Body::restore. Any input must either give a sound body or throw an
// ErrorCode, without crash, leak, undefined behaviour or hang. A body that was restored must
// also save, restore again to a body of the same counts, and print.
//
// A run, from the repository root after building in build/fuzz (see CMakeLists.txt):
//   build/fuzz/fuzz/restore_fuzzer_seeds /tmp/restore-seeds
//   mkdir -p /tmp/restore-corpus
//   build/fuzz/fuzz/restore_fuzzer /tmp/restore-corpus /tmp/restore-seeds
//       -max_total_time=1800 -rss_limit_mb=2048 -timeout=10 -artifact_prefix=/tmp/restore-
// Inputs it reports become files under tests/data/restore/, which the topology tests replay.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "modeler/geometry/ByteStream.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/topology/Body.h"

using namespace Facetron;

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "restore_fuzzer: %s\n", what);
        std::abort();
    }
}

FILE* sink() {
    static FILE* const file = std::fopen("/dev/null", "w");
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Body body;
    try {
        ByteStream in(data, size);
        body = Body::restore(&in);
    } catch (ErrorCode) {
        return 0;
    }
    ByteStream saved;
    try {
        body.save(&saved);
    } catch (ErrorCode) {
        require(false, "a restored body does not save");
    }
    try {
        ByteStream again(saved.bytes);
        const Body copy = Body::restore(&again);
        require(copy.vertexCount() == body.vertexCount() && copy.faceCount() == body.faceCount() &&
                    copy.edgeCount() == body.edgeCount() &&
                    copy.surfaceCount() == body.surfaceCount() &&
                    copy.curveCount() == body.curveCount(),
                "the saved restored body comes back with other counts");
        ByteStream third;
        copy.save(&third);
        require(third.bytes.size() == saved.bytes.size(), "saving again changes the stream length");
    } catch (ErrorCode) {
        require(false, "the saved restored body does not restore");
    }
    if (sink() != nullptr) {
        body.print(sink());
    }
    return 0;
}
