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
// At the end of the start-up check, and after a disconnect.
inline const std::vector<std::string> not_connected{"Not connected", "203.0.113.24"};

// Whether the text holds the phrases in this order.
inline bool holds_in_order(const std::string& text, const std::vector<std::string>& phrases) {
    std::size_t at = 0;
    for (const std::string& phrase : phrases) {
        at = text.find(phrase, at);
        if (at == std::string::npos) return false;
        at += phrase.size();
    }
    return true;
}

}  // namespace velk::e2e::announced
