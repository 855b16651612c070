// Writes the sample curves to the file named on the command line, for the check of the written
// drawing by a second program (ezdxf).

#include <cstdio>

#include "platform/host/dxf/TsDxfWriter.h"
#include "tests/platform/host/dxf/SampleCurves.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tsdxf_write_sample OUTPUT.dxf\n");
        return 2;
    }
    SampleCurves sample;
    int skipped = 0;
    std::string error;
    if (tsDxfWriteCurves(argv[1], sample.curves(), skipped, error) != Tesk::eOk) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
