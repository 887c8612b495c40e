#include "account/profile_store.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "account/config_dir.hpp"
#include "scoped_environment.hpp"
#include "scratch_folder.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;

class ProfileStore : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_);
        environment_.set("APPDATA", root_.string());
    }

    fs::path folder() const { return root_ / "VelkVPN"; }
    fs::path file() const { return folder() / "account.json"; }
    void write(const std::string& bytes) {
        fs::create_directories(folder());
        std::ofstream(file(), std::ios::binary) << bytes;
    }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing_support::ScratchFolder scratch_;
    const fs::path root_ = scratch_ / "appdata";
    testing_support::ScopedEnvironment environment_;
};

Profile with_account() {
    Profile profile = default_profile();
    profile.account = parse_account_number("12345678901234567890");
    return profile;
}

TEST_F(ProfileStore, MissingFileOrFolderGivesTheDefaultProfileAndCreatesNothing) {
    EXPECT_EQ(load_profile(), default_profile());
    EXPECT_FALSE(fs::exists(folder()));
}

TEST_F(ProfileStore, SaveCreatesTheFolderAndLoadReadsItBack) {
    ASSERT_TRUE(save_profile(with_account()));
    EXPECT_EQ(read(), "{\n  \"account\": \"12345678901234567890\"\n}");
    EXPECT_FALSE(fs::exists(folder() / "account.json.tmp"));
    EXPECT_EQ(load_profile(), with_account());
}

TEST_F(ProfileStore, GroupedNumberAndUnknownMembersAreNormalisedByTheNextSave) {
    write(R"({"account": "1234-5678 9012-3456 7890", "old": 1})");
    const auto loaded = load_profile();
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(save_profile(*loaded));
    EXPECT_EQ(read(), "{\n  \"account\": \"12345678901234567890\"\n}");
}

TEST_F(ProfileStore, InvalidContentIsReportedAndLeftAlone) {
    write("");
    EXPECT_EQ(load_profile().error(),
              file().string() + " is not valid: EOF while parsing a value at line 1 column 0");
    write("{\"account\": \"\xff\"}");
    EXPECT_EQ(load_profile().error(),
              "Could not read " + file().string() + ": stream did not contain valid UTF-8");
    EXPECT_EQ(read(), "{\"account\": \"\xff\"}");
}

TEST_F(ProfileStore, UnreadableFileGivesTheSystemsReason) {
    fs::create_directories(file());
    EXPECT_EQ(load_profile().error(),
              "Could not read " + file().string() + ": Is a directory (os error 21)");
}

TEST_F(ProfileStore, FailedSavesNameTheProfilePathAndKeepTheOldFile) {
    write("{}");
    fs::create_directories(folder() / "account.json.tmp");
    EXPECT_EQ(save_profile(with_account()).error(),
              "Could not save " + file().string() + ": Is a directory (os error 21)");
    EXPECT_EQ(read(), "{}");

    fs::remove_all(folder());
    fs::create_directories(file() / "occupied");
    EXPECT_EQ(save_profile(with_account()).error(),
              "Could not save " + file().string() + ": Is a directory (os error 21)");

    fs::remove_all(root_);
    std::ofstream(root_) << "not a folder";
    EXPECT_EQ(save_profile(with_account()).error(),
              "Could not save " + file().string() + ": Not a directory (os error 20)");
    fs::remove(root_);
}

TEST(ConfigDir, FollowsAppdataThenHome) {
    testing_support::ScopedEnvironment environment;
    environment.set("APPDATA", "/roaming");
    environment.set("HOME", "/home/u");
    EXPECT_EQ(config_dir(), fs::path("/roaming/VelkVPN"));
    environment.set("APPDATA", "");
    EXPECT_EQ(config_dir(), fs::path("VelkVPN"));
    environment.unset("APPDATA");
    EXPECT_EQ(config_dir(), fs::path("/home/u/.config/velkvpn"));
    environment.unset("HOME");
    EXPECT_EQ(config_dir(), fs::path(".config/velkvpn"));
}

}  // namespace
}  // namespace velk
