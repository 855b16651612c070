/*
 * Checks how API versions pack a major and a minor number, and which host versions
 * tsrxGetApiVersion accepts for the current module version.
 */
#include "platform/host/TsRxApiVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(TsRxApiVersionTest, VersionsPackMajorAndMinor) {
    EXPECT_EQ(kTsRxApiVersion, 0x000F0000);
    EXPECT_EQ(tsrxApiMajor(tsrxMakeApiVersion(15, 7)), 15);
    EXPECT_EQ(tsrxApiMinor(tsrxMakeApiVersion(15, 7)), 7);
}

// Only a host of the same major release with an equal or greater minor gets the module's version
// back. Any other major, and a zero or negative host, gets 0.
TEST(TsRxApiVersionTest, ModulesRunOnlyOnHostsOfTheirMajorReleaseAndNoOlderMinor) {
    const struct {
        int host;
        int answer;
    } cases[] = {
        {kTsRxApiVersion, kTsRxApiVersion},
        {tsrxMakeApiVersion(15, 3), kTsRxApiVersion},
        {tsrxMakeApiVersion(14, 0), 0},
        {tsrxMakeApiVersion(14, 9), 0},
        {tsrxMakeApiVersion(16, 0), 0},
        {0, 0},
        {-1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tsrxGetApiVersion(c.host), c.answer) << "host " << std::hex << c.host;
    }
}

}  // namespace
