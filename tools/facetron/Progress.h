#ifndef FACETRON_TOOLS_FACETRON_PROGRESS_H
#define FACETRON_TOOLS_FACETRON_PROGRESS_H

#include <chrono>
#include <string>

namespace FacetronTool {

// A progress bar on standard error for work counted in steps. It appears only when standard
// error is a terminal and the work has already taken more than a second, so quick runs and
// redirected output stay clean; finish() (or the destructor) wipes it.
class Progress {
public:
    Progress(const std::string& task, int total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // One more step done; what names the next one.
    void advance(const std::string& what);
    void finish();

private:
    void draw();

    std::string task_;
    std::string what_;
    int total_;
    int done_ = 0;
    bool terminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace FacetronTool

#endif
