#ifndef FACETRON_HLR_ORVKERNELOPS_H
#define FACETRON_HLR_ORVKERNELOPS_H

// The kernel operations the host's solid entities need (copy, delete, transform, draw, and
// subentity ids), offered by the module while it is loaded when nobody else offers them.

#include "platform/host/db/TsDbKernelBody.h"

// The operations themselves (also for callers that install them on their own).
const TsDbKernelOps& orvKernelOps();
// Installs them when no operations are installed; remembers whether it did.
void orvInstallKernelOps();
// Uninstalls them if orvInstallKernelOps installed them.
void orvUninstallKernelOps();

#endif
