/*
 * Checks TsRxDynamicLinker against real shared libraries named by build macros. Loading is refused
 * for a bad path, for a library without the entry point, or for a wrong API version. A loaded
 * module registers kTestService and stays locked until unlocked. Unloading needs the module
 * unlocked, while linker destruction unloads every module. Messages reach the module's entry
 * point. A module that refuses initialisation is closed again.
 */
#include "platform/host/TsRxDynamicLinker.h"

#include <gtest/gtest.h>

#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxEntryPoint.h"
#include "platform/host/TsRxRuntime.h"
#include "tests/platform/host/RegistryEntrySwap.h"

namespace {

// The stand-in module registers this service while it is loaded.
const char* const kTestService = "TsRxTestModule";

// Whether the service dictionary exists and holds the test module's service, which shows whether
// the module is initialised.
bool testServiceRegistered() {
    auto* services = TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxServiceDictionary));
    return services != nullptr && services->has(kTestService);
}

TEST(TsRxDynamicLinkerTest, RefusesWhatIsNotAModuleForThisHost) {
    const struct {
        const char* what;
        const char* path;
    } cases[] = {
        {"no path", nullptr},
        {"no such file", "/nonexistent/libNothing.so"},
        {"no handshake or entry point", TSRX_LIBRARY},
        {"older major release", TSRX_TEST_MODULE_14_0},
        {"newer minor release", TSRX_TEST_MODULE_15_1},
    };
    TsRxDynamicLinker linker;
    // Each refusal leaves an error text, no loaded module and no registered service.
    for (const auto& c : cases) {
        EXPECT_EQ(linker.loadModule(c.path), nullptr) << c.what;
        EXPECT_STRNE(linker.lastError(), "") << c.what;
        EXPECT_EQ(linker.numModules(), 0u) << c.what;
        EXPECT_FALSE(testServiceRegistered()) << c.what;
    }
}

TEST(TsRxDynamicLinkerTest, ModuleStaysLoadedUntilItIsUnlocked) {
    TsRxDynamicLinker linker;
    // A freshly loaded module is initialised, so its service is registered, and it starts out
    // locked.
    void* app = linker.loadModule(TSRX_TEST_MODULE);
    ASSERT_NE(app, nullptr) << linker.lastError();
    EXPECT_STREQ(linker.lastError(), "");
    EXPECT_TRUE(linker.isLoaded(app));
    EXPECT_TRUE(testServiceRegistered());
    EXPECT_TRUE(linker.isApplicationLocked(app));
    EXPECT_FALSE(linker.isAppMDIAware(app));

    // Loading it again finds the loaded module and does not initialise it twice.
    EXPECT_EQ(linker.loadModule(TSRX_TEST_MODULE), app);
    EXPECT_EQ(linker.numModules(), 1u);

    // A locked module is not unloaded, and it keeps its service.
    EXPECT_FALSE(linker.unloadModule(app));
    EXPECT_TRUE(linker.isLoaded(app));
    EXPECT_TRUE(testServiceRegistered());

    EXPECT_TRUE(linker.registerAppMDIAware(app));
    EXPECT_TRUE(linker.isAppMDIAware(app));
    EXPECT_TRUE(linker.unlockApplication(app));
    EXPECT_FALSE(linker.isApplicationLocked(app));
    // After locking again, unloading is refused until the next unlock.
    EXPECT_TRUE(linker.lockApplication(app));
    EXPECT_FALSE(linker.unloadModule(app));
    EXPECT_TRUE(linker.unlockApplication(app));
    EXPECT_TRUE(linker.unloadModule(app));
    EXPECT_FALSE(linker.isLoaded(app));
    EXPECT_FALSE(testServiceRegistered());
    EXPECT_EQ(linker.numModules(), 0u);
}

TEST(TsRxDynamicLinkerTest, MessagesReachTheEntryPointWithTheirAnswers) {
    TsRxDynamicLinker linker;
    void* app = linker.loadModule(TSRX_TEST_MODULE);
    ASSERT_NE(app, nullptr) << linker.lastError();
    // The test module answers each message with its own number, negative ones included.
    for (const int message : {3, 7, -4}) {
        int answer = 0;
        EXPECT_TRUE(linker.sendMessage(app, message, &answer));
        EXPECT_EQ(answer, message);
    }
    // The unload message runs the module's cleanup (its service goes), yet the library stays
    // loaded. The init message then registers the service again.
    EXPECT_TRUE(linker.sendMessage(app, kTsRxUnloadAppMsg));
    EXPECT_FALSE(testServiceRegistered());
    EXPECT_TRUE(linker.isLoaded(app)) << "a message alone does not unload";
    EXPECT_TRUE(linker.sendMessage(app, kTsRxInitAppMsg));
    EXPECT_TRUE(testServiceRegistered());
    EXPECT_TRUE(linker.unlockApplication(app));
    EXPECT_TRUE(linker.unloadModule(app));
}

TEST(TsRxDynamicLinkerTest, UnknownHandlesAreRefused) {
    TsRxDynamicLinker linker;
    int notAModule = 0;
    // For a pointer that is not a loaded module's handle, and for null, every call is refused, and
    // answer keeps its 42.
    for (void* app : {static_cast<void*>(&notAModule), static_cast<void*>(nullptr)}) {
        int answer = 42;
        EXPECT_FALSE(linker.sendMessage(app, 3, &answer));
        EXPECT_EQ(answer, 42);
        EXPECT_FALSE(linker.unloadModule(app));
        EXPECT_FALSE(linker.unlockApplication(app));
        EXPECT_FALSE(linker.lockApplication(app));
        EXPECT_FALSE(linker.registerAppMDIAware(app));
        EXPECT_FALSE(linker.isLoaded(app));
        EXPECT_FALSE(linker.isApplicationLocked(app));
        EXPECT_FALSE(linker.isAppMDIAware(app));
    }
}

TEST(TsRxDynamicLinkerTest, ModuleThatRefusesToInitialiseIsClosedAgain) {
    TsRxDynamicLinker linker;
    {
        // Without a service dictionary the stand-in module answers the initialisation with 1.
        RegistryEntrySwap swap(kTsRxServiceDictionary, nullptr);
        // A refused initialisation makes the load fail and leaves the linker with no modules.
        EXPECT_EQ(linker.loadModule(TSRX_TEST_MODULE), nullptr);
        EXPECT_STRNE(linker.lastError(), "");
        EXPECT_EQ(linker.numModules(), 0u);
    }
    // Once the dictionary is back, the same library loads and initialises.
    void* app = linker.loadModule(TSRX_TEST_MODULE);
    EXPECT_NE(app, nullptr) << "a refused module can be loaded again";
    EXPECT_TRUE(linker.unlockApplication(app));
    EXPECT_TRUE(linker.unloadModule(app));
}

TEST(TsRxDynamicLinkerTest, EndingTheLinkerUnloadsEvenLockedModules) {
    {
        TsRxDynamicLinker linker;
        // The module is still locked when linker goes out of scope.
        ASSERT_NE(linker.loadModule(TSRX_TEST_MODULE), nullptr) << linker.lastError();
        EXPECT_TRUE(testServiceRegistered());
    }
    // Linker destruction unloaded the locked module and ran its cleanup.
    EXPECT_FALSE(testServiceRegistered());
}

}  // namespace
