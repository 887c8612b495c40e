#pragma once

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "test_certificate.hpp"

namespace velk::testing_support {

// A request as the server received it.
struct ReceivedRequest {
    std::string method;
    std::string path;
    httplib::Headers headers;
    std::string body;

    // The first value of a header, or "" when it was not sent.
    std::string header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

// An HTTPS server on 127.0.0.1 and a free port, presenting `leaf`. Add routes
// through server(), then start(), which returns once the server listens. Every
// request is recorded before it is answered.
class TestHttpsServer {
public:
    explicit TestHttpsServer(const TestCertificate& leaf);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer&) = delete;
    TestHttpsServer& operator=(const TestHttpsServer&) = delete;

    httplib::Server& server() { return server_; }
    void start();

    int port() const { return port_; }
    // "https://<host>:<port>"; the certificate decides which host names verify.
    std::string url(const std::string& host = "127.0.0.1") const;

    std::vector<ReceivedRequest> requests() const;
    // Each request as one line of method, path, Authorization and body:
    // "POST /v1/peers [Ticket t-1] {...}".
    std::vector<std::string> conversation() const;

    // Blocks a handler until the server shuts down: a server that never
    // finishes its answer, without any timer.
    void hold();

private:
    httplib::SSLServer server_;
    int port_ = 0;
    std::thread listener_;

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    std::condition_variable listening_changed_;
    bool listening_ = false;
    std::vector<ReceivedRequest> requests_;
};

}  // namespace velk::testing_support
