#ifndef FACETRON_HOST_TSRXOBJECT_H
#define FACETRON_HOST_TSRXOBJECT_H

class TsRxClass;

// The root of the host's runtime classes. Objects travel through the registry and its
// dictionaries as bare TsRxObject pointers, so every object can name its class descriptor
// (isA) and be tested against another descriptor (isKindOf) before anyone casts it. The
// descriptors, not C++ RTTI, are the authority: modules loaded later add their own classes to the
// same hierarchy.
class TsRxObject {
public:
    TsRxObject() = default;
    virtual ~TsRxObject();
    TsRxObject(const TsRxObject&) = delete;
    TsRxObject& operator=(const TsRxObject&) = delete;

    static TsRxClass* desc();
    virtual TsRxClass* isA() const;
    static TsRxObject* cast(TsRxObject* object) { return object; }
    static const TsRxObject* cast(const TsRxObject* object) { return object; }

    // True when this object's class is aClass or derives from it; false for a null aClass.
    bool isKindOf(const TsRxClass* aClass) const;

    // The protocol extension attached under extensionClass to this object's class or to its
    // nearest ancestor that has one; null when none has.
    TsRxObject* x(const TsRxClass* extensionClass) const;
};

// Declares the class-descriptor members of a runtime class: its descriptor, the descriptor of a
// given object, and a cast that answers null unless the object's class derives from this one.
#define TSRX_DECLARE_MEMBERS(CLASS)                                                               \
    static TsRxClass* desc();                                                                     \
    TsRxClass* isA() const override;                                                              \
    static CLASS* cast(TsRxObject* object) {                                                      \
        return object != nullptr && object->isKindOf(CLASS::desc()) ? static_cast<CLASS*>(object) \
                                                                    : nullptr;                    \
    }                                                                                             \
    static const CLASS* cast(const TsRxObject* object) {                                          \
        return object != nullptr && object->isKindOf(CLASS::desc())                               \
                   ? static_cast<const CLASS*>(object)                                            \
                   : nullptr;                                                                     \
    }

#endif
