#include "exit_api.hpp"

#include "http_json.hpp"
#include "keys.hpp"

namespace velk::demo {

namespace {

struct PeerRequest {
    std::string ticket;
    std::string public_key;
};

std::expected<PeerRequest, Refusal> read_peer_request(const httplib::Request& request) {
    auto ticket = credential(request, "Ticket");
    if (!ticket) return std::unexpected(Refusal{401, "Send Authorization: Ticket {ticket}."});
    const auto body = json_object_body(request);
    auto public_key = body ? string_member(*body, "public_key") : std::nullopt;
    if (!public_key || !key_from_text(*public_key))
        return std::unexpected(Refusal{400, "Send {\"public_key\": a 32-byte base64 key}."});
    return PeerRequest{std::move(*ticket), std::move(*public_key)};
}

}  // namespace

void add_exit_api_routes(httplib::Server& server, PeerRegistry& peers) {
    server.Post("/v1/peers",
                [&peers](const httplib::Request& request, httplib::Response& response) {
                    const auto peer = read_peer_request(request);
                    if (!peer) return send_refusal(response, peer.error());
                    const auto answer = peers.add(peer->ticket, peer->public_key, unix_now());
                    if (!answer) return send_refusal(response, answer.error());
                    send_json(response, 200,
                              {{"address", answer->address},
                               {"dns", answer->dns},
                               {"server_public_key", answer->server_public_key},
                               {"endpoint", answer->endpoint}});
                });

    server.Delete("/v1/peers",
                  [&peers](const httplib::Request& request, httplib::Response& response) {
                      const auto peer = read_peer_request(request);
                      if (!peer) return send_refusal(response, peer.error());
                      const auto removed = peers.remove(peer->ticket, peer->public_key, unix_now());
                      if (!removed) return send_refusal(response, removed.error());
                      send_json(response, 200, nlohmann::ordered_json::object());
                  });
}

}  // namespace velk::demo
