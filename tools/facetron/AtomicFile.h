#ifndef FACETRON_TOOLS_FACETRON_ATOMICFILE_H
#define FACETRON_TOOLS_FACETRON_ATOMICFILE_H

#include <cstdio>
#include <string>

namespace FacetronTool {

// An output file that appears whole or not at all: everything is written to a temporary file
// in the target's folder (so that the final rename stays on one file system) and renamed onto
// the target by commit(). Without commit() the temporary file is removed, so a failure leaves
// neither a half-written file nor a stray temporary one.
class AtomicFile {
public:
    // Creates the temporary file; throws ToolError naming the target when that fails.
    explicit AtomicFile(const std::string& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The temporary file, opened for binary writing, and its name (it keeps the target's
    // extension, for writers that look at it).
    std::FILE* file() const { return file_; }
    const std::string& temporaryPath() const { return temporary_; }
    // Closes the stream when a writer that opens the file by name is to write it instead.
    void closeStream();

    // Flushes, closes and renames; throws ToolError (and removes the temporary file) when any
    // of that fails.
    void commit();

private:
    std::string target_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};

}  // namespace FacetronTool

#endif
