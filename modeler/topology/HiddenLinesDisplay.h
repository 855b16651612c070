#ifndef FACETRON_TOPOLOGY_HIDDENLINESDISPLAY_H
#define FACETRON_TOPOLOGY_HIDDENLINESDISPLAY_H

namespace Facetron {

// How the hidden-line display treats a body's lines; kept in the body's flags.
enum HiddenLinesDisplay {
    kHiddenLinesHidden = 0,       // hidden lines are not output
    kHiddenLinesShown = 1,        // hidden lines are output as hidden
    kHiddenLinesTransparent = 2,  // the body's faces hide nothing
};

}  // namespace Facetron

#endif
