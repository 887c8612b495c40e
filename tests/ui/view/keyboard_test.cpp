// The window driven by the keyboard alone: Tab and Shift+Tab in reading
// order, Space and Enter to press, and a mark of where the focus went.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>

#include "page_fixture.hpp"
#include "ui/view/pages/connection_toggle.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/focus_mark.hpp"
#include "ui/view/widgets/icon_button.hpp"
#include "ui/view/widgets/link_button.hpp"
#include "ui/view/widgets/list_row.hpp"
#include "ui/view/widgets/text_field.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

using testing_support::on_page;
using testing_support::profile_with_account;

// Drives the view only through simulated key presses. It names whatever QApplication reports as
// focused, so that each case can be written as the words a user would read.
class Keyboard : public test::PageFixture {
protected:
    // The view must be the active window, otherwise QApplication::focusWidget stays null and Tab
    // has nothing to move.
    void SetUp() override {
        PageFixture::SetUp();
        activate();
    }

    void activate() { QApplication::setActiveWindow(view.get()); }

    // A key as the user presses it: to whatever has the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // The key goes to the focused widget, as a real key press would, or to the view when
        // nothing has focus. settle() lets queued events run before the next check.
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : view.get(), key, modifiers);
        test::settle();
    }

    // What the focus is on, as a reader would name it.
    std::string focused() const {
        // Focus on the view itself is reported separately from focus on a control, because several
        // steps expect the focus to rest on the view after a page change.
        QWidget* widget = QApplication::focusWidget();
        if (!widget) return "nothing";
        if (widget == view.get()) return "the view";
        if (auto* field = qobject_cast<TextField*>(widget)) {
            return "field " + field->placeholderText().toStdString();
        }
        if (qobject_cast<IconButton*>(widget)) {
            // The two icon buttons look alike, so their position decides: the one whose left edge
            // is before x 260 is the account icon.
            return place(*widget).left() < 260 ? "account icon" : "settings icon";
        }
        if (qobject_cast<LinkButton*>(widget)) {
            // A link button in the 56 px header is Back, and any lower link button is Add time.
            return place(*widget).top() < 56 ? "BACK" : "ADD TIME";
        }
        // Other controls are named by the text of their first TextLabel, or by their class name
        // when they have none.
        QList<TextLabel*> labels = widget->findChildren<TextLabel*>();
        return labels.isEmpty() ? widget->metaObject()->className()
                                : labels.front()->shown_text().toStdString();
    }

    // Dereferences the lookup, so the view must already hold a FocusMark whenever this is called.
    FocusMark& mark() const { return *view->findChild<FocusMark*>(); }
    bool marked() const { return mark().isVisible(); }
};

// The view takes the focus first, so the first Tab lands on the page's first control. The loop
// presses Tab once for each expected stop.
TEST_F(Keyboard, TabGoesRoundEachPageInReadingOrderAndShiftTabBack) {
    AppState choice = on_page(Page::Account, default_profile());
    AppState account = on_page(Page::Account, profile_with_account());
    const struct {
        const char* name;
        AppState state;
        std::vector<std::string> order;
    } cases[] = {
        {"home", testing_support::idle(), {"account icon", "settings icon", "NO", "CONNECT"}},
        {"account choice",
         choice,
         {"CREATE ACCOUNT", "field Account number", "I HAVE AN ACCOUNT NUMBER", "BACK"}},
        {"account", account, {"field Voucher code", "REDEEM", "ADD TIME", "BACK"}},
        {"exit", on_page(Page::Exit), {"NO", "NO", "SE", "DK", "FI", "DE", "BACK"}},
        {"settings",
         on_page(Page::Settings),
         {"Protocol", "Obfuscation", "Port forwarding", "App info", "QUIT", "BACK"}},
        {"protocol", on_page(Page::Protocol), {"WireGuard", "OpenVPN", "BACK"}},
        {"port forwarding", on_page(Page::PortForwarding), {"Forward a port", "BACK"}},
        {"app info", on_page(Page::AppInfo), {"BACK"}},
    };
    for (const auto& c : cases) {
        show(c.state);
        view->setFocus();
        std::vector<std::string> forward;
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            key(Qt::Key_Tab);
            forward.push_back(focused());
        }
        EXPECT_EQ(forward, c.order) << c.name;
        // One more Tab must wrap round to the first control, and Shift+Tab from there must go back
        // to the last. For home: after CONNECT comes the account icon, then back to CONNECT.
        key(Qt::Key_Tab);
        EXPECT_EQ(focused(), c.order.front()) << c.name << ": round to the first";
        key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), c.order.back()) << c.name << ": Shift+Tab back to the last";
        // Backtab must also move back, one more step: from CONNECT on home it reaches NO.
        key(Qt::Key_Backtab);
        if (c.order.size() > 1) {
            EXPECT_EQ(focused(), c.order[c.order.size() - 2]) << c.name;
        }
    }
}

// Four Tabs reach CONNECT on home. Space, Return and the keypad's Enter must each send one
// ToggleConnection.
TEST_F(Keyboard, SpaceAndEnterPressWhatHasTheFocus) {
    show(testing_support::idle());
    for (int i = 0; i < 4; ++i) key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "CONNECT");
    key(Qt::Key_Space);
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    EXPECT_EQ(sent.messages, std::vector<Message>(3, ToggleConnection{}));

    sent.messages.clear();
    // One Shift+Tab from CONNECT reaches the NO row, and Return on it asks for the Exit page.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), "NO");
    key(Qt::Key_Return);
    EXPECT_EQ(sent.messages, std::vector<Message>{Navigate{Page::Exit}});
}

TEST_F(Keyboard, TheMarkShowsOnlyWhereTabMovedTheFocus) {
    drive(testing_support::idle());
    // The view is activated again after drive(), so key presses reach it.
    activate();
    for (int i = 0; i < 4; ++i) key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "CONNECT");
    ASSERT_TRUE(marked());
    test::save_screenshot(*view, "keyboard_focus_on_switch");
    // A 1 px amber outline 2 px outside the control.
    const QRect toggle = place(only<ConnectionToggle>());
    // The mark is a 1 px line with a 2 px gap, so its outer edge lies 3 px outside the control on
    // every side.
    EXPECT_EQ(mark().geometry(), toggle.adjusted(-3, -3, 3, 3));
    const QImage image = test::picture(*view);
    const QColor amber = theme::colour(ColourRole::Success);
    EXPECT_EQ(image.pixelColor(toggle.center().x(), toggle.top() - 3), amber);
    EXPECT_EQ(image.pixelColor(toggle.left() - 3, toggle.center().y()), amber);
    // The pixel 2 px above the control lies in the gap and must not be amber; the outline is at 3
    // px.
    EXPECT_NE(image.pixelColor(toggle.center().x(), toggle.top() - 2), amber);

    // Pressed by mouse, the control keeps the focus but loses the mark.
    test::press(only<ConnectionToggle>());
    test::settle();
    EXPECT_EQ(focused(), "CONNECT");
    EXPECT_FALSE(marked());

    // A full-width row is marked inside the window's edges.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), "NO");
    // A row at y 61 with height 44 spans the whole 320 px width. Its mark grows only vertically,
    // from 58 to 108, and keeps x from 0 to 320 instead of reaching to −3.
    EXPECT_EQ(mark().geometry(), QRect(0, 61 - 3, 320, 44 + 6));

    // Enter leads to another page: the focus stays with the view, unmarked,
    // and the next Tab starts at the new page's first control.
    key(Qt::Key_Return);
    ASSERT_EQ(driven.page, Page::Exit);
    // After navigating, the focus rests on the view, so the next Tab starts from the new page's
    // first control instead of a control left over from the old page.
    EXPECT_EQ(focused(), "the view");
    EXPECT_FALSE(marked());
    test::save_screenshot(*view, "keyboard_after_page_change");
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), "NO");
    EXPECT_TRUE(marked());
}

TEST_F(Keyboard, AClickedControlShowsNoMark) {
    drive(testing_support::idle());
    activate();
    test::press(only<ConnectionToggle>());
    test::settle();
    EXPECT_FALSE(marked());
    // The last icon button is the settings icon, so this mouse press opens Settings, still without
    // a mark.
    test::press(*visible<IconButton>().back());
    test::settle();
    EXPECT_EQ(driven.page, Page::Settings);
    EXPECT_FALSE(marked());
}

// State carries over from step to step, because drive() applies each message. Going back puts the
// focus on the control that opened the page: Escape from Protocol focuses the Protocol row, and a
// second Escape focuses the settings icon.
TEST_F(Keyboard, EscapeGoesBackAndGoingBackFocusesWhatOpenedThePage) {
    drive(testing_support::idle());
    activate();
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const auto tab = std::pair(Qt::Key_Tab, Qt::KeyboardModifiers{});
    const auto back_tab = std::pair(Qt::Key_Tab, Qt::KeyboardModifiers{Qt::ShiftModifier});
    const auto enter = std::pair(Qt::Key_Return, Qt::KeyboardModifiers{});
    const auto escape = std::pair(Qt::Key_Escape, Qt::KeyboardModifiers{});
    const struct {
        const char* step;
        Keys keys;
        std::vector<Message> sent;
        std::string focus;
    } steps[] = {
        {"Escape on Home", {escape}, {}, "the view"},
        {"to Settings", {tab, tab, enter}, {Navigate{Page::Settings}}, "the view"},
        {"on to Protocol", {tab, enter}, {Navigate{Page::Protocol}}, "the view"},
        {"Escape", {escape}, {Navigate{Page::Settings}}, "Protocol"},
        {"Escape again", {escape}, {Navigate{Page::Home}}, "settings icon"},
        {"to the exits", {tab, enter}, {Navigate{Page::Exit}}, "the view"},
        {"Oslo chosen", {tab, tab, enter}, {ExitChosen{1}}, "NO"},
        {"Back pressed on Account",
         {back_tab, back_tab, enter, back_tab, enter},
         {Navigate{Page::Account}, Navigate{Page::Home}},
         "account icon"},
    };
    // The messages are cleared before each step, so every step is checked only against what its
    // own keys sent.
    for (const auto& s : steps) {
        sent.messages.clear();
        for (const auto& [pressed, modifiers] : s.keys) key(pressed, modifiers);
        EXPECT_EQ(sent.messages, s.sent) << s.step;
        EXPECT_EQ(focused(), s.focus) << s.step;
        EXPECT_FALSE(marked()) << s.step;
    }
}

// A focused text field shows focus through its own border in the success colour, so no separate
// mark is drawn around it. The next control, Redeem, does get the mark.
TEST_F(Keyboard, TheTextFieldKeepsItsOwnBorderForAMark) {
    show(on_page(Page::Account, profile_with_account()));
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), "field Voucher code");
    EXPECT_FALSE(marked());
    const QRect field = place(only<TextField>());
    EXPECT_EQ(test::picture(*view).pixelColor(field.center().x(), field.top()),
              theme::colour(ColourRole::Success));
    key(Qt::Key_Tab);
    EXPECT_TRUE(marked()) << "the Redeem button after it";
}

}  // namespace
}  // namespace velk
