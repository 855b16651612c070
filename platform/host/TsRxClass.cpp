#include "platform/host/TsRxClass.h"

#include "platform/host/TsRxBuiltinClasses.h"

// Every class descriptor shares the one built-in descriptor made by builtinClasses.
TsRxClass* TsRxClass::desc() {
    return tsrx_internal::builtinClasses().rxClass;
}

// Runtime derivation and extension lookups use the parent chain. addX, delX and getX touch only
// this class's own extension map, while queryX climbs the parents until one of them has an entry.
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
    // The walk starts at this class itself, so every class counts as derived from itself.
    for (const TsRxClass* c = this; c != nullptr; c = c->mParent) {
        if (c == other) {
            return true;
        }
    }
    return false;
}

TsRxObject* TsRxClass::addX(const TsRxClass* extensionClass, TsRxObject* extension) {
    if (extensionClass == nullptr) {
        return nullptr;
    }
    if (extension == nullptr) {
        return delX(extensionClass);
    }
    TsRxObject*& slot = mExtensions[extensionClass];
    // Attaching the same object again answers null, since nothing was replaced that the caller
    // would need to delete.
    TsRxObject* replaced = slot != extension ? slot : nullptr;
    slot = extension;
    return replaced;
}

TsRxObject* TsRxClass::delX(const TsRxClass* extensionClass) {
    const auto it = mExtensions.find(extensionClass);
    if (it == mExtensions.end()) {
        return nullptr;
    }
    TsRxObject* removed = it->second;
    mExtensions.erase(it);
    return removed;
}

TsRxObject* TsRxClass::getX(const TsRxClass* extensionClass) const {
    const auto it = mExtensions.find(extensionClass);
    return it != mExtensions.end() ? it->second : nullptr;
}

TsRxObject* TsRxClass::queryX(const TsRxClass* extensionClass) const {
    for (const TsRxClass* c = this; c != nullptr; c = c->mParent) {
        // The nearest class wins. An extension on a child hides one on its parent.
        if (TsRxObject* found = c->getX(extensionClass)) {
            return found;
        }
    }
    return nullptr;
}
