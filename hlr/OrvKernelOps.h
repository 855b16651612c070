#ifndef FACETRON_HLR_ORVKERNELOPS_H
#define FACETRON_HLR_ORVKERNELOPS_H

// The host's solid entities (copied, moved, drawn and numbered by the kernel) need the kernel's
// operations; the module installs the host's kernel installation while it is loaded, unless
// another module already did.

// Installs the operations when none are installed; remembers whether it did.
void orvInstallKernelOps();
// Uninstalls them if orvInstallKernelOps installed them and nobody replaced them since: they
// point into the module's code, which unloading may take away.
void orvUninstallKernelOps();

#endif
