// The runtime classes of the capture pipeline: each keeps its class object in a module-wide
// pointer, set when the module registers and otherwise found by name in the class dictionary.

#include "hlr/OrvCapture.h"
#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxRuntime.h"

namespace {

TsRxClass* findClass(TsRxClass*& pointer, const char* name) {
    if (pointer == nullptr) {
        TsRxDictionary* classes = TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxClassDictionary));
        pointer = classes != nullptr ? TsRxClass::cast(classes->at(name)) : nullptr;
    }
    return pointer;
}

}  // namespace

#define ORV_DEFINE_CAPTURE_MEMBERS(CLASS, MAKE)                  \
    TsRxClass* CLASS::gpDesc = nullptr;                          \
    TsRxClass* CLASS::desc() {                                   \
        return findClass(gpDesc, #CLASS);                        \
    }                                                            \
    TsRxClass* CLASS::isA() const {                              \
        TsRxClass* own = desc();                                 \
        return own != nullptr ? own : PARENT_OF_##CLASS::desc(); \
    }                                                            \
    TsRxObject* CLASS::create() {                                \
        return MAKE;                                             \
    }

#define PARENT_OF_OrvCustomWorldGeometry TsGiWorldGeometry
#define PARENT_OF_OrvCustomViewportGeometry TsGiViewportGeometry
#define PARENT_OF_OrvCustomSubEntityTraits TsGiSubEntityTraits
#define PARENT_OF_OrvCustomContext TsGiContext
#define PARENT_OF_OrvCustomViewport TsGiViewport
#define PARENT_OF_OrvCustomWorldDraw TsGiWorldDraw
#define PARENT_OF_OrvCustomViewportDraw TsGiViewportDraw

// Geometry objects only live inside a capture context, so their classes make none.
ORV_DEFINE_CAPTURE_MEMBERS(OrvCustomWorldGeometry, nullptr)
ORV_DEFINE_CAPTURE_MEMBERS(OrvCustomViewportGeometry, nullptr)
ORV_DEFINE_CAPTURE_MEMBERS(OrvCustomSubEntityTraits, new OrvCustomSubEntityTraits())
ORV_DEFINE_CAPTURE_MEMBERS(OrvCustomContext, new OrvCustomContext())
ORV_DEFINE_CAPTURE_MEMBERS(OrvCustomViewport, new OrvCustomViewport())
ORV_DEFINE_CAPTURE_MEMBERS(OrvCustomWorldDraw, new OrvCustomWorldDraw())
ORV_DEFINE_CAPTURE_MEMBERS(OrvCustomViewportDraw, new OrvCustomViewportDraw())
