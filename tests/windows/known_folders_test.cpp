/*
 * Checks that program_data_dir and program_files_dir return the same absolute folder whether the
 * matching variable is unset or set to a user-writable path.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/system_paths.hpp"
#include "scoped_variable.hpp"

namespace velk {
namespace {

// A user-level variable reaches the elevated process; the folders must not
// follow it.
TEST(KnownFolders, IgnoreTheVariablesAUserCanSet) {
    struct Row {
        const wchar_t* variable;
        std::function<std::filesystem::path()> folder;
    };
    const Row rows[] = {{L"ProgramData", program_data_dir}, {L"ProgramFiles", program_files_dir}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.variable)));
        // The baseline is taken with the variable unset, so a result drawn from the variable would
        // differ once it is planted.
        const testing_support::ScopedVariable unset(row.variable, std::nullopt);
        const std::filesystem::path usual = row.folder();
        EXPECT_TRUE(usual.is_absolute()) << usual;
        const testing_support::ScopedVariable planted(row.variable, L"C:\\Users\\Public\\planted");
        EXPECT_EQ(row.folder(), usual);
    }
}

}  // namespace
}  // namespace velk
