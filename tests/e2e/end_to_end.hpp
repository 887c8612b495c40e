#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

#include "session.hpp"

namespace velk::e2e {

std::string read_text(const std::filesystem::path& path);
// Parsed, or discarded JSON when the file is missing or broken.
nlohmann::json read_json(const std::filesystem::path& path);

// A session with a user's steps through velk and the checks of what they
// leave in the demo: the stored account, the installed tunnel, the exit's
// peers.
class EndToEnd : public Session {
protected:
    using Session::Session;

    std::filesystem::path root() const { return demo().root(); }

    std::optional<std::string> stored_account() const;
    // The public key WireGuard's stand-in holds for the installed tunnel.
    std::optional<std::string> installed_key() const;
    nlohmann::json peers() const;
    bool tunnel_file_exists() const;
    nlohmann::json last_wireguard_call() const;

    // The installed tunnel, its file and the exit's only peer share one key.
    void expect_tunnel_up() const;
    void expect_tunnel_gone() const;

    bool home_is_idle();
    bool home_is_connected();
    // From Home with no account: a new account with a voucher's time, back on Home.
    void create_account_with_time();
    // A new account connects, velk ends without a chance to clean up, as by a crash or a power
    // cut, and starts again: it takes the running tunnel over with the same key and renews the
    // registration at once, as no ticket survived.
    void crash_connected_and_start_again();
};

}  // namespace velk::e2e
