/*
 * Tests register_peer and remove_peer against a local HTTPS server. Its certificate comes from the
 * test's own exit CA, while the system store trusts a different CA. Each test installs handlers on
 * the fixture's server, starts it, and then checks two things: the text failure_of makes of the
 * result, and what the server recorded through requests(). The cases cover the request format, how
 * answers and peer text are read, refusals that must come before any connection, pinning to
 * api_cert, and the time limit.
 */
#include "tunnel/exit_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "failure_of.hpp"
#include "loopback_listener.hpp"
#include "net/peer_text.hpp"
#include "system_trusted_ca.hpp"
#include "test_https_server.hpp"
#include "test_limits.hpp"

namespace velk {
namespace {

using testing_support::failure_of;
using testing_support::limit_to_stop;
using testing_support::LoopbackListener;
using testing_support::SystemTrustedCa;
using testing_support::TestCertificate;
using testing_support::TestHttpsServer;

const std::string public_key = "HIgo9xNzJMWLKASShiTqIybxZ0U3wGLiUeJ1PKf8ykw=";
const PeerConfig peer{"10.64.0.5/32", "10.64.0.1",
                      "xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=", "203.0.113.7:51820"};
// The extra "note" field, with nested values, must be ignored when the answer is read into peer.
const std::string peer_json =
    R"({"address":"10.64.0.5/32","dns":"10.64.0.1",)"
    R"("server_public_key":"xTIBA5rboUvnH4htodjb6e697QjLERt1NAB4mZqp8Dg=",)"
    R"("endpoint":"203.0.113.7:51820","note":{"ttl":[1,2]}})";

// The exit presents a certificate of its own CA, which api_cert names; the
// system store trusts another CA, which must not matter.
class ExitClient : public ::testing::Test {
protected:
    // The base URL is the server's URL plus path, such as "/3" in ReadsAnswersStrictly. api_cert
    // is the exit CA's PEM alone.
    Config config_for(const std::string& path = "") const {
        return {server.url() + path, exit_ca.pem()};
    }

    SystemTrustedCa system_trusted;
    // exit_ca is declared before server because server's initializer issues its leaf from it, and
    // members are built in declaration order.
    const TestCertificate exit_ca = TestCertificate::authority("exit CA");
    TestHttpsServer server{exit_ca.issue("127.0.0.1")};
};

TEST_F(ExitClient, RegistersAndRemovesTheKey) {
    server.server().Post("/api/v1/peers", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(peer_json, "application/json");
    });
    server.server().Delete("/api/v1/peers",
                           [](const httplib::Request&, httplib::Response& response) {
                               response.set_content("{}", "application/json");
                           });
    server.start();
    // Extra slashes at the end of the base are folded: "/api//" plus "v1/peers" must arrive as
    // "/api/v1/peers", as checked below.
    const Config config = config_for("/api//");

    EXPECT_EQ(register_peer(config, "t-1", public_key), peer);
    EXPECT_TRUE(remove_peer(config, "t-1", public_key));

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[1].method, "DELETE");
    for (const auto& request : received) {
        EXPECT_EQ(request.path, "/api/v1/peers");
        EXPECT_EQ(request.header("Authorization"), "Ticket t-1");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        // Both calls send the same headers and the same JSON body, which names only the key.
        EXPECT_EQ(request.body, R"({"public_key":")" + public_key + R"("})");
    }
}

TEST_F(ExitClient, ReadsAnswersStrictly) {
    struct Case {
        bool removal;
        int status;
        std::string body;
        const char* content_type;
        std::string expected;
    };
    // Only 401 and 409 get their own wording. Any other status shows its code and reason phrase
    // ("<unknown status code>" for 599), then the body's "error" string, which is empty for a
    // non-JSON body. The long 'E' body is cut to peer_text_limit characters plus an ellipsis. The
    // float message is cut to the same total: its 32-character prefix "invalid type: floating
    // point `1." leaves room for peer_text_limit - 32 zeros. Parse errors give line and column; in
    // "{} []" the '[' is column 4. A removal accepts "{}" or null with whitespace around it, but
    // not an empty body.
    const Case cases[] = {
        {false, 401, R"({"error":"expired"})", "application/json",
         "The exit did not accept the ticket. It may have expired."},
        {false, 409, R"({"error":"taken"})", "application/json",
         "Another ticket owns this tunnel at the exit."},
        {false, 500, "Internal error", "text/plain",
         "The exit refused (500 Internal Server Error): "},
        {false, 403, R"({"error":"closed"})", "application/json",
         "The exit refused (403 Forbidden): closed"},
        {false, 599, R"({"error":"odd"})", "application/json",
         "The exit refused (599 <unknown status code>): odd"},
        {true, 404, "", "text/plain", "The exit refused (404 Not Found): "},
        // What a peer sends is shown as one short line it cannot reorder.
        {false, 500, R"({"error":"line1\nline2\u0000\u202eTXET\u001b[31m"})", "application/json",
         "The exit refused (500 Internal Server Error): line1 line2\uFFFD\uFFFDTXET\uFFFD[31m"},
        {true, 403, R"({"error":")" + std::string(1000, 'E') + R"("})", "application/json",
         "The exit refused (403 Forbidden): " + std::string(peer_text_limit, 'E') + "\u2026"},
        {false, 200, R"({"address":1.)" + std::string(1000, '0') + "}", "application/json",
         "Unexpected answer from the exit: invalid type: floating point `1." +
             std::string(peer_text_limit - 32, '0') + "\u2026"},
        {false, 200, R"({"address":"10.64.0.5/32","dns":"10.64.0.1","server_public_key":"k"})",
         "application/json",
         "Unexpected answer from the exit: missing field `endpoint` at line 1 column 68"},
        {false, 200, R"({"address":"a","dns":"d","server_public_key":"k","endpoint":"e"} x)",
         "application/json",
         "Unexpected answer from the exit: trailing characters at line 1 column 66"},
        {true, 200, "", "application/json",
         "Unexpected answer from the exit: EOF while parsing a value at line 1 column 0"},
        {true, 200, "{} []", "application/json",
         "Unexpected answer from the exit: trailing characters at line 1 column 4"},
        {true, 200, "{}", "application/json", "(no failure)"},
        {true, 200, " null\r\n", "application/json", "(no failure)"},
    };
    // Each case lives below its own path prefix, so one server answers them all.
    const auto answer = [&cases](const httplib::Request& request, httplib::Response& response) {
        // matches[1] holds the digits the route captured, so the case index comes from the path
        // the client built, such as "/7/v1/peers" for case 7.
        const Case& c = cases[std::stoul(request.matches[1])];
        response.status = c.status;
        response.set_content(c.body, c.content_type);
    };
    server.server().Post(R"(/(\d+)/v1/peers)", answer);
    server.server().Delete(R"(/(\d+)/v1/peers)", answer);
    server.start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The first 80 characters of the body are enough to name the case; the longest bodies run
        // past 1000.
        SCOPED_TRACE(c.body.substr(0, 80));
        const Config config = config_for("/" + std::to_string(i));
        const std::string outcome = c.removal
                                        ? failure_of(remove_peer(config, "t-1", public_key))
                                        : failure_of(register_peer(config, "t-1", public_key));
        EXPECT_EQ(outcome, c.expected);
    }
}

TEST_F(ExitClient, RefusesBeforeAnyTraffic) {
    // Nothing is served on this port. If the client made a connection, it would show as pending at
    // the end, so every case must fail before connecting.
    const LoopbackListener listener;
    const std::string url = "https://127.0.0.1:" + std::to_string(listener.port());
    const std::string plain_url = "http://127.0.0.1:" + std::to_string(listener.port());
    struct Case {
        Config config;
        std::string ticket;
        std::string expected;
    };
    // api_cert is read first: text without PEM framing fails the same way as an empty string, and
    // framed but undecodable data fails differently. A ticket holding a line feed, a carriage
    // return, a NUL or DEL is refused before it can reach the Authorization header.
    const Case cases[] = {
        {{url, "not a certificate"}, "t-1", "Bad api_cert: no start line"},
        {{url, ""}, "t-1", "Bad api_cert: no start line"},
        {{url, "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n"},
         "t-1",
         "Bad api_cert: wrong tag"},
        {{url, exit_ca.pem()}, "t-1\nX-Injected: 1", "The account service sent an invalid ticket."},
        {{url, exit_ca.pem()}, "t-1\r", "The account service sent an invalid ticket."},
        {{url, exit_ca.pem()},
         std::string("t-\0", 3),
         "The account service sent an invalid ticket."},
        {{url, exit_ca.pem()}, "t-1\x7f", "The account service sent an invalid ticket."},
        // Over plain http the ticket would travel in clear and no pinning could apply.
        {{plain_url + "/", exit_ca.pem()},
         "t-1",
         "Could not reach the exit: builder error for url (" + plain_url + "/v1/peers)"},
    };
    // Registration and removal must give the same refusal for each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A call that wrongly goes out is stopped rather than stalling the test.
        EXPECT_EQ(failure_of(register_peer(c.config, c.ticket, public_key, limit_to_stop)),
                  c.expected);
        EXPECT_EQ(failure_of(remove_peer(c.config, c.ticket, public_key, limit_to_stop)),
                  c.expected);
    }
    EXPECT_FALSE(listener.has_pending_connection());
}

TEST_F(ExitClient, TrustsOnlyTheFirstCertificateOfApiCert) {
    const TestCertificate other_ca = TestCertificate::authority("other CA");
    struct Case {
        const char* name;
        TestCertificate leaf;
        std::string api_cert;
        bool accepted;
    };
    // Only the first certificate in api_cert is trusted, and text before it is skipped. A leaf
    // from the system-trusted CA fails the handshake, as does a leaf for another host name and a
    // valid leaf whose CA comes second.
    const Case cases[] = {
        {"leaf of the system-trusted CA", system_trusted.authority().issue("127.0.0.1"),
         exit_ca.pem(), false},
        {"leaf for another host name", exit_ca.issue("exit.example"), exit_ca.pem(), false},
        {"exit CA only second in api_cert", exit_ca.issue("127.0.0.1"),
         other_ca.pem() + exit_ca.pem(), false},
        {"exit CA first, after other text", exit_ca.issue("127.0.0.1"),
         "exit CA\n" + exit_ca.pem() + other_ca.pem(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpsServer exit(c.leaf);
        exit.server().Delete("/v1/peers", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("{}", "application/json");
        });
        exit.start();
        const auto removed = remove_peer({exit.url(), c.api_cert}, "t-1", public_key);
        if (c.accepted) {
            EXPECT_EQ(failure_of(removed), "(no failure)");
        } else {
            // A refused handshake is reported as a send error for the full URL, and the server
            // recorded no request.
            EXPECT_EQ(failure_of(removed),
                      "Could not reach the exit: error sending request for url (" + exit.url() +
                          "/v1/peers)");
            EXPECT_TRUE(exit.requests().empty());
        }
    }
}

TEST_F(ExitClient, GivesUpAtTheTimeLimit) {
    // hold() keeps the handler from answering, so only the client's limit_to_stop ends the call.
    // The timeout is reported like a send failure.
    server.server().Post("/v1/peers",
                         [this](const httplib::Request&, httplib::Response&) { server.hold(); });
    server.start();
    EXPECT_EQ(
        failure_of(register_peer(config_for(), "t-1", public_key, limit_to_stop)),
        "Could not reach the exit: error sending request for url (" + server.url() + "/v1/peers)");
}

}  // namespace
}  // namespace velk
