#include "platform/file_io.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include "platform/os_error.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

TEST(FileIo, WritesOverAnOldFileAndReadsBackEveryByte) {
    testing_support::ScratchFolder scratch;
    std::string large(3u << 20, '\0');  // more than one write and many reads
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
    for (const std::string& bytes : {std::string("line\r\n\0\xff\x1a", 9), large}) {
        ASSERT_TRUE(write_file_flushed(scratch / "file", "an older and longer content"));
        ASSERT_TRUE(write_file_flushed(scratch / "file", bytes));
        EXPECT_TRUE(read_whole_file(scratch / "file") == bytes) << bytes.size() << " bytes";
    }
}

TEST(FileIo, ReadsAFileThatAnotherHandleMayWriteOrReplace) {
    // A save in progress, an editor or a backup tool may hold the file open for writing or for
    // a rename over it; the reader must share with them, as they do with the reader.
    testing_support::ScratchFolder scratch;
    const fs::path path = scratch / "account.json";
    ASSERT_TRUE(write_file_flushed(path, "content"));
    const HANDLE other = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const auto content = read_whole_file(path);
    CloseHandle(other);
    ASSERT_TRUE(content) << os_error_text(content.error());
    EXPECT_EQ(*content, "content");
}

TEST(FileIo, TellsAMissingFileFromOtherFailures) {
    testing_support::ScratchFolder scratch;
    ASSERT_TRUE(write_file_flushed(scratch / "file", "x"));
    fs::create_directory(scratch / "folder");
    struct Row {
        const char* name;
        bool not_found;
    };
    for (const Row row : {Row{"missing", true}, Row{"missing\\below", true},
                          Row{"file\\below", true}, Row{"folder", false}}) {
        const auto content = read_whole_file(scratch / row.name);
        ASSERT_FALSE(content) << row.name;
        EXPECT_EQ(content.error().category(), std::system_category()) << row.name;
        EXPECT_EQ(is_not_found(content.error()), row.not_found)
            << row.name << ": " << os_error_text(content.error());
    }
}

}  // namespace
}  // namespace velk
