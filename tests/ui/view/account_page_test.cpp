/*
 * Checks the Account page at the widget level through PageFixture. show renders a given state, and
 * drive also records what the page sends in sent.messages. The first test reads the column holding
 * the text field as lines through describe, then checks order, padding, spacing and width. It also
 * checks that an error is painted in the danger colour. The others check that text fits the
 * 320-wide window, that the wording differs between Account and Home, and which messages each
 * keystroke, Enter key and press sends.
 */
#include <gtest/gtest.h>
#include <QLayout>
#include <QTest>

#include "page_fixture.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/action_button.hpp"
#include "ui/view/widgets/link_button.hpp"
#include "ui/view/widgets/text_field.hpp"
#include "ui_states.hpp"

namespace velk {
namespace {

// 56 for the header plus 1 for the divider gives 57; the first child sits 24 lower, at 81.
constexpr int body_top = 56 + 1;  // under the frame's header and divider

using testing_support::on_page;
using testing_support::profile_with_account;

// A column child as a line of text: what a reader of the page would name it.
std::string describe(QWidget* widget) {
    // Fields are named by placeholder and links as "link". Other widgets, such as buttons and
    // value rows, join their labels' texts with " | ", as in "ACCOUNT NUMBER | 1234 5678 9012 3456
    // 7890".
    if (auto* field = qobject_cast<TextField*>(widget)) {
        return "field: " + field->placeholderText().toStdString();
    }
    if (qobject_cast<LinkButton*>(widget)) return "link";
    if (auto* label = qobject_cast<TextLabel*>(widget)) return label->shown_text().toStdString();
    std::string texts;
    for (TextLabel* label : widget->findChildren<TextLabel*>()) {
        texts += (texts.empty() ? "" : " | ") + label->shown_text().toStdString();
    }
    return texts;
}

// Scans every pixel, edges included, and stops at the first one exactly in the role's colour.
bool inked_in(const QImage& image, const QRect& area, ColourRole role) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == theme::colour(role)) return true;
        }
    }
    return false;
}

class AccountView : public test::PageFixture {
protected:
    // The shown children of the column holding the page's text field, top to bottom.
    std::vector<QWidget*> column() const {
        // The column is the layout of the text field's parent, since each body shows one field.
        QLayout* layout = only<TextField>().parentWidget()->layout();
        std::vector<QWidget*> children;
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* child = layout->itemAt(i)->widget();
            // Children hidden relative to the view are skipped, so the list is what a reader sees.
            if (child && child->isVisibleTo(view.get())) children.push_back(child);
        }
        return children;
    }

    TextField& field() const { return only<TextField>(); }

    ActionButton& button(const char* label) const {
        for (ActionButton* button : visible<ActionButton>()) {
            // A button matches when its joined label text equals the label exactly.
            if (describe(button) == label) return *button;
        }
        ADD_FAILURE() << "no button " << label;
        return *visible<ActionButton>().front();
    }

    LinkButton& add_time() const {
        for (LinkButton* link : visible<LinkButton>()) {
            // Links in the header sit above body_top; the first link below it is the add-time
            // link.
            if (place(*link).top() > body_top) return *link;
        }
        ADD_FAILURE() << "no link in the body";
        return *visible<LinkButton>().front();
    }
};

TEST_F(AccountView, BodiesFollowTheProfileWithTheErrorLast) {
    const std::string error = "Could not reach the account service: <b>builder error</b>";
    const std::vector<std::string> no_account = {
        "An account is a random number. No email, no name, no password.", "CREATE ACCOUNT", "OR",
        "field: Account number", "I HAVE AN ACCOUNT NUMBER"};
    const auto account = [](const char* time_left) {
        return std::vector<std::string>{"ACCOUNT NUMBER | 1234 5678 9012 3456 7890",
                                        std::string("TIME LEFT | ") + time_left,
                                        "field: Voucher code", "REDEEM", "link"};
    };
    const auto plus_error = [&](std::vector<std::string> children) {
        children.push_back(error);
        return children;
    };
    const auto paid = [](std::optional<std::uint64_t> paid_until, std::optional<std::string> err) {
        AppState state = on_page(Page::Account, profile_with_account());
        state.paid_until = paid_until;
        state.account_error = std::move(err);
        return state;
    };
    AppState no_account_error = on_page(Page::Account, default_profile());
    no_account_error.account_error = error;
    const std::uint64_t now = clock.unix;

    // At a fixed clock, paid_until equal to now reads "None", now + 5 days + 3600 reads "5 days",
    // and now + 7200 reads "2 hours".
    const struct {
        const char* name;
        AppState state;
        std::vector<std::string> children;
    } cases[] = {
        {"account_before_profile", on_page(Page::Account, std::nullopt), no_account},
        {"account_without_account", on_page(Page::Account, default_profile()), no_account},
        {"account_no_status", paid(std::nullopt, std::nullopt), account("\u2014")},
        {"account_time_over", paid(now, std::nullopt), account("None")},
        {"account_time_left", paid(now + 5 * 86400 + 3600, std::nullopt), account("5 days")},
        {"account_error_without_account", no_account_error, plus_error(no_account)},
        {"account_error_with_account", paid(now + 7200, error), plus_error(account("2 hours"))},
    };
    for (const auto& c : cases) {
        show(c.state);
        test::save_screenshot(*view, c.name);
        const std::vector<QWidget*> children = column();
        std::vector<std::string> described;
        for (QWidget* child : children) described.push_back(describe(child));
        EXPECT_EQ(described, c.children) << c.name;

        // Padding 24 above and 16 at the sides, 16 between children; buttons and
        // fields span the width, the link only its label.
        ASSERT_FALSE(children.empty()) << c.name;
        // 57 + 24 = 81.
        EXPECT_EQ(place(*children.front()).top(), body_top + 24) << c.name;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const QRect at = place(*children[i]);
            EXPECT_EQ(at.left(), 16) << c.name << " " << described[i];
            if (i > 0) {
                // bottom() + 1 is the first row under the previous child, and the gap adds 16
                // more.
                EXPECT_EQ(at.top(), place(*children[i - 1]).bottom() + 1 + 16)
                    << c.name << " " << described[i];
            }
            const bool full_width =
                qobject_cast<ActionButton*>(children[i]) || qobject_cast<TextField*>(children[i]);
            if (full_width) {
                // 320 less 16 on each side gives 288.
                EXPECT_EQ(at.width(), 288) << c.name << " " << described[i];
            }
        }
        if (c.state.account_error) {
            const QImage image = test::picture(*view);
            // The error is the last child and must hold at least one pixel in the Danger colour.
            EXPECT_TRUE(inked_in(image, place(*children.back()), ColourRole::Danger)) << c.name;
        }
    }
}

TEST_F(AccountView, NumberAndPaidTimeFitTheWindow) {
    AppState state = on_page(Page::Account, profile_with_account());
    // Forty days and a minute gives a long time-left text to test the fit.
    state.paid_until = clock.unix + 40 * 86400 + 60;
    show(state);
    // Nothing may be cut off at the window's right edge, whatever is shown.
    for (TextLabel* label : visible<TextLabel>()) {
        // 320 - 16 - 1 = 303, the last pixel column inside the right padding.
        EXPECT_LE(place(*label).right(), 320 - 16 - 1) << label->shown_text().toStdString();
        // A label shorter than its height for its width would clip wrapped lines.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()))
            << label->shown_text().toStdString();
    }
}

// The same state on Home reads "No time left" where the Account page reads None.
TEST_F(AccountView, PaidTimeEndingNowIsNoneHereAndNoTimeLeftAtHome) {
    AppState state = on_page(Page::Account, profile_with_account());
    // Paid time ending exactly now counts as over.
    state.paid_until = clock.unix;
    show(state);
    EXPECT_NE(label_showing("None"), nullptr);
    state.page = Page::Home;
    show(state);
    EXPECT_NE(label_showing("No time left"), nullptr);
}

TEST_F(AccountView, FieldsSendEveryEditAndEnterMatchesTheButton) {
    drive(on_page(Page::Account, default_profile()));
    field().setFocus();
    // Each keystroke sends the whole text so far, so six characters give six messages.
    QTest::keyClicks(&field(), "12-3 4");
    EXPECT_EQ(sent.messages,
              (std::vector<Message>{AccountInputChanged{"1"}, AccountInputChanged{"12"},
                                    AccountInputChanged{"12-"}, AccountInputChanged{"12-3"},
                                    AccountInputChanged{"12-3 "}, AccountInputChanged{"12-3 4"}}));
    sent.messages.clear();
    QTest::keyClick(&field(), Qt::Key_Return);
    // Enter and the button both send the same raw text. After this, the page is expected to show
    // the digit-count hint.
    test::press(button("I HAVE AN ACCOUNT NUMBER"));
    test::settle();
    EXPECT_EQ(sent.messages,
              (std::vector<Message>{UseAccountNumber{"12-3 4"}, UseAccountNumber{"12-3 4"}}))
        << "the text unchanged, separators included";
    EXPECT_NE(label_showing("An account number has 20 digits."), nullptr);
    EXPECT_EQ(field().text(), "12-3 4") << "the field keeps what was typed";

    sent.messages.clear();
    test::press(button("CREATE ACCOUNT"));
    EXPECT_EQ(sent.messages, std::vector<Message>{CreateAccount{}});

    // With an account: an empty voucher is still sent, then a typed one as it stands.
    drive(on_page(Page::Account, profile_with_account()));
    sent.messages.clear();
    test::press(button("REDEEM"));
    test::settle();
    field().setFocus();
    QTest::keyClicks(&field(), " ab ");
    // The keypad Enter key also redeems, like Return.
    QTest::keyClick(&field(), Qt::Key_Enter);
    test::press(button("REDEEM"));
    test::press(add_time());
    // The empty redeem is sent first, and edits keep their spaces. Both redeems send " ab "
    // untrimmed, and the link sends AddTime.
    EXPECT_EQ(sent.messages,
              (std::vector<Message>{RedeemVoucher{""}, VoucherInputChanged{" "},
                                    VoucherInputChanged{" a"}, VoucherInputChanged{" ab"},
                                    VoucherInputChanged{" ab "}, RedeemVoucher{" ab "},
                                    RedeemVoucher{" ab "}, AddTime{}}));
}

}  // namespace
}  // namespace velk
