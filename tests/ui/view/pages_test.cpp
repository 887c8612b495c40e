#include <gtest/gtest.h>
#include <QEvent>
#include <QTest>

#include "page_fixture.hpp"
#include "ui/page.hpp"
#include "ui/update.hpp"
#include "ui/view/pages/connection_toggle.hpp"
#include "ui/view/pages/exit_row.hpp"
#include "ui/view/pages/main_view.hpp"
#include "ui/view/pages/status_panel.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/icon_button.hpp"
#include "ui/view/widgets/link_button.hpp"
#include "ui/view/widgets/text_label.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

using std::chrono::seconds;

using testing_support::idle;
using testing_support::idle_with_account;
using testing_support::tunnel;

QColor colour(ColourRole role) {
    return theme::colour(role);
}

// Connected, the clock on Home showing how long.
AppState connected_for(seconds for_how_long) {
    AppState state = testing_support::connected();
    state.connected_for = for_how_long;
    return state;
}

// Counts relayouts anywhere in the view.
class LayoutRequests : public QObject {
public:
    explicit LayoutRequests(QWidget& root) {
        root.installEventFilter(this);
        for (QWidget* child : root.findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) ++count;
        return false;
    }
};

using Pages = test::PageFixture;

TEST_F(Pages, HomeStatesLookAsDescribed) {
    AppState renewal_failed = connected_for(seconds(3725));
    renewal_failed.renewal_error = "Could not reach the account service: timed out";
    AppState no_time = idle();
    no_time.paid_until = 1;
    AppState fault = idle();
    fault.notice = "Could not register with the exit: 403 Forbidden: <b>ticket expired</b>";

    const struct {
        const char* name;
        AppState state;
        ColourRole panel;
        const char* title;
        bool knob_on;
    } cases[] = {
        {"home_not_connected", idle(), ColourRole::Well, "203.0.113.24", false},
        {"home_connecting", AppState{}, ColourRole::Well, "Connecting", false},
        {"home_connected", connected_for(seconds(3725)), ColourRole::AmberDeep, "01:02:05", true},
        {"home_renewal_failed", renewal_failed, ColourRole::AmberDeep, "01:02:05", true},
        {"home_no_time_left", no_time, ColourRole::Well, "No time left", false},
        {"home_fault", fault, ColourRole::FaultDeep, "No tunnel", false},
    };
    for (const auto& c : cases) {
        show(c.state);
        test::save_screenshot(*view, c.name);
        const QImage image = test::picture(*view);
        const QRect panel = place(only<StatusPanel>());
        const QRect toggle = place(only<ConnectionToggle>());

        EXPECT_EQ(image.pixelColor(5, 300), colour(ColourRole::Background)) << c.name;
        EXPECT_EQ(image.pixelColor(panel.left() + 40, panel.top() + 5), colour(c.panel)) << c.name;
        EXPECT_NE(label_showing(c.title), nullptr) << c.name;

        // Panel and switch: full width less 16 a side, 32 apart, free height split 38:62.
        EXPECT_EQ(panel.left(), 16) << c.name;
        EXPECT_EQ(panel.width(), 288) << c.name;
        EXPECT_EQ(toggle.top(), panel.bottom() + 1 + 32) << c.name;
        EXPECT_EQ(toggle.height(), 56) << c.name;
        EXPECT_EQ(toggle.center().x(), 159) << c.name;
        const double above = panel.top() - 106;
        const double below = 532 - (toggle.bottom() + 1);
        EXPECT_NEAR(above / (above + below), 0.38, 0.01) << c.name;

        // The knob sits at the far end when on; the track border follows it.
        const int knob_x = c.knob_on ? toggle.right() - 12 - 20 : toggle.left() + 12 + 20;
        EXPECT_EQ(image.pixelColor(knob_x, toggle.center().y()),
                  colour(c.knob_on ? ColourRole::Success : ColourRole::Slate))
            << c.name;
        EXPECT_EQ(image.pixelColor(toggle.center().x(), toggle.top()),
                  colour(c.knob_on ? ColourRole::Success : ColourRole::Line))
            << c.name;

        // Header 60 high, the exit row between two dividers, the information line at the foot.
        for (int y : {60, 105, 532}) {
            EXPECT_EQ(image.pixelColor(300, y), colour(ColourRole::Rule)) << c.name << " y " << y;
        }
        EXPECT_EQ(image.pixelColor(300, 80), colour(ColourRole::Surface)) << c.name;
    }
}

TEST_F(Pages, HomeTextsFromTheStateAreShownAsTheyAre) {
    AppState state = idle();
    state.notice = "<b>refused</b> <img src=x> &amp;";
    show(state);
    EXPECT_NE(label_showing("<b>refused</b> <img src=x> &amp;"), nullptr);

    AppState ipv6 = connected_for(seconds(59));
    ipv6.tunnel->endpoint = "[2001:db8::1]:51820";
    show(ipv6);
    for (const char* text : {"2001:db8::1", "WG", "51820", "0 Mbit/s", "00:00:59", "CONNECTED",
                             "DISCONNECT", "2001:db8::1 \u00b7 10.64.0.2/32"}) {
        EXPECT_NE(label_showing(QString::fromUtf8(text)), nullptr) << text;
    }
    const TextLabel* address = label_showing("2001:db8::1");
    EXPECT_EQ(place(*address).topLeft(), QPoint(16, 533 + (47 - 20) / 2)) << "information line";
}

TEST_F(Pages, HomeElementsSendTheirMessages) {
    show(idle());
    const auto icons = view->findChildren<IconButton*>();
    ASSERT_EQ(icons.size(), 2);
    EXPECT_EQ(place(*icons[1]).right(), 320 - 6 - 1) << "icon 16 from the right edge";
    for (QWidget* pressable : {static_cast<QWidget*>(icons[0]), static_cast<QWidget*>(icons[1]),
                               static_cast<QWidget*>(&only<ExitRow>()),
                               static_cast<QWidget*>(&only<ConnectionToggle>())}) {
        test::press(*pressable);
    }
    EXPECT_EQ(sent.messages,
              (std::vector<Message>{Navigate{Page::Account}, Navigate{Page::Settings},
                                    Navigate{Page::Exit}, ToggleConnection{}}));
}

TEST_F(Pages, TickChangesOnlyTheClockText) {
    show(connected_for(seconds(59)));
    const auto widgets = view->findChildren<QWidget*>();
    const QImage before = test::picture(*view);
    LayoutRequests relayouts(*view);
    show(connected_for(seconds(60)));
    EXPECT_EQ(relayouts.count, 0);
    EXPECT_EQ(view->findChildren<QWidget*>(), widgets) << "nothing rebuilt";
    EXPECT_NE(label_showing("00:01:00"), nullptr);

    // Only the clock's pixels differ.
    const QImage after = test::picture(*view);
    const QRect timer = place(*label_showing("00:01:00"));
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (!timer.contains(x, y) && before.pixel(x, y) != after.pixel(x, y)) {
                ADD_FAILURE() << "pixel " << x << "," << y << " changed";
                return;
            }
        }
    }
}

TEST_F(Pages, ExitPageMarksTheChosenRowAndEveryRowChooses) {
    AppState state = idle();
    state.page = Page::Exit;
    state.selected_exit = 3;
    show(state);
    test::save_screenshot(*view, "exit");
    const QImage image = test::picture(*view);
    const auto rows = view->findChildren<ExitRow*>();
    ASSERT_EQ(rows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        // Header 56, then a divider before each 44-high row.
        const int top = 56 + 1 + 1 + 45 * i;
        EXPECT_EQ(place(*rows[i]).top(), top) << "row " << i;
        EXPECT_EQ(image.pixelColor(300, top + 2),
                  colour(i == 3 ? ColourRole::AmberDeep : ColourRole::Surface))
            << "row " << i;
        EXPECT_EQ(image.pixelColor(300, top + 44), colour(ColourRole::Rule)) << "row " << i;
        test::press(*rows[i]);
    }
    EXPECT_EQ(sent.messages, (std::vector<Message>{ExitChosen{0}, ExitChosen{1}, ExitChosen{2},
                                                   ExitChosen{3}, ExitChosen{4}, ExitChosen{5}}));
    EXPECT_NE(label_showing("Copenhagen"), nullptr);
}

// Each page's title and back target come from the page model; the view
// shows them in the frame.
TEST_F(Pages, FramedPagesShowTitleAndGoBack) {
    for (const Page page : {Page::Exit, Page::Account, Page::Settings, Page::Protocol,
                            Page::Obfuscation, Page::PortForwarding, Page::AppInfo}) {
        const std::string name(page_title(page));
        AppState state = idle();
        state.page = page;
        show(state);
        const QImage image = test::picture(*view);
        EXPECT_EQ(image.pixelColor(5, 300), colour(ColourRole::Surface)) << name;
        EXPECT_EQ(image.pixelColor(5, 56), colour(ColourRole::Rule)) << name;
        const TextLabel* title = label_showing(QString::fromStdString(name));
        ASSERT_NE(title, nullptr) << name;
        EXPECT_EQ(place(*title).left(), 16) << name;

        // The back link's right side is 16 from the window edge, its label in primary.
        LinkButton& back = only<LinkButton>();
        EXPECT_EQ(place(back).right(), 320 - 16 - 1) << name;
        sent.messages.clear();
        test::press(back);
        EXPECT_EQ(sent.messages, std::vector<Message>{Navigate{back_page(page)}}) << name;
    }
}

// A text with no colour of its own, on a framed page, is drawn in the text colour.
TEST_F(Pages, UncolouredTextOnAFramedPageUsesTheTextColour) {
    AppState state = idle();
    state.page = Page::Settings;
    show(state);
    const TextLabel* title = label_showing("Settings");
    ASSERT_NE(title, nullptr);
    const QImage image = test::picture(*view).copy(place(*title));
    bool found = false;
    for (int y = 0; y < image.height() && !found; ++y) {
        for (int x = 0; x < image.width() && !found; ++x) {
            found = image.pixelColor(x, y) == colour(ColourRole::Text);
        }
    }
    EXPECT_TRUE(found) << "a fully inked pixel of the title";
}

// The window and the update logic together; the test stands in for the
// background operations by handing their results back.
TEST_F(Pages, ConnectAndDisconnectFromTheWindow) {
    drive(idle_with_account());

    test::press(only<ConnectionToggle>());
    test::settle();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_TRUE(std::holds_alternative<Operation>(tasks.back().form));
    EXPECT_NE(label_showing("Connecting"), nullptr);

    update(driven, Connected{tunnel()}, clock);
    show(driven);
    EXPECT_NE(label_showing("00:00:00"), nullptr);
    EXPECT_NE(label_showing("DISCONNECT"), nullptr);
    update(driven, Tick{clock.monotonic + seconds(60)}, clock);
    show(driven);
    EXPECT_NE(label_showing("00:01:00"), nullptr);

    test::press(only<ConnectionToggle>());
    test::settle();
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_TRUE(std::holds_alternative<Operation>(tasks.back().form));
    EXPECT_TRUE(driven.busy);
    EXPECT_NE(label_showing("00:01:00"), nullptr) << "still protected while disconnecting";

    update(driven, Disconnected{{}}, clock);
    show(driven);
    EXPECT_NE(label_showing("203.0.113.24"), nullptr);
    EXPECT_NE(label_showing("CONNECT"), nullptr);
}

// A press that changes the page replaces the page it came from while its own
// click is still being handled.
TEST_F(Pages, APressThatSwitchesPagesIsSafe) {
    drive(idle());

    test::press(only<ExitRow>());
    test::settle();
    EXPECT_EQ(driven.page, Page::Exit);
    const std::vector<ExitRow*> rows = visible<ExitRow>();
    ASSERT_EQ(rows.size(), 6u);
    test::press(*rows[4]);
    test::settle();
    EXPECT_EQ(driven.page, Page::Home);
    EXPECT_EQ(driven.selected_exit, 4u);
    EXPECT_NE(label_showing("Helsinki"), nullptr);
}

}  // namespace
}  // namespace velk
