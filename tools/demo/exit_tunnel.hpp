#pragma once

#include <expected>
#include <string>

namespace velk::demo {

// What the exit's registered peers connect to. The peer registry tells it of
// every peer it starts or stops serving.
class ExitTunnel {
public:
    virtual ~ExitTunnel() = default;

    virtual std::string public_key() const = 0;
    virtual std::string endpoint() const = 0;
    // Lets `public_key` in with its one `address`; why not, when it cannot.
    virtual std::expected<void, std::string> admit(const std::string& public_key,
                                                   const std::string& address) = 0;
    virtual void drop(const std::string& public_key) = 0;
};

// An exit that carries no traffic: a key of its own and an endpoint nobody
// listens on, enough for the client to set its tunnel up against the
// WireGuard stand-ins.
class PretendExitTunnel final : public ExitTunnel {
public:
    PretendExitTunnel();

    std::string public_key() const override { return public_key_; }
    std::string endpoint() const override { return "127.0.0.1:51820"; }
    std::expected<void, std::string> admit(const std::string&, const std::string&) override {
        return {};
    }
    void drop(const std::string&) override {}

private:
    std::string public_key_;
};

}  // namespace velk::demo
