/*
 * Builds the environment the tunnel flow tests run in. FakeExit is an HTTPS exit that records peer
 * registrations by key. FlowWorld points APPDATA, ProgramData, ProgramFiles and PATH into a
 * scratch folder, makes wg report that no interface runs, and writes a config.json naming the
 * local exit and its CA. The helper functions build an ActiveTunnel with the exit's usual address
 * and endpoint, and read a tunnel file's private key back into its public key. FakeExit's handlers
 * run on httplib's server threads, so one mutex guards the answer and the registrations against
 * the test thread.
 */
#include "flow_world.hpp"

#include <nlohmann/json.hpp>

#include "platform/file_io.hpp"
#include "test_limits.hpp"
#include "tunnel/key_pair.hpp"
#include "tunnel/tunnel_config.hpp"

namespace velk::testing_support {

FakeExit::FakeExit(const TestCertificate& leaf) : server_(leaf), answer_(peer_answer) {
    // Reads public_key from a JSON object body, or "" if the body does not parse or lacks it, and
    // the Authorization header without its "Ticket " prefix, e.g. "Ticket t-1" gives "t-1".
    const auto key_and_ticket = [](const httplib::Request& request) {
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        std::string key = body.is_object() ? body.value("public_key", "") : "";
        std::string ticket = request.get_header_value("Authorization");
        if (ticket.starts_with("Ticket ")) ticket.erase(0, 7);
        return std::pair{std::move(key), std::move(ticket)};
    };
    server_.server().Post("/v1/peers", [this, key_and_ticket](const httplib::Request& request,
                                                              httplib::Response& response) {
        std::lock_guard lock(mutex_);
        response.status = status_;
        response.set_content(answer_, "application/json");
        // Only a 2xx status records the key, overwriting any earlier ticket for it; a 409 answers
        // but leaves registrations unchanged.
        if (status_ / 100 == 2) {
            auto [key, ticket] = key_and_ticket(request);
            registrations_[key] = ticket;
        }
    });
    server_.server().Delete("/v1/peers", [this, key_and_ticket](const httplib::Request& request,
                                                                httplib::Response& response) {
        std::lock_guard lock(mutex_);
        // Removal answers {} with the default status even for an unknown key.
        registrations_.erase(key_and_ticket(request).first);
        response.set_content("{}", "application/json");
    });
    // Started after both handlers are in place, so no request meets a server without them.
    server_.start();
}

void FakeExit::answer_registration(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    answer_ = std::move(body);
}

// Returns a copy taken under the lock, so the caller reads one consistent map while requests may
// still arrive.
std::map<std::string, std::string> FakeExit::registrations() const {
    std::lock_guard lock(mutex_);
    return registrations_;
}

// Both limits start at limit_to_finish; tests lower one per case where they need a run to be
// stopped.
FlowWorld::FlowWorld() : limits{limit_to_finish, limit_to_finish} {
    // Set through the trusted-CA member's scoped environment, so the flows find their config,
    // tunnel folder and tools under scratch.
    ScopedEnvironment& environment = trusted.environment();
    environment.set("APPDATA", (scratch / "appdata").string());
    environment.set("ProgramData", (scratch / "data").string());
    environment.set("ProgramFiles", (scratch / "programs").string());
    environment.set("PATH", (scratch / "bin").string());
    // Default wg answer: exit 1 with "No such device", meaning no tunnel runs.
    wg.behave({.exit_code = 1, .standard_error = "Unable to access interface: No such device"});

    // config.json exists from the start; tests that need it absent remove it in their arrange
    // step.
    write_config(config());
}

void FlowWorld::write_config(const Config& exit_config) const {
    std::filesystem::create_directories(config_file.parent_path());
    const std::string text =
        nlohmann::json{{"api_url", exit_config.api_url}, {"api_cert", exit_config.api_cert}}.dump(
            2);
    // Throws because the constructor calling it has no way to return a failure.
    if (!write_file_flushed(config_file, text))
        throw std::runtime_error("cannot write config.json");
}

Profile FlowWorld::profile() const {
    Profile with_account = profile_without_account();
    with_account.account = parse_account_number("12345678901234567890");
    return with_account;
}

Profile FlowWorld::profile_without_account() const {
    return {accounts.url(), "https://site.example", std::nullopt};
}

Config FlowWorld::config() const {
    // The exit URL with a trailing slash, and the exit CA's PEM, whose leaf the exit serves.
    return {exit.url() + "/", exit_ca.pem()};
}

ActiveTunnel tunnel_with(const std::string& public_key, std::optional<Config> config,
                         std::optional<TicketIssued> ticket) {
    return ActiveTunnel{.public_key = public_key,
                        .address = "10.64.0.5/32",
                        .endpoint = "203.0.113.7:51820",
                        .config = std::move(config),
                        .ticket = std::move(ticket)};
}

std::string public_key_of(const std::string& tunnel_text) {
    PrivateKeyBytes private_key;
    // A missing or undecodable PrivateKey gives "(no private key)" instead of an error, so a test
    // comparing keys simply fails.
    if (!decode_key(read_config_value(tunnel_text, "PrivateKey").value_or(""), private_key.bytes()))
        return "(no private key)";
    return derive_public_key(private_key);
}

}  // namespace velk::testing_support
