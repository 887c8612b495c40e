#include <gtest/gtest.h>

#include <fstream>

#include "failure_of.hpp"
#include "platform/path_inspection.hpp"
#include "platform/utf8_path.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

// Wine shows a link to a file or to nothing as what it points at; here each is a link.
TEST(PathInspection, RefusesALinkToAFileOrToNothingWithoutFollowingIt) {
    testing_support::ScratchFolder scratch;
    std::ofstream(scratch / "file") << "x";
    fs::create_symlink(scratch / "file", scratch / "to_file");
    fs::create_symlink(scratch / "nothing", scratch / "dangling");
    for (const char* name : {"to_file", "dangling"}) {
        const fs::path link = scratch / name;
        EXPECT_EQ(testing_support::failure_of(inspect_path(link)),
                  utf8_from_path(link) + " is a link; refusing to use it.")
            << name;
    }
}

TEST(PathInspection, ReportsOtherFailuresWithThePath) {
    testing_support::ScratchFolder scratch;
    const fs::path too_long = scratch / std::string(300, 'a');
    EXPECT_EQ(
        testing_support::failure_of(inspect_path(too_long)),
        "Could not inspect " + utf8_from_path(too_long) + ": File name too long (os error 36)");
}

}  // namespace
}  // namespace velk
