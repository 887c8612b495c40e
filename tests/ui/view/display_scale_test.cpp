// The pages as displays at 100, 125, 150 and 200 % show them. The suite runs
// in the ordinary test run at 100 % and once more under each other scale
// (QT_SCALE_FACTOR, registered beside the binary).

#include <gtest/gtest.h>

#include <cmath>

#include "page_fixture.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/action_button.hpp"
#include "ui/view/widgets/link_button.hpp"
#include "ui/view/widgets/text_field.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

using testing_support::on_page;
using testing_support::profile_with_account;

bool is(const QImage& image, int x, int y, ColourRole role) {
    return image.pixel(x, y) == theme::colour(role).rgb();
}

// The lengths of the runs of a colour down one column of device pixels.
std::vector<int> runs_down(const QImage& image, int x, ColourRole role) {
    std::vector<int> runs;
    int run = 0;
    for (int y = 0; y <= image.height(); ++y) {
        if (y < image.height() && is(image, x, y, role)) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    return runs;
}

// The length of the run of a colour across one row, from a point to the right.
int run_across(const QImage& image, QPoint from, ColourRole role) {
    int x = from.x();
    while (x < image.width() && is(image, x, from.y(), role)) ++x;
    return x - from.x();
}

// The rows of device pixels holding ink of a colour within a band of rows.
std::pair<int, int> inked_rows(const QImage& image, int top, int bottom, ColourRole role) {
    int first = -1;
    int last = -1;
    const QColor colour = theme::colour(role);
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test::near(image.pixelColor(x, y), colour, 60)) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

class DisplayScale : public test::PageFixture {
protected:
    qreal scale() const { return view->devicePixelRatio(); }
    // Device pixels in a line of the theme's 1 px: the scale rounded down, at least one.
    int line() const { return std::max(1, static_cast<int>(std::floor(scale()))); }
    int device(int logical) const { return static_cast<int>(std::round(logical * scale())); }
};

TEST_F(DisplayScale, EveryPageKeepsOneLineThicknessAndItsHeader) {
    AppState account = on_page(Page::Account, profile_with_account());
    account.paid_until = clock.unix + 5 * 86400;
    AppState connected = testing_support::connected();
    connected.connected_for = std::chrono::seconds(360000);
    const struct {
        const char* name;
        AppState state;
        int dividers;  // down the column at the right of the window
    } cases[] = {
        {"home", testing_support::idle(), 3},
        {"home_connected", connected, 3},
        {"exit", on_page(Page::Exit), 1 + 7},
        {"account_choice", on_page(Page::Account, default_profile()), 1},
        {"account", account, 1},
        {"settings", on_page(Page::Settings), 1 + 5},
        {"protocol", on_page(Page::Protocol), 1 + 3},
        {"obfuscation", on_page(Page::Obfuscation), 1 + 5},
        {"port_forwarding", on_page(Page::PortForwarding), 1 + 2},
        {"app_info", on_page(Page::AppInfo), 1 + 2},
    };
    const std::string at = "@" + std::to_string(static_cast<int>(std::round(scale() * 100)));
    for (const auto& c : cases) {
        show(c.state);
        test::save_screenshot(*view, c.name + at);
        const QImage image = test::picture(*view);
        const std::string name = c.name + at;
        ASSERT_EQ(image.size(), QSize(device(320), device(580))) << name;
        EXPECT_EQ(test::layout_faults(*view), std::vector<std::string>{}) << name;

        // Every divider one thickness; where two meet they may touch.
        int lines = 0;
        for (const int run : runs_down(image, device(300), ColourRole::Rule)) {
            EXPECT_EQ(run % line(), 0) << name << ": a rule " << run << " device pixels thick";
            lines += run / line();
        }
        EXPECT_EQ(lines, c.dividers) << name;

        // Borders as thick as the rules.
        for (QWidget* bordered : visible<QWidget>()) {
            if (!qobject_cast<TextField*>(bordered) && !qobject_cast<ActionButton*>(bordered)) {
                continue;
            }
            const QRect at_place = place(*bordered);
            const QPoint left_edge(device(at_place.left()), device(at_place.center().y()));
            if (!is(image, left_edge.x(), left_edge.y(), ColourRole::Line)) continue;
            EXPECT_EQ(run_across(image, left_edge, ColourRole::Line), line())
                << name << ": border of " << bordered->metaObject()->className();
        }

        // A framed page's title and Back are drawn whole within the header.
        if (c.state.page == Page::Home) continue;
        const int header_rule = device(56);
        EXPECT_TRUE(is(image, device(300), header_rule, ColourRole::Rule)) << name;
        for (const ColourRole ink : {ColourRole::Text, ColourRole::Primary}) {
            const auto [first, last] = inked_rows(image, 0, header_rule + line(), ink);
            EXPECT_GT(first, 0) << name << " header ink " << static_cast<int>(ink);
            EXPECT_LT(last, header_rule - 1) << name << " header ink " << static_cast<int>(ink);
        }
        const LinkButton& back = *visible<LinkButton>().front();  // the header's comes first
        EXPECT_EQ(place(back).top(), 6) << name;
        EXPECT_LE(place(back).bottom(), 55) << name;
    }
}

}  // namespace
}  // namespace velk
