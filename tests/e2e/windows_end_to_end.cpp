#include "windows_end_to_end.hpp"

#include <cstdlib>
#include <fstream>

namespace velk::e2e {

void WindowsEndToEnd::SetUp() {
    if (!WindowsBuild::instance()) cannot_run(WindowsBuild::missing_reason());
}

void WindowsEndToEnd::cannot_run(const std::string& reason) {
    const char* required = std::getenv("VELK_REQUIRE_WINDOWS_BUILD");
    if (required && std::string(required) == "1") FAIL() << reason;
    GTEST_SKIP() << reason;
}

std::vector<nlohmann::json> WindowsEndToEnd::calls(const std::string& tool) const {
    std::vector<nlohmann::json> lines;
    std::ifstream log(root() / "state" / (tool + ".log"));
    for (std::string line; std::getline(log, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace velk::e2e
