#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "end_to_end.hpp"

namespace velk::e2e {

// A session whose velk is the Windows build under Wine. Where Wine or the
// build is missing, each test ends as VELK_MISSING_TOOL decides.
class WindowsEndToEnd : public EndToEnd {
protected:
    explicit WindowsEndToEnd(Build program = Build::Windows)
        : EndToEnd(WireGuard::StandIns, WindowsBuild::instance(), program) {}

    void SetUp() override;
    const WindowsBuild& windows() const { return *WindowsBuild::instance(); }

    // The arguments of each call of a stand-in tool, in order.
    std::vector<nlohmann::json> calls(const std::string& tool) const;
};

}  // namespace velk::e2e
