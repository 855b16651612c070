#ifndef FACETRON_TOPOLOGY_ONOFF_H
#define FACETRON_TOPOLOGY_ONOFF_H

namespace Facetron {

// Whether the flag setters of a body switch their mask on or off.
enum OnOff { kOff = 0, kOn = 1 };

}  // namespace Facetron

#endif
