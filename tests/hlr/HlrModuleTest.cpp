// Loading and unloading the module: its classes, converters and service.

#include <set>
#include <string>

#include "hlr/OrvHiddenLineBase.h"
#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxDynamicLinker.h"
#include "platform/host/TsRxRuntime.h"
#include "platform/host/db/TsDb2dPolyline.h"
#include "platform/host/db/TsDb3dPolyline.h"
#include "platform/host/db/TsDbArc.h"
#include "platform/host/db/TsDbBlockReference.h"
#include "platform/host/db/TsDbCircle.h"
#include "platform/host/db/TsDbEllipse.h"
#include "platform/host/db/TsDbFace.h"
#include "platform/host/db/TsDbKernelBody.h"
#include "platform/host/db/TsDbLine.h"
#include "platform/host/db/TsDbPoint.h"
#include "platform/host/db/TsDbPolyFaceMesh.h"
#include "platform/host/db/TsDbPolygonMesh.h"
#include "platform/host/db/TsDbPolyline.h"
#include "platform/host/db/TsDbSpline.h"
#include "platform/host/db/TsDbText.h"
#include "tests/hlr/HlrTestSupport.h"

using namespace hlrtest;

namespace {

// Looks up a named entry in the system registry and returns it only if it is a dictionary.
TsRxDictionary* dictionary(const char* name) {
    return TsRxDictionary::cast(tsrxSysRegistry()->at(name));
}

TsRxDynamicLinker* linker() {
    return TsRxDynamicLinker::cast(tsrxSysRegistry()->at(kTsRxDynamicLinker));
}

// Each row pairs a class the module registers with the name its parent class must have. The 8 rows
// are also the count removed at unload.
const char* const kClassNames[8][2] = {
    {"OrvHiddenLineBase", "TsRxObject"},
    {"OrvCustomWorldGeometry", "TsGiWorldGeometry"},
    {"OrvCustomViewportGeometry", "TsGiViewportGeometry"},
    {"OrvCustomSubEntityTraits", "TsGiSubEntityTraits"},
    {"OrvCustomContext", "TsGiContext"},
    {"OrvCustomWorldDraw", "TsGiWorldDraw"},
    {"OrvCustomViewport", "TsGiViewport"},
    {"OrvCustomViewportDraw", "TsGiViewportDraw"},
};

// The 17 host classes that each get a converter of their own. TsDbEntity comes last and holds the
// generic converter that other entity classes fall back to.
TsRxClass* const* hostClasses() {
    static TsRxClass* const classes[17] = {TsDbPolygonMesh::desc(),  TsDbPoint::desc(),
                                           TsDbSpline::desc(),       TsDbArc::desc(),
                                           TsDbPolyFaceMesh::desc(), TsDbFace::desc(),
                                           TsDb3dPolyline::desc(),   TsDb2dPolyline::desc(),
                                           TsDbPolyline::desc(),     TsDbEllipse::desc(),
                                           TsDbCircle::desc(),       TsDbLine::desc(),
                                           TsDbBody::desc(),         TsDbRegion::desc(),
                                           TsDb3dSolid::desc(),      TsDbBlockReference::desc(),
                                           TsDbEntity::desc()};
    return classes;
}

TEST(HlrModule, LoadedModuleRegistersClassesConvertersAndService) {
    ASSERT_NE(moduleHandle(), nullptr);
    EXPECT_TRUE(linker()->isAppMDIAware(moduleHandle()));
    EXPECT_FALSE(linker()->isApplicationLocked(moduleHandle()));
    EXPECT_NE(dictionary(kTsRxServiceDictionary)->at("ORV_OCCLUS_SERVICES"), nullptr);
    for (const auto& names : kClassNames) {
        TsRxClass* c = TsRxClass::cast(dictionary(kTsRxClassDictionary)->at(names[0]));
        ASSERT_NE(c, nullptr) << names[0];
        ASSERT_NE(c->myParent(), nullptr) << names[0];
        EXPECT_STREQ(c->myParent()->name(), names[1]);
    }
    // Classes that make objects by name make capture objects of their own kind.
    TsRxClass* traits =
        TsRxClass::cast(dictionary(kTsRxClassDictionary)->at("OrvCustomSubEntityTraits"));
    // Creating an object from the registered traits class must give an object of the traits kind;
    // the test owns it and deletes it.
    TsRxObject* made = traits->create();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isKindOf(TsGiSubEntityTraits::desc()));
    delete made;

    std::set<TsRxObject*> distinct;
    for (int i = 0; i < 17; ++i) {
        // The converter hangs on each host class as an extension keyed by OrvHiddenLineBase's
        // descriptor, and isA must be exactly that class rather than a subclass.
        TsRxObject* converter = hostClasses()[i]->getX(OrvHiddenLineBase::desc());
        ASSERT_NE(converter, nullptr) << hostClasses()[i]->name();
        EXPECT_EQ(converter->isA(), OrvHiddenLineBase::desc());
        distinct.insert(converter);
    }
    // 17 different objects, so no two host classes share a converter.
    EXPECT_EQ(distinct.size(), 17u);
    // A class without a converter of its own finds the generic one through its parents.
    TsDbText text;
    // TsDbText is not among the 17 classes, so its lookup must climb to TsDbEntity's converter.
    EXPECT_EQ(converterOf(&text), TsDbEntity::desc()->getX(OrvHiddenLineBase::desc()));
}

TEST(HlrModule, OtherMessagesAndASecondInitialisationChangeNothing) {
    const unsigned classes = dictionary(kTsRxClassDictionary)->numEntries();
    const unsigned services = dictionary(kTsRxServiceDictionary)->numEntries();
    TsRxClass* base = OrvHiddenLineBase::desc();
    // After each message the class and service counts and the base class descriptor are compared
    // again, so any message that registered twice or replaced the class would show here.
    for (int message : {0, 3, 7, -1, 1}) {
        int answer = -1;
        ASSERT_TRUE(linker()->sendMessage(moduleHandle(), message, &answer));
        EXPECT_EQ(answer, 0) << message;
        EXPECT_EQ(dictionary(kTsRxClassDictionary)->numEntries(), classes) << message;
        EXPECT_EQ(dictionary(kTsRxServiceDictionary)->numEntries(), services) << message;
        EXPECT_EQ(OrvHiddenLineBase::desc(), base);
    }
}

TEST(HlrModule, UnloadingRemovesEverythingAndReloadingRestoresIt) {
    const unsigned classes = dictionary(kTsRxClassDictionary)->numEntries();
    // Only compared as a key once the class is gone.
    const TsRxClass* const base = OrvHiddenLineBase::desc();
    // A cached body must go with the module.
    {
        Drawing drawing;
        OrvHlrCollector collector;
        collector.addEntity(drawing.add(new TsDbLine(TsGePoint3d(0, 0, 0), TsGePoint3d(1, 0, 0))));
        ASSERT_EQ(runView(collector, TsGePoint3d(), TsGeVector3d(0, 0, 1), kHlrDefaultControl),
                  Tesk::eOk);
        // The unload happens inside the block, while the drawing and the collector are still
        // alive; both are destroyed at the closing brace, after the unload.
        ASSERT_TRUE(unloadModule());
    }
    EXPECT_EQ(dictionary(kTsRxServiceDictionary)->at("ORV_OCCLUS_SERVICES"), nullptr);
    for (const auto& names : kClassNames) {
        EXPECT_EQ(dictionary(kTsRxClassDictionary)->at(names[0]), nullptr) << names[0];
    }
    // Exactly the 8 classes in kClassNames leave the class dictionary.
    EXPECT_EQ(dictionary(kTsRxClassDictionary)->numEntries(), classes - 8);
    for (int i = 0; i < 17; ++i) {
        // No host class may keep a converter under the old descriptor key.
        EXPECT_EQ(hostClasses()[i]->getX(base), nullptr) << hostClasses()[i]->name();
    }
    EXPECT_EQ(tsdbKernelOps(), nullptr);
    ASSERT_TRUE(loadModule());
    // Reloading restores the class count, the line's converter and the kernel operations.
    EXPECT_EQ(dictionary(kTsRxClassDictionary)->numEntries(), classes);
    EXPECT_NE(TsDbLine::desc()->getX(OrvHiddenLineBase::desc()), nullptr);
    EXPECT_NE(tsdbKernelOps(), nullptr);
}

}  // namespace
