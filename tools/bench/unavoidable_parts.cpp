#include "unavoidable_parts.hpp"

#include <sodium.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "child_process.hpp"
#include "https_post.hpp"

namespace velk::bench {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds limit{10};
// Not velk's tunnel, so the measuring leaves the client's own alone.
constexpr const char* tunnel_name = "bench";

double milliseconds_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Result<double> timed_post(const HttpsPost& request) {
    const Clock::time_point start = Clock::now();
    const auto answer = post(request, limit);
    if (!answer) return failure(answer.error());
    return milliseconds_since(start);
}

Result<double> timed_run(const std::vector<std::string>& command) {
    const Clock::time_point start = Clock::now();
    if (testing_support::run_to_end(command, limit) != 0)
        return failure(command.front() + " failed or overran");
    return milliseconds_since(start);
}

// A tunnel config the install stand-in accepts: a fresh private key.
Result<std::filesystem::path> write_tunnel_config(const demo::DemoRoot& root) {
    unsigned char key[crypto_box_SECRETKEYBYTES];
    randombytes_buf(key, sizeof key);
    char text[sodium_base64_ENCODED_LEN(sizeof key, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, key, sizeof key, sodium_base64_VARIANT_ORIGINAL);
    const auto path = root.dir() / (std::string(tunnel_name) + ".conf");
    std::ofstream(path) << "[Interface]\nPrivateKey = " << text << "\n";
    if (!std::filesystem::exists(path)) return failure("cannot write " + path.string());
    return path;
}

}  // namespace

Result<void> time_unavoidable_parts(const demo::DemoRoot& root, const std::string& program,
                                    Figures& figures) {
    std::ifstream config_file(root.config_dir() / "config.json");
    std::ifstream profile_file(root.config_dir() / "account.json");
    const auto config = nlohmann::json::parse(config_file, nullptr, false);
    const auto profile = nlohmann::json::parse(profile_file, nullptr, false);
    if (!config.contains("api_url") || !config.contains("api_cert") ||
        !profile.contains("accounts_url"))
        return failure("the demo's config.json or account.json lacks its URLs");
    const std::string accounts_url = profile["accounts_url"];
    const std::string exit_url = config["api_url"];
    const std::string exit_cert = config["api_cert"];
    const auto tunnel_config = write_tunnel_config(root);
    if (!tunnel_config) return failure(tunnel_config.error());
    const std::string wireguard = (root.wireguard_dir() / "wireguard").string();

    const std::array<Result<double>, unavoidable_parts.size()> timed{
        timed_post({accounts_url + "/v1/tickets", root.ca_file(), std::nullopt, std::nullopt}),
        timed_post({exit_url + "/v1/peers", exit_cert, std::nullopt, std::nullopt}),
        timed_run({(root.bin() / "icacls").string(), root.program_data().string(), "/setowner",
                   "*S-1-5-32-544"}),
        timed_run({wireguard, "/installtunnelservice", tunnel_config->string()}),
    };
    if (!timed_run({wireguard, "/uninstalltunnelservice", tunnel_name}))
        return failure("the measuring tunnel could not be uninstalled");
    for (size_t part = 0; part < timed.size(); ++part) {
        if (!timed[part]) return failure(timed[part].error());
        figures.add(program, std::string(unavoidable_parts[part].metric), *timed[part]);
    }
    return {};
}

}  // namespace velk::bench
