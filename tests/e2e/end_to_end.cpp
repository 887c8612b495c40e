#include "end_to_end.hpp"

#include <fstream>
#include <iterator>
#include <sstream>

#include "window_looks.hpp"

namespace velk::e2e {

using nlohmann::json;
namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

json read_json(const fs::path& path) {
    return json::parse(read_text(path), nullptr, false);
}

std::optional<std::string> EndToEnd::stored_account() const {
    const json profile = read_json(root() / "appdata/VelkVPN/account.json");
    if (!profile.is_object() || !profile.contains("account")) return std::nullopt;
    return profile["account"].get<std::string>();
}

std::optional<std::string> EndToEnd::installed_key() const {
    const json record = read_json(root() / "state/tunnels/velk.json");
    if (!record.is_object()) return std::nullopt;
    return record["public_key"].get<std::string>();
}

json EndToEnd::peers() const {
    return read_json(root() / "state/peers.json");
}

bool EndToEnd::tunnel_file_exists() const {
    return fs::exists(root() / "programdata/VelkVPN/velk.conf");
}

json EndToEnd::last_wireguard_call() const {
    std::istringstream lines(read_text(root() / "state/wireguard.log"));
    std::string last;
    for (std::string line; std::getline(lines, line);) last = line;
    return json::parse(last, nullptr, false);
}

void EndToEnd::expect_tunnel_up() const {
    const auto key = installed_key();
    ASSERT_TRUE(key) << "no tunnel installed";
    EXPECT_TRUE(tunnel_file_exists());
    const json registered = peers();
    ASSERT_EQ(registered.size(), 1u) << registered.dump();
    EXPECT_EQ(registered[0]["public_key"], *key);
}

void EndToEnd::expect_tunnel_gone() const {
    EXPECT_FALSE(installed_key());
    EXPECT_FALSE(tunnel_file_exists());
    EXPECT_EQ(peers(), json::array());
    EXPECT_EQ(last_wireguard_call(), json({"/uninstalltunnelservice", "velk"}));
}

bool EndToEnd::home_is_idle() {
    return wait_for("Home, not connected and idle", [this] { return shows_home_idle(screen()); });
}

bool EndToEnd::home_is_connected() {
    return wait_for("Home, connected", [this] { return shows_home_connected(screen()); });
}

void EndToEnd::create_account_with_time() {
    click(place::account_icon);
    ASSERT_TRUE(wait_for("the Account page offering an account",
                         [this] { return shows_account_choice(screen()); }));
    snapshot("account-choice");
    click(place::create_account);
    int no_time_end = 0;
    ASSERT_TRUE(wait_for("a stored account with its time left", [&] {
        no_time_end = time_left_end(screen());
        return stored_account() && no_time_end > 0;
    }));
    snapshot("account-no-time");
    click(place::voucher_field);
    type(demo().vouchers().at(0));
    press("Return");
    // "None" gives way to the voucher's days, a longer text.
    ASSERT_TRUE(wait_for("the voucher's time left",
                         [&] { return time_left_end(screen()) > no_time_end + 20; }));
    snapshot("account-with-time");
    click(place::back_link);
    ASSERT_TRUE(home_is_idle());
}

void EndToEnd::crash_connected_and_start_again() {
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());
    click(place::connection_switch);
    ASSERT_TRUE(home_is_connected());
    kill_client();
    ASSERT_NO_FATAL_FAILURE(expect_tunnel_up());
    const auto key = installed_key();
    const int registrations = file_changes("peers.json");

    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_connected());
    snapshot("taken-over");
    // The exit rewrites its peers whenever a key is registered again.
    ASSERT_TRUE(wait_for("the renewed registration",
                         [&] { return file_changes("peers.json") > registrations; }));
    expect_tunnel_up();
    EXPECT_EQ(installed_key(), key);
}

}  // namespace velk::e2e
