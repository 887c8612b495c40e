#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

#include "platform/environment.hpp"

namespace velk {
namespace {

// Qt reads its variables through the C runtime's copy of the environment,
// tools inherit the process's own block: the variable leaves both.
TEST(EnvironmentRemoval, LeavesTheRuntimesCopyAndTheProcessBlock) {
    ASSERT_EQ(_wputenv_s(L"VELK_TEST_PLANTED", L"C:\\planted"), 0);
    ASSERT_NE(_wgetenv(L"VELK_TEST_PLANTED"), nullptr);

    remove_environment_variable("VELK_TEST_PLANTED");

    EXPECT_EQ(_wgetenv(L"VELK_TEST_PLANTED"), nullptr);
    EXPECT_EQ(std::getenv("VELK_TEST_PLANTED"), nullptr);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetEnvironmentVariableW(L"VELK_TEST_PLANTED", nullptr, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
    EXPECT_EQ(environment_variable("VELK_TEST_PLANTED"), std::nullopt);
}

}  // namespace
}  // namespace velk
