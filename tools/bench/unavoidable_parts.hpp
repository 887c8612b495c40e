#pragma once

#include <array>
#include <string_view>

#include "demo_root.hpp"
#include "figures.hpp"
#include "platform/result.hpp"

namespace velk::bench {

// The parts of a connection no client can leave out, and how often each comes in one: an
// HTTPS request to each service, two icacls runs and one install run.
struct UnavoidablePart {
    std::string_view metric;
    int times;
};
inline constexpr std::array<UnavoidablePart, 4> unavoidable_parts{{
    {"unavoidable_accounts_https_ms", 1},
    {"unavoidable_exit_https_ms", 1},
    {"unavoidable_icacls_ms", 2},
    {"unavoidable_install_ms", 1},
}};

// Times each part once on its own against the demo, into `figures` under `program`. The
// requests are refused for want of credentials: their cost is the connection and the round
// trip, which a granted request pays alike.
Result<void> time_unavoidable_parts(const demo::DemoRoot& root, const std::string& program,
                                    Figures& figures);

}  // namespace velk::bench
