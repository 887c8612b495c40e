// velk.exe, the program Windows users run, under Wine against the same demo
// services as the development host's build: Qt's Windows platform, libcurl
// over Schannel, the known folders, tools started through the Windows process
// API. The demo's Windows stand-ins record how WireGuard and icacls were
// called.

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "text_ink.hpp"
#include "window_looks.hpp"
#include "windows_end_to_end.hpp"

namespace velk::e2e {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
namespace fs = std::filesystem;

// Wine keeps no access rules on files: SetNamedSecurityInfoW succeeds and changes nothing,
// and every folder reads as owned by the user, with rules it inherited. So velk.exe, as it
// must, refuses to write its tunnel into the folder once icacls has had its turn.
TEST_F(WindowsEndToEnd, ASessionRunsThroughWindowsOwnFacilitiesUpToTheFolderWineCannotGuard) {
    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    const auto hints = window_size_hints();
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->size, QSize(320, 580));
    snapshot("home");

    // The account service's certificate is trusted through the prefix's store.
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());

    click(place::connection_switch);
    ASSERT_TRUE(
        wait_for("Home telling of the fault", [this] { return shows_home_fault(screen()); }));
    snapshot("folder-refused");
    // The exit, addressed by IP, was reached only through the pinned api_cert; the key it
    // registered is gone again.
    EXPECT_GT(file_changes("peers.json"), 0);
    EXPECT_EQ(peers(), json::array());
    const std::string folder = R"(C:\ProgramData\VelkVPN)";
    EXPECT_EQ(calls("icacls"),
              (std::vector<json>{{folder, "/setowner", "*S-1-5-32-544"},
                                 {folder, "/inheritance:r", "/grant:r", "*S-1-5-18:(OI)(CI)F",
                                  "*S-1-5-32-544:(OI)(CI)F"}}));
    EXPECT_TRUE(calls("wireguard").empty());
    EXPECT_FALSE(tunnel_file_exists());

    request_close();
    EXPECT_EQ(client_exit(), 0);
}

TEST_F(WindowsEndToEnd, AnExitWithAnotherCertificateIsRefused) {
    // api_cert names the account service's CA, which did not sign the exit's certificate.
    const fs::path config = root() / "appdata/VelkVPN/config.json";
    json settings = read_json(config);
    settings["api_cert"] = read_text(root() / "ca.pem");
    std::ofstream(config) << settings.dump();

    ASSERT_TRUE(start_client());
    ASSERT_TRUE(home_is_idle());
    ASSERT_NO_FATAL_FAILURE(create_account_with_time());
    click(place::connection_switch);
    ASSERT_TRUE(
        wait_for("Home telling of the fault", [this] { return shows_home_fault(screen()); }));
    snapshot("refused");
    // Refused before any key was registered.
    EXPECT_EQ(file_changes("peers.json"), 0);
    EXPECT_EQ(peers(), json::array());
    EXPECT_TRUE(calls("wireguard").empty());
    EXPECT_FALSE(tunnel_file_exists());

    request_close();
    EXPECT_EQ(client_exit(), 0);
}

// The share of pixels where some colour channel differs by more than `tolerance`.
double share_differing(const QImage& a, const QImage& b, int tolerance) {
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                          std::abs(p.blue() - q.blue())}) > tolerance)
                ++differing;
        }
    }
    return static_cast<double>(differing) / (a.width() * a.height());
}

// Texts of every style on the compared pages, SemiBold and regular. Under Wine,
// Home's status panel may wrap its text otherwise and so sit lower.
const std::vector<PlacedText> compared_texts{
    {"home", "wordmark", "velk", {8, 12, 120, 36}},
    {"home", "body", "Stavanger", {60, 70, 150, 28}},
    {"home", "mono small", "14 ms", {230, 70, 62, 28}},
    {"home", "caption", "NOT CONNECTED", {60, 200, 200, 30}},
    {"home", "display", "203.0.113.24", {40, 234, 250, 38}},
    {"home", "button label", "CONNECT", {146, 376, 80, 30}},
    {"account", "page title", "Account", {8, 12, 150, 36}},
    {"account", "button label", "BACK", {220, 14, 96, 28}},
    {"account", "small", "An account is a random number. No email, no", {8, 82, 304, 18}},
    {"account", "button label", "CREATE ACCOUNT", {24, 142, 272, 30}},
    {"account", "caption", "OR", {8, 190, 100, 22}},
    {"account", "field text", "Account number", {20, 230, 276, 32}},
    {"account", "button label", "I HAVE AN ACCOUNT NUMBER", {24, 288, 272, 30}},
    {"settings", "page title", "Settings", {8, 12, 150, 36}},
    {"settings", "button label", "BACK", {220, 14, 96, 28}},
    {"settings", "body", "Protocol", {8, 66, 150, 28}},
    {"settings", "mono small", "WireGuard", {180, 66, 108, 28}},
    {"settings", "body", "Obfuscation", {8, 111, 150, 28}},
    {"settings", "button label", "QUIT", {60, 532, 200, 24}},
    {"home-connected", "caption", "CONNECTED", {60, 200, 200, 30}},
    {"home-connected", "button label", "DISCONNECT", {90, 382, 100, 28}},
    {"home-connected", "mono small", "51820", {140, 544, 60, 28}},
};

// Both builds draw each page with the same geometry and the same pixels but
// for text, which FreeType and Windows' rasteriser smooth differently: few
// pixels differ, and none by much outside the glyphs' edges; each text is as
// wide, but for how each fits glyphs to pixels.
TEST_F(WindowsEndToEnd, PagesLookAsTheDevelopmentHostsBuildDrawsThem) {
    std::map<std::string, QImage> shots[2];
    for (const Build build : {Build::Host, Build::Windows}) {
        std::map<std::string, QImage>& pages = shots[build == Build::Windows];
        const std::string prefix = build == Build::Windows ? "windows-" : "host-";
        ASSERT_TRUE(start_client(build));
        ASSERT_TRUE(home_is_idle());
        pages["home"] = screen();
        click(place::account_icon);
        ASSERT_TRUE(
            wait_for("the Account page", [this] { return shows_account_choice(screen()); }));
        pages["account"] = screen();
        click(place::back_link);
        ASSERT_TRUE(home_is_idle());
        click(place::settings_icon);
        ASSERT_TRUE(wait_for("the Settings page", [this] { return shows_settings(screen()); }));
        pages["settings"] = screen();
        for (const auto& [name, shot] : pages) snapshot_image(prefix + name, shot);
        request_close();
        ASSERT_EQ(client_exit(), 0);
    }
    // Connected, with an account the first build makes and both keep in the same folder.
    // velk.exe connects under Wine only with the folder rules the icacls stand-in recorded.
    for (const Build build : {Build::Host, Build::WindowsWithRecordedRules}) {
        const bool windows = build == Build::WindowsWithRecordedRules;
        ASSERT_TRUE(start_client(build));
        ASSERT_TRUE(home_is_idle());
        if (!windows) {
            ASSERT_NO_FATAL_FAILURE(create_account_with_time());
        }
        click(place::connection_switch);
        ASSERT_TRUE(home_is_connected());
        shots[windows]["home-connected"] = screen();
        snapshot_image(windows ? "windows-home-connected" : "host-home-connected", screen());
        request_close();
        ASSERT_EQ(client_exit(), 0);
    }
    for (const auto& [name, host] : shots[0]) {
        SCOPED_TRACE(name);
        const QImage& windows = shots[1].at(name);
        ASSERT_EQ(windows.size(), host.size());
        // Text is about a tenth of a page; its smoothing may differ everywhere in it.
        EXPECT_LT(share_differing(host, windows, 16), 0.06);
        EXPECT_LT(share_differing(host, windows, 128), 0.02);
    }
    // A text drawn bolder, and so wider, changes few pixels, yet a person sees it at once. Windows
    // puts each glyph at a whole pixel after the one before, the host at a fraction, so a text
    // may differ by half a pixel for each glyph after its first, and a pixel at its edges; an
    // emboldened one grows by a pixel or more for each. Summed over each style's texts.
    std::map<std::string, std::array<int, 2>> style_widths;
    std::map<std::string, double> style_allowances;
    std::map<std::string, std::string> style_texts;
    for (const PlacedText& placed : compared_texts) {
        SCOPED_TRACE(placed.page + ": " + placed.text);
        const auto host = ink_span(shots[0].at(placed.page), placed.area);
        const auto windows = ink_span(shots[1].at(placed.page), placed.area);
        ASSERT_TRUE(host && windows);
        style_widths[placed.style][0] += host->width();
        style_widths[placed.style][1] += windows->width();
        style_allowances[placed.style] += static_cast<double>(placed.text.size() - 1) / 2 + 1;
        style_texts[placed.style] += " \"" + placed.text + "\" " +
                                     std::to_string(windows->width()) + " (" +
                                     std::to_string(host->width()) + ")";
    }
    for (const auto& [style, widths] : style_widths) {
        EXPECT_LE(std::abs(widths[1] - widths[0]), style_allowances[style])
            << style << " texts are " << widths[1] << " px wide, on the development host "
            << widths[0] << ":" << style_texts[style];
    }
}

}  // namespace
}  // namespace velk::e2e
