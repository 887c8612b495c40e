/*
 * Converts the text of account.json to a Profile and back. Reading fills each absent field from
 * the build's defaults. Writing emits only the URLs that differ from those defaults, plus the
 * account number when there is one.
 */
#include "account/profile.hpp"

#include <nlohmann/json.hpp>

#include "net/json_record.hpp"
#include "platform/utf8_path.hpp"

namespace velk {
namespace {

bool is_account_number_text(std::string_view text) {
    return parse_account_number(text).has_value();
}

// Every field may be absent, and account may also be null. When account is present it must pass
// parse_account_number, so the later parse on it always succeeds. Values come back by index: 0
// accounts_url, 1 site_url, 2 account.
constexpr json::FieldRule profile_fields[] = {
    {"accounts_url", json::FieldType::String, false},
    {"site_url", json::FieldType::String, false},
    {"account", json::FieldType::NullableString, false, is_account_number_text,
     "not a 20-digit account number"},
};

}  // namespace

Profile default_profile() {
    return Profile{VELK_DEFAULT_ACCOUNTS_URL, VELK_DEFAULT_SITE_URL, std::nullopt};
}

Result<Profile> parse_profile(std::string_view text, const std::filesystem::path& path) {
    auto values = json::read_record(text, {profile_fields, /*array_form_allowed=*/true});
    if (!values) return failure(utf8_from_path(path) + " is not valid: " + values.error());

    Profile profile = default_profile();
    if (auto* url = std::get_if<std::string>(&(*values)[0])) profile.accounts_url = std::move(*url);
    if (auto* url = std::get_if<std::string>(&(*values)[1])) profile.site_url = std::move(*url);
    // Only a string value replaces the default none; an absent or null account leaves it unset.
    if (auto* number = std::get_if<std::string>(&(*values)[2])) {
        profile.account = parse_account_number(*number);
    }
    return profile;
}

std::string profile_json(const Profile& profile) {
    const Profile defaults = default_profile();
    // Defaults are left out so the file follows a later change of the build's defaults.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    if (profile.accounts_url != defaults.accounts_url)
        object["accounts_url"] = profile.accounts_url;
    if (profile.site_url != defaults.site_url) object["site_url"] = profile.site_url;
    if (profile.account) object["account"] = profile.account->digits();
    // Indented by two spaces. Invalid UTF-8 in a URL is replaced rather than thrown on, and a
    // profile equal to the defaults writes "{}".
    return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace velk
