#include "account/profile_store.hpp"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

#include "failure_of.hpp"
#include "platform/file_io.hpp"
#include "platform/utf8_path.hpp"
#include "scoped_variable.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

Profile profile_with_number(std::string_view digits) {
    return Profile{"https://api.velk.example", "https://velk.example",
                   parse_account_number(digits)};
}

// APPDATA in a user folder whose name mixes Latin and Cyrillic letters, which no ANSI code page
// holds together, so a narrow path anywhere on the way shows.
class ProfileStore : public ::testing::Test {
protected:
    testing_support::ScratchFolder scratch;
    const fs::path appdata = scratch / L"Zoë Ångström Юлия" / L"AppData" / L"Roaming";
    const fs::path file = appdata / L"VelkVPN" / L"account.json";
    const testing_support::ScopedVariable variable{L"APPDATA", appdata.wstring()};
};

TEST_F(ProfileStore, SavesAndLoadsBackByteForByteInANonAsciiUserFolder) {
    // The first save makes the folders, the second replaces the file.
    for (const Profile& profile :
         {profile_with_number("12345678901234567890"), profile_with_number("")}) {
        ASSERT_EQ(testing_support::failure_of(save_profile(profile)), "(no failure)");
        EXPECT_EQ(read_whole_file(file).value_or("(unreadable)"), profile_json(profile));
        EXPECT_EQ(load_profile(), profile);
    }
    EXPECT_FALSE(fs::exists(appdata / L"VelkVPN" / L"account.json.tmp"));
    ASSERT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);
    EXPECT_EQ(fs::directory_iterator(scratch.path())->path().filename().wstring(),
              L"Zoë Ångström Юлия");
}

// Whether a rename may replace a file that another handle holds open, sharing it for deletion.
// Windows 10 allows it; Wine 8 refuses it whatever the sharing.
bool replaces_open_files(const fs::path& folder) {
    const fs::path old_file = folder / "old";
    const fs::path new_file = folder / "new";
    std::ofstream(old_file) << "old";
    std::ofstream(new_file) << "new";
    const HANDLE reader = CreateFileW(old_file.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool replaced =
        MoveFileExW(new_file.c_str(), old_file.c_str(), MOVEFILE_REPLACE_EXISTING);
    CloseHandle(reader);
    return reader != INVALID_HANDLE_VALUE && replaced;
}

TEST_F(ProfileStore, ASaveReplacesTheFileWhileAnotherHandleReadsIt) {
    if (!replaces_open_files(scratch.path()))
        GTEST_SKIP() << "this system refuses to replace an open file even when it is shared for "
                        "deletion";
    ASSERT_TRUE(save_profile(profile_with_number("11111111111111111111")));
    // As a virus scanner or a backup tool would open it.
    const HANDLE reader = CreateFileW(file.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const Profile replacement = profile_with_number("22222222222222222222");
    const auto saved = save_profile(replacement);
    CloseHandle(reader);
    ASSERT_EQ(testing_support::failure_of(saved), "(no failure)");
    EXPECT_EQ(load_profile(), replacement);
    EXPECT_FALSE(fs::exists(appdata / L"VelkVPN" / L"account.json.tmp"));
}

TEST_F(ProfileStore, AFileLockedByAnotherProgramFailsWithTheSystemsText) {
    ASSERT_TRUE(save_profile(profile_with_number("11111111111111111111")));
    const HANDLE locker = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(locker, INVALID_HANDLE_VALUE);
    const std::string text = testing_support::failure_of(load_profile());
    CloseHandle(locker);
    const std::string prefix = "Could not read " + utf8_from_path(file) + ": ";
    const std::string suffix = " (os error 32)";
    ASSERT_TRUE(text.starts_with(prefix) && text.ends_with(suffix)) << text;
    EXPECT_GT(text.size(), prefix.size() + suffix.size()) << "no words from the system";
}

}  // namespace
}  // namespace velk
