// velk-screenshots <folder>: pictures of velk's pages for the README, each taken once the
// window shows the page: Home not connected and connected, the Account page and Settings,
// with a paid demo account. velk runs against the demo services under an Xvfb of its own.

#include <curl/curl.h>

#include <QImage>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>

#include "demo_account.hpp"
#include "program_on_display.hpp"
#include "running_demo.hpp"
#include "scoped_environment.hpp"
#include "scratch_folder.hpp"
#include "virtual_display.hpp"
#include "window_looks.hpp"

namespace velk::screenshots {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace place = testing_support::place;

constexpr auto look_limit = 20s;
// Drawing reaches the screen in pieces, and a page's look can match before the last piece: a
// page is taken once two views of it this far apart agree.
constexpr auto settle_span = 500ms;
constexpr int settle_attempts = 20;
// Closing while connected takes the tunnel down first, through the stand-ins.
constexpr auto close_limit = 30s;

// One page: how to reach it from the page before, how to know it shows, its file.
struct Page {
    std::optional<QPoint> press;
    std::function<bool(const QImage&)> shows;
    std::string what;
    std::string file;
};

bool shows_account_with_time(const QImage& screen) {
    return testing_support::time_left_end(screen) > 0;
}

const std::vector<Page> pages{
    {std::nullopt, testing_support::shows_home_idle, "Home, not connected", "home.png"},
    {place::connection_switch, testing_support::shows_home_connected, "Home, connected",
     "home-connected.png"},
    {place::account_icon, shows_account_with_time, "the Account page", "account.png"},
    {place::back_link, testing_support::shows_home_connected, "Home", ""},
    {place::settings_icon, testing_support::shows_settings, "the Settings page", "settings.png"},
};

Result<QImage> settled_view(bench::ProgramOnDisplay& velk, const Page& page) {
    QImage previous;
    for (int attempt = 0; attempt < settle_attempts; ++attempt) {
        QImage shot;
        const auto shown = velk.wait_for_look(
            [&](const QImage& screen) {
                shot = screen;
                return page.shows(screen);
            },
            page.what, look_limit);
        if (!shown) return failure(shown.error());
        if (shot == previous) return shot;
        previous = shot;
        if (auto ran = velk.run_for(settle_span); !ran) return failure(ran.error());
    }
    return failure("velk kept changing " + page.what);
}

Result<void> take(const fs::path& folder) {
    const testing_support::ScratchFolder scratch;
    testing_support::ScopedEnvironment environment;
    const testing_support::RunningDemo demo(scratch / "demo");
    demo.point_client_at(environment);
    testing_support::VirtualDisplay display(scratch / "xvfb.log");
    environment.set("DISPLAY", display.name());
    environment.unset("WAYLAND_DISPLAY");
    environment.unset("QT_QPA_PLATFORM");
    if (auto account =
            bench::give_client_paid_account(demo::DemoRoot(demo.root()), demo.vouchers().at(0));
        !account)
        return account;

    bench::ProgramOnDisplay velk(display, {VELK_PROGRAM}, scratch / "velk.err");
    if (auto painted = velk.wait_for_first_paint(look_limit); !painted) return painted;
    fs::create_directories(folder);
    for (const Page& page : pages) {
        if (page.press) velk.click(*page.press);
        const auto shot = settled_view(velk, page);
        if (!shot) return failure(shot.error());
        const fs::path file = folder / page.file;
        if (!page.file.empty() && !shot->save(QString::fromStdString(file.string())))
            return failure("cannot write " + file.string());
    }
    if (auto closed = velk.close(close_limit); !closed) return failure(closed.error());
    return {};
}

}  // namespace

}  // namespace velk::screenshots

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: velk-screenshots <folder>\n";
        return 2;
    }
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::cerr << "velk-screenshots: libcurl cannot start\n";
        return 1;
    }
    try {
        if (auto taken = velk::screenshots::take(argv[1]); !taken) {
            std::cerr << "velk-screenshots: " << taken.error() << '\n';
            return 1;
        }
    } catch (const std::exception& error) {
        // The display and the demo's start report their failures this way.
        std::cerr << "velk-screenshots: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
