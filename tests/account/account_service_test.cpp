/*
 * Tests the account service client functions against a local HTTPS server whose certificate comes
 * from a test authority, checking what each request sends and how each answer is read. The server
 * records every request it receives. Tests register their routes before starting it. Cases cover
 * the exact method, path and headers of each operation, strict decoding of JSON answers and
 * refusal reasons, refused redirects, invalid created numbers, unreachable services and stalls
 * past a time limit.
 */
#include "account/account_service.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>

#include "loopback_listener.hpp"
#include "net/peer_text.hpp"
#include "system_trusted_ca.hpp"
#include "test_https_server.hpp"
#include "test_limits.hpp"

namespace velk {
namespace {

using testing_support::limit_to_stop;
using testing_support::return_after_limit;
using testing_support::shared_limit_to_stop;
using testing_support::SystemTrustedCa;
using testing_support::TestHttpsServer;

class AccountServiceTest : public ::testing::Test {
protected:
    AccountServiceTest() : server_(trusted_.authority().issue("127.0.0.1")) {}

    // Every method and path gets this answer.
    void answer_all(int status, const std::string& body,
                    const std::string& content_type = "application/json") {
        // The handler captures status and body by copy because it outlives this call's parameters.
        const auto handler = [=](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, content_type);
        };
        // The ".*" pattern matches every path; start comes last, after both routes exist.
        server_.server().Get(".*", handler);
        server_.server().Post(".*", handler);
        server_.start();
    }

    std::string url(const std::string& path) const { return server_.url() + path; }

    // Header names as received, without the server's own bookkeeping entries.
    static std::set<std::string> header_names(const testing_support::ReceivedRequest& request) {
        std::set<std::string> names;
        for (const auto& [name, value] : request.headers) {
            // Entries starting with REMOTE_ or LOCAL_ are dropped, so the comparison sees only the
            // headers the client sent.
            if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_")) names.insert(name);
        }
        return names;
    }

    SystemTrustedCa trusted_;
    TestHttpsServer server_;
    // Parsed once for each test; the dereference relies on this 20-digit string parsing.
    const AccountNumber account_ = *parse_account_number("12345678901234567890");
};

TEST_F(AccountServiceTest, SendsEachOperationAsTheServiceExpects) {
    // One answer that satisfies every record, with members nobody asked for.
    answer_all(200, R"({"number":"1111-2222-3333-4444-5555","paid_until":1700000000,
                        "ticket":"t-2","expires":1700000300,"note":{"a":[1,-2.5]}})");
    // The base ends in "/api//" and every expected path starts with "/api/v1/", so the client must
    // collapse trailing slashes before adding its own path.
    const std::string base = server_.url() + "/api//";
    struct Case {
        const char* name;
        std::function<bool()> run;  // true when the decoded result is right
        const char* method;
        const char* path;
        bool authorized;
        const char* body;  // nullptr: no body and no Content-Type at all
    };
    // Cases run in order against one server, so request i+1 belongs to case i, which the size
    // check below relies on.
    const Case cases[] = {
        {"create_account",
         [&] { return create_account(base) == *parse_account_number("11112222333344445555"); },
         "POST", "/api/v1/accounts", false, nullptr},
        {"check_account",
         [&] {
             // The number sent back equals the one sent, and paid_until comes back as an unsigned
             // 64-bit value.
             return check_account(base, account_) == std::pair{account_, std::uint64_t{1700000000}};
         },
         "GET", "/api/v1/accounts/me", true, nullptr},
        {"refresh_status", [&] { return refresh_status(base, account_) == 1700000000u; }, "GET",
         "/api/v1/accounts/me", true, nullptr},
        {"redeem_voucher",
         [&] { return redeem_voucher(base, account_, "AB-12 \"cd\"") == 1700000000u; }, "POST",
         "/api/v1/vouchers/redeem", true, R"({"code":"AB-12 \"cd\""})"},
        {"request_ticket without renewal",
         [&] {
             return request_ticket(base, account_, std::nullopt) == TicketIssued{"t-2", 1700000300};
         },
         "POST", "/api/v1/tickets", true, nullptr},
        {"request_ticket renewing",
         [&] {
             return request_ticket(base, account_, "t-1") == TicketIssued{"t-2", 1700000300};
         },
         "POST", "/api/v1/tickets", true, R"({"renew":"t-1"})"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.run());
        // Any count other than i+1 means the call sent no request or more than one, and later
        // checks would look at the wrong request; ASSERT stops the test here.
        ASSERT_EQ(server_.requests().size(), i + 1);
        const auto received = server_.requests().back();
        EXPECT_EQ(received.method, c.method);
        EXPECT_EQ(received.path, c.path);

        // Only these headers are allowed; any extra header the client adds makes the set
        // comparison fail.
        std::set<std::string> expected{"Host", "Accept"};
        if (c.authorized) expected.insert("Authorization");
        if (c.body) expected.insert("Content-Type");
        // Every POST carries Content-Length even without a body; create_account, for example,
        // sends it without a Content-Type.
        if (received.method == "POST") expected.insert("Content-Length");
        EXPECT_EQ(header_names(received), expected);
        EXPECT_EQ(received.header("Accept"), "*/*");
        // Compared without printing: the value must never reach any output.
        EXPECT_TRUE(!c.authorized ||
                    received.header("Authorization") == "Account 12345678901234567890")
            << "Authorization differs";
        // The quotes inside the voucher code appear escaped in the expected body, which checks
        // that the client builds its JSON with escaping.
        if (c.body) {
            EXPECT_EQ(received.body, c.body);
            EXPECT_EQ(received.header("Content-Type"), "application/json");
        } else {
            EXPECT_EQ(received.body, "");
        }
    }
}

TEST_F(AccountServiceTest, ReadsAnswersStrictly) {
    struct Case {
        int status;
        std::string body;
        const char* content_type;
        Result<std::uint64_t> expected;  // an empty failure: the body cannot be decoded
    };
    // An empty failure marks the cases whose message names that case's own url; the loop fills
    // that message in.
    const auto undecodable = failure("");
    // Used to show that a long reason is cut to peer_text_limit characters and marked with an
    // ellipsis.
    const std::string long_reason(1000, 'E');
    // Accepted are the largest uint64 and surrounding whitespace. Refused are negatives,
    // fractions, exponents, overflow by one, strings, missing or repeated members, trailing text,
    // a UTF-8 byte order mark and an empty 204. Any other status becomes a refusal whose reason is
    // the string "error" member, or empty if there is none.
    const Case cases[] = {
        {200, R"({"paid_until":18446744073709551615})", "application/json",
         std::uint64_t{18446744073709551615u}},
        {200, " {\"paid_until\":5}\r\n", "application/json", 5u},
        {200, R"({"paid_until":-1})", "application/json", undecodable},
        {200, R"({"paid_until":1.0})", "application/json", undecodable},
        {200, R"({"paid_until":1e3})", "application/json", undecodable},
        {200, R"({"paid_until":18446744073709551616})", "application/json", undecodable},
        {200, R"({"paid_until":"5"})", "application/json", undecodable},
        {200, R"({"paid":5})", "application/json", undecodable},
        {200, R"({"paid_until":5,"paid_until":6})", "application/json", undecodable},
        {200, R"({"paid_until":5} x)", "application/json", undecodable},
        {200, "\xEF\xBB\xBF{\"paid_until\":5}", "application/json", undecodable},
        {204, "", "application/json", undecodable},
        {403, R"({"error":"Account blocked."})", "application/json",
         failure("The account service refused (403 Forbidden): Account blocked.")},
        {403, "<html><body>Forbidden</body></html>", "text/html",
         failure("The account service refused (403 Forbidden): ")},
        {404, R"({"error":5})", "application/json",
         failure("The account service refused (404 Not Found): ")},
        {599, R"({"error":"odd"})", "application/json",
         failure("The account service refused (599 <unknown status code>): odd")},
        // A reason can neither hide, reorder nor stretch what is shown around it.
        {500, R"({"error":"line1\nline2\u0000\u202eTXET\u001b[31m"})", "application/json",
         failure("The account service refused (500 Internal Server Error): "
                 "line1 line2\uFFFD\uFFFDTXET\uFFFD[31m")},
        {403, R"({"error":")" + long_reason + R"("})", "application/json",
         failure("The account service refused (403 Forbidden): " +
                 long_reason.substr(0, peer_text_limit) + "\u2026")},
        // Past the body cap the reason is unreadable, so there is none.
        {403, R"({"error":")" + std::string(64 << 20, 'E') + R"("})", "application/json",
         failure("The account service refused (403 Forbidden): ")},
    };
    // Each case lives below its own path prefix, so one server answers them all.
    server_.server().Get(R"(/(\d+)/v1/accounts/me)",
                         [&cases](const httplib::Request& request, httplib::Response& response) {
                             // The first captured group is the case's index, so one route serves
                             // the whole table.
                             const Case& c = cases[std::stoul(request.matches[1])];
                             response.status = c.status;
                             response.set_content(c.body, c.content_type);
                         });
    server_.start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Only the first 80 characters are traced, because one body is 64 MiB.
        SCOPED_TRACE(cases[i].body.substr(0, 80));
        const std::string base = url("/" + std::to_string(i));
        auto expected = cases[i].expected;
        // The decoding message names the full url, so base ".../3" gives "(.../3/v1/accounts/me)".
        if (!expected && expected.error().empty()) {
            expected.error() =
                "Unexpected answer from the account service: error decoding response body for "
                "url (" +
                base + "/v1/accounts/me)";
        }
        EXPECT_EQ(refresh_status(base, account_), expected);
    }
}

TEST_F(AccountServiceTest, DoesNotFollowRedirects) {
    server_.server().Post("/v1/tickets", [](const httplib::Request&, httplib::Response& response) {
        response.status = 301;
        response.set_header("Location", "/v1/elsewhere");
        response.set_content(R"({"error":"Moved to the new service."})", "application/json");
    });
    server_.server().Get(
        "/v1/accounts/me", [](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", "/v1/elsewhere");
            response.set_content("<a href=\"/v1/elsewhere\">here</a>", "text/html");
        });
    server_.start();

    // The 301's JSON reason is reported as a refusal, which shows the redirect was not followed.
    EXPECT_EQ(request_ticket(server_.url(), account_, std::nullopt).error(),
              "The account service refused (301 Moved Permanently): Moved to the new service.");
    EXPECT_EQ(refresh_status(server_.url(), account_).error(),
              "The account service refused (302 Found): ");
    // Exactly two requests arrive, so neither Location to /v1/elsewhere was requested.
    EXPECT_EQ(server_.requests().size(), 2u);
}

TEST_F(AccountServiceTest, RefusesAnInvalidCreatedNumber) {
    // Grouping spaces and hyphens are accepted and stripped; 19 digits, or a non-digit, gives the
    // invalid-number failure.
    const std::pair<const char*, Result<AccountNumber>> cases[] = {
        {R"({"number":"1234 5678-9012 3456-7890"})", *parse_account_number("12345678901234567890")},
        {R"({"number":"1234567890123456789"})",
         failure("The account service sent an invalid account number.")},
        {R"({"number":"1234567890123456789x"})",
         failure("The account service sent an invalid account number.")},
    };
    server_.server().Post(R"(/(\d+)/v1/accounts)", [&cases](const httplib::Request& request,
                                                            httplib::Response& response) {
        response.set_content(cases[std::stoul(request.matches[1])].first, "application/json");
    });
    server_.start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].first);
        EXPECT_EQ(create_account(url("/" + std::to_string(i))), cases[i].second);
    }
}

TEST_F(AccountServiceTest, ReportsWhenNothingAnswers) {
    testing_support::LoopbackListener plain;
    // The listener never speaks TLS; the http scheme is refused before connecting, so the listener
    // must see no connection.
    const std::string http_base = "http://127.0.0.1:" + std::to_string(plain.port());
    EXPECT_EQ(refresh_status(http_base, account_).error(),
              "Could not reach the account service: builder error for url (" + http_base +
                  "/v1/accounts/me)");
    EXPECT_FALSE(plain.has_pending_connection());

    // A space in the host is refused the same way, before any request is made.
    EXPECT_EQ(create_account("https://bad host").error(),
              "Could not reach the account service: builder error for url (https://bad "
              "host/v1/accounts)");

    // The listener closes at the end of the inner block, leaving a port with nothing behind it, so
    // the connection attempt fails.
    int closed_port = 0;
    {
        testing_support::LoopbackListener gone;
        closed_port = gone.port();
    }
    const std::string closed = "https://127.0.0.1:" + std::to_string(closed_port);
    EXPECT_EQ(create_account(closed).error(),
              "Could not reach the account service: error sending request for url (" + closed +
                  "/v1/accounts)");
}

TEST_F(AccountServiceTest, GivesUpOnAServerThatStallsPastTheLimit) {
    auto& routes = server_.server();
    routes.Get("/v1/accounts/me",
               [this](const httplib::Request&, httplib::Response&) { server_.hold(); });
    const auto stall_in_body = [this](int status) {
        return [this, status](const httplib::Request&, httplib::Response& response) {
            response.status = status;
            response.set_chunked_content_provider("application/json",
                                                  [this](size_t, httplib::DataSink& sink) {
                                                      // Writes exactly 14 bytes, the partial JSON
                                                      // {"paid_until":, so the head and the start of the
                                                      // body are sent before the stall.
                                                      sink.write("{\"paid_until\":", 14);
                                                      server_.hold();
                                                      return false;
                                                  });
        };
    };
    routes.Post("/v1/vouchers/redeem", stall_in_body(200));
    routes.Post("/v1/tickets", stall_in_body(500));
    server_.start();

    // Each call comes back at its limit, where the server would never finish.
    const auto at_the_limit = [](std::chrono::milliseconds limit, const auto& call) {
        const auto started = std::chrono::steady_clock::now();
        const auto failure = call(limit).error();
        EXPECT_LT(std::chrono::steady_clock::now() - started, limit + return_after_limit);
        return failure;
    };
    // A stall before the head is reported as a send failure, not as a refusal or a decoding error.
    EXPECT_EQ(
        at_the_limit(limit_to_stop,
                     [&](auto limit) { return refresh_status(server_.url(), account_, limit); }),
        "Could not reach the account service: error sending request for url (" +
            url("/v1/accounts/me") + ")");
    // These two answers' heads must arrive before the limit stops their bodies.
    EXPECT_EQ(at_the_limit(shared_limit_to_stop,
                           [&](auto limit) {
                               return redeem_voucher(server_.url(), account_, "CODE", limit);
                           }),
              "Unexpected answer from the account service: request or response body error for "
              "url (" +
                  url("/v1/vouchers/redeem") + ")");
    // With the head already read, the 500 status is reported as a refusal with an empty reason,
    // not as a body error.
    EXPECT_EQ(at_the_limit(shared_limit_to_stop,
                           [&](auto limit) {
                               return request_ticket(server_.url(), account_, std::nullopt, limit);
                           }),
              "The account service refused (500 Internal Server Error): ");
}

}  // namespace
}  // namespace velk
