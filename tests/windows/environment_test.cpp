/*
 * Checks that environment_variable converts a wide Windows value to UTF-8 for unset, empty,
 * non-ASCII, surrogate-pair and long values, and that config_dir puts its folder below APPDATA
 * without losing characters.
 */
#include "platform/environment.hpp"

#include <gtest/gtest.h>

#include "account/config_dir.hpp"
#include "scoped_variable.hpp"

namespace velk {
namespace {

TEST(EnvironmentVariable, ReadsTheValueAsWindowsKeepsItInUtf8) {
    struct Row {
        std::optional<std::wstring> value;
        std::optional<std::string> expected;
    };
    // An unset variable must read as nullopt, while an empty one reads as an empty string; the
    // 5000-character row is longer than a MAX_PATH-sized buffer.
    const Row rows[] = {
        {std::nullopt, std::nullopt},
        {L"", ""},
        {L"C:\\Users\\Zoë Ångström\\AppData\\Roaming",
         "C:\\Users\\Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m\\AppData\\Roaming"},
        {L"Юлия 李 \xD834\xDD1E", "\xD0\xAE\xD0\xBB\xD0\xB8\xD1\x8F \xE6\x9D\x8E \xF0\x9D\x84\x9E"},
        {std::wstring(5000, L'x'), std::string(5000, 'x')},
    };
    for (const Row& row : rows) {
        const testing_support::ScopedVariable variable(L"VELK_TEST_VARIABLE", row.value);
        EXPECT_EQ(environment_variable("VELK_TEST_VARIABLE"), row.expected);
    }
}

TEST(ConfigDir, IsBelowAppDataWhateverItsCharacters) {
    const testing_support::ScopedVariable appdata(L"APPDATA",
                                                  L"C:\\Users\\Юлия Ångström\\AppData\\Roaming");
    EXPECT_EQ(config_dir().wstring(), L"C:\\Users\\Юлия Ångström\\AppData\\Roaming\\VelkVPN");
}

}  // namespace
}  // namespace velk
