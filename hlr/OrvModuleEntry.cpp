// The module's entry point: registration of the classes, the converters and the service at
// load, and their removal at unload.

#include <cstring>

#include "hlr/OrvCapture.h"
#include "hlr/OrvConverters.h"
#include "hlr/OrvKernelOps.h"
#include "platform/host/TsRxApiVersion.h"
#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxDynamicLinker.h"
#include "platform/host/TsRxEntryPoint.h"
#include "platform/host/TsRxRuntime.h"
#include "platform/host/TsRxService.h"
#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDb3dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolygonMesh.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbSpline.h"

namespace {

// The service is registered and removed under this one name, so load and unload always refer to
// the same dictionary entry.
constexpr const char* kServiceName = "ORV_OCCLUS_SERVICES";

// Reads the runtime's class dictionary out of the system registry. lookUpClass checks the result
// for null before using it.
TsRxDictionary* classDictionary() {
    return TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxClassDictionary));
}

// Answers the class registered under `name`, or null when either the dictionary or that entry is
// missing.
TsRxClass* lookUpClass(const char* name) {
    TsRxDictionary* classes = classDictionary();
    return classes != nullptr ? TsRxClass::cast(classes->at(name)) : nullptr;
}

// The eight classes, in the order they are made.
struct ClassEntry {
    const char* name;
    const char* parent;
    // Passed unchanged to newTsRxClass. In the table, the entries at version 0 are the ones with a
    // null constructor.
    int version;
    TsRxConstructor constructor;
    // Address of the class's static descriptor pointer. createClass fills it, and unregisterAll
    // deletes the class and sets the pointer back to null.
    TsRxClass** pointer;
};

// registerAll creates the classes in this table's order, and unregisterAll deletes them in the
// same forward order.
const ClassEntry kClasses[] = {
    {"OrvHiddenLineBase", "TsRxObject", 0, nullptr, &OrvHiddenLineBase::gpDesc},
    {"OrvCustomWorldGeometry", "TsGiWorldGeometry", 0, nullptr, &OrvCustomWorldGeometry::gpDesc},
    {"OrvCustomViewportGeometry", "TsGiViewportGeometry", 0, nullptr,
     &OrvCustomViewportGeometry::gpDesc},
    {"OrvCustomSubEntityTraits", "TsGiSubEntityTraits", 1, &OrvCustomSubEntityTraits::create,
     &OrvCustomSubEntityTraits::gpDesc},
    {"OrvCustomContext", "TsGiContext", 1, &OrvCustomContext::create, &OrvCustomContext::gpDesc},
    {"OrvCustomWorldDraw", "TsGiWorldDraw", 1, &OrvCustomWorldDraw::create,
     &OrvCustomWorldDraw::gpDesc},
    {"OrvCustomViewport", "TsGiViewport", 1, &OrvCustomViewport::create,
     &OrvCustomViewport::gpDesc},
    {"OrvCustomViewportDraw", "TsGiViewportDraw", 1, &OrvCustomViewportDraw::create,
     &OrvCustomViewportDraw::gpDesc},
};

// There are three cases. If the descriptor is set and the name is registered, both must be the
// same object or tsrx_abort is called. If the name is registered but the descriptor is unset, the
// registered class is adopted. Otherwise a new class is created, and it overwrites a descriptor
// that was set but whose name is not registered.
void createClass(const ClassEntry& entry) {
    TsRxClass* known = lookUpClass(entry.name);
    if (*entry.pointer != nullptr && known != nullptr) {
        if (known != *entry.pointer) {
            tsrx_abort("Class mismatch");
        }
        return;
    }
    if (known != nullptr) {
        *entry.pointer = known;
        return;
    }
    *entry.pointer = newTsRxClass(entry.name, entry.parent, entry.version, entry.constructor);
}

// The host classes and their converters, in the order they are attached.
struct ConverterEntry {
    // `hostClass` answers the descriptor of a database entity class, and `make` builds a fresh
    // converter to attach to it.
    TsRxClass* (*hostClass)();
    OrvHiddenLineBase* (*make)();
};

// Each instantiation gives a plain function pointer, so the converter table can hold one factory
// per converter type.
template <class T>
OrvHiddenLineBase* makeConverter() {
    return new T();
}

// The attach order is the table order, and unregisterAll walks the table backwards. The last entry
// attaches a plain OrvHiddenLineBase to TsDbEntity itself.
const ConverterEntry kConverters[] = {
    {&TsDbPolygonMesh::desc, &makeConverter<OrvPolygonMeshConverter>},
    {&TsDbPoint::desc, &makeConverter<OrvPointConverter>},
    {&TsDbSpline::desc, &makeConverter<OrvSplineConverter>},
    {&TsDbArc::desc, &makeConverter<OrvArcConverter>},
    {&TsDbPolyFaceMesh::desc, &makeConverter<OrvPolyFaceMeshConverter>},
    {&TsDbFace::desc, &makeConverter<OrvFaceConverter>},
    {&TsDb3dPolyline::desc, &makeConverter<Orv3dPolylineConverter>},
    {&TsDb2dPolyline::desc, &makeConverter<Orv2dPolylineConverter>},
    {&TsDbPolyline::desc, &makeConverter<OrvPolylineConverter>},
    {&TsDbEllipse::desc, &makeConverter<OrvEllipseConverter>},
    {&TsDbCircle::desc, &makeConverter<OrvCircleConverter>},
    {&TsDbLine::desc, &makeConverter<OrvLineConverter>},
    {&TsDbBody::desc, &makeConverter<OrvBodyConverter>},
    {&TsDbRegion::desc, &makeConverter<OrvRegionConverter>},
    {&TsDb3dSolid::desc, &makeConverter<Orv3dSolidConverter>},
    {&TsDbBlockReference::desc, &makeConverter<OrvBlockReferenceConverter>},
    {&TsDbEntity::desc, &makeConverter<OrvHiddenLineBase>},
};

// The steps run in a fixed order: create or adopt the classes, build the class hierarchy, attach
// the converters, register the service, install the kernel operations.
void registerAll() {
    for (const ClassEntry& entry : kClasses) {
        createClass(entry);
    }
    tsrxBuildClassHierarchy();
    for (const ConverterEntry& entry : kConverters) {
        // The converter is attached to the host class under OrvHiddenLineBase's descriptor. addX
        // answers whatever was attached under that key before, and that earlier object is deleted
        // here so it is not leaked.
        TsRxObject* previous = entry.hostClass()->addX(OrvHiddenLineBase::desc(), entry.make());
        delete previous;
    }
    tsrxRegisterService(kServiceName);
    // Solids of this process get their kernel operations from here when nobody offers them.
    orvInstallKernelOps();
    delete new TsDbRegion();
}

// Undoes registerAll's steps: the service, then the converters, then the kernel operations, then
// the classes. OrvHiddenLineBase::clear runs before any converter is detached.
void unregisterAll() {
    if (TsRxDictionary* services =
            TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxServiceDictionary))) {
        // remove answers the entry it took out of the dictionary, and that entry is deleted here.
        delete services->remove(kServiceName);
    }
    OrvHiddenLineBase::clear();
    // Detached in the reverse order of attaching.
    for (int i = static_cast<int>(sizeof(kConverters) / sizeof(kConverters[0])) - 1; i >= 0; --i) {
        TsRxClass* hostClass = kConverters[i].hostClass();
        // delX answers the converter it detached, and the converter is deleted here.
        delete hostClass->delX(OrvHiddenLineBase::desc());
    }
    orvUninstallKernelOps();
    for (const ClassEntry& entry : kClasses) {
        if (*entry.pointer != nullptr) {
            // The pointer is reset so that a later load creates or adopts the class again in
            // createClass, instead of comparing against a deleted class.
            deleteTsRxClass(*entry.pointer);
            *entry.pointer = nullptr;
        }
    }
}

}  // namespace

// Only the init and unload messages do anything, and every message answers 0.
extern "C" TSRX_MODULE_EXPORT int tsrxEntryPoint(int message, void* appId) {
    switch (message) {
        case kTsRxInitAppMsg: {
            TsRxDynamicLinker* linker =
                TsRxDynamicLinker::cast(tsrxSysRegistry()->at(kTsRxDynamicLinker));
            if (linker != nullptr) {
                linker->unlockApplication(appId);
                // The linker is fetched from the registry again after unlockApplication and
                // checked for null a second time before it is used.
                linker = TsRxDynamicLinker::cast(tsrxSysRegistry()->at(kTsRxDynamicLinker));
                if (linker != nullptr) {
                    linker->registerAppMDIAware(appId);
                }
            }
            // Registration runs even when no dynamic linker is found.
            registerAll();
            break;
        }
        case kTsRxUnloadAppMsg:
            unregisterAll();
            break;
        default:
            break;
    }
    return 0;
}
