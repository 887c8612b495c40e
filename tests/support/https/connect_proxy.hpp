#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopback_listener.hpp"

namespace velk::testing_support {

// A minimal HTTP CONNECT proxy on loopback: it answers each CONNECT with 200,
// then relays bytes both ways until either side closes.
class ConnectProxy {
public:
    ConnectProxy();
    ~ConnectProxy();
    ConnectProxy(const ConnectProxy&) = delete;
    ConnectProxy& operator=(const ConnectProxy&) = delete;

    // "http://127.0.0.1:<port>", the form proxy variables take.
    std::string url() const;

    // The "host:port" of every CONNECT received, in order.
    std::vector<std::string> targets() const;

private:
    void accept_loop();
    void serve(int client);

    LoopbackListener listener_;
    mutable std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::string> targets_;
    std::vector<int> open_sockets_;
    std::vector<std::thread> relays_;
    std::thread acceptor_;
};

}  // namespace velk::testing_support
