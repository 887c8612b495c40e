#pragma once

#include <sys/types.h>

#include "demo_network.hpp"
#include "exit_tunnel.hpp"

namespace velk::demo {

// The exit as a real WireGuard interface in the exit's namespace, listening
// on its end of the veth pair, each registered peer allowed its one address.
class WireGuardExitTunnel final : public ExitTunnel {
public:
    // Brings the interface up; throws std::runtime_error with the reason when
    // it cannot, leaving nothing running.
    explicit WireGuardExitTunnel(DemoNetwork network);
    WireGuardExitTunnel(const WireGuardExitTunnel&) = delete;
    WireGuardExitTunnel& operator=(const WireGuardExitTunnel&) = delete;
    ~WireGuardExitTunnel() override;

    std::string public_key() const override { return public_key_; }
    std::string endpoint() const override { return std::string(exit_endpoint); }
    std::expected<void, std::string> admit(const std::string& public_key,
                                           const std::string& address) override;
    void drop(const std::string& public_key) override;

private:
    std::expected<void, std::string> configure(const std::string& private_key) const;

    DemoNetwork network_;
    std::string public_key_;
    pid_t daemon_ = 0;
};

}  // namespace velk::demo
