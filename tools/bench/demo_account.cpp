/*
 * Gives the demo's client a paid account in three steps, in order. It reads accounts_url from the
 * client's account.json, then creates an account there with one POST and redeems the voucher for
 * it with a second. Last, it writes the new number back into that profile. Each request is limited
 * to request_limit, and a failure before the write leaves the profile as it was.
 */
#include "demo_account.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

#include "https_post.hpp"

namespace velk::bench {

namespace {

using nlohmann::json;

constexpr std::chrono::seconds request_limit{10};

json read_json(const std::filesystem::path& path) {
    std::ifstream file(path);
    // Parsed without exceptions: a missing file or bad JSON gives a discarded value, which the
    // is_object check turns into a failure.
    return json::parse(file, nullptr, false);
}

}  // namespace

Result<void> give_client_paid_account(const demo::DemoRoot& root, const std::string& voucher) {
    const std::filesystem::path profile_file = root.config_dir() / "account.json";
    json profile = read_json(profile_file);
    if (!profile.is_object() || !profile["accounts_url"].is_string())
        return failure("the demo wrote no accounts_url into " + profile_file.string());
    const std::string accounts_url = profile["accounts_url"];

    const auto created = post(
        {accounts_url + "/v1/accounts", root.ca_file(), std::nullopt, std::nullopt}, request_limit);
    if (!created) return failure(created.error());
    // A body that is not JSON has no "number", so it fails below like a refusal.
    const json number = json::parse(created->body, nullptr, false);
    if (created->status != 201 || !number.contains("number"))
        return failure("the demo made no account: " + created->body);
    const auto redeemed =
        post({accounts_url + "/v1/vouchers/redeem", root.ca_file(),
              "Account " + number["number"].get<std::string>(), json{{"code", voucher}}.dump()},
             request_limit);
    if (!redeemed) return failure(redeemed.error());
    if (redeemed->status != 200) return failure("the demo refused the voucher: " + redeemed->body);

    // The rest of the profile, accounts_url included, is kept; only "account" is set, and the file
    // is rewritten indented by two.
    profile["account"] = number["number"];
    std::ofstream file(profile_file, std::ios::trunc);
    file << profile.dump(2);
    file.close();
    if (!file) return failure("cannot write " + profile_file.string());
    return {};
}

}  // namespace velk::bench
