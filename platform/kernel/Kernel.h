#ifndef FACETRON_KERNEL_KERNEL_H
#define FACETRON_KERNEL_KERNEL_H

// The solid kernel the hidden-line service builds its bodies with, backed by OpenCASCADE.
//
// Notation:
//   position, vector, unit_vector, transf, box, interval   values (KernelGeometry.h)
//   resabs, resnor                                         tolerances (KernelGeometry.h)
//   curve: straight, ellipse, intcurve (bs3_curve data)    edge geometry (KernelCurves.h)
//   surface, plane, *_TYPE ids                             face geometry (KernelCurves.h)
//   BODY LUMP SHELL FACE LOOP COEDGE WIRE EDGE             entities (KernelEntities.h)
//   outcome                                                result of every operation
//   api_*, get_body_box, bs3_curve_*                       operations (KernelApi.h)
//   AHL, AHL_EDGE, ahl_segment                             hidden lines (HiddenLine.h)
//
// No exception leaves the layer; no global state is kept beyond the modeler's own.

#include "platform/kernel/HiddenLine.h"
#include "platform/kernel/KernelApi.h"
#include "platform/kernel/KernelCurves.h"
#include "platform/kernel/KernelEntities.h"
#include "platform/kernel/KernelGeometry.h"
#include "platform/kernel/KernelOutcome.h"

#endif
