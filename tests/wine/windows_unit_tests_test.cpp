#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "child_process.hpp"
#include "missing_tool.hpp"
#include "scoped_environment.hpp"
#include "test_limits.hpp"
#include "windows_programs.hpp"
#include "wine_prefix.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing_support::WinePrefix;

const fs::path windows_build = VELK_WINDOWS_BUILD_DIR;
const fs::path test_program = windows_build / "tests/windows/velk_windows_tests.exe";
const fs::path explorer_stand_in = windows_build / "tests/windows/explorer.exe";

// One run of the whole program: a prefix takes far longer to make than all its cases take.
TEST(WindowsUnitTests, PassUnderWine) {
    if (const auto missing = testing_support::windows_programs_missing(
            windows_build, {test_program, explorer_stand_in}))
        VELK_MISSING_TOOL(*missing);
    const WinePrefix prefix(fs::temp_directory_path() /
                            ("velk-windows-unit-tests-" + std::to_string(::getpid())));

    // open_url starts the Windows folder's explorer.exe; the stand-in reports how it was started.
    fs::copy_file(explorer_stand_in, prefix.windows_folder() / "explorer.exe",
                  fs::copy_options::overwrite_existing);
    // Wine cannot make links itself; of links made on the host side it shows one to a folder as
    // a reparse point, and refuses to create a file at a dangling one.
    const fs::path links = prefix.system_drive() / "velk-host-links";
    fs::create_directories(links / "folder");
    fs::create_directory_symlink(links / "folder", links / "to_folder");
    fs::create_symlink(links / "nothing", links / "dangling");

    testing_support::ScopedEnvironment environment;
    prefix.enter(environment);
    environment.set("VELK_EXPLORER_STAND_IN", "1");
    environment.set("VELK_HOST_LINKS", R"(C:\velk-host-links)");
    // No window of the prefix's desktop is needed.
    environment.unset("DISPLAY");
    environment.unset("WAYLAND_DISPLAY");
    const std::optional<int> status = testing_support::run_to_end(
        prefix.command(test_program), testing_support::windows_unit_tests_limit);
    ASSERT_TRUE(status) << "the Windows unit tests did not end in time";
    EXPECT_EQ(*status, 0) << "the Windows unit tests failed under Wine";
}

}  // namespace
}  // namespace velk
