#include "account_service.hpp"

#include <algorithm>
#include <cctype>

#include "http_json.hpp"

namespace velk::demo {

namespace {

const Refusal no_account{401, "Send Authorization: Account followed by the 20-digit number."};

// The account number of "Authorization: Account {20 digits}".
std::optional<std::string> account_of(const httplib::Request& request) {
    auto number = credential(request, "Account");
    if (!number || number->size() != 20 ||
        !std::ranges::all_of(*number, [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return number;
}

std::string account_page(const AccountBook& book) {
    std::string page =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>VelkVPN demo</title></head>"
        "<body><h1>VelkVPN demo account page</h1><p>Unused voucher codes:</p><ul>";
    // The codes are the demo's own (letters, digits, hyphens): nothing to escape.
    for (const auto& code : book.unused_vouchers()) page += "<li>" + code + "</li>";
    return page + "</ul></body></html>";
}

}  // namespace

void add_account_service_routes(httplib::Server& server, AccountBook& book) {
    server.Post("/v1/accounts", [&book](const httplib::Request&, httplib::Response& response) {
        send_json(response, 201, {{"number", book.create_account()}});
    });

    server.Get("/v1/accounts/me",
               [&book](const httplib::Request& request, httplib::Response& response) {
                   const auto account = account_of(request);
                   if (!account) return send_refusal(response, no_account);
                   const auto paid_until = book.paid_until(*account);
                   if (!paid_until) return send_refusal(response, paid_until.error());
                   send_json(response, 200, {{"paid_until", *paid_until}});
               });

    server.Post("/v1/vouchers/redeem",
                [&book](const httplib::Request& request, httplib::Response& response) {
                    const auto account = account_of(request);
                    if (!account) return send_refusal(response, no_account);
                    const auto body = json_object_body(request);
                    const auto code = body ? string_member(*body, "code") : std::nullopt;
                    if (!code) return send_refusal(response, {400, "Send {\"code\": \"...\"}."});
                    const auto paid_until = book.redeem(*account, *code, unix_now());
                    if (!paid_until) return send_refusal(response, paid_until.error());
                    send_json(response, 200, {{"paid_until", *paid_until}});
                });

    server.Post(
        "/v1/tickets", [&book](const httplib::Request& request, httplib::Response& response) {
            const auto account = account_of(request);
            if (!account) return send_refusal(response, no_account);
            // No body asks for a first ticket; {"renew": old} for its successor.
            std::optional<std::string> renew;
            if (!request.body.empty()) {
                const auto body = json_object_body(request);
                renew = body ? string_member(*body, "renew") : std::nullopt;
                if (!renew)
                    return send_refusal(response, {400, "Send no body or {\"renew\": \"...\"}."});
            }
            const auto issued = book.issue_ticket(*account, renew, unix_now());
            if (!issued) return send_refusal(response, issued.error());
            send_json(response, 200, {{"ticket", issued->ticket}, {"expires", issued->expires}});
        });

    server.Get("/account.html", [&book](const httplib::Request&, httplib::Response& response) {
        response.set_content(account_page(book), "text/html; charset=utf-8");
    });
}

}  // namespace velk::demo
