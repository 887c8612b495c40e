/*
 * Derives the account page address from the profile's site URL and opens it in the browser. Any
 * site URL that is not https followed only by letters, digits and the characters - . / : _ is
 * refused.
 */
#include "account/account_page_url.hpp"

#include <algorithm>

#include "platform/open_url.hpp"

namespace velk {

namespace {
constexpr std::string_view https_prefix = "https://";

bool is_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_plain_address_char(char c) {
    return is_letter_or_digit(c) || c == '-' || c == '.' || c == '/' || c == ':' || c == '_';
}
}  // namespace

std::optional<std::string> account_page_url(std::string_view site_url) {
    if (!site_url.starts_with(https_prefix)) return std::nullopt;
    std::string_view rest = site_url.substr(https_prefix.size());
    while (rest.ends_with('/')) rest.remove_suffix(1);
    // The first character must be a letter or digit, so an empty host or a rest such as "/x" or
    // ":443" is refused.
    if (rest.empty() || !is_letter_or_digit(rest.front()) ||
        !std::ranges::all_of(rest, is_plain_address_char))
        return std::nullopt;
    return std::string(https_prefix) + std::string(rest) + "/account.html";
}

Result<void> open_account_page(const Profile& profile) {
    const auto url = account_page_url(profile.site_url);
    if (!url) return failure("site_url in account.json is not a plain https:// address.");
    if (!open_url(*url)) return failure("Could not open the browser.");
    return {};
}

}  // namespace velk
