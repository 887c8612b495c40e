// Texts from the state and the servers, however long or unusual, are shown
// whole: wrapped rather than cut, and never laid over anything else.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "page_fixture.hpp"
#include "ui/view/pages/connection_toggle.hpp"
#include "ui/view/pages/status_panel.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/long_text.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

using std::chrono::seconds;
using testing_support::on_page;
using testing_support::profile_with_account;

// A Windows profile error names the whole path, wider than any line.
constexpr const char* path_error =
    "Could not read C:\\Users\\ab\\AppData\\Roaming\\VelkVPN\\account.json: The system cannot "
    "find the file specified. (os error 2)";
constexpr const char* full_ipv6 = "[2001:0db8:85a3:0000:0000:8a2e:0370:7334]:51820";
// The status panel's subtitle room at the window's width.
constexpr int subtitle_width = 320 - 2 * 16 - 2 * 32;

// Words that fill exactly this many lines of the status subtitle.
std::string text_of_lines(int lines, TextStyle style) {
    std::string text = "Could not register with the exit:";
    for (int word = 0;; ++word) {
        const std::string longer = text + (word % 2 ? " ticket" : " refused");
        const auto broken = wrapped_lines(QString::fromStdString(longer), style, subtitle_width);
        if (static_cast<int>(broken.size()) > lines) return text;
        text = longer;
    }
}

AppState with_notice(std::string notice) {
    AppState state = testing_support::idle();
    state.notice = std::move(notice);
    return state;
}

AppState connected(seconds for_how_long, std::string endpoint = "198.51.100.7:51820") {
    AppState state = testing_support::connected();
    state.connected_for = for_how_long;
    state.tunnel->endpoint = std::move(endpoint);
    return state;
}

AppState renewal_failed(std::string error) {
    AppState state = connected(seconds(59));
    state.renewal_error = std::move(error);
    return state;
}

AppState account_error(std::string error) {
    AppState state = on_page(Page::Account, profile_with_account());
    state.account_error = std::move(error);
    return state;
}

class LongTexts : public test::PageFixture {
protected:
    LongText& subtitle() const { return only<LongText>(); }
};

TEST_F(LongTexts, NothingIsCutOrLaidOverAnything) {
    const struct {
        const char* name;
        AppState state;
    } cases[] = {
        {"long_path_error_account", account_error(path_error)},
        {"long_path_error_home", with_notice(path_error)},
        {"timer_100_hours", connected(seconds(360000))},
        {"timer_1000_hours", connected(seconds(3600000))},
        {"ipv6_full_host", connected(seconds(59), full_ipv6)},
        {"ipv6_shortened_host", connected(seconds(59), "[2001:db8:85a3::8a2e:370:7334]:51820")},
        {"notice_1_line", with_notice(text_of_lines(1, TextStyle::Small))},
        {"notice_3_lines", with_notice(text_of_lines(3, TextStyle::Small))},
        {"notice_20_lines", with_notice(text_of_lines(20, TextStyle::Small))},
        {"renewal_20_lines", renewal_failed(text_of_lines(20, TextStyle::MonoSmall))},
        {"account_error_20_lines", account_error(text_of_lines(20, TextStyle::Small))},
    };
    for (const auto& c : cases) {
        show(c.state);
        test::save_screenshot(*view, c.name);
        EXPECT_EQ(test::layout_faults(*view), std::vector<std::string>{}) << c.name;
    }
}

// Qt redoes the layouts around a text that changed size one level per pass of the event loop,
// and Windows may paint between two passes. The view lays a change out whole before it returns,
// so no frame shows the text cut to its old room.
TEST_F(LongTexts, AChangeOfSizeIsLaidOutBeforeTheEventLoopRunsAgain) {
    const struct {
        const char* name;
        AppState before;
        AppState after;
    } cases[] = {
        {"address to clock", testing_support::idle(), connected(seconds(59))},
        {"clock to address", connected(seconds(59)), testing_support::idle()},
        {"notice of 1 line to 4", with_notice(text_of_lines(1, TextStyle::Small)),
         with_notice(text_of_lines(4, TextStyle::Small))},
    };
    for (const auto& c : cases) {
        show(c.before);
        view->show_state(c.after);
        EXPECT_EQ(test::layout_faults(*view), std::vector<std::string>{}) << c.name;
    }
}

// However many lines a notice has, the panel grows with it up to the room
// Home has, and past that shows whole lines that scroll.
TEST_F(LongTexts, ANoticeBeyondTheRoomScrollsByWholeLines) {
    for (const int lines : {1, 3, 20}) {
        show(with_notice(text_of_lines(lines, TextStyle::Small)));
        LongText& text = subtitle();
        const bool scrolls = lines == 20;
        EXPECT_EQ(text.lines_in_view() < text.lines(), scrolls) << lines;
        EXPECT_EQ(text.focusPolicy() == Qt::StrongFocus, scrolls) << "only then a stop for Tab";
        if (!scrolls) {
            EXPECT_EQ(text.lines(), lines);
            EXPECT_EQ(text.height(), lines * 20);
        }
        const QRect panel = place(only<StatusPanel>());
        const QRect toggle = place(only<ConnectionToggle>());
        EXPECT_GE(panel.top(), 106) << lines;
        EXPECT_EQ(toggle.top(), panel.bottom() + 1 + 32) << lines;
        EXPECT_LE(toggle.bottom(), 531) << lines << ": above the divider";
    }

    LongText& text = subtitle();
    QTest::keyClick(&text, Qt::Key_End);
    EXPECT_EQ(text.first_line_in_view() + text.lines_in_view(), text.lines());
    test::save_screenshot(*view, "notice_20_lines_end");
    QTest::keyClick(&text, Qt::Key_Home);
    EXPECT_EQ(text.first_line_in_view(), 0);
    QTest::keyClick(&text, Qt::Key_Down);
    EXPECT_EQ(text.first_line_in_view(), 1);
    QWheelEvent notch_down(QPointF(10, 10), text.mapToGlobal(QPointF(10, 10)), {}, {0, -120},
                           Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&text, &notch_down);
    EXPECT_EQ(text.first_line_in_view(), 4) << "three lines a notch";

    show(with_notice("Could not register with the exit: refused"));
    EXPECT_EQ(subtitle().first_line_in_view(), 0) << "a new text shows from its start";
}

TEST_F(LongTexts, APathBreaksInsideWhereNoSpaceIsLeftAndLosesNothing) {
    for (const AppState& state : {account_error(path_error), with_notice(path_error)}) {
        show(state);
        const TextLabel* line = nullptr;
        for (TextLabel* label : visible<TextLabel>()) {
            if (label->text().starts_with("Could not read")) line = label;
        }
        ASSERT_NE(line, nullptr);
        const auto broken = wrapped_lines(line->shown_text(), line->style(), line->width());
        EXPECT_GE(broken.size(), 3u);
        QString joined;
        for (const QString& part : broken) joined += part;
        EXPECT_EQ(joined.toStdString(), path_error);
    }
}

TEST_F(LongTexts, TheClockUsesThePanelsRoomBeforeTakingASecondLine) {
    const struct {
        seconds connected_for;
        const char* shown;
        int lines;
    } cases[] = {
        {seconds(359999), "99:59:59", 1},
        {seconds(360000), "100:00:00", 1},
        {seconds(3600000), "1000:00:00", 2},
    };
    for (const auto& c : cases) {
        show(connected(c.connected_for));
        const TextLabel* timer = label_showing(c.shown);
        ASSERT_NE(timer, nullptr) << c.shown;
        EXPECT_EQ(timer->height(), c.lines * 48) << c.shown;
        EXPECT_EQ(place(*timer).left(), 16 + 32) << c.shown;
    }
}

TEST_F(LongTexts, ALongAddressTakesLinesOfItsOwnAboveTheOtherTexts) {
    show(connected(seconds(59), full_ipv6));
    const TextLabel* address = label_showing("2001:0db8:85a3:0000:0000:8a2e:0370:7334");
    const TextLabel* protocol = label_showing("WG");
    const TextLabel* port = label_showing("51820");
    ASSERT_TRUE(address && protocol && port);
    EXPECT_EQ(place(*address).left(), 16);
    EXPECT_EQ(place(*protocol).left(), 16);
    EXPECT_EQ(place(*protocol).top(), place(*address).bottom() + 1);
    EXPECT_EQ(place(*port).top(), place(*protocol).top());
    // The bar keeps the room a single line has around it: 13 under the divider, 14 at the foot.
    EXPECT_EQ(place(*protocol).bottom() + 1 + 14, 580);
    EXPECT_EQ(test::picture(*view).pixelColor(300, place(*address).top() - 14),
              theme::colour(ColourRole::Rule));
}

}  // namespace
}  // namespace velk
