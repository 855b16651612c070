/*
 * Tests error reporting. errorString maps named ErrorCode values to their enumerator names and
 * other values to decimal text in a reused buffer. Internal codes 1001 to 1040 carry their own
 * names and meanings but still report as numbers. throwInternal records a site and throws the code
 * as an ErrorCode, and assertFunction reports and exits on a false condition.
 */
#include "modeler/geometry/AssertFunction.h"
#include "modeler/geometry/ErrorCode.h"
#include "modeler/geometry/InternalCode.h"
#include "modeler/geometry/Stopwatch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Facetron;

TEST(ErrorCode, NamesMatchEnumerators) {
    struct Case {
        ErrorCode code;
        int value;
        const char* name;
    };
    const Case cases[] = {
        {eOk, 0, "eOk"},
        {eBadDataRestored, 39, "eBadDataRestored"},
        {eProfilePolygomNustContainAtLeastOnePoint, 127,
         "eProfilePolygomNustContainAtLeastOnePoint"},
        {eArcByRadiusNotAllowedForPathPolygons_UseArc3d, 128,
         "eArcByRadiusNotAllowedForPathPolygons_UseArc3d"},
        {eValueMustBePositive, 138, "eValueMustBePositive"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value);
        EXPECT_STREQ(errorString(c.code), c.name);
    }
}

// Each value below kErrorCodeCount is cast and named; comparing only with the previous name
// catches neighbouring repeats.
TEST(ErrorCode, EveryNamedCodeHasADistinctName) {
    std::string previous;
    for (int i = 0; i < kErrorCodeCount; ++i) {
        const std::string name = errorString(static_cast<ErrorCode>(i));
        ASSERT_EQ(name[0], 'e') << i;
        EXPECT_NE(name, previous) << i;
        previous = name;
    }
}

// Unnamed values are formatted into one shared char buffer, so a caller must copy the text before
// the next such call overwrites it.
TEST(ErrorCode, OtherValuesAreDecimalInASharedBuffer) {
    char* first = errorString(static_cast<ErrorCode>(139));
    EXPECT_STREQ(first, "139");
    char* second = errorString(static_cast<ErrorCode>(-1));
    EXPECT_STREQ(second, "-1");
    EXPECT_EQ(first, second);  // the buffer is reused
    EXPECT_STREQ(errorString(static_cast<ErrorCode>(1034)), "1034");
}

// Internal codes sit above the named range; both lookups return null outside 1001..1040.
TEST(InternalCode, EveryCodeFrom1001To1040HasItsOwnNameAndAMeaning) {
    std::set<std::string> names;
    for (int code = 1001; code <= 1040; ++code) {
        ASSERT_NE(internalCodeName(code), nullptr) << code;
        ASSERT_NE(internalCodeMeaning(code), nullptr) << code;
        EXPECT_EQ(internalCodeName(code)[0], 'k') << code;
        EXPECT_TRUE(names.insert(internalCodeName(code)).second) << code;
        // Reports still show the number.
        EXPECT_EQ(errorString(static_cast<ErrorCode>(code)), std::to_string(code));
    }
    // Values on both sides of the range, and ordinary error codes, have no internal entry.
    for (int code : {-1, 0, 138, 139, 1000, 1041}) {
        EXPECT_EQ(internalCodeName(code), nullptr) << code;
        EXPECT_EQ(internalCodeMeaning(code), nullptr) << code;
    }
    EXPECT_STREQ(internalCodeName(1013), "kNoPlaceForNewEdge");
    EXPECT_EQ(static_cast<int>(InternalCode::kInterferenceStateNotClosed), 1040);
}

// The site string is recorded by the time the code is thrown, so lastInternalSite() can read it
// inside the catch.
TEST(InternalCode, ThrownAsItsNumberWithTheSiteRecorded) {
    try {
        throwInternal(InternalCode::kNoPlaceForNewEdge, "test site");
    } catch (ErrorCode code) {
        EXPECT_EQ(static_cast<int>(code), 1013);
        EXPECT_STREQ(lastInternalSite(), "test site");
    }
}

TEST(ErrorCode, ThrownValueIsCaughtAsTheEnumeration) {
    try {
        throw eBadPlane;
    } catch (ErrorCode code) {
        EXPECT_EQ(code, eBadPlane);
    }
}

// A nonzero condition writes nothing to stderr.
TEST(AssertFunction, TrueConditionReturnsSilently) {
    testing::internal::CaptureStderr();
    assertFunction(1, "file.cpp", 12, "x > 0");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(AssertFunctionDeathTest, FalseConditionReportsAndExits) {
    // Exit statuses are taken modulo 256 on this platform: 999 arrives as 231.
    EXPECT_EXIT(assertFunction(0, "file.cpp", 12, "x > 0"), testing::ExitedWithCode(999 & 0xFF),
                "\nAssertion \"x > 0\" failed in file file.cpp, line 12\n\n");
    // With a null expression the report leaves out the quoted part.
    EXPECT_EXIT(assertFunction(0, "a.cpp", 3, nullptr), testing::ExitedWithCode(999 & 0xFF),
                "\nAssertion failed in file a.cpp, line 3\n\n");
}

// The loop is kept alive by volatile so some processor time passes; timings vary, so only a
// non-negative reading is required.
TEST(Stopwatch, MeasuresNonNegativeProcessorTime) {
    startClock();
    volatile double sink = 0;
    for (int i = 0; i < 100000; ++i) {
        sink = sink + i;
    }
    EXPECT_GE(getClock(), 0.0);
}
