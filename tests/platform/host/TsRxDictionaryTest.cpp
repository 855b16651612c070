/*
 * Checks TsRxDictionary as a name-to-object map. atPut hands back any object it displaces, and
 * remove hands back what it took out. Null keys and null objects store nothing. On destruction the
 * dictionary deletes the entries it still holds only when it was built to own them. Tracked counts
 * destructions, which makes that ownership visible.
 */
#include "platform/host/TsRxDictionary.h"

#include <gtest/gtest.h>

#include "platform/host/TsRxClass.h"

namespace {

// Counts its own destruction, so ownership of entries can be observed.
class Tracked : public TsRxObject {
public:
    // mDeaths points to a counter owned by the test; it must outlive the object.
    explicit Tracked(int* deaths) : mDeaths(deaths) {}
    ~Tracked() override { ++*mDeaths; }

private:
    int* mDeaths;
};

TEST(TsRxDictionaryTest, StoresFindsReplacesAndRemovesByName) {
    TsRxDictionary dictionary;
    int deaths = 0;
    auto* a = new Tracked(&deaths);
    auto* b = new Tracked(&deaths);

    EXPECT_EQ(dictionary.atPut("a", a), nullptr);
    EXPECT_EQ(dictionary.at("a"), a);
    EXPECT_TRUE(dictionary.has("a"));
    EXPECT_FALSE(dictionary.has("b"));
    // Lookup is case-sensitive: "A" does not find "a".
    EXPECT_EQ(dictionary.at("A"), nullptr);
    EXPECT_EQ(dictionary.numEntries(), 1u);

    // Storing the same object again replaces nothing; another object hands the old one back.
    EXPECT_EQ(dictionary.atPut("a", a), nullptr);
    EXPECT_EQ(dictionary.atPut("a", b), a);
    EXPECT_EQ(dictionary.at("a"), b);
    EXPECT_EQ(dictionary.numEntries(), 1u);
    // The dictionary no longer refers to a once it was displaced by b, so the test deletes it.
    delete a;

    EXPECT_EQ(dictionary.remove("a"), b);
    EXPECT_EQ(dictionary.remove("a"), nullptr);
    EXPECT_EQ(dictionary.numEntries(), 0u);
    delete b;
    EXPECT_EQ(deaths, 2);
}

TEST(TsRxDictionaryTest, NullKeysAndObjectsStoreNothing) {
    TsRxDictionary dictionary;
    TsRxObject object;
    EXPECT_EQ(dictionary.atPut(nullptr, &object), nullptr);
    EXPECT_EQ(dictionary.atPut("x", nullptr), nullptr);
    EXPECT_EQ(dictionary.numEntries(), 0u);
    EXPECT_EQ(dictionary.at(nullptr), nullptr);
    EXPECT_EQ(dictionary.remove(nullptr), nullptr);
    EXPECT_FALSE(dictionary.has(nullptr));
}

TEST(TsRxDictionaryTest, DeletesWhatItStillHoldsOnlyWhenItOwnsItsEntries) {
    // Each pass stores two objects and removes one. Only the one still held can be deleted by the
    // dictionary's destructor, and only when it owns its entries.
    for (const bool owns : {true, false}) {
        int deaths = 0;
        Tracked kept(&deaths);  // never stored, so never deleted by the dictionary
        auto* taken = new Tracked(&deaths);
        auto* held = new Tracked(&deaths);
        {
            TsRxDictionary dictionary(owns);
            EXPECT_EQ(dictionary.deletesObjects(), owns);
            dictionary.atPut("taken", taken);
            dictionary.atPut("held", held);
            EXPECT_EQ(dictionary.remove("taken"), taken);
        }
        // An owning dictionary deletes held (1 death); a non-owning one deletes nothing. Either
        // way, taken is freed by the test.
        EXPECT_EQ(deaths, owns ? 1 : 0) << "owns " << owns;
        delete taken;
        if (!owns) {
            delete held;
        }
    }
}

TEST(TsRxDictionaryTest, IsADictionaryDerivedFromTheRootClass) {
    TsRxDictionary dictionary;
    EXPECT_EQ(dictionary.isA(), TsRxDictionary::desc());
    EXPECT_TRUE(dictionary.isKindOf(TsRxObject::desc()));
    EXPECT_EQ(TsRxDictionary::cast(static_cast<TsRxObject*>(&dictionary)), &dictionary);
}

}  // namespace
