#pragma once

#include <cstdint>
#include <string>

namespace velk {

// A short-lived ticket from the account service that an exit accepts when a
// tunnel key is registered.
struct TicketIssued {
    std::string ticket;
    std::uint64_t expires = 0;  // seconds since 1970-01-01 00:00 UTC

    bool operator==(const TicketIssued&) const = default;
};

}  // namespace velk
