/*
 * Draws a one-line bar on standard error for a task counted in steps. The constructor notes
 * whether standard error is a terminal and when the task began. advance() counts a step and draws
 * only on a terminal, and only once a second has passed or the bar is already up. finish(), also
 * run by the destructor, blanks the line and stops all later drawing.
 */
#include "tools/facetron/Progress.h"

#include <unistd.h>

#include <cstdio>

namespace FacetronTool {

namespace {
const int kBarWidth = 30;
const int kLineWidth = 79;
}  // namespace

Progress::Progress(const std::string& task, int total)
    : task_(task),
      total_(total > 0 ? total : 1),
      terminal_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {}

Progress::~Progress() {
    finish();
}

void Progress::advance(const std::string& what) {
    if (done_ < total_) {
        ++done_;
    }
    what_ = what;
    if (!terminal_) {
        return;
    }
    if (!shown_ && std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) {
        return;
    }
    draw();
}

void Progress::draw() {
    shown_ = true;
    // done_ never exceeds total_, so filled stays within 0..30; e.g. 7 of 20 steps gives 7*30/20 =
    // 10 hashes.
    const int filled = done_ * kBarWidth / total_;
    std::string line = task_ + " [" + std::string(filled, '#') +
                       std::string(kBarWidth - filled, '.') + "] " + std::to_string(done_) + "/" +
                       std::to_string(total_) + " " + what_;
    if (line.size() > static_cast<std::size_t>(kLineWidth)) {
        line.resize(kLineWidth);
    }
    std::fprintf(stderr, "\r%-*s", kLineWidth, line.c_str());
    std::fflush(stderr);
}

void Progress::finish() {
    if (shown_) {
        std::fprintf(stderr, "\r%*s\r", kLineWidth, "");
        std::fflush(stderr);
        shown_ = false;
    }
    terminal_ = false;
}

}  // namespace FacetronTool
