/*
 * Checks inspect_path with a fixture that gives each test a scratch folder holding a file and a
 * folder. A missing path, or one below a missing name or below a file, is Missing, and the file
 * and folder are Exists. Every link is refused without following it, whether it points to a file,
 * to a folder or to nothing. Other failures are reported as "Could not inspect", the path and the
 * system's message.
 */
#include "platform/path_inspection.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "failure_of.hpp"
#include "platform/utf8_path.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

class PathInspection : public ::testing::Test {
protected:
    // Members are built before this body runs, so scratch already exists when the file and folder
    // are made.
    PathInspection() {
        std::ofstream(scratch / "file") << "x";
        fs::create_directory(scratch / "folder");
    }
    testing_support::ScratchFolder scratch;
};

TEST_F(PathInspection, TellsMissingFromExisting) {
    EXPECT_EQ(inspect_path(scratch / "nothing"), PathPresence::Missing);
    EXPECT_EQ(inspect_path(scratch / "nothing" / "below"), PathPresence::Missing);
    EXPECT_EQ(inspect_path(scratch / "file" / "below"), PathPresence::Missing);
    EXPECT_EQ(inspect_path(scratch / "file"), PathPresence::Exists);
    EXPECT_EQ(inspect_path(scratch / "folder"), PathPresence::Exists);
}

TEST_F(PathInspection, RefusesEveryLinkWithoutFollowingIt) {
    fs::create_symlink(scratch / "file", scratch / "to_file");
    // A link to a folder is made with create_directory_symlink; it is refused like the other two.
    fs::create_directory_symlink(scratch / "folder", scratch / "to_folder");
    fs::create_symlink(scratch / "nothing", scratch / "dangling");
    for (const char* name : {"to_file", "to_folder", "dangling"}) {
        const fs::path link = scratch / name;
        EXPECT_EQ(testing_support::failure_of(inspect_path(link)),
                  utf8_from_path(link) + " is a link; refusing to use it.");
    }
}

TEST_F(PathInspection, ReportsOtherFailuresWithThePath) {
    // Expects the form "Could not inspect <path>: <system message> (os error N)" for a name that
    // is too long.
    const fs::path too_long = scratch / std::string(300, 'a');
    EXPECT_EQ(
        testing_support::failure_of(inspect_path(too_long)),
        "Could not inspect " + utf8_from_path(too_long) + ": File name too long (os error 36)");
}

}  // namespace
}  // namespace velk
