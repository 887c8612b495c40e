#pragma once

#include <httplib.h>

#include "peer_registry.hpp"

namespace velk::demo {

// POST and DELETE /v1/peers, each with "Authorization: Ticket {ticket}" and
// {"public_key": "..."}.
void add_exit_api_routes(httplib::Server& server, PeerRegistry& peers);

}  // namespace velk::demo
