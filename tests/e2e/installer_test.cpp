// The setup program Windows users run, made by scripts/package from velk.exe and run under
// Wine as an administrator who deploys it would (/S): what it installs, that the installed
// velk starts and makes an account, an install over it, and what its uninstaller removes and
// keeps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "missing_tool.hpp"
#include "scratch_folder.hpp"
#include "test_limits.hpp"
#include "window_looks.hpp"
#include "windows_end_to_end.hpp"

namespace velk::e2e {
namespace {

using nlohmann::json;
using testing::Contains;
using testing_support::packaging_limit;
using testing_support::uninstall_limit;
using testing_support::WinePrefix;
namespace fs = std::filesystem;

const std::string setup_name = "velk-" VELK_VERSION "-setup.exe";
const std::string notices_name = "THIRD-PARTY-NOTICES.txt";
const std::string uninstall_key =
    R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\velk)";
const std::string install_folder_name = R"(C:\Program Files\velk)";
const std::string installed_velk = install_folder_name + R"(\velk.exe)";
const std::string installed_uninstaller = install_folder_name + R"(\uninstall.exe)";

bool on_path(const std::string& program) {
    std::istringstream folders(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && fs::exists(fs::path(folder) / program)) return true;
    }
    return false;
}

class WindowsInstaller : public WindowsEndToEnd {
protected:
    void SetUp() override {
        WindowsEndToEnd::SetUp();
        if (IsSkipped() || HasFailure()) return;
        if (!on_path("makensis"))
            VELK_MISSING_TOOL("makensis is not installed; scripts/setup installs it (nsis)");
        ASSERT_EQ(testing_support::run_to_end(
                      {std::string(VELK_SOURCE_DIR) + "/scripts/package", "--exe",
                       windows().velk().string(), "--out", package_.path().string()},
                      packaging_limit),
                  0);
        // Beside it, its checksum in the form `sha256sum -c` reads.
        const auto sum = testing_support::run_for_output({"sha256sum", setup_program().string()},
                                                         packaging_limit);
        ASSERT_TRUE(sum);
        EXPECT_EQ(read_text(package_ / (setup_name + ".sha256")),
                  sum->output.substr(0, 64) + "  " + setup_name + "\n");
    }

    const WinePrefix& prefix() const { return windows().prefix(); }

    fs::path setup_program() const { return package_ / setup_name; }
    std::optional<int> run_setup() const { return prefix().run(setup_program(), {"/S"}); }

    fs::path install_folder() const { return prefix().program_files() / "velk"; }
    fs::path shortcut() const {
        return prefix().program_data() / "Microsoft/Windows/Start Menu/Programs/velk.lnk";
    }
    fs::path account_file() const { return root() / "appdata/VelkVPN/account.json"; }

    void install_tunnel() const {
        const fs::path folder = prefix().program_data() / "VelkVPN";
        fs::create_directories(folder);
        std::ofstream(folder / "velk.conf")
            << "[Interface]\nPrivateKey = yAnz5TF+lXXJte14tji3zlMNq+hd2rYUIgJBgB3fBmk=\n";
        ASSERT_EQ(prefix().run(prefix().program_files() / "WireGuard/wireguard.exe",
                               {"/installtunnelservice", R"(C:\ProgramData\VelkVPN\velk.conf)"}),
                  0);
        ASSERT_TRUE(fs::exists(demo().tunnel_record()));
    }

    void expect_installed() const {
        EXPECT_EQ(read_text(install_folder() / "velk.exe"), read_text(windows().velk()));
        EXPECT_EQ(read_text(install_folder() / notices_name),
                  read_text(windows().velk().parent_path() / notices_name));
        EXPECT_EQ(read_text(install_folder() / "uninstall.exe"),
                  read_text(package_ / "uninstall.exe"));
        // A shell link keeps its target's path as text.
        EXPECT_NE(read_text(shortcut()).find(installed_velk), std::string::npos);

        const auto entry = prefix().registry_key(uninstall_key);
        ASSERT_TRUE(entry) << uninstall_key << " is missing";
        const std::map<std::string, WinePrefix::RegistryValue> expected{
            {"DisplayName", {"REG_SZ", "velk"}},
            {"DisplayVersion", {"REG_SZ", VELK_VERSION}},
            {"Publisher", {"REG_SZ", "VelkVPN"}},
            {"DisplayIcon", {"REG_SZ", installed_velk + ",0"}},
            {"InstallLocation", {"REG_SZ", install_folder_name}},
            {"UninstallString", {"REG_SZ", '"' + installed_uninstaller + '"'}},
            {"QuietUninstallString", {"REG_SZ", '"' + installed_uninstaller + "\" /S"}},
        };
        for (const auto& [name, value] : expected) {
            ASSERT_TRUE(entry->contains(name)) << name << " is missing";
            EXPECT_EQ(entry->at(name), value) << name;
        }
        // In KiB, at least velk.exe's size.
        ASSERT_TRUE(entry->contains("EstimatedSize"));
        EXPECT_EQ(entry->at("EstimatedSize").type, "REG_DWORD");
        EXPECT_GE(std::stoul(entry->at("EstimatedSize").data, nullptr, 16),
                  fs::file_size(windows().velk()) / 1024);
    }

private:
    testing_support::ScratchFolder package_;
};

TEST_F(WindowsInstaller, InstallsStartsReinstallsAndUninstallsLeavingOnlyTheAccount) {
    EXPECT_NE(read_text(setup_program()).find(R"(level="requireAdministrator")"), std::string::npos)
        << "the setup program's manifest asks for no administrator";

    // Without WireGuard for Windows setup installs anyway; its notice that velk
    // needs it is a message box, which a silent run leaves out.
    const fs::path wireguard = prefix().program_files() / "WireGuard";
    const fs::path put_aside = prefix().program_files() / "WireGuard.aside";
    fs::rename(wireguard, put_aside);
    EXPECT_EQ(run_setup(), 0);
    fs::rename(put_aside, wireguard);
    ASSERT_NO_FATAL_FAILURE(expect_installed());

    ASSERT_TRUE(start_installed_client(installed_velk));
    ASSERT_TRUE(home_is_idle());
    snapshot("installed");
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());
    // velk.exe cannot install a tunnel under Wine, which keeps no access rules on its folder:
    // the stand-ins install one as velk would.
    ASSERT_NO_FATAL_FAILURE(install_tunnel());

    // While velk runs, setup and removal both refuse before touching anything.
    // In place (_?=), the uninstaller runs to its end instead of handing over to
    // a copy. It takes the rest of its command line as the folder, unquoted, and
    // Wine quotes an argument with a space: so the folder goes as two words.
    const std::string program_before = read_text(install_folder() / "velk.exe");
    EXPECT_EQ(run_setup(), 2);
    EXPECT_EQ(
        prefix().run(install_folder() / "uninstall.exe", {"/S", "_?=C:\\Program", "Files\\velk"}),
        2);
    EXPECT_EQ(read_text(install_folder() / "velk.exe"), program_before);
    EXPECT_TRUE(prefix().registry_key(uninstall_key));
    EXPECT_TRUE(fs::exists(demo().tunnel_record()));

    request_close();
    EXPECT_EQ(client_exit(), 0);
    ASSERT_TRUE(fs::exists(demo().tunnel_record()));

    // An install over an older version replaces it in place.
    std::ofstream(install_folder() / "velk.exe", std::ios::trunc) << "an older velk.exe";
    EXPECT_EQ(run_setup(), 0);
    ASSERT_NO_FATAL_FAILURE(expect_installed());

    // Removed as Installed apps removes it, with the entry's quiet command.
    const std::string account = read_text(account_file());
    ASSERT_FALSE(account.empty());
    EXPECT_EQ(prefix().run(installed_uninstaller, {"/S"}), 0);
    ASSERT_TRUE(prefix().wait_for_programs(uninstall_limit));
    EXPECT_THAT(calls("wireguard"), Contains(json({"/uninstalltunnelservice", "velk"})));
    EXPECT_FALSE(fs::exists(demo().tunnel_record()));
    EXPECT_FALSE(fs::exists(prefix().program_data() / "VelkVPN"));
    EXPECT_FALSE(fs::exists(install_folder()));
    EXPECT_FALSE(fs::exists(shortcut()));
    EXPECT_FALSE(prefix().registry_key(uninstall_key));
    // The account number is the user's only key to their paid time.
    EXPECT_EQ(read_text(account_file()), account);
}

}  // namespace
}  // namespace velk::e2e
