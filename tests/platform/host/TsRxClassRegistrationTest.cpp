/*
 * Checks classes registered at run time by name. A class whose parent is not registered yet keeps
 * the parent's name pending until tsrxBuildClassHierarchy links it. Names must be new and
 * non-empty. A class can be deleted only after its children, and never if it is a runtime class.
 * Extensions attached per protocol class are looked up from an object's class up through its
 * ancestors.
 */
#include <gtest/gtest.h>

#include "platform/host/TsRxClass.h"
#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxRuntime.h"

namespace {

// The class dictionary that the system registry holds under kTsRxClassDictionary.
TsRxDictionary* classes() {
    return TsRxDictionary::cast(tsrxSysRegistry()->at(kTsRxClassDictionary));
}

// An object of a class made at run time: it answers the descriptor it was given.
class Instance : public TsRxObject {
public:
    // Reports whatever class descriptor it was given, so an object can pose as an instance of a
    // run-time class.
    explicit Instance(TsRxClass* c) : mClass(c) {}
    TsRxClass* isA() const override { return mClass; }

private:
    TsRxClass* mClass;
};

// Constructor callback for the child class; a plain TsRxObject is enough for create() to return
// something non-null.
TsRxObject* makeInstance() {
    return new TsRxObject();
}

TEST(TsRxClassRegistrationTest, ClassesAreMadeByNameLinkedWhenTheirParentComesAndDeleted) {
    // The child is registered before its parent exists, so its parent link stays empty and only
    // the parent's name is kept.
    TsRxClass* child = newTsRxClass("RegTestChild", "RegTestParent", 2, &makeInstance);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(classes()->at("RegTestChild"), child);
    EXPECT_EQ(child->myParent(), nullptr) << "the parent does not exist yet";
    EXPECT_STREQ(child->pendingParentName(), "RegTestParent");

    TsRxClass* parent = newTsRxClass("RegTestParent", "TsRxObject");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->myParent(), TsRxObject::desc());
    // Resolves pending parent names against classes registered since; this is what links child to
    // parent.
    tsrxBuildClassHierarchy();
    EXPECT_EQ(child->myParent(), parent);
    EXPECT_FALSE(child->hasPendingParent());
    EXPECT_TRUE(child->isDerivedFrom(TsRxObject::desc()));
    EXPECT_EQ(child->version(), 2);
    TsRxObject* made = child->create();
    EXPECT_NE(made, nullptr);
    delete made;

    // A name already taken, or a missing name, creates nothing.
    EXPECT_EQ(newTsRxClass("RegTestParent", "TsRxObject"), nullptr);
    // TsRxObject is already taken by a runtime class, and a null name or an empty parent name is
    // refused too.
    EXPECT_EQ(newTsRxClass("TsRxObject", "TsRxObject"), nullptr);
    EXPECT_EQ(newTsRxClass(nullptr, "TsRxObject"), nullptr);
    EXPECT_EQ(newTsRxClass("RegTestOrphan", ""), nullptr);
    EXPECT_EQ(classes()->at("RegTestParent"), parent);

    // A parent goes only after its children; the runtime's own classes never go.
    EXPECT_FALSE(deleteTsRxClass(parent));
    EXPECT_FALSE(deleteTsRxClass(TsRxObject::desc()));
    EXPECT_FALSE(deleteTsRxClass(nullptr));
    EXPECT_TRUE(deleteTsRxClass(child));
    EXPECT_EQ(classes()->at("RegTestChild"), nullptr);
    EXPECT_TRUE(deleteTsRxClass(parent));
    EXPECT_EQ(classes()->at("RegTestParent"), nullptr);
}

TEST(TsRxClassRegistrationTest, HierarchyBuildRefusesACycle) {
    // A class named as its own parent forms a cycle: the build leaves it unlinked with the name
    // still pending, and it can still be deleted.
    TsRxClass* a = newTsRxClass("RegTestLoopA", "RegTestLoopA");
    ASSERT_NE(a, nullptr);
    tsrxBuildClassHierarchy();
    EXPECT_EQ(a->myParent(), nullptr);
    EXPECT_TRUE(a->hasPendingParent());
    EXPECT_TRUE(deleteTsRxClass(a));
}

TEST(TsRxClassRegistrationTest, ExtensionsAreFoundOnTheNearestAncestor) {
    TsRxClass* base = newTsRxClass("RegTestBase", "TsRxObject");
    TsRxClass* middle = newTsRxClass("RegTestMiddle", "RegTestBase");
    TsRxClass* leaf = newTsRxClass("RegTestLeaf", "RegTestMiddle");
    TsRxClass* protocol = newTsRxClass("RegTestProtocol", "TsRxObject");
    TsRxClass* otherProtocol = newTsRxClass("RegTestOtherProtocol", "TsRxObject");
    ASSERT_TRUE(base && middle && leaf && protocol && otherProtocol);

    TsRxObject onBase, onMiddle, replacement;
    // addX returns the extension it replaced, which is null the first time.
    EXPECT_EQ(base->addX(protocol, &onBase), nullptr);
    EXPECT_EQ(middle->addX(protocol, &onMiddle), nullptr);
    Instance leafObject(leaf), baseObject(base);
    // leaf has no extension of its own, so the lookup walks leaf → middle and stops at middle's.
    EXPECT_EQ(leafObject.x(protocol), &onMiddle) << "nearest parent first";
    EXPECT_EQ(baseObject.x(protocol), &onBase);
    EXPECT_EQ(leafObject.x(otherProtocol), nullptr);
    EXPECT_EQ(leaf->getX(protocol), nullptr) << "getX looks at the class itself only";
    EXPECT_EQ(TsRxObject().x(protocol), nullptr);

    // Replacing returns the old extension, and lookups see the new one at once.
    EXPECT_EQ(middle->addX(protocol, &replacement), &onMiddle);
    EXPECT_EQ(leafObject.x(protocol), &replacement);
    EXPECT_EQ(middle->delX(protocol), &replacement);
    EXPECT_EQ(middle->delX(protocol), nullptr);
    // With middle's extension removed, the lookup falls through to base.
    EXPECT_EQ(leafObject.x(protocol), &onBase);
    EXPECT_EQ(base->addX(protocol, nullptr), &onBase) << "attaching null detaches";
    EXPECT_EQ(leafObject.x(protocol), nullptr);
    // A null protocol attaches nothing.
    EXPECT_EQ(base->addX(nullptr, &onBase), nullptr);

    // Deleted leaf first, because a class can go only once its children are gone.
    for (TsRxClass* c : {leaf, middle, base, protocol, otherProtocol}) {
        EXPECT_TRUE(deleteTsRxClass(c));
    }
}

TEST(TsRxClassRegistrationDeathTest, AbortEndsTheProcessWithItsMessage) {
    // tsrx_abort ends the process and prints the message prefixed with its name.
    EXPECT_DEATH(tsrx_abort("Class mismatch"), "tsrx_abort: Class mismatch");
}

}  // namespace
