#include "platform/host/TsRxClass.h"

#include "platform/host/TsRxBuiltinClasses.h"

TsRxClass* TsRxClass::desc() {
    return tsrx_internal::builtinClasses().rxClass;
}

TsRxClass* TsRxClass::isA() const {
    return desc();
}

TsRxClass::TsRxClass(const char* name, TsRxClass* parent, int version, TsRxConstructor constructor)
    : mName(name != nullptr ? name : ""),
      mParent(parent),
      mVersion(version),
      mConstructor(constructor) {}

TsRxObject* TsRxClass::create() const {
    return mConstructor != nullptr ? mConstructor() : nullptr;
}

bool TsRxClass::isDerivedFrom(const TsRxClass* other) const {
    if (other == nullptr) {
        return false;
    }
    for (const TsRxClass* c = this; c != nullptr; c = c->mParent) {
        if (c == other) {
            return true;
        }
    }
    return false;
}
