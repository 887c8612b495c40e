#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace velk::testing_support {

// Whether a test that lacks a host tool (Wine, WireGuard, Orca, the AT-SPI bus, the Windows
// build) fails instead of skipping: VELK_REQUIRE_TOOLS=1, as scripts/test sets, where every
// tool is installed and every test must run. missing_tool.sh follows the same rule.
inline bool tools_required() {
    const char* value = std::getenv("VELK_REQUIRE_TOOLS");
    return value && std::string_view(value) == "1";
}

}  // namespace velk::testing_support

// Ends the test, from SetUp or its body, for want of a host tool: a failure where tools are
// required, else a skip; `reason` says what is missing either way.
#define VELK_MISSING_TOOL(reason)                                                \
    do {                                                                         \
        if (::velk::testing_support::tools_required()) GTEST_FAIL() << (reason); \
        GTEST_SKIP() << (reason);                                                \
    } while (false)
