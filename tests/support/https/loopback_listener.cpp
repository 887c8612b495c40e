#include "loopback_listener.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace velk::testing_support {

LoopbackListener::LoopbackListener() {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Any failing step closes the socket and throws, so a constructed listener is always
    // listening.
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(socket_, 16) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (socket_ >= 0) ::close(socket_);
        throw std::runtime_error("loopback listener: cannot listen");
    }
    port_ = ntohs(address.sin_port);
}

LoopbackListener::~LoopbackListener() {
    ::close(socket_);
}

bool LoopbackListener::has_pending_connection() const {
    pollfd entry{socket_, POLLIN, 0};
    // A zero timeout makes the check return at once.
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0;
}

// Shutdown, not close, so the descriptor stays owned until the destructor.
void LoopbackListener::shut_down() {
    ::shutdown(socket_, SHUT_RDWR);
}

}  // namespace velk::testing_support
