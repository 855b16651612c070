/*
 * Defines the colour that new faces and edges take, starting as kColorDefault.
 */
#include "modeler/topology/Color.h"

namespace Facetron {

Color gDefaultColor = kColorDefault;

}  // namespace Facetron
