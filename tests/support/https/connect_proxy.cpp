/*
 * Runs a loopback HTTP CONNECT proxy: an acceptor thread takes each client and starts a thread
 * that reads its request head, records the target, dials it, answers 200 or 502 and then relays
 * bytes. One mutex guards the stopping flag, the recorded targets, the open sockets and the relay
 * threads. The destructor sets the flag and shuts every open socket and the listener, so blocked
 * recv, poll and accept calls return, then joins every thread.
 */
#include "connect_proxy.hpp"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace velk::testing_support {

namespace {

// Reads the request head byte by byte so nothing after it is consumed.
std::string read_head(int socket) {
    std::string head;
    char c = 0;
    while (!head.ends_with("\r\n\r\n") && ::recv(socket, &c, 1, 0) == 1) head.push_back(c);
    return head;
}

// "CONNECT host:port HTTP/1.1" gives "host:port"; anything else gives "".
std::string connect_target(const std::string& head) {
    constexpr std::string_view method = "CONNECT ";
    if (!head.starts_with(method)) return {};
    // "CONNECT localhost:443 HTTP/1.1" has its second space at 21, giving substr(8, 13),
    // "localhost:443".
    const size_t end = head.find(' ', method.size());
    return end == std::string::npos ? std::string()
                                    : head.substr(method.size(), end - method.size());
}

int connect_to(const std::string& target) {
    // The last colon splits host from port, and a target without one is refused before any lookup.
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos) return -1;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(target.substr(0, colon).c_str(), target.substr(colon + 1).c_str(), &hints,
                      &found) != 0)
        return -1;
    // Only the first address the lookup returns is tried; a failed connect closes the socket, so
    // every failure returns -1.
    int socket = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (socket >= 0 && ::connect(socket, found->ai_addr, found->ai_addrlen) != 0) {
        ::close(socket);
        socket = -1;
    }
    ::freeaddrinfo(found);
    return socket;
}

bool send_all(int socket, const char* data, size_t length) {
    while (length > 0) {
        // MSG_NOSIGNAL turns a peer that closed into an error instead of SIGPIPE; the loop covers
        // partial sends.
        const ssize_t sent = ::send(socket, data, length, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        length -= static_cast<size_t>(sent);
    }
    return true;
}

// Copies bytes both ways, waiting in poll(), until one side ends.
void relay(int a, int b) {
    std::array<char, 16384> buffer;
    std::array<pollfd, 2> sides{pollfd{a, POLLIN, 0}, pollfd{b, POLLIN, 0}};
    // No timeout: the destructor's shutdown makes both sockets readable, recv then returns 0 and
    // the relay ends.
    while (::poll(sides.data(), sides.size(), -1) > 0) {
        for (size_t i = 0; i < sides.size(); ++i) {
            if (sides[i].revents == 0) continue;
            // An end or error on either side, or a failed forward, ends the relay for both
            // directions.
            const ssize_t got = ::recv(sides[i].fd, buffer.data(), buffer.size(), 0);
            if (got <= 0 || !send_all(sides[1 - i].fd, buffer.data(), static_cast<size_t>(got)))
                return;
        }
    }
}

}  // namespace

// acceptor_ is declared last, so the listener, mutex and vectors exist before the thread uses
// them.
ConnectProxy::ConnectProxy() : acceptor_([this] { accept_loop(); }) {}

ConnectProxy::~ConnectProxy() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock that accept_loop and serve check it under, so no socket or thread is
        // added after this.
        stopping_ = true;
        for (const int socket : open_sockets_) ::shutdown(socket, SHUT_RDWR);
    }
    listener_.shut_down();
    // The acceptor is joined first; once it is gone relays_ no longer grows and can be read
    // without the lock.
    acceptor_.join();
    for (auto& thread : relays_) thread.join();
}

std::string ConnectProxy::url() const {
    return "http://127.0.0.1:" + std::to_string(listener_.port());
}

std::vector<std::string> ConnectProxy::targets() const {
    std::lock_guard lock(mutex_);
    return targets_;
}

void ConnectProxy::accept_loop() {
    while (true) {
        // accept4 runs outside the lock so the destructor can take it while this blocks.
        const int client = ::accept4(listener_.descriptor(), nullptr, nullptr, SOCK_CLOEXEC);
        std::lock_guard lock(mutex_);
        if (client < 0 || stopping_) {
            if (client >= 0) ::close(client);
            return;
        }
        // Registered before its thread starts, so the destructor can always shut it down.
        open_sockets_.push_back(client);
        relays_.emplace_back([this, client] { serve(client); });
    }
}

void ConnectProxy::serve(int client) {
    const std::string target = connect_target(read_head(client));
    int upstream = -1;
    {
        std::lock_guard lock(mutex_);
        // Recorded even when the dial fails or the proxy stops, so targets() lists every CONNECT.
        if (!target.empty()) targets_.push_back(target);
        if (!stopping_ && !target.empty()) upstream = connect_to(target);
        if (upstream >= 0) open_sockets_.push_back(upstream);
    }
    constexpr std::string_view established = "HTTP/1.1 200 Connection established\r\n\r\n";
    constexpr std::string_view refused = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
    // 502 for a request that is not CONNECT, a stop, or a failed dial.
    const std::string_view answer = upstream >= 0 ? established : refused;
    if (send_all(client, answer.data(), answer.size()) && upstream >= 0) relay(client, upstream);

    std::lock_guard lock(mutex_);
    for (const int socket : {client, upstream}) {
        if (socket < 0) continue;
        ::shutdown(socket, SHUT_RDWR);
        // Removed under the lock before close, so the destructor never shuts a number close has
        // released.
        std::erase(open_sockets_, socket);
        ::close(socket);
    }
}

}  // namespace velk::testing_support
