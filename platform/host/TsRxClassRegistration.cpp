// Creation, linking and deletion of runtime classes by name in the registry's class dictionary.

#include <cstring>
#include <set>

#include "platform/host/TsRxBuiltinClasses.h"
#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxRuntime.h"

namespace {

// The dictionary is read from the system registry each time. Every caller below tests the result
// for null before using it.
TsRxDictionary* classDictionary() {
    return TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxClassDictionary));
}

// Classes of the libraries, which their code reaches through static pointers.
std::set<const TsRxClass*>& permanentClasses() {
    static std::set<const TsRxClass*> classes;
    return classes;
}

// Both built-in descriptors and library classes count here, so deleteTsRxClass refuses either
// kind.
bool isBuiltin(const TsRxClass* c) {
    const tsrx_internal::BuiltinClasses& b = tsrx_internal::builtinClasses();
    return c == b.object || c == b.rxClass || c == b.dictionary || c == b.service ||
           c == b.dynamicLinker || permanentClasses().count(c) != 0;
}

}  // namespace

TsRxClass* newTsRxClass(const char* name, const char* parentName, int version,
                        TsRxConstructor constructor) {
    TsRxDictionary* classes = classDictionary();
    // An existing entry under the name is never overwritten, whatever kind of object it is.
    if (classes == nullptr || name == nullptr || *name == '\0' || parentName == nullptr ||
        *parentName == '\0' || classes->has(name)) {
        return nullptr;
    }
    TsRxClass* parent = TsRxClass::cast(classes->at(parentName));
    auto* created = new TsRxClass(name, parent, version, constructor);
    // An unknown parent leaves mParent null and records the name for tsrxBuildClassHierarchy. For
    // example, making "B" below "A" before "A" exists gives B the pending parent "A".
    if (parent == nullptr) {
        created->mPendingParent = parentName;
    }
    classes->atPut(name, created);
    return created;
}

void tsrxBuildClassHierarchy() {
    TsRxDictionary* classes = classDictionary();
    if (classes == nullptr) {
        return;
    }
    // One pass over the dictionary. A class whose parent is still missing keeps its pending name,
    // so a later call can link it.
    classes->forEach([classes](const char*, TsRxObject* entry) {
        TsRxClass* c = TsRxClass::cast(entry);
        if (c == nullptr || !c->hasPendingParent()) {
            return;
        }
        TsRxClass* parent = TsRxClass::cast(classes->at(c->pendingParentName()));
        // A parent that is the class itself or one of its descendants would close a cycle.
        if (parent != nullptr && !parent->isDerivedFrom(c)) {
            c->mParent = parent;
            // Clearing the name marks the class as linked, so later builds skip it.
            c->mPendingParent.clear();
        }
    });
}

bool deleteTsRxClass(TsRxClass* aClass) {
    TsRxDictionary* classes = classDictionary();
    // The name lookup must yield this very object. A different object stored under the same name
    // blocks the deletion.
    if (aClass == nullptr || classes == nullptr || isBuiltin(aClass) ||
        classes->at(aClass->name()) != aClass) {
        return false;
    }
    bool hasChildren = false;
    // Only linked parents are checked. A class still waiting on aClass's name has a null parent
    // and does not block.
    classes->forEach([&](const char*, TsRxObject* entry) {
        const TsRxClass* c = TsRxClass::cast(entry);
        if (c != nullptr && c != aClass && c->myParent() == aClass) {
            hasChildren = true;
        }
    });
    if (hasChildren) {
        return false;
    }
    // The entry is removed before the delete, while name() can still be read.
    classes->remove(aClass->name());
    delete aClass;
    return true;
}

TsRxClass* tsrxProvideClass(const char* name, TsRxClass* parent, int version,
                            TsRxConstructor constructor) {
    TsRxDictionary* classes = classDictionary();
    // An entry under the name that is not a class casts to null, so a new class is made in its
    // place.
    TsRxClass* c = classes != nullptr ? TsRxClass::cast(classes->at(name)) : nullptr;
    if (c == nullptr) {
        c = new TsRxClass(name, parent, version, constructor);
        if (classes != nullptr) {
            // atPut answers the displaced non-class entry, which is freed here.
            delete classes->atPut(name, c);
        }
    }
    // A class that is found and a class that is made are both marked permanent. Adding it to the
    // set again changes nothing.
    permanentClasses().insert(c);
    return c;
}
