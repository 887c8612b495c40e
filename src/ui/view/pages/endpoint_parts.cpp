#include "ui/view/pages/endpoint_parts.hpp"

namespace velk {

std::string endpoint_host(std::string_view endpoint) {
    std::string_view host = endpoint.substr(0, endpoint.rfind(':'));
    const auto bracket = [](char c) { return c == '[' || c == ']'; };
    while (!host.empty() && bracket(host.front())) host.remove_prefix(1);
    while (!host.empty() && bracket(host.back())) host.remove_suffix(1);
    return std::string(host);
}

std::optional<std::string> endpoint_port(std::string_view endpoint) {
    const auto colon = endpoint.rfind(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return std::string(endpoint.substr(colon + 1));
}

}  // namespace velk
