#include <gtest/gtest.h>

#include "file_size_limit.hpp"
#include "platform/create_new_file.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

// The file-size cap that cuts the write short is a POSIX resource limit.
TEST(CreateNewFile, DeletesAFileItCouldNotFinish) {
    testing_support::ScratchFolder scratch;
    std::expected<void, std::error_code> written;
    {
        const testing_support::FileSizeLimit limit(4);
        written = write_new_file(scratch / "new", "more than four bytes");
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), std::errc::file_too_large);
    EXPECT_FALSE(is_already_exists(written.error()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch / "new")));
}

}  // namespace
}  // namespace velk
