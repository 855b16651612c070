#ifndef FACETRON_HOST_TSRXCLASS_H
#define FACETRON_HOST_TSRXCLASS_H

#include <string>

#include "platform/host/TsRxObject.h"

// Makes a new object of a runtime class, for classes that can be instantiated by name.
using TsRxConstructor = TsRxObject* (*)();

// The descriptor of one runtime class: its name, its parent, a version number and an optional
// constructor. The runtime keeps the descriptors by name in the registry's "ClassDictionary";
// derivation is answered by walking the parent chain, so a class added by a module derives from
// the built-in classes exactly as they derive from each other.
class TsRxClass : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsRxClass)

    TsRxClass(const char* name, TsRxClass* parent, int version = 0,
              TsRxConstructor constructor = nullptr);

    const char* name() const { return mName.c_str(); }
    TsRxClass* myParent() const { return mParent; }
    int version() const { return mVersion; }

    // A new object made by the class's constructor, or null when the class has none.
    TsRxObject* create() const;

    // True when other is this class or one of its ancestors; false for a null other.
    bool isDerivedFrom(const TsRxClass* other) const;

private:
    std::string mName;
    TsRxClass* mParent;
    int mVersion;
    TsRxConstructor mConstructor;
};

#endif
