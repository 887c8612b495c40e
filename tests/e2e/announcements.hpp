#pragma once

#include <string>
#include <vector>

namespace velk::e2e::announced {

// What velk announces at the steps of a session, the same on every platform, whoever hears it:
// Orca on the development host, a UI Automation client on Windows. Each is the phrases one
// announcement holds, in order; what differs from run to run (the account number, the days a
// voucher gives) lies between them.
inline const std::vector<std::string> new_account{"Account number ", "Time left None"};
inline const std::vector<std::string> voucher_time{"Time left ", " days"};
inline const std::vector<std::string> refused_voucher{
    "The account service refused (404 Not Found): Unknown voucher code."};
inline const std::vector<std::string> connecting{"Not connected. Connecting"};
inline const std::vector<std::string> connected{"Connected"};
inline const std::vector<std::string> disconnected{"Not connected"};

}  // namespace velk::e2e::announced
