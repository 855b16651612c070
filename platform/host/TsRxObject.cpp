/*
 * Gives the root class its built-in descriptor and answers class tests and extension lookups
 * through whatever descriptor isA returns, so a subclass changes them by overriding isA alone.
 */
#include "platform/host/TsRxObject.h"

#include "platform/host/TsRxBuiltinClasses.h"
#include "platform/host/TsRxClass.h"

TsRxObject::~TsRxObject() = default;

TsRxClass* TsRxObject::desc() {
    return tsrx_internal::builtinClasses().object;
}

TsRxClass* TsRxObject::isA() const {
    return desc();
}

bool TsRxObject::isKindOf(const TsRxClass* aClass) const {
    const TsRxClass* mine = isA();
    return mine != nullptr && mine->isDerivedFrom(aClass);
}

TsRxObject* TsRxObject::x(const TsRxClass* extensionClass) const {
    const TsRxClass* mine = isA();
    return mine != nullptr ? mine->queryX(extensionClass) : nullptr;
}
