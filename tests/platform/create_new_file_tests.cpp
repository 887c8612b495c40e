/*
 * Checks write_new_file on a host where the test makes its own dangling link. Any file, folder or
 * link already at the name is refused as already existing, and the link's target is never created.
 * A write cut short by a four-byte file-size limit fails with file_too_large and leaves nothing at
 * the name.
 */
#include "platform/create_new_file.hpp"

#include <gtest/gtest.h>

#include "file_size_limit.hpp"
#include "platform/file_io.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

TEST(CreateNewFile, WritesAllBytesIntoANewFile) {
    testing_support::ScratchFolder scratch;
    const std::string bytes("line\r\n\0\xff", 8);
    ASSERT_TRUE(write_new_file(scratch / "new", bytes));
    // read_whole_file's result is compared directly with the bytes.
    EXPECT_EQ(read_whole_file(scratch / "new"), bytes);
}

TEST(CreateNewFile, RefusesAnythingAlreadyAtTheName) {
    testing_support::ScratchFolder scratch;
    ASSERT_TRUE(write_file_flushed(scratch / "file", "old"));
    fs::create_directory(scratch / "folder");
    // The link's target does not exist, so the link dangles.
    fs::create_symlink(scratch / "target", scratch / "dangling");
    for (const char* name : {"file", "folder", "dangling"}) {
        const std::expected<void, std::error_code> written = write_new_file(scratch / name, "new");
        ASSERT_FALSE(written) << name;
        EXPECT_TRUE(is_already_exists(written.error())) << name;
    }
    EXPECT_EQ(read_whole_file(scratch / "file"), "old");
    EXPECT_FALSE(fs::exists(scratch / "target")) << "the link was written through";
}

TEST(CreateNewFile, DeletesAFileItCouldNotFinish) {
    testing_support::ScratchFolder scratch;
    std::expected<void, std::error_code> written;
    {
        // The limit is scoped so that it is lifted before the assertions run; the 20-byte write
        // passes the four allowed bytes.
        const testing_support::FileSizeLimit limit(4);
        written = write_new_file(scratch / "new", "more than four bytes");
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), std::errc::file_too_large);
    // A size failure must not be mistaken for a name clash.
    EXPECT_FALSE(is_already_exists(written.error()));
    // symlink_status looks at the name itself without following it, so even a leftover link would
    // count.
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "new")));
}

}  // namespace
}  // namespace velk
