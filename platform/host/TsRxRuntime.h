#ifndef FACETRON_HOST_TSRXRUNTIME_H
#define FACETRON_HOST_TSRXRUNTIME_H

class TsRxDictionary;
class TsRxService;

// Names of the registry's entries.
constexpr const char* kTsRxClassDictionary = "ClassDictionary";
constexpr const char* kTsRxDynamicLinker = "DynamicLinker";
constexpr const char* kTsRxServiceDictionary = "ServiceDictionary";

// The process-wide system registry, made on first use: a dictionary holding the class
// dictionary (the descriptors of the built-in classes by name), the service dictionary (empty)
// and the dynamic linker. It is never destroyed, because modules still being unloaded while the
// process exits may reach it.
TsRxDictionary* tsrxSysRegistry();

// Registers a service under name in the service dictionary and answers its service object,
// which the dictionary owns; a name already registered answers the same object. Null when the
// name is null, the service dictionary is missing or not a dictionary, or the name holds an
// object that is not a service.
TsRxService* tsrxRegisterService(const char* name);

// Ends the host: writes "tsrx_abort: " and the message to the standard error stream and aborts
// the process. For states a module cannot go on from, such as a class name taken by another
// module's class.
[[noreturn]] void tsrx_abort(const char* message);

// Forward to the registry's dynamic linker; false when it is missing or does not know appId.
bool tsrxUnlockApplication(void* appId);
bool tsrxRegisterAppMDIAware(void* appId);

#endif
