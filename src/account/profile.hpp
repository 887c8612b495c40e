#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "account/account_number.hpp"
#include "platform/result.hpp"

namespace velk {

// The one record the client keeps per user, stored in account.json.
struct Profile {
    std::string accounts_url;  // account service base URL
    std::string site_url;      // public web site base URL
    std::optional<AccountNumber> account;

    bool operator==(const Profile&) const = default;
};

Profile default_profile();

// Reads account.json's text; fails with "{path} is not valid: {description}".
Result<Profile> parse_profile(std::string_view text, const std::filesystem::path& path);

// The exact bytes written to account.json for this profile.
std::string profile_json(const Profile& profile);

}  // namespace velk
