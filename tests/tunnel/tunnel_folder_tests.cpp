/*
 * Tests the folder under ProgramData that holds the tunnel config: working out its path, hardening
 * it with icacls, and writing, reading and removing the file without following links. The fixture
 * points ProgramData and PATH into a scratch folder, so the icacls found on PATH is the recording
 * program at bin/icacls. Each test sets that program's exit code and error text and checks its
 * calls. Writing and reading both harden the folder first. Every failure is reported by message,
 * and the failures tested leave no new file behind.
 */
#include "tunnel/tunnel_folder.hpp"

#include <gtest/gtest.h>

#include "failure_of.hpp"
#include "fake_tool.hpp"
#include "file_size_limit.hpp"
#include "platform/file_io.hpp"
#include "scoped_environment.hpp"
#include "scratch_folder.hpp"
#include "test_limits.hpp"

namespace velk {
namespace {

namespace fs = std::filesystem;
using Calls = std::vector<std::vector<std::string>>;
using testing_support::limit_to_finish;

const std::string config_text = "[Interface]\nPrivateKey = abc\n";

// The exact argument lists expected for the two icacls runs on the folder. The first sets its
// owner. The second removes inherited entries and grants full control, inherited by files and
// subfolders, to two accounts.
Calls hardening(const fs::path& folder) {
    return {{folder.string(), "/setowner", "*S-1-5-32-544"},
            {folder.string(), "/inheritance:r", "/grant:r", "*S-1-5-18:(OI)(CI)F",
             "*S-1-5-32-544:(OI)(CI)F"}};
}

// ProgramData and a PATH holding only the icacls stand-in both point into a
// scratch folder.
class TunnelFolder : public ::testing::Test {
protected:
    TunnelFolder() {
        environment.set("ProgramData", (scratch / "data").string());
        environment.set("PATH", (scratch / "bin").string());
    }

    // Gives "?" when the file cannot be read, so a missing file compares unequal to any expected
    // text.
    std::string text_of(const fs::path& path) const { return read_whole_file(path).value_or("?"); }

    testing_support::ScratchFolder scratch;
    testing_support::ScopedEnvironment environment;
    // Declared after scratch because members are built in declaration order, so the scratch folder
    // exists when the program is placed in it.
    testing_support::FakeTool icacls{scratch / "bin" / "icacls"};
    const fs::path folder = scratch / "data" / "VelkVPN";
    const fs::path file = folder / "velk.conf";
    const fs::path elsewhere = scratch / "elsewhere";
};

// ProgramData is read on each call, so unsetting it mid-test changes the result to the fixed
// fallback path.
TEST_F(TunnelFolder, PlacesTheFileUnderProgramData) {
    EXPECT_EQ(tunnel_config_path(), file);
    environment.unset("ProgramData");
    EXPECT_EQ(tunnel_config_path(), fs::path("/var/lib/VelkVPN/velk.conf"));
}

TEST_F(TunnelFolder, HardensWithTwoIcaclsCommands) {
    EXPECT_TRUE(harden_tunnel_folder(folder, limit_to_finish));
    EXPECT_EQ(icacls.calls(), hardening(folder));
}

// A failing first icacls run stops the second from being tried. The message is the standard error
// with its line ending trimmed, placed after "Tunnel failed: ".
TEST_F(TunnelFolder, StopsHardeningAtTheFirstFailure) {
    icacls.behave({.exit_code = 5, .standard_error = "Access is denied.\r\n"});
    EXPECT_EQ(testing_support::failure_of(harden_tunnel_folder(folder, limit_to_finish)),
              "Tunnel failed: Access is denied.");
    EXPECT_EQ(icacls.calls(), (Calls{hardening(folder)[0]}));

    // With the program gone from the only PATH entry, the failure is reported as icacls not being
    // available.
    fs::remove(icacls.program());
    EXPECT_EQ(testing_support::failure_of(harden_tunnel_folder(folder, limit_to_finish)),
              "icacls is not available");
}

// Writing creates the folder, hardens it with both icacls runs, then creates the file, which reads
// back as the same text.
TEST_F(TunnelFolder, WritesANewFileIntoTheHardenedFolder) {
    EXPECT_TRUE(check_tunnel_file_absent(file));
    // Comparing against failure_of's "(no failure)" text prints the real message if the write
    // fails.
    ASSERT_EQ(testing_support::failure_of(write_tunnel_file(file, config_text, limit_to_finish)),
              "(no failure)");
    EXPECT_EQ(text_of(file), config_text);
    EXPECT_EQ(icacls.calls(), hardening(folder));
    EXPECT_EQ(read_tunnel_file(file, limit_to_finish),
              Result<std::optional<std::string>>(config_text));
}

// Any entry at the file name blocks both the check and the write, whether it is a regular file or
// a directory, and existing content is left untouched.
TEST_F(TunnelFolder, AnythingAtTheFileNameMeansATunnelIsStillUp) {
    const std::string still_up = file.string() + " already exists: a tunnel is still up.";
    fs::create_directories(folder);
    ASSERT_TRUE(write_file_flushed(file, "left over"));
    EXPECT_EQ(testing_support::failure_of(check_tunnel_file_absent(file)), still_up);
    EXPECT_EQ(testing_support::failure_of(write_tunnel_file(file, config_text, limit_to_finish)),
              still_up);
    EXPECT_EQ(text_of(file), "left over");

    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(testing_support::failure_of(check_tunnel_file_absent(file)), still_up);

    // A dangling link counts as free here, but creating the file refuses it.
    fs::remove(file);
    fs::create_symlink(elsewhere, file);
    EXPECT_TRUE(check_tunnel_file_absent(file));
    EXPECT_EQ(testing_support::failure_of(write_tunnel_file(file, config_text, limit_to_finish)),
              still_up);
    // The write did not follow the link to create its target.
    EXPECT_FALSE(fs::exists(elsewhere));
}

// A folder that is itself a symbolic link is refused for both writing and reading before any
// icacls run. No permissions change on the link's target, and nothing is written there.
TEST_F(TunnelFolder, RefusesALinkedFolderBeforeRunningIcacls) {
    fs::create_directories(scratch / "data");
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, folder);
    const std::string refused = folder.string() + " is a link; refusing to use it.";
    EXPECT_EQ(testing_support::failure_of(write_tunnel_file(file, config_text, limit_to_finish)),
              refused);
    EXPECT_EQ(testing_support::failure_of(read_tunnel_file(file, limit_to_finish)), refused);
    EXPECT_TRUE(icacls.calls().empty());
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

TEST_F(TunnelFolder, ReportsFailuresWhilePreparingAndWriting) {
    // A bare file name has no parent directory to create and harden.
    EXPECT_EQ(
        testing_support::failure_of(write_tunnel_file("velk.conf", config_text, limit_to_finish)),
        "No directory for the tunnel config");

    // A regular file where the data folder belongs makes creating the folder fail, and the OS
    // error text is passed through.
    ASSERT_TRUE(write_file_flushed(scratch / "data", "a file where a folder belongs"));
    EXPECT_EQ(testing_support::failure_of(write_tunnel_file(file, config_text, limit_to_finish)),
              "Could not create " + folder.string() + ": Not a directory (os error 20)");
    fs::remove(scratch / "data");

    // A failed hardening run stops the write before the file is created.
    icacls.behave({.exit_code = 1, .standard_error = "denied"});
    EXPECT_EQ(testing_support::failure_of(write_tunnel_file(file, config_text, limit_to_finish)),
              "Tunnel failed: denied");
    EXPECT_FALSE(fs::exists(file));

    icacls.behave({});
    Result<void> written;
    {
        // The limit is scoped to this block so only this write hits it. At 8 bytes it is below the
        // 29-byte config text, so the write fails partway.
        const testing_support::FileSizeLimit size_limit(8);
        written = write_tunnel_file(file, config_text, limit_to_finish);
    }
    EXPECT_EQ(testing_support::failure_of(written),
              "Could not write tunnel config: File too large (os error 27)");
    // symlink_status counts even a dangling link at the name, so this shows the partly written
    // file was removed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "the unfinished file was kept";
}

TEST_F(TunnelFolder, ReadingWithoutAFolderRunsNoIcacls) {
    using Text = Result<std::optional<std::string>>;
    // With no folder, a read returns nullopt without creating or hardening anything.
    EXPECT_EQ(read_tunnel_file(file, limit_to_finish), Text(std::nullopt));
    EXPECT_TRUE(icacls.calls().empty());

    fs::create_directories(folder);
    EXPECT_EQ(read_tunnel_file(file, limit_to_finish), Text(std::nullopt));
    // Once the folder exists, each read hardens it again before looking for the file, which is
    // still absent here.
    EXPECT_EQ(icacls.calls(), hardening(folder)) << "an existing folder is hardened again";
}

TEST_F(TunnelFolder, ReportsFailuresWhileReading) {
    fs::create_directories(folder);
    ASSERT_TRUE(write_file_flushed(file, "PrivateKey = \xff\n"));
    // Content that is not valid UTF-8 is refused rather than returned.
    EXPECT_EQ(testing_support::failure_of(read_tunnel_file(file, limit_to_finish)),
              "Could not read " + file.string() + ": its content is not valid UTF-8");

    fs::remove(file);
    fs::create_directory(file);
    EXPECT_EQ(testing_support::failure_of(read_tunnel_file(file, limit_to_finish)),
              "Could not read " + file.string() + ": Is a directory (os error 21)");

    icacls.behave({.exit_code = 1, .standard_error = "denied"});
    // Hardening runs before the read, so its failure is reported even though an entry exists at
    // the file name.
    EXPECT_EQ(testing_support::failure_of(read_tunnel_file(file, limit_to_finish)),
              "Tunnel failed: denied");
}

// A link at the file name is refused on read, and remove_tunnel_file_unless_link leaves both the
// link and its target untouched.
TEST_F(TunnelFolder, NeverReadsOrDeletesThroughALinkedFile) {
    fs::create_directories(folder);
    ASSERT_TRUE(write_file_flushed(elsewhere, "someone else's"));
    fs::create_symlink(elsewhere, file);
    EXPECT_EQ(testing_support::failure_of(read_tunnel_file(file, limit_to_finish)),
              file.string() + " is a link; refusing to use it.");
    remove_tunnel_file_unless_link(file);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(text_of(elsewhere), "someone else's");
}

TEST_F(TunnelFolder, RemovesTheFile) {
    fs::create_directories(folder);
    // Both removal functions delete a regular file, and calling either again on a missing file has
    // no visible effect.
    for (void (*remove)(const fs::path&) : {discard_tunnel_file, remove_tunnel_file_unless_link}) {
        ASSERT_TRUE(write_file_flushed(file, config_text));
        remove(file);
        EXPECT_FALSE(fs::exists(file));
        remove(file);  // nothing there: no harm
    }

    ASSERT_TRUE(write_file_flushed(file, config_text));
    EXPECT_TRUE(remove_stale_tunnel_file(file));
    EXPECT_FALSE(fs::exists(file));

    // A non-empty directory at the name cannot be removed, and the OS error is passed through in
    // the message.
    fs::create_directories(file / "content");
    EXPECT_EQ(testing_support::failure_of(remove_stale_tunnel_file(file)),
              "Could not remove stale " + file.string() + ": Directory not empty (os error 39)");
}

}  // namespace
}  // namespace velk
