#ifndef FACETRON_HOST_TSRXCLASS_H
#define FACETRON_HOST_TSRXCLASS_H

#include <map>
#include <string>

#include "platform/host/TsRxObject.h"

// Makes a new object of a runtime class, for classes that can be instantiated by name.
using TsRxConstructor = TsRxObject* (*)();

// The descriptor of one runtime class: its name, its parent, a version number and an optional
// constructor. The runtime keeps the descriptors by name in the registry's "ClassDictionary";
// derivation is answered by walking the parent chain, so a class added by a module derives from
// the built-in classes exactly as they derive from each other.
//
// A class also carries protocol extensions: objects attached under the class of the extension,
// so that a module can add behaviour to classes it did not write (a converter per entity class,
// say) and find it again from any object through TsRxObject::x. The class does not own what is
// attached: whoever attaches an extension detaches and deletes it.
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

    // Attaches extension under extensionClass and answers the extension it replaced (or null).
    // A null extensionClass attaches nothing; a null extension detaches.
    TsRxObject* addX(const TsRxClass* extensionClass, TsRxObject* extension);
    // Detaches and answers the extension attached under extensionClass on this class, or null.
    TsRxObject* delX(const TsRxClass* extensionClass);
    // The extension attached on this class itself, or null.
    TsRxObject* getX(const TsRxClass* extensionClass) const;
    // The extension attached on this class or, failing that, on its nearest ancestor that has one.
    TsRxObject* queryX(const TsRxClass* extensionClass) const;

    // The parent's name when the class was made before its parent existed; the hierarchy build
    // links it then (see tsrxBuildClassHierarchy).
    const char* pendingParentName() const { return mPendingParent.c_str(); }
    bool hasPendingParent() const { return !mPendingParent.empty(); }

private:
    friend TsRxClass* newTsRxClass(const char*, const char*, int, TsRxConstructor);
    friend void tsrxBuildClassHierarchy();

    std::string mName;
    TsRxClass* mParent;
    int mVersion;
    TsRxConstructor mConstructor;
    std::string mPendingParent;
    std::map<const TsRxClass*, TsRxObject*> mExtensions;
};

// Creates a class below the class named parentName and enters it in the class dictionary.
// A parent not known yet is linked later by tsrxBuildClassHierarchy. Answers null, creating
// nothing, when name is null or empty, the dictionary already holds something under that name,
// or parentName is null or empty.
TsRxClass* newTsRxClass(const char* name, const char* parentName, int version = 0,
                        TsRxConstructor constructor = nullptr);

// The class a library defines for good: made below parent and entered in the class dictionary
// on first call, or the class already entered under that name when it is a class (so that one
// name means one class). Such classes are never deleted by deleteTsRxClass.
TsRxClass* tsrxProvideClass(const char* name, TsRxClass* parent, int version = 0,
                            TsRxConstructor constructor = nullptr);

// Defines desc() and isA() of a class a library defines for good (see TSRX_DECLARE_MEMBERS).
#define TSRX_DEFINE_MEMBERS(CLASS, PARENT)                                             \
    TsRxClass* CLASS::desc() {                                                         \
        static TsRxClass* const descriptor = tsrxProvideClass(#CLASS, PARENT::desc()); \
        return descriptor;                                                             \
    }                                                                                  \
    TsRxClass* CLASS::isA() const {                                                    \
        return desc();                                                                 \
    }

// Links every class of the class dictionary whose parent was not known when it was made to the
// parent of that name, when it is there now.
void tsrxBuildClassHierarchy();

// Takes the class out of the class dictionary and deletes it. Refused (false), deleting nothing,
// for null, for a class the dictionary holds under its name as another object or not at all,
// for the runtime's own classes, and while another class of the dictionary names it as parent
// (that class would be left pointing at freed memory).
bool deleteTsRxClass(TsRxClass* aClass);

#endif
