/*
 * Loads and saves bodies and reads text files, turning each failure into a ToolError that names
 * the path. readBody opens the file itself and closes it on both the success path and the
 * ErrorCode path. writeBody goes through AtomicFile, so the target is replaced only after a full
 * save.
 */
#include "tools/facetron/BodyFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/facetron/AtomicFile.h"
#include "tools/facetron/ToolError.h"

using namespace Facetron;

namespace FacetronTool {

Body readBody(const std::string& path) {
    std::error_code ignored;
    // A folder is refused up front with the EISDIR message. The error code is ignored, so a failed
    // check falls through to the open.
    if (std::filesystem::is_directory(path, ignored)) {
        throw ToolError("cannot read " + path + ": " + std::strerror(EISDIR));
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw ToolError("cannot read " + path + ": " + std::strerror(errno));
    }
    try {
        Body body = Body::restore(file);
        std::fclose(file);
        return body;
    } catch (ErrorCode code) {
        std::fclose(file);
        throw ToolError("cannot read " + path + ": " + errorString(code));
    }
}

void writeBody(const Body& body, const std::string& path) {
    AtomicFile out(path);
    try {
        body.save(out.file());
    } catch (ErrorCode code) {
        // Throwing here leaves out uncommitted, so its destructor removes the temporary file.
        throw ToolError("saving " + path + " failed: " + errorString(code));
    }
    out.commit();
}

std::string readText(const std::string& path) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        throw ToolError("cannot read " + path + ": " + std::strerror(EISDIR));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ToolError("cannot read " + path + ": " + std::strerror(errno));
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only a hard read error on the input stream is reported; an empty file yields an empty
    // string.
    if (in.bad()) {
        throw ToolError("cannot read " + path);
    }
    return text.str();
}

}  // namespace FacetronTool
