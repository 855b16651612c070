#ifndef FACETRON_HOST_KERNEL_TSDBKERNELINSTALL_H
#define FACETRON_HOST_KERNEL_TSDBKERNELINSTALL_H

// Gives the database's solids (TsDb3dSolid, TsDbBody, TsDbRegion) the solid kernel of
// platform/kernel: copying, deleting, moving and drawing their bodies and numbering their
// subentities. A module that puts kernel bodies into solids calls it once when it loads.
void tsdbInstallKernel();

#endif
