/*
 * Maps internal consistency codes to their names and meanings through a table built from
 * FACETRON_INTERNAL_CODES. It also throws these codes as ErrorCode values and keeps the last throw
 * site in one global.
 */
#include "modeler/geometry/InternalCode.h"

namespace Facetron {

namespace {

struct Entry {
    int value;
    const char* name;
    const char* meaning;
};

constexpr Entry kEntries[] = {
#define FACETRON_INTERNAL_ENTRY(name, value, meaning) {value, #name, meaning},
    FACETRON_INTERNAL_CODES(FACETRON_INTERNAL_ENTRY)
#undef FACETRON_INTERNAL_ENTRY
};

constexpr int kEntryCount = static_cast<int>(sizeof kEntries / sizeof kEntries[0]);

// The codes run without a gap, so a code's entry is found by its value.
constexpr bool consecutive() {
    // For example, kEntries[4] must hold 1005; any gap or reordering makes the static_assert fail
    // at compile time.
    for (int i = 0; i < kEntryCount; ++i) {
        if (kEntries[i].value != kFirstInternalCode + i) {
            return false;
        }
    }
    return true;
}
static_assert(consecutive(), "internal codes must run from 1001 without a gap");
static_assert(kEntryCount == kLastInternalCode - kFirstInternalCode + 1, "1001 to 1040");
static_assert(kFirstInternalCode > kErrorCodeCount, "internal codes lie above the named ones");

const char* gLastSite = nullptr;

// Looks up by direct index: code 1013 gives kEntries[12]. Any code outside 1001..1040 gives null.
const Entry* find(int code) {
    if (code < kFirstInternalCode || code > kLastInternalCode) {
        return nullptr;
    }
    return &kEntries[code - kFirstInternalCode];
}

}  // namespace

const char* internalCodeName(int code) {
    const Entry* e = find(code);
    return e != nullptr ? e->name : nullptr;
}

const char* internalCodeMeaning(int code) {
    const Entry* e = find(code);
    return e != nullptr ? e->meaning : nullptr;
}

void throwInternal(InternalCode code, const char* site) {
    // The site is recorded before the throw, so lastInternalSite already names it when a handler
    // runs.
    gLastSite = site;
    throw static_cast<ErrorCode>(static_cast<int>(code));
}

const char* lastInternalSite() {
    return gLastSite;
}

}  // namespace Facetron
