#include "test_https_server.hpp"

#include <csignal>
#include <stdexcept>

namespace velk::testing_support {

TestHttpsServer::TestHttpsServer(const TestCertificate& leaf)
    : server_(leaf.certificate(), leaf.key()) {
    if (!server_.is_valid()) throw std::runtime_error("test server: TLS set-up failed");
    // A client that gives up mid-answer must make the next write fail, not end the
    // whole test process: OpenSSL writes to the socket without MSG_NOSIGNAL.
    std::signal(SIGPIPE, SIG_IGN);
    // Answers go out in several writes; without this each waits for a delayed ACK.
    server_.set_tcp_nodelay(true);
    // After the handler, when the body has been read, and before the answer is written.
    server_.set_post_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(mutex_);
        requests_.push_back({request.method, request.path, request.headers, request.body});
    });
    // httplib's stop() does nothing before the listener has marked the server running, which
    // it does just before it asks for its task queue; start() waits for that moment, so a
    // server stopped right after its start still ends.
    server_.new_task_queue = [this, make_queue = server_.new_task_queue] {
        {
            std::lock_guard lock(mutex_);
            listening_ = true;
        }
        listening_changed_.notify_all();
        return make_queue();
    };
}

TestHttpsServer::~TestHttpsServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    if (listener_.joinable()) listener_.join();
}

void TestHttpsServer::start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind");
    // The socket already listens, so clients may connect before this thread runs.
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    std::unique_lock lock(mutex_);
    listening_changed_.wait(lock, [this] { return listening_; });
}

std::string TestHttpsServer::url(const std::string& host) const {
    return "https://" + host + ":" + std::to_string(port_);
}

std::vector<ReceivedRequest> TestHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> TestHttpsServer::conversation() const {
    std::vector<std::string> lines;
    for (const ReceivedRequest& request : requests()) {
        lines.push_back(request.method + " " + request.path + " [" +
                        request.header("Authorization") + "] " + request.body);
    }
    return lines;
}

void TestHttpsServer::hold() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return stopping_; });
}

}  // namespace velk::testing_support
