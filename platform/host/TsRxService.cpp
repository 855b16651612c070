/*
 * Binds the service class to its built-in descriptor, used by both desc and isA.
 */
#include "platform/host/TsRxService.h"

#include "platform/host/TsRxBuiltinClasses.h"

TsRxClass* TsRxService::desc() {
    return tsrx_internal::builtinClasses().service;
}

TsRxClass* TsRxService::isA() const {
    return desc();
}
