/*
 * Checks the class descriptors of the runtime's classes and of a class made at run time. Every
 * descriptor is itself a TsRxClass. Each built-in class derives from the root and from itself, but
 * from no other built-in class. A class built below TsRxDictionary creates instances that cast to
 * a dictionary but not to a service.
 */
#include "platform/host/TsRxClass.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/host/TsRxDictionary.h"
#include "platform/host/TsRxDynamicLinker.h"
#include "platform/host/TsRxService.h"

namespace {

struct Builtin {
    const char* name;
    TsRxClass* (*desc)();
};

// Each entry pairs the expected name with its descriptor accessor.
const Builtin kBuiltins[] = {
    {"TsRxObject", &TsRxObject::desc},
    {"TsRxClass", &TsRxClass::desc},
    {"TsRxDictionary", &TsRxDictionary::desc},
    {"TsRxService", &TsRxService::desc},
    {"TsRxDynamicLinker", &TsRxDynamicLinker::desc},
};

TEST(TsRxClassTest, BuiltinClassesDeriveFromTheRootAndNotFromEachOther) {
    for (const Builtin& a : kBuiltins) {
        TsRxClass* c = a.desc();
        ASSERT_NE(c, nullptr) << a.name;
        EXPECT_STREQ(c->name(), a.name);
        EXPECT_EQ(c->isA(), TsRxClass::desc());
        EXPECT_EQ(c, a.desc()) << "a descriptor is made once";
        EXPECT_TRUE(c->isDerivedFrom(TsRxObject::desc())) << a.name;
        EXPECT_FALSE(c->isDerivedFrom(nullptr));
        for (const Builtin& b : kBuiltins) {
            // Among the built-in classes, a class derives only from itself and from the root.
            const bool related = c == b.desc() || b.desc() == TsRxObject::desc();
            EXPECT_EQ(c->isDerivedFrom(b.desc()), related) << a.name << " from " << b.name;
        }
    }
    EXPECT_EQ(TsRxObject::desc()->myParent(), nullptr);
}

// A dictionary class of a module: its descriptor is made at run time below TsRxDictionary.
class ModuleDictionary : public TsRxDictionary {
public:
    static TsRxClass* desc() {
        // A function-local static, so the descriptor is built on the first call and the same one
        // is returned afterwards.
        static TsRxClass descriptor("ModuleDictionary", TsRxDictionary::desc(), 3, &make);
        return &descriptor;
    }
    TsRxClass* isA() const override { return desc(); }
    static TsRxObject* make() { return new ModuleDictionary(); }
};

TEST(TsRxClassTest, ClassesMadeAtRunTimeJoinTheHierarchy) {
    TsRxClass* c = ModuleDictionary::desc();
    EXPECT_STREQ(c->name(), "ModuleDictionary");
    EXPECT_EQ(c->version(), 3);
    EXPECT_EQ(c->myParent(), TsRxDictionary::desc());
    EXPECT_TRUE(c->isDerivedFrom(TsRxObject::desc()));
    EXPECT_FALSE(TsRxDictionary::desc()->isDerivedFrom(c));

    TsRxObject* made = c->create();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->isA(), c);
    EXPECT_TRUE(made->isKindOf(TsRxDictionary::desc()));
    EXPECT_EQ(TsRxDictionary::cast(made), made);
    EXPECT_EQ(TsRxService::cast(made), nullptr);
    delete made;
}

// Without a constructor callback create() gives null, and the version defaults to 0.
TEST(TsRxClassTest, ClassesWithoutConstructorCreateNothing) {
    TsRxClass plain("Plain", TsRxObject::desc());
    EXPECT_EQ(plain.create(), nullptr);
    EXPECT_EQ(plain.version(), 0);
    // A null name reads back as the empty string.
    TsRxClass unnamed(nullptr, nullptr);
    EXPECT_STREQ(unnamed.name(), "");
}

TEST(TsRxClassTest, CastsAnswerNullForOtherClassesAndNull) {
    TsRxService service;
    TsRxObject* object = &service;
    EXPECT_EQ(TsRxService::cast(object), &service);
    EXPECT_EQ(TsRxDictionary::cast(object), nullptr);
    // cast answers null for null input and for objects of other classes, and it also accepts const
    // pointers.
    EXPECT_EQ(TsRxDictionary::cast(static_cast<TsRxObject*>(nullptr)), nullptr);
    const TsRxObject* constant = object;
    EXPECT_EQ(TsRxService::cast(constant), &service);
    EXPECT_FALSE(service.isKindOf(nullptr));
}

}  // namespace
