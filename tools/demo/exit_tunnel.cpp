#include "exit_tunnel.hpp"

#include "keys.hpp"

namespace velk::demo {

PretendExitTunnel::PretendExitTunnel() : public_key_(key_text(public_key_of(random_key()))) {}

}  // namespace velk::demo
