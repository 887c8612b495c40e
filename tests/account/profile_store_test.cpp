/*
 * Tests loading and saving the account profile as account.json in the VelkVPN folder under
 * APPDATA, which the fixture points at a scratch folder. Saves go through account.json.tmp, so a
 * killed save leaves the old file or the new one, and a load deletes any leftover copy. Failures
 * name the path and give the system's reason, and content that cannot be read is left untouched.
 * The last test checks how config_dir picks its folder.
 */
#include "account/profile_store.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <optional>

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
        // config_dir reads APPDATA first, so this keeps every test inside the scratch folder.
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
    // Declared after scratch_, so the scratch folder exists when root_ is built from it.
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
    // The saved form is JSON indented by two spaces, with the 20 digits ungrouped and no trailing
    // newline.
    EXPECT_EQ(read(), "{\n  \"account\": \"12345678901234567890\"\n}");
    EXPECT_FALSE(fs::exists(folder() / "account.json.tmp"));
    EXPECT_EQ(load_profile(), with_account());
}

TEST_F(ProfileStore, GroupedNumberAndUnknownMembersAreNormalisedByTheNextSave) {
    // On the next save, the unknown member "old" is dropped and the grouped number is written
    // ungrouped.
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
    // The byte 0xFF is not valid UTF-8, so the load fails and the file keeps its bytes.
    write("{\"account\": \"\xff\"}");
    EXPECT_EQ(load_profile().error(),
              "Could not read " + file().string() + ": stream did not contain valid UTF-8");
    EXPECT_EQ(read(), "{\"account\": \"\xff\"}");
}

TEST_F(ProfileStore, UnreadableFileGivesTheSystemsReason) {
    // A folder in the file's place makes the read fail with the system's error text.
    fs::create_directories(file());
    EXPECT_EQ(load_profile().error(),
              "Could not read " + file().string() + ": Is a directory (os error 21)");
}

TEST_F(ProfileStore, FailedSavesNameTheProfilePathAndKeepTheOldFile) {
    write("{}");
    // Each block breaks a different step: first a folder at the tmp path, then a non-empty folder
    // at the profile path, then a plain file where the appdata folder should be.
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

TEST_F(ProfileStore, LoadRemovesTheCopyAKilledSaveLeftBehind) {
    struct Case {
        const char* name;
        std::optional<std::string> profile;  // none: no account.json
        bool loads;
    };
    const Case cases[] = {
        {"beside an older profile", "{}", true},
        {"without a profile", std::nullopt, true},
        {"beside a broken profile", "{", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        if (c.profile) write(*c.profile);
        fs::create_directories(folder());
        // The leftover copy is removed whether or not the profile loads, and it never takes the
        // profile's place.
        std::ofstream(folder() / "account.json.tmp")
            << "{\n  \"account\": \"99998888777766665555\"\n}";
        EXPECT_EQ(load_profile().has_value(), c.loads);
        EXPECT_FALSE(fs::exists(folder() / "account.json.tmp"));
        EXPECT_EQ(fs::exists(file()), c.profile.has_value()) << "the profile itself stays";
    }
}

TEST_F(ProfileStore, AKilledSaveLeavesTheOldOrTheNewFileAndTheNextLoadNoCopy) {
    Profile other = with_account();
    other.account = parse_account_number("99998888777766665555");
    ASSERT_TRUE(save_profile(other));
    const std::string texts[] = {profile_json(other), profile_json(with_account())};
    // Each of thirty rounds kills a child at an arbitrary point in a save.
    for (int round = 0; round < 30; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Saves back and forth until killed; the first one done says so.
            for (int i = 0;; ++i) {
                // The child alternates the two profiles, so either content is possible when it
                // dies; a failed save exits with 1, which the parent then reports.
                if (!save_profile(i % 2 == 0 ? with_account() : other)) _exit(1);
                // The pipe write signals that one save has finished, so the kill never comes
                // before the first complete save.
                if (i == 0) static_cast<void>(::write(ready[1], "x", 1));
            }
        }
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        close(ready[1]);
        EXPECT_TRUE(WIFSIGNALED(status)) << "a save failed in the child";

        const std::string text = read();
        // Whenever the kill landed, account.json must hold one whole profile, never a mix or a
        // partial write.
        EXPECT_TRUE(text == texts[0] || text == texts[1]) << text;
        EXPECT_TRUE(load_profile());
        EXPECT_FALSE(fs::exists(folder() / "account.json.tmp"));
    }
}

TEST(ConfigDir, FollowsAppdataThenHome) {
    testing_support::ScopedEnvironment environment;
    environment.set("APPDATA", "/roaming");
    environment.set("HOME", "/home/u");
    // A set APPDATA is used; an empty APPDATA gives a relative VelkVPN; without APPDATA,
    // HOME/.config/velkvpn is used, and it is relative if HOME is also unset.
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
