/*
 * Checks that write_new_file creates a file only where nothing exists yet. It writes arbitrary
 * bytes to a fresh name, and fails with an already-exists error on an existing file, an existing
 * folder or a dangling link, leaving the earlier content unchanged.
 */
#include "platform/create_new_file.hpp"

#include <gtest/gtest.h>

#include "host_links.hpp"
#include "platform/file_io.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

TEST(CreateNewFile, WritesANewFileAndRefusesAFileOrFolderAtTheName) {
    testing_support::ScratchFolder scratch;
    // The explicit length of 8 keeps the embedded NUL and the byte after it, which the C-string
    // constructor would cut off at the NUL.
    const std::string bytes("line\r\n\0\xff", 8);
    ASSERT_TRUE(write_new_file(scratch / "new", bytes));
    EXPECT_EQ(read_whole_file(scratch / "new").value_or("(unreadable)"), bytes);

    fs::create_directory(scratch / "folder");
    for (const char* name : {"new", "folder"}) {
        const auto written = write_new_file(scratch / name, "other");
        ASSERT_FALSE(written) << name;
        EXPECT_TRUE(is_already_exists(written.error())) << name;
    }
    EXPECT_EQ(read_whole_file(scratch / "new").value_or("(unreadable)"), bytes);
}

TEST(CreateNewFile, RefusesADanglingLinkWithoutWritingThroughIt) {
    const auto links = testing_support::host_links();
    if (!links) GTEST_SKIP() << "needs the host-side links of the Wine test driver";
    const auto written = write_new_file(*links / "dangling", "planted");
    ASSERT_FALSE(written);
    EXPECT_TRUE(is_already_exists(written.error()));
    // Nothing appearing at the link's target shows that the refused write did not follow the link.
    EXPECT_FALSE(fs::exists(*links / "nothing"));
}

}  // namespace
}  // namespace velk
