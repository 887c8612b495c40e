// Runs the real velk-demo program and talks to it as the client and the
// tunnel code would.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "command.hpp"
#include "scratch_folder.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using velk::demo::CommandOutcome;
using velk::demo::run_command;
using velk::testing_support::ScratchFolder;

std::string read_text(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<json> json_lines(const fs::path& path) {
    std::vector<json> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(json::parse(line));
    return lines;
}

std::string base64(const unsigned char* bytes, size_t size) {
    std::string text(4 * ((size + 2) / 3) + 1, '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(size));
    text.pop_back();
    return text;
}

struct X25519Pair {
    std::string private_key;
    std::string public_key;
};

// Made with OpenSSL, independently of the libsodium code under test.
X25519Pair x25519_pair() {
    std::array<unsigned char, 32> secret{};
    EXPECT_EQ(RAND_bytes(secret.data(), secret.size()), 1);
    EVP_PKEY* key =
        EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, secret.data(), secret.size());
    std::array<unsigned char, 32> public_key{};
    size_t length = public_key.size();
    EXPECT_EQ(EVP_PKEY_get_raw_public_key(key, public_key.data(), &length), 1);
    EVP_PKEY_free(key);
    return {base64(secret.data(), secret.size()), base64(public_key.data(), public_key.size())};
}

// One velk-demo process serving a fresh root; it ends when its standard
// input closes, which the fixture checks on tear-down.
class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        int in[2];
        int out[2];
        ASSERT_EQ(pipe(in), 0);
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string root = root_.path().string();
        char* argv[] = {const_cast<char*>(VELK_DEMO_PROGRAM), const_cast<char*>("--root"),
                        const_cast<char*>(root.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        input_ = in[1];
        // A demo that dies closes the pipe, so this never waits forever.
        FILE* output = fdopen(out[0], "r");
        char line[512];
        while (fgets(line, sizeof line, output) != nullptr) {
            const std::string text(line, std::strlen(line) - 1);
            if (text == "ready") break;
            if (text.starts_with("accounts_url ")) accounts_url_ = text.substr(13);
            if (text.starts_with("api_url ")) api_url_ = text.substr(8);
            if (text.starts_with("voucher ")) vouchers_.push_back(text.substr(8));
        }
        fclose(output);
        ASSERT_FALSE(accounts_url_.empty());
        ASSERT_FALSE(api_url_.empty());
        ASSERT_EQ(vouchers_.size(), 3u);
    }

    void TearDown() override {
        if (pid_ > 0) {
            close(input_);
            int status = 0;
            ASSERT_EQ(waitpid(pid_, &status, 0), pid_);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }

    std::unique_ptr<httplib::SSLClient> client(const std::string& url,
                                               const fs::path& ca_file) const {
        auto https = std::make_unique<httplib::SSLClient>(
            "127.0.0.1", std::stoi(url.substr(url.rfind(':') + 1)));
        https->set_ca_cert_path(ca_file.c_str());
        https->enable_server_certificate_verification(true);
        return https;
    }

    std::unique_ptr<httplib::SSLClient> accounts() const {
        return client(accounts_url_, root_ / "ca.pem");
    }

    // The exit is trusted only through the api_cert of config.json.
    std::unique_ptr<httplib::SSLClient> exit() const {
        const json config = json::parse(read_text(root_ / "appdata/VelkVPN/config.json"));
        EXPECT_EQ(config["api_url"], api_url_);
        std::ofstream(root_ / "exit-ca.pem") << config["api_cert"].get<std::string>();
        return client(api_url_, root_ / "exit-ca.pem");
    }

    const ScratchFolder root_;
    pid_t pid_ = 0;
    int input_ = -1;
    std::string accounts_url_;
    std::string api_url_;
    std::vector<std::string> vouchers_;
};

struct Answer {
    int status;
    json body;
};

Answer answer(const httplib::Result& result) {
    EXPECT_TRUE(result) << httplib::to_string(result.error());
    if (!result) return {0, {}};
    return {result->status, json::parse(result->body, nullptr, false)};
}

// A POST with a JSON body, or with none when `body` is null.
Answer post(httplib::SSLClient& https, const std::string& path, const std::string& authorization,
            const json& body = nullptr) {
    const httplib::Headers headers{{"Authorization", authorization}};
    if (body.is_null()) return answer(https.Post(path, headers, "", ""));
    return answer(https.Post(path, headers, body.dump(), "application/json"));
}

TEST_F(DemoTest, AccountsTicketsAndPeersBehaveLikeTheServices) {
    auto accounts_client = accounts();
    auto exit_client = exit();
    const auto now = static_cast<std::uint64_t>(std::time(nullptr));

    const json profile = json::parse(read_text(root_ / "appdata/VelkVPN/account.json"));
    EXPECT_EQ(profile["accounts_url"], accounts_url_);

    // A paid account and a first ticket for it.
    auto paid_account = [&](const std::string& voucher) {
        const Answer created = answer(accounts_client->Post("/v1/accounts", "", ""));
        EXPECT_EQ(created.status / 100, 2);
        const std::string number = "Account " + created.body["number"].get<std::string>();
        EXPECT_EQ(post(*accounts_client, "/v1/tickets", number).status, 402);
        const Answer redeemed =
            post(*accounts_client, "/v1/vouchers/redeem", number, {{"code", voucher}});
        EXPECT_EQ(redeemed.status, 200);
        EXPECT_GE(redeemed.body["paid_until"].get<std::uint64_t>(), now + 30 * 24 * 3600);
        return number;
    };
    const std::string number = paid_account(vouchers_[0]);
    EXPECT_EQ(number.size(), std::string("Account ").size() + 20);
    const Answer status =
        answer(accounts_client->Get("/v1/accounts/me", {{"Authorization", number}}));
    EXPECT_GE(status.body["paid_until"].get<std::uint64_t>(), now + 30 * 24 * 3600);
    const Answer reused =
        post(*accounts_client, "/v1/vouchers/redeem", number, {{"code", vouchers_[0]}});
    EXPECT_EQ(reused.status / 100, 4);
    EXPECT_TRUE(reused.body["error"].is_string());

    const json first = post(*accounts_client, "/v1/tickets", number).body;
    EXPECT_GE(first["expires"].get<std::uint64_t>(), now + 3600);
    const json renewed =
        post(*accounts_client, "/v1/tickets", number, {{"renew", first["ticket"]}}).body;
    ASSERT_NE(renewed["ticket"], first["ticket"]);

    const json key_body = {{"public_key", x25519_pair().public_key}};
    auto ticket = [](const json& issued) {
        return "Ticket " + issued["ticket"].get<std::string>();
    };
    const Answer registered = post(*exit_client, "/v1/peers", ticket(first), key_body);
    ASSERT_EQ(registered.status, 200);
    EXPECT_EQ(registered.body["endpoint"], "127.0.0.1:51820");
    EXPECT_EQ(registered.body["server_public_key"].get<std::string>().size(), 44u);
    EXPECT_EQ(json::parse(read_text(root_ / "state/peers.json")),
              json::array({{{"public_key", key_body["public_key"]},
                            {"address", registered.body["address"]}}}));

    // Renewal keeps the address; another account's ticket cannot take the key.
    EXPECT_EQ(post(*exit_client, "/v1/peers", ticket(renewed), key_body).body["address"],
              registered.body["address"]);
    const std::string stranger = paid_account(vouchers_[1]);
    const json stranger_ticket = post(*accounts_client, "/v1/tickets", stranger).body;
    EXPECT_EQ(post(*exit_client, "/v1/peers", ticket(stranger_ticket), key_body).status, 409);
    EXPECT_EQ(post(*exit_client, "/v1/peers", "Ticket unknown", key_body).status, 401);

    const Answer removed = answer(exit_client->Delete(
        "/v1/peers", {{"Authorization", ticket(renewed)}}, key_body.dump(), "application/json"));
    EXPECT_EQ(removed.status, 200);
    EXPECT_EQ(removed.body, json::object());
    EXPECT_EQ(json::parse(read_text(root_ / "state/peers.json")), json::array());

    // Each service is trusted through its own authority only.
    EXPECT_FALSE(client(api_url_, root_ / "ca.pem")->Get("/"));
}

TEST_F(DemoTest, StandInsFollowTheInstalledTunnel) {
    const fs::path wireguard = root_ / "programfiles/WireGuard/wireguard";
    const fs::path wg = root_ / "programfiles/WireGuard/wg";
    const fs::path folder = root_ / "programdata/VelkVPN";
    const fs::path config = folder / "velk.conf";
    fs::create_directories(folder);
    const X25519Pair keys = x25519_pair();
    std::ofstream(config) << "[Interface]\nPrivateKey = " << keys.private_key
                          << "\nAddress = 10.64.0.2/32\n";

    EXPECT_EQ(run_command({root_ / "bin/icacls", folder, "/setowner", "*S-1-5-32-544"}).status, 0);
    EXPECT_NE(run_command({root_ / "bin/icacls", folder / "missing", "/setowner"}).status, 0);

    EXPECT_NE(run_command({wg, "show", "velk", "public-key"}).status, 0);
    EXPECT_EQ(run_command({wireguard, "/installtunnelservice", config}).status, 0);
    EXPECT_NE(run_command({wireguard, "/installtunnelservice", config}).status, 0);
    const CommandOutcome shown = run_command({wg, "show", "velk", "public-key"});
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(shown.output, keys.public_key + "\n");
    EXPECT_EQ(run_command({wireguard, "/uninstalltunnelservice", "velk"}).status, 0);
    EXPECT_NE(run_command({wg, "show", "velk", "public-key"}).status, 0);
    EXPECT_NE(run_command({wireguard, "/uninstalltunnelservice", "velk"}).status, 0);

    const std::vector<json> icacls_calls = json_lines(root_ / "state/icacls.log");
    ASSERT_EQ(icacls_calls.size(), 2u);
    EXPECT_EQ(icacls_calls[0], json({folder.string(), "/setowner", "*S-1-5-32-544"}));
    EXPECT_EQ(json_lines(root_ / "state/wireguard.log").back(),
              json({"/uninstalltunnelservice", "velk"}));
}

TEST_F(DemoTest, TimelineBracketsEachRequestAndStandInRunOnTheMonotonicClock) {
    const auto nanoseconds_now = [] {
        return std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const auto before = nanoseconds_now();
    EXPECT_EQ(answer(accounts()->Post("/v1/accounts", "", "")).status, 201);
    EXPECT_EQ(run_command({root_ / "bin/icacls", root_ / "programdata", "/setowner"}).status, 0);
    const auto after = nanoseconds_now();

    std::ifstream timeline(root_ / "state/timeline.log");
    std::vector<std::string> moments;
    auto previous = before;
    for (long long at = 0; timeline >> at;) {
        EXPECT_GE(at, previous);
        EXPECT_LE(at, after);
        previous = at;
        std::string moment;
        std::getline(timeline, moment);
        moments.push_back(moment);
    }
    EXPECT_EQ(moments,
              (std::vector<std::string>{" begin POST /v1/accounts", " end POST /v1/accounts",
                                        " begin icacls", " end icacls"}));
}

}  // namespace
