// The module as the host sees it: loaded from libOrvFacetron.so by the host's dynamic linker,
// driven through its entry point, and observed through the host's service dictionary.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/TsRxApiVersion.h"
#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxDynamicLinker.h"
#include "platform/host/TsRxEntryPoint.h"
#include "platform/host/TsRxRuntime.h"
#include "platform/host/TsRxService.h"
#include "tests/platform/host/RegistryEntrySwap.h"

namespace {

// The key under which the module's service appears in the host's service dictionary.
const char* const kServiceName = "OrvFacetron";

TsRxDictionary* serviceDictionary() {
    return TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxServiceDictionary));
}

// A missing service dictionary counts as not registered.
bool registered() {
    TsRxDictionary* services = serviceDictionary();
    return services != nullptr && services->has(kServiceName);
}

// A dictionary class of another module, derived from the host's dictionary.
class DerivedDictionary : public TsRxDictionary {
public:
    // The descriptor names TsRxDictionary's descriptor as its parent, while isA reports the
    // derived one, so the object is a dictionary without being of exactly the host's class.
    static TsRxClass* desc() {
        static TsRxClass descriptor("ModuleEntryTestDictionary", TsRxDictionary::desc());
        return &descriptor;
    }
    TsRxClass* isA() const override { return desc(); }
};

class ModuleEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        linker = TsRxDynamicLinker::cast(tsrxSysRegistry()->at(kTsRxDynamicLinker));
        ASSERT_NE(linker, nullptr);
        // Checked before loading, so a service left over from an earlier test fails here rather
        // than hiding behind this load.
        ASSERT_FALSE(registered());
        app = linker->loadModule(ORV_FACETRON_MODULE);
        ASSERT_NE(app, nullptr) << linker->lastError();
    }
    void TearDown() override {
        // app can be null when a test's reload failed; every test must still end with the service
        // gone.
        if (app != nullptr) {
            EXPECT_TRUE(linker->unloadModule(app));
        }
        EXPECT_FALSE(registered());
    }

    // Sends a message and checks the entry point's answer, which is 0 for every message.
    void send(int message) {
        // Preset to -1 so that an answer the entry point never wrote cannot pass as 0.
        int answer = -1;
        ASSERT_TRUE(linker->sendMessage(app, message, &answer));
        EXPECT_EQ(answer, 0) << "message " << message;
    }

    TsRxDynamicLinker* linker = nullptr;
    void* app = nullptr;
};

TEST_F(ModuleEntryTest, InitialisationRegistersTheServiceUnlocksAndAcceptsSeveralDocuments) {
    EXPECT_TRUE(registered());
    EXPECT_NE(TsRxService::cast(serviceDictionary()->at(kServiceName)), nullptr);
    EXPECT_FALSE(linker->isApplicationLocked(app));
    EXPECT_TRUE(linker->isAppMDIAware(app));
}

TEST_F(ModuleEntryTest, OnlyTheUnloadingMessageTakesTheServiceBack) {
    // Unrelated and out-of-range messages, including negative ones, leave the service in place; 2
    // takes it out, a repeated 2 and a 4 leave it out, and 1 registers it again.
    const struct {
        int message;
        bool registeredAfter;
    } steps[] = {
        {3, true},  {0, true},  {-1, true}, {1000, true}, {1, true},
        {2, false}, {2, false}, {4, false}, {1, true},    {2, false},
    };
    for (const auto& step : steps) {
        send(step.message);
        EXPECT_EQ(registered(), step.registeredAfter) << "after message " << step.message;
    }
}

TEST_F(ModuleEntryTest, ReinitialisingKeepsTheOneServiceObject) {
    // Both the object's identity and the entry count are compared, so re-initialising neither
    // replaces the service nor adds a second entry.
    TsRxObject* service = serviceDictionary()->at(kServiceName);
    const unsigned entries = serviceDictionary()->numEntries();
    send(kTsRxInitAppMsg);
    EXPECT_EQ(serviceDictionary()->at(kServiceName), service);
    EXPECT_EQ(serviceDictionary()->numEntries(), entries);
}

// The registry entry is replaced with nothing, with a plain object, or with a service that is not
// a dictionary; the unload must neither remove nor replace it.
TEST_F(ModuleEntryTest, UnloadingLeavesAMissingOrForeignServiceDictionaryAlone) {
    const struct {
        const char* what;
        TsRxObject* (*make)();
    } cases[] = {
        {"missing", []() -> TsRxObject* { return nullptr; }},
        {"plain object", []() { return new TsRxObject(); }},
        {"service", []() -> TsRxObject* { return new TsRxService(); }},
    };
    for (const auto& c : cases) {
        TsRxObject* replacement = c.make();
        {
            RegistryEntrySwap swap(kTsRxServiceDictionary, replacement);
            send(kTsRxUnloadAppMsg);
            EXPECT_EQ(tsrxSysRegistry()->at(kTsRxServiceDictionary), replacement) << c.what;
        }
        EXPECT_TRUE(registered()) << c.what;
    }
    // After all three cases the module can still take its service back from the real dictionary.
    send(kTsRxUnloadAppMsg);
    EXPECT_FALSE(registered());
}

TEST_F(ModuleEntryTest, UnloadingAcceptsADictionaryOfADerivedClass) {
    auto* derived = new DerivedDictionary();
    derived->atPut(kServiceName, new TsRxService());
    derived->atPut("Other", new TsRxService());
    // Unloading must find the service in a dictionary of a derived class, removing only its own
    // entry and leaving "Other" and the swapped-out original alone.
    RegistryEntrySwap swap(kTsRxServiceDictionary, derived);
    send(kTsRxUnloadAppMsg);
    EXPECT_FALSE(derived->has(kServiceName));
    EXPECT_TRUE(derived->has("Other"));
    EXPECT_TRUE(TsRxDictionary::cast(swap.original())->has(kServiceName));
}

TEST_F(ModuleEntryTest, UnloadingTheLibraryTakesTheServiceBack) {
    // Unloading the library alone, with no unload message, takes the service back; the reload
    // shows the module can register afresh, and TearDown unloads this second handle.
    EXPECT_TRUE(linker->unloadModule(app));
    EXPECT_FALSE(linker->isLoaded(app));
    EXPECT_FALSE(registered());
    app = linker->loadModule(ORV_FACETRON_MODULE);
    ASSERT_NE(app, nullptr) << linker->lastError();
    EXPECT_TRUE(registered()) << "the module loads again after an unload";
}

// The module carries the handshake and the entry point itself, and exports the modeler's
// interface, initialised before the host's first message.
TEST_F(ModuleEntryTest, ExportsTheHandshakeTheEntryPointAndTheModeler) {
    // RTLD_NOLOAD returns a handle only because the fixture already loaded the library; the
    // dlclose below balances this extra reference.
    void* library = dlopen(ORV_FACETRON_MODULE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    for (const char* name : {"tsrxGetApiVersion", "tsrxEntryPoint"}) {
        void* symbol = dlsym(library, name);
        ASSERT_NE(symbol, nullptr) << name;
        Dl_info info{};
        // dladdr names the file that defines each symbol, so the handshake and the entry point
        // must live in the module itself, not in a library it depends on.
        ASSERT_NE(dladdr(symbol, &info), 0) << name;
        EXPECT_NE(std::strstr(info.dli_fname, "libOrvFacetron.so"), nullptr) << info.dli_fname;
    }
    auto getApiVersion =
        reinterpret_cast<TsRxGetApiVersionFunction>(dlsym(library, "tsrxGetApiVersion"));
    // The handshake answers with the same version it was offered.
    EXPECT_EQ(getApiVersion(kTsRxApiVersion), kTsRxApiVersion);

    // Facetron::gEpsAbs, the absolute tolerance, set by static initialisation.
    auto* epsAbs = static_cast<const double*>(dlsym(library, "_ZN8Facetron7gEpsAbsE"));
    ASSERT_NE(epsAbs, nullptr);
    EXPECT_EQ(*epsAbs, 1e-8);
    dlclose(library);
}

}  // namespace
