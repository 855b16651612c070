/*
 * Installs the host's kernel operations when none are present and removes them later only if this
 * module's installation is still the active one, recognised by the copyBody pointer it recorded.
 */
#include "hlr/OrvKernelOps.h"

#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/kernel/TsDbKernelInstall.h"

namespace {

// The copy operation of the installation this module made, or null.
BODY* (*gInstalledCopy)(const BODY*) = nullptr;

}  // namespace

void orvInstallKernelOps() {
    if (tsdbKernelOps() == nullptr) {
        tsdbInstallKernel();
        gInstalledCopy = tsdbKernelOps() != nullptr ? tsdbKernelOps()->copyBody : nullptr;
    }
}

void orvUninstallKernelOps() {
    const TsDbKernelOps* ops = tsdbKernelOps();
    if (gInstalledCopy != nullptr && ops != nullptr && ops->copyBody == gInstalledCopy) {
        tsdbSetKernelOps(nullptr);
    }
    gInstalledCopy = nullptr;
}
