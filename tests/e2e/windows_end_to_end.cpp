#include "windows_end_to_end.hpp"

#include <fstream>

#include "missing_tool.hpp"

namespace velk::e2e {

void WindowsEndToEnd::SetUp() {
    if (!WindowsBuild::instance()) VELK_MISSING_TOOL(WindowsBuild::missing_reason());
}

std::vector<nlohmann::json> WindowsEndToEnd::calls(const std::string& tool) const {
    std::vector<nlohmann::json> lines;
    std::ifstream log(root() / "state" / (tool + ".log"));
    // Each log line parses as one JSON value; a log that does not exist yet reads as no calls.
    for (std::string line; std::getline(log, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace velk::e2e
