#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "account/profile.hpp"
#include "platform/result.hpp"

namespace velk {

// "account.html" below a plain https site address (host, optional port and
// path); none for anything else, so no user name, query, fragment, escape or
// odd character ever reaches the browser's command line.
std::optional<std::string> account_page_url(std::string_view site_url);

// Starts the browser on the account page without waiting for it.
Result<void> open_account_page(const Profile& profile);

}  // namespace velk
