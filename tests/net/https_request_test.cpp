/*
 * Tests send_https against a local TLS server: which certificates it trusts with the system store
 * or a given anchor, when environment variables route it through a proxy, how a body cap and a
 * time limit bound both its time and its peak memory, that a DELETE carries a JSON body, and the
 * one-line texts for failures and status codes. Each test builds a test CA the system store
 * trusts, a server with a leaf it issued, registers handlers, and starts the server before
 * sending.
 */
#include "net/https_request.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "connect_proxy.hpp"
#include "net/http_status.hpp"
#include "system_trusted_ca.hpp"
#include "test_https_server.hpp"
#include "test_limits.hpp"

namespace velk {
namespace {

using testing_support::ConnectProxy;
using testing_support::limit_to_finish;
using testing_support::return_after_limit;
using testing_support::shared_limit_to_stop;
using testing_support::SystemTrustedCa;
using testing_support::TestCertificate;
using testing_support::TestHttpsServer;
using namespace std::chrono_literals;

// Sets only the url; every other field keeps its default.
HttpsRequest request_to(const std::string& url) {
    HttpsRequest request;
    request.url = url;
    return request;
}

// Registers /ok for GET and DELETE, answering "{}" as JSON; the tests call it before start().
void answer_ok(TestHttpsServer& server) {
    const auto ok = [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{}", "application/json");
    };
    server.server().Get("/ok", ok);
    server.server().Delete("/ok", ok);
}

TEST(HttpsRequestTest, TrustsTheSystemStoreOrOnlyTheGivenAnchor) {
    SystemTrustedCa trusted;
    const TestCertificate other = TestCertificate::authority("other test CA");
    struct Case {
        const char* name;
        TestCertificate leaf;
        std::optional<std::string> anchor;
        bool accepted;
    };
    const Case cases[] = {
        {"system store, its CA", trusted.authority().issue("127.0.0.1"), std::nullopt, true},
        {"system store, unknown CA", other.issue("127.0.0.1"), std::nullopt, false},
        {"system store, wrong host", trusted.authority().issue("wrong.example"), std::nullopt,
         false},
        {"anchor, its leaf", other.issue("127.0.0.1"), other.pem(), true},
        {"anchor, leaf of a system-trusted CA", trusted.authority().issue("127.0.0.1"), other.pem(),
         false},
        {"anchor, wrong host", other.issue("wrong.example"), other.pem(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpsServer server(c.leaf);
        answer_ok(server);
        server.start();
        const std::string url = server.url() + "/ok";
        HttpsRequest request = request_to(url);
        // nullopt means the system store decides.
        request.trust_anchor_pem = c.anchor;
        const auto response = send_https(request);
        if (c.accepted) {
            ASSERT_TRUE(response.has_value());
            EXPECT_EQ(response->status, 200);
        } else {
            ASSERT_FALSE(response.has_value());
            // A rejected certificate is a Send failure, and the server logging no request shows
            // nothing was sent past the handshake.
            EXPECT_EQ(describe(response.error()), "error sending request for url (" + url + ")");
            EXPECT_TRUE(server.requests().empty());
        }
    }
}

TEST(HttpsRequestTest, TakesTheProxyFromTheEnvironmentOnly) {
    struct Case {
        std::vector<std::pair<const char*, bool>> variables;  // name, set to the proxy or to host
        bool proxied;
    };
    const Case cases[] = {
        {{{"HTTPS_PROXY", true}}, true},
        {{{"https_proxy", true}}, true},
        {{{"ALL_PROXY", true}}, true},
        {{{"all_proxy", true}}, true},
        {{{"HTTPS_PROXY", true}, {"NO_PROXY", false}}, false},
        {{{"https_proxy", true}, {"no_proxy", false}}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SystemTrustedCa trusted;
        ConnectProxy proxy;
        TestHttpsServer server(trusted.authority().issue("127.0.0.1"));
        answer_ok(server);
        server.start();
        std::string trace;
        for (const auto& [name, is_proxy] : c.variables) {
            // Variables are set through the trusted CA's environment, so this case's variables go
            // through the same object that supplies the trusted store.
            trusted.environment().set(name, is_proxy ? proxy.url() : "127.0.0.1");
            trace += std::string(name) + " ";
        }
        SCOPED_TRACE(trace);

        const auto response = send_https(request_to(server.url() + "/ok"));
        ASSERT_TRUE(response.has_value());
        EXPECT_EQ(response->status, 200);
        // When proxied the proxy records exactly one target, the server's host and port;
        // otherwise, including with no variable set, it records none.
        const std::vector<std::string> expected_targets =
            c.proxied ? std::vector{"127.0.0.1:" + std::to_string(server.port())}
                      : std::vector<std::string>{};
        EXPECT_EQ(proxy.targets(), expected_targets);
    }
}

// A field of /proc/self/status in KiB.
std::size_t status_kib(const std::string& field) {
    // Reads whitespace-separated tokens until one equals the field, then takes the next number, so
    // "VmHWM:  1234 kB" gives 1234.
    std::ifstream status("/proc/self/status");
    std::string name;
    std::size_t value = 0;
    while (status >> name) {
        if (name == field) {
            status >> value;
            return value;
        }
    }
    ADD_FAILURE() << field << " is missing from /proc/self/status";
    return 0;
}

// How far this process's peak resident memory rose above its size before `run`.
std::size_t peak_memory_growth_kib(const std::function<void()>& run) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from the current size
    const std::size_t before = status_kib("VmHWM:");
    run();
    // The growth is the peak after the run less the current size read just after the reset.
    return status_kib("VmHWM:") - before;
}

TEST(HttpsRequestTest, StopsReadingABodyPastTheCap) {
    SystemTrustedCa trusted;
    TestHttpsServer server(trusted.authority().issue("127.0.0.1"));
    // A 16 KiB chunk is the most each provider call writes.
    const std::string chunk(16 * 1024, 'E');
    // An answer of the length in the path, written a chunk at a time.
    server.server().Get(R"(/sized/(\d+))",
                        [&chunk](const httplib::Request& request, httplib::Response& response) {
                            // The declared length comes from the path, and each call writes the
                            // smaller of what is still wanted and one chunk.
                            response.set_content_provider(
                                std::stoull(request.matches[1]), "application/json",
                                [&chunk](size_t, size_t length, httplib::DataSink& sink) {
                                    return sink.write(chunk.data(), std::min(length, chunk.size()));
                                });
                        });
    // An answer that never ends, a few bytes at a time.
    server.server().Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
        // Chunked with no end, writing 8 bytes every 10 ms, so only the time limit can stop it.
        response.set_chunked_content_provider("application/json",
                                              [](size_t, httplib::DataSink& sink) {
                                                  std::this_thread::sleep_for(10ms);
                                                  return sink.write("EEEEEEEE", 8);
                                              });
    });
    server.start();

    struct Case {
        std::string path;
        bool accepted;
        std::chrono::milliseconds limit;
    };
    // The cap, not the limit, ends the sized answers; the trickle's head must
    // still arrive before the limit stops its body.
    const Case cases[] = {
        {"/sized/" + std::to_string(https_body_cap), true, limit_to_finish},
        {"/sized/" + std::to_string(https_body_cap + 1), false, limit_to_finish},
        {"/sized/" + std::to_string(100 * 1024 * 1024), false, limit_to_finish},
        {"/trickle", false, shared_limit_to_stop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = server.url() + c.path;
        std::optional<std::expected<HttpsResponse, HttpsFailure>> response;
        const auto started = std::chrono::steady_clock::now();
        const std::size_t growth =
            peak_memory_growth_kib([&] { response = send_https(request_to(url), c.limit); });
        // Each case must return within its limit plus the allowed delay after it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, c.limit + return_after_limit);
        // Far below the largest answer, yet above what TLS set-up costs under the sanitizers.
        EXPECT_LT(growth, 16u * 1024u);
        // The status is 200 even when the body is refused, since the body is its own expected
        // value inside the response.
        ASSERT_TRUE(response->has_value());
        EXPECT_EQ((*response)->status, 200);
        const auto& body = (*response)->body;
        if (c.accepted) {
            ASSERT_TRUE(body.has_value());
            EXPECT_EQ(body->size(), https_body_cap);
        } else {
            ASSERT_FALSE(body.has_value());
            EXPECT_EQ(describe(body.error()),
                      "request or response body error for url (" + url + ")");
        }
    }
}

TEST(HttpsRequestTest, DeleteCarriesItsJsonBody) {
    SystemTrustedCa trusted;
    TestHttpsServer server(trusted.authority().issue("127.0.0.1"));
    answer_ok(server);
    server.start();

    HttpsRequest request = request_to(server.url() + "/ok");
    request.method = HttpMethod::Delete;
    // The server must receive this body unchanged, marked with the application/json content type.
    request.json_body = R"({"public_key":"k"})";
    const auto response = send_https(request);
    ASSERT_TRUE(response.has_value());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& received = requests.front();
    EXPECT_EQ(received.method, "DELETE");
    EXPECT_EQ(received.body, R"({"public_key":"k"})");
    EXPECT_EQ(received.header("Content-Type"), "application/json");
}

TEST(HttpsRequestTest, DescribesEachFailureInOneLine) {
    const std::string url = "https://host/v1/x";
    // A failure without a url has no " for url (...)" suffix; with one, the url follows the kind's
    // fixed words in brackets.
    const std::pair<HttpsFailure, std::string> cases[] = {
        {{HttpsFailureKind::Builder, std::nullopt}, "builder error"},
        {{HttpsFailureKind::Builder, url}, "builder error for url (https://host/v1/x)"},
        {{HttpsFailureKind::Send, url}, "error sending request for url (https://host/v1/x)"},
        {{HttpsFailureKind::Body, url},
         "request or response body error for url (https://host/v1/x)"},
        {{HttpsFailureKind::Decode, url},
         "error decoding response body for url (https://host/v1/x)"},
    };
    for (const auto& [failure, text] : cases) EXPECT_EQ(describe(failure), text);
}

TEST(HttpStatusTest, NamesRegisteredCodesOnly) {
    // Registered codes get their reason phrase, while unregistered ones in the ranges, such as
    // 306, 418 and 599, get "<unknown status code>".
    const std::pair<int, std::string> cases[] = {
        {200, "200 OK"},
        {301, "301 Moved Permanently"},
        {404, "404 Not Found"},
        {413, "413 Content Too Large"},
        {422, "422 Unprocessable Content"},
        {511, "511 Network Authentication Required"},
        {306, "306 <unknown status code>"},
        {418, "418 <unknown status code>"},
        {599, "599 <unknown status code>"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(status_text(code), text);
}

}  // namespace
}  // namespace velk
