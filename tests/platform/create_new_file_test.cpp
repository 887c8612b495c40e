/*
 * Checks that write_new_file puts the given bytes exactly into a new file. It must refuse a name
 * already taken by a file, a folder or a dangling link, and report that refusal so
 * is_already_exists recognizes it. The old file's contents and the link's target must stay
 * untouched. The link case runs only where test_links can provide prepared links.
 */
#include "platform/create_new_file.hpp"

#include <gtest/gtest.h>

#include "platform/file_io.hpp"
#include "scratch_folder.hpp"
#include "test_links.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

TEST(CreateNewFile, WritesAllBytesIntoANewFile) {
    testing_support::ScratchFolder scratch;
    // The length of 8 keeps the embedded null and the byte after it in the content; without it the
    // string would stop at the null.
    const std::string bytes("line\r\n\0\xff", 8);
    ASSERT_TRUE(write_new_file(scratch / "new", bytes));
    EXPECT_EQ(read_whole_file(scratch / "new").value_or("(unreadable)"), bytes);
}

TEST(CreateNewFile, RefusesAFileOrFolderAtTheName) {
    testing_support::ScratchFolder scratch;
    ASSERT_TRUE(write_file_flushed(scratch / "file", "old"));
    fs::create_directory(scratch / "folder");
    for (const char* name : {"file", "folder"}) {
        const std::expected<void, std::error_code> written = write_new_file(scratch / name, "new");
        ASSERT_FALSE(written) << name;
        EXPECT_TRUE(is_already_exists(written.error())) << name;
    }
    // The refused write must leave the old file's "old" contents as they were.
    EXPECT_EQ(read_whole_file(scratch / "file").value_or("(unreadable)"), "old");
}

TEST(CreateNewFile, RefusesADanglingLinkWithoutWritingThroughIt) {
    testing_support::ScratchFolder scratch;
    const auto links = testing_support::test_links(scratch.path());
    // test_links gives nothing when the prepared links are absent; the test is then skipped, not
    // failed.
    if (!links) GTEST_SKIP() << "needs the host-side links that tests/wine makes";
    const std::expected<void, std::error_code> written = write_new_file(*links / "dangling", "new");
    ASSERT_FALSE(written);
    EXPECT_TRUE(is_already_exists(written.error()));
    // If the write had gone through the link, its target "nothing" would now exist.
    EXPECT_FALSE(fs::exists(*links / "nothing")) << "the link was written through";
}

}  // namespace
}  // namespace velk
