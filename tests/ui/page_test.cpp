#include "ui/page.hpp"

#include <gtest/gtest.h>

#include "ui/options.hpp"

namespace velk {
namespace {

TEST(Pages, TitlesAndBackTargets) {
    struct Row {
        Page page;
        std::string_view title;
        Page back;
    };
    const Row rows[] = {
        {Page::Home, "", Page::Home},
        {Page::Exit, "Exit", Page::Home},
        {Page::Account, "Account", Page::Home},
        {Page::Settings, "Settings", Page::Home},
        {Page::Protocol, "Protocol", Page::Settings},
        {Page::Obfuscation, "Obfuscation", Page::Settings},
        {Page::PortForwarding, "Port forwarding", Page::Settings},
        {Page::AppInfo, "App info", Page::Settings},
    };
    // Home has an empty title and goes back to itself. The four Settings subpages go back to
    // Settings, and the other pages go back to Home.
    for (const Row& row : rows) {
        EXPECT_EQ(page_title(row.page), row.title);
        EXPECT_EQ(back_page(row.page), row.back) << row.title;
    }
}

TEST(Options, DisplayNames) {
    EXPECT_EQ(protocol_label(Protocol::WireGuard), "WireGuard");
    EXPECT_EQ(protocol_label(Protocol::OpenVPN), "OpenVPN");
    EXPECT_EQ(obfuscation_label(Obfuscation::Off), "Off");
    EXPECT_EQ(obfuscation_label(Obfuscation::UdpOverTcp), "UDP-over-TCP");
    EXPECT_EQ(obfuscation_label(Obfuscation::Shadowsocks), "Shadowsocks");
    EXPECT_EQ(obfuscation_label(Obfuscation::Quic), "QUIC");
}

}  // namespace
}  // namespace velk
