#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "refusal.hpp"

namespace velk::demo {

std::uint64_t unix_now();

void send_json(httplib::Response& response, int status, const nlohmann::ordered_json& body);

void send_refusal(httplib::Response& response, const Refusal& refusal);

// The credential after "Authorization: {scheme} ", when the header has that form.
std::optional<std::string> credential(const httplib::Request& request, std::string_view scheme);

// The body as a JSON object, or none for anything else.
std::optional<nlohmann::json> json_object_body(const httplib::Request& request);

// The string member `name` of an object, or none when missing or not a string.
std::optional<std::string> string_member(const nlohmann::json& object, const char* name);

}  // namespace velk::demo
