/*
 * Checks that inspect_path reports Missing or Exists for plain paths. For a link to a folder, it
 * must instead fail with the path in UTF-8 and a fixed refusal. The link case uses test_links and
 * is skipped when those links are absent.
 */
#include "platform/path_inspection.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "failure_of.hpp"
#include "platform/utf8_path.hpp"
#include "scratch_folder.hpp"
#include "test_links.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

TEST(PathInspection, TellsMissingFromExisting) {
    testing_support::ScratchFolder scratch;
    std::ofstream(scratch / "file") << "x";
    fs::create_directory(scratch / "folder");
    EXPECT_EQ(inspect_path(scratch / "nothing"), PathPresence::Missing);
    // A path below a missing name, or below a regular file, also counts as Missing rather than as
    // a failure.
    EXPECT_EQ(inspect_path(scratch / "nothing" / "below"), PathPresence::Missing);
    EXPECT_EQ(inspect_path(scratch / "file" / "below"), PathPresence::Missing);
    EXPECT_EQ(inspect_path(scratch / "file"), PathPresence::Exists);
    EXPECT_EQ(inspect_path(scratch / "folder"), PathPresence::Exists);
}

TEST(PathInspection, RefusesALinkToAFolderButNotTheFolder) {
    testing_support::ScratchFolder scratch;
    const auto links = testing_support::test_links(scratch.path());
    if (!links) GTEST_SKIP() << "needs the host-side links that tests/wine makes";
    // failure_of takes the failure text; the path appears as utf8_from_path renders it.
    EXPECT_EQ(testing_support::failure_of(inspect_path(*links / "to_folder")),
              utf8_from_path(*links / "to_folder") + " is a link; refusing to use it.");
    // A real folder among the same links is Exists; only the link is refused.
    EXPECT_EQ(inspect_path(*links / "folder"), PathPresence::Exists);
}

}  // namespace
}  // namespace velk
