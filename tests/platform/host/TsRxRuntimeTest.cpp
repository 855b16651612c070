/*
 * Checks the system registry and the service calls built on it. The registry is one shared
 * dictionary holding the class dictionary, the service dictionary and the dynamic linker.
 * tsrxRegisterService makes a service once per name and answers the same object afterwards. It
 * gives null when the name is held by another kind of object or when there is no service
 * dictionary. RegistryEntrySwap swaps registry entries for single tests and puts them back
 * afterwards.
 */
#include "platform/host/TsRxRuntime.h"

#include <gtest/gtest.h>

#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxDynamicLinker.h"
#include "platform/host/TsRxService.h"
#include "tests/platform/host/RegistryEntrySwap.h"

namespace {

// The service dictionary, or null when the registry entry is missing or is not a dictionary.
TsRxDictionary* services() {
    return TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxServiceDictionary));
}

TEST(TsRxRuntimeTest, RegistryHoldsTheClassesTheServicesAndTheLinker) {
    TsRxDictionary* registry = tsrxSysRegistry();
    ASSERT_NE(registry, nullptr);
    // Every call returns the same registry.
    EXPECT_EQ(tsrxSysRegistry(), registry);
    EXPECT_NE(services(), nullptr);
    EXPECT_NE(TsRxDynamicLinker::cast(registry->at(kTsRxDynamicLinker)), nullptr);

    auto* classes = TsRxDictionary::cast(registry->at(kTsRxClassDictionary));
    ASSERT_NE(classes, nullptr);
    for (TsRxClass* c : {TsRxObject::desc(), TsRxClass::desc(), TsRxDictionary::desc(),
                         TsRxService::desc(), TsRxDynamicLinker::desc()}) {
        EXPECT_EQ(classes->at(c->name()), c) << c->name();
    }
}

TEST(TsRxRuntimeTest, RegisteringAServiceTwiceAnswersTheSameObject) {
    TsRxService* service = tsrxRegisterService("RuntimeTestService");
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(services()->at("RuntimeTestService"), service);
    EXPECT_EQ(tsrxRegisterService("RuntimeTestService"), service);
    // remove hands the service back, and the test deletes it so later tests start without it.
    delete services()->remove("RuntimeTestService");
    EXPECT_EQ(tsrxRegisterService(nullptr), nullptr);
}

TEST(TsRxRuntimeTest, NameHeldByAnotherKindOfObjectIsNotAService) {
    // A dictionary is stored under the name, so the name is taken by something that is not a
    // service.
    services()->atPut("RuntimeTestOther", new TsRxDictionary());
    EXPECT_EQ(tsrxRegisterService("RuntimeTestOther"), nullptr);
    EXPECT_NE(TsRxDictionary::cast(services()->at("RuntimeTestOther")), nullptr);
    delete services()->remove("RuntimeTestOther");
}

TEST(TsRxRuntimeTest, NoServiceIsRegisteredWithoutAServiceDictionary) {
    // Once with no entry at all, and once with a service object where the dictionary should be.
    for (TsRxObject* replacement :
         {static_cast<TsRxObject*>(nullptr), static_cast<TsRxObject*>(new TsRxService())}) {
        RegistryEntrySwap swap(kTsRxServiceDictionary, replacement);
        EXPECT_EQ(tsrxRegisterService("RuntimeTestService"), nullptr);
        EXPECT_EQ(tsrxSysRegistry()->at(kTsRxServiceDictionary), replacement);
        // The set-aside real dictionary did not get the service either.
        EXPECT_FALSE(TsRxDictionary::cast(swap.original())->has("RuntimeTestService"));
    }
}

// Unknown handles are refused with the linker in place, and also after the linker entry is removed
// from the registry.
TEST(TsRxRuntimeTest, ApplicationCallsNeedALinkerThatKnowsTheHandle) {
    int notAModule = 0;
    EXPECT_FALSE(tsrxUnlockApplication(&notAModule));
    EXPECT_FALSE(tsrxRegisterAppMDIAware(&notAModule));
    EXPECT_FALSE(tsrxUnlockApplication(nullptr));
    RegistryEntrySwap swap(kTsRxDynamicLinker, nullptr);
    EXPECT_FALSE(tsrxUnlockApplication(&notAModule));
    EXPECT_FALSE(tsrxRegisterAppMDIAware(&notAModule));
}

}  // namespace
