#pragma once

namespace velk::testing_support {

// A TCP socket listening on 127.0.0.1 and a free port.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }
    int descriptor() const { return socket_; }

    // Whether a client has connected and not yet been accepted. Connections
    // wait in the backlog even after the client closed them, so this tells
    // whether anything ever connected.
    bool has_pending_connection() const;

    // Wakes a thread blocked in accept() on this socket.
    void shut_down();

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace velk::testing_support
