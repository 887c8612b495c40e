#include "http_json.hpp"

#include <chrono>

namespace velk::demo {

std::uint64_t unix_now() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

void send_json(httplib::Response& response, int status, const nlohmann::ordered_json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void send_refusal(httplib::Response& response, const Refusal& refusal) {
    send_json(response, refusal.status, {{"error", refusal.error}});
}

std::optional<std::string> credential(const httplib::Request& request, std::string_view scheme) {
    const std::string value = request.get_header_value("Authorization");
    if (value.size() <= scheme.size() + 1 || !value.starts_with(scheme) ||
        value[scheme.size()] != ' ')
        return std::nullopt;
    return value.substr(scheme.size() + 1);
}

std::optional<nlohmann::json> json_object_body(const httplib::Request& request) {
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object()) return std::nullopt;
    return body;
}

std::optional<std::string> string_member(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

}  // namespace velk::demo
