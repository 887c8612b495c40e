#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "test_https_server.hpp"

namespace velk::testing_support {

// An account service on loopback keeping its accounts and vouchers in memory,
// with a ticket desk that issues t-1, t-2, … to any caller.
class FakeAccountService {
public:
    explicit FakeAccountService(const TestCertificate& leaf);

    std::string url() const { return server_.url(); }

    void add_account(const std::string& digits, std::uint64_t paid_until);
    void add_voucher(const std::string& code, std::uint64_t seconds);
    // From now on ticket requests are refused with this status and body.
    void refuse_tickets(int status, std::string body);
    // From now on a number the service does not know is refused with this body.
    void refuse_unknown_accounts_with(std::string body);

    std::vector<std::string> conversation() const { return server_.conversation(); }

    // The number a created account gets.
    static constexpr const char* next_number = "55556666777788889999";

private:
    void serve_accounts();
    void serve_tickets();

    TestHttpsServer server_;
    mutable std::mutex mutex_;
    std::map<std::string, std::uint64_t> accounts_;  // digits → paid_until
    std::map<std::string, std::uint64_t> vouchers_;  // code → seconds it adds
    int tickets_issued_ = 0;
    int ticket_status_ = 200;
    std::string ticket_refusal_;
    std::string unknown_account_refusal_ = R"({"error":"unknown account"})";
};

}  // namespace velk::testing_support
