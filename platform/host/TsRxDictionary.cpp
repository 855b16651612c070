/*
 * Keeps runtime objects under string keys, and may own them. The at and remove methods answer null
 * for a null key. atPut ignores a null key or object and answers what it displaced. forEach visits
 * every entry.
 */
#include "platform/host/TsRxDictionary.h"

#include "platform/host/TsRxBuiltinClasses.h"

TsRxClass* TsRxDictionary::desc() {
    return tsrx_internal::builtinClasses().dictionary;
}

TsRxClass* TsRxDictionary::isA() const {
    return desc();
}

TsRxDictionary::TsRxDictionary(bool deletesObjects) : mDeletesObjects(deletesObjects) {}

TsRxDictionary::~TsRxDictionary() {
    // Only an owning dictionary deletes its entries; a non-owning one leaves them to whoever put
    // them in.
    if (mDeletesObjects) {
        for (auto& entry : mEntries) {
            delete entry.second;
        }
    }
}

TsRxObject* TsRxDictionary::at(const char* key) const {
    if (key == nullptr) {
        return nullptr;
    }
    const auto it = mEntries.find(key);
    return it != mEntries.end() ? it->second : nullptr;
}

TsRxObject* TsRxDictionary::atPut(const char* key, TsRxObject* object) {
    if (key == nullptr || object == nullptr) {
        return nullptr;
    }
    TsRxObject*& slot = mEntries[key];
    // Putting the same object again answers null, so a caller that deletes the result never frees
    // an entry still in use.
    TsRxObject* replaced = slot != object ? slot : nullptr;
    slot = object;
    return replaced;
}

TsRxObject* TsRxDictionary::remove(const char* key) {
    if (key == nullptr) {
        return nullptr;
    }
    const auto it = mEntries.find(key);
    if (it == mEntries.end()) {
        return nullptr;
    }
    // The object is handed back without being deleted, even by an owning dictionary.
    TsRxObject* removed = it->second;
    mEntries.erase(it);
    return removed;
}

void TsRxDictionary::forEach(const std::function<void(const char*, TsRxObject*)>& visit) const {
    for (const auto& entry : mEntries) {
        visit(entry.first.c_str(), entry.second);
    }
}
