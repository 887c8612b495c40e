/*
 * Maps each page to its title and to the page Back leads to.
 */
#include "ui/page.hpp"

namespace velk {

std::string_view page_title(Page page) {
    switch (page) {
        case Page::Home:
            return "";
        case Page::Exit:
            return "Exit";
        case Page::Account:
            return "Account";
        case Page::Settings:
            return "Settings";
        case Page::Protocol:
            return "Protocol";
        case Page::Obfuscation:
            return "Obfuscation";
        case Page::PortForwarding:
            return "Port forwarding";
        case Page::AppInfo:
            return "App info";
    }
    return "";
}

Page back_page(Page page) {
    // Relies on the enum order: values from Protocol (4) upward return to Settings, so AppInfo (7)
    // goes to Settings, while Exit (1) goes to Home.
    return static_cast<std::uint8_t>(page) >= static_cast<std::uint8_t>(Page::Protocol)
               ? Page::Settings
               : Page::Home;
}

}  // namespace velk
