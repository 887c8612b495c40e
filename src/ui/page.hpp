#pragma once

#include <cstdint>
#include <string_view>

namespace velk {

enum class Page : std::uint8_t {
    Home = 0,
    Exit = 1,
    Account = 2,
    Settings = 3,
    Protocol = 4,
    Obfuscation = 5,
    PortForwarding = 6,
    AppInfo = 7,
};

// The title shown above a page's body; empty for Home, which has none.
std::string_view page_title(Page page);

// Where Back leads: the settings sub-pages return to Settings, the rest to Home.
Page back_page(Page page);

}  // namespace velk
