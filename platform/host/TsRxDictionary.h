#ifndef FACETRON_HOST_TSRXDICTIONARY_H
#define FACETRON_HOST_TSRXDICTIONARY_H

#include <functional>
#include <map>
#include <string>

#include "platform/host/TsRxObject.h"

// Runtime objects kept by name. The registry and its sub-dictionaries are dictionaries that own
// their entries: whatever is still stored when the dictionary dies is deleted with it. An entry
// taken out (remove, or replaced by atPut) passes to the caller, who must delete it.
class TsRxDictionary : public TsRxObject {
public:
    TSRX_DECLARE_MEMBERS(TsRxDictionary)

    explicit TsRxDictionary(bool deletesObjects = true);
    ~TsRxDictionary() override;

    // The entry stored under key, or null (also for a null key).
    TsRxObject* at(const char* key) const;
    bool has(const char* key) const { return at(key) != nullptr; }

    // Stores object under key and answers the entry it replaced (now the caller's), or null.
    // A null key or object stores nothing; storing the same object again replaces nothing.
    TsRxObject* atPut(const char* key, TsRxObject* object);

    // Takes the entry stored under key out and answers it (now the caller's), or null.
    TsRxObject* remove(const char* key);

    // Calls visit with every key and entry, in key order. visit must not add or remove entries.
    void forEach(const std::function<void(const char*, TsRxObject*)>& visit) const;

    unsigned numEntries() const { return static_cast<unsigned>(mEntries.size()); }
    bool deletesObjects() const { return mDeletesObjects; }

private:
    std::map<std::string, TsRxObject*> mEntries;
    bool mDeletesObjects;
};

#endif
