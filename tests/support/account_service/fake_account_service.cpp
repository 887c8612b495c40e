/*
 * An HTTPS account service for tests, built on TestHttpsServer and kept in memory. It handles
 * account creation, account lookup, voucher redemption and ticket issuance from its maps. The
 * constructor registers every route before starting the server. Handlers and setters all hold
 * mutex_, because requests are handled while the test adds accounts or vouchers or changes
 * refusals. Callers are identified only by their Authorization header.
 */
#include "fake_account_service.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>

#include "account/paid_time.hpp"

namespace velk::testing_support {

namespace {

// Only a header of the form "Account <digits>" names a caller; substr(8) drops that eight-byte
// prefix. Any other header gives an empty string, which lookups then treat as just another key.
std::string caller(const httplib::Request& request) {
    const std::string authorization = request.get_header_value("Authorization");
    return authorization.starts_with("Account ") ? authorization.substr(8) : "";
}

// Builds the JSON by hand: 42 gives {"paid_until":42}.
std::string paid_until_record(std::uint64_t paid_until) {
    return R"({"paid_until":)" + std::to_string(paid_until) + "}";
}

void answer(httplib::Response& response, int status, const std::string& body) {
    response.status = status;
    response.set_content(body, "application/json");
}

// Wraps the message as {"error":"..."}, for example a 404 with "no such voucher".
void refuse(httplib::Response& response, int status, const std::string& error) {
    answer(response, status, R"({"error":")" + error + R"("})");
}

}  // namespace

// Routes are added before start(), so they are all in place when the server begins listening.
FakeAccountService::FakeAccountService(const TestCertificate& leaf) : server_(leaf) {
    serve_accounts();
    serve_tickets();
    server_.start();
}

void FakeAccountService::add_account(const std::string& digits, std::uint64_t paid_until) {
    std::lock_guard lock(mutex_);
    // Adding existing digits again replaces their paid_until.
    accounts_[digits] = paid_until;
}

void FakeAccountService::add_voucher(const std::string& code, std::uint64_t seconds) {
    std::lock_guard lock(mutex_);
    vouchers_[code] = seconds;
}

void FakeAccountService::refuse_tickets(int status, std::string body) {
    std::lock_guard lock(mutex_);
    ticket_status_ = status;
    ticket_refusal_ = std::move(body);
}

void FakeAccountService::refuse_unknown_accounts_with(std::string body) {
    std::lock_guard lock(mutex_);
    unknown_account_refusal_ = std::move(body);
}

void FakeAccountService::serve_accounts() {
    server_.server().Post("/v1/accounts", [this](const auto&, auto& response) {
        std::lock_guard lock(mutex_);
        // Each create registers next_number with zero paid time, so a second create resets that
        // account to 0.
        accounts_[next_number] = 0;
        // Grouped, as a service may send it; the client keeps the bare digits.
        answer(response, 200, R"({"number":"5555-6666-7777-8888-9999"})");
    });
    server_.server().Get("/v1/accounts/me", [this](const auto& request, auto& response) {
        std::lock_guard lock(mutex_);
        const auto account = accounts_.find(caller(request));
        // An unknown caller gets 401 with the configurable body here, while redemption always uses
        // the fixed "unknown account".
        if (account == accounts_.end()) return answer(response, 401, unknown_account_refusal_);
        answer(response, 200, paid_until_record(account->second));
    });
    server_.server().Post("/v1/vouchers/redeem", [this](const auto& request, auto& response) {
        std::lock_guard lock(mutex_);
        const auto account = accounts_.find(caller(request));
        if (account == accounts_.end()) return refuse(response, 401, "unknown account");
        std::smatch code;
        // The body must be exactly {"code":"..."} with no spaces; any other shape counts as no
        // such voucher.
        const auto voucher =
            std::regex_match(request.body, code, std::regex(R"re(\{"code":"(.*)"\})re"))
                ? vouchers_.find(code[1].str())
                : vouchers_.end();
        if (voucher == vouchers_.end()) return refuse(response, 404, "no such voucher");
        // Paid time extends from the later of now and the current paid_until. With now at 1000 and
        // a 60-second voucher, paid_until 100 becomes 1060, while paid_until 5000 becomes 5060.
        account->second = std::max(account->second, unix_now()) + voucher->second;
        // Erasing the voucher means each one can be redeemed only once.
        vouchers_.erase(voucher);
        answer(response, 200, paid_until_record(account->second));
    });
}

void FakeAccountService::serve_tickets() {
    server_.server().Post("/v1/tickets", [this](const auto&, auto& response) {
        std::lock_guard lock(mutex_);
        // Once refuse_tickets sets a status other than 200, every ticket request is refused and
        // none is counted.
        if (ticket_status_ != 200) return answer(response, ticket_status_, ticket_refusal_);
        ++tickets_issued_;
        // Ticket N expires at 1,700,000,000 + N: the first is t-1, expiring at 1,700,000,001.
        answer(response, 200,
               nlohmann::json{{"ticket", "t-" + std::to_string(tickets_issued_)},
                              {"expires", 1'700'000'000 + tickets_issued_}}
                   .dump());
    });
}

}  // namespace velk::testing_support
