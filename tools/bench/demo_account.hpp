#pragma once

#include <string>

#include "demo_root.hpp"
#include "platform/result.hpp"

namespace velk::bench {

// Makes an account at the demo's account service, adds the voucher's time to it and puts
// its number into the client's account.json, as a user would through the Account page.
Result<void> give_client_paid_account(const demo::DemoRoot& root, const std::string& voucher);

}  // namespace velk::bench
