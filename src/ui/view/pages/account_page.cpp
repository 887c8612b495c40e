#include "ui/view/pages/account_page.hpp"

#include <QVBoxLayout>

#include "ui/view/pages/account_content.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/action_button.hpp"
#include "ui/view/widgets/announcer.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/labelled_value.hpp"
#include "ui/view/widgets/link_button.hpp"
#include "ui/view/widgets/long_text.hpp"
#include "ui/view/widgets/text_field.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {
namespace {

// The body on top at its own height, the free room below it.
QBoxLayout& column_over_stretch(QWidget* page) {
    QVBoxLayout* column = flush_column(page);
    column->addStretch(1);
    return *column;
}

QVBoxLayout* body_column(QWidget* body) {
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(theme::side_inset, 24, theme::side_inset, 24);
    layout->setSpacing(16);
    return layout;
}

// The failure line: last in the column while there is a failure to show; a
// hidden widget takes no room and no spacing. A text longer than the room
// left scrolls rather than running off the window.
TextLabel* error_line() {
    auto* line = new LongText("", TextStyle::Small, ColourRole::Danger);
    line->hide();
    return line;
}

void show_error(TextLabel& line, const std::optional<std::string>& error) {
    if (error) line.set_text(*error);
    line.setHidden(!error);
}

// The field and its button send the same message, carrying the text as the
// state holds it now.
template <class Submit>
void show_entry(TextField& field, ActionButton& button, const std::string& input) {
    const Submit submit{input};
    field.show_field(input, submit);
    button.set_message(submit);
}

class NoAccountBody : public PageView {
public:
    explicit NoAccountBody(const Dispatch& dispatch)
        : field_(new TextField(
              "Account number", "",
              [](std::string text) { return Message(AccountInputChanged{std::move(text)}); },
              UseAccountNumber{}, dispatch)),
          use_(new ActionButton("I have an account number", ActionKind::Secondary,
                                UseAccountNumber{}, dispatch)),
          error_(error_line()) {
        QVBoxLayout* layout = body_column(this);
        layout->addWidget(
            wrapping_label("An account is a random number. No email, no name, no password.",
                           TextStyle::Small, ColourRole::Muted));
        layout->addWidget(
            new ActionButton("Create account", ActionKind::Primary, CreateAccount{}, dispatch));
        layout->addWidget(new TextLabel("or", TextStyle::Caption, ColourRole::Muted));
        layout->addWidget(field_);
        layout->addWidget(use_);
        layout->addWidget(error_);
    }

    void show_state(const AppState& state) override {
        show_entry<UseAccountNumber>(*field_, *use_, state.account_input);
        show_error(*error_, state.account_error);
    }

private:
    TextField* field_;
    ActionButton* use_;
    TextLabel* error_;
};

class AccountBody : public PageView {
public:
    AccountBody(const Dispatch& dispatch, const Clock& clock)
        // The grouped number is wider than the page at the display size; it
        // wraps between groups rather than losing digits at the edge.
        : number_(wrapping_label("", TextStyle::Display, ColourRole::Text)),
          time_left_(wrapping_label("", TextStyle::Display, ColourRole::Text)),
          field_(new TextField(
              "Voucher code", "",
              [](std::string text) { return Message(VoucherInputChanged{std::move(text)}); },
              RedeemVoucher{}, dispatch)),
          redeem_(new ActionButton("Redeem", ActionKind::Secondary, RedeemVoucher{}, dispatch)),
          error_(error_line()),
          clock_(clock) {
        QVBoxLayout* layout = body_column(this);
        layout->addWidget(labelled_value("Account number", number_));
        layout->addWidget(labelled_value("Time left", time_left_));
        layout->addWidget(field_);
        layout->addWidget(redeem_);
        layout->addWidget(new LinkButton("Add time", AddTime{}, dispatch), 0, Qt::AlignLeft);
        layout->addWidget(error_);
    }

    void show_state(const AppState& state) override {
        // Time left is read from the clock at each showing; nothing here
        // schedules one.
        const std::optional<AccountValues> values = account_values(state, clock_.unix_now());
        number_->set_text(values->number);
        time_left_->set_text(values->time_left);
        show_entry<RedeemVoucher>(*field_, *redeem_, state.voucher_input);
        show_error(*error_, state.account_error);
    }

private:
    TextLabel* number_;
    TextLabel* time_left_;
    TextField* field_;
    ActionButton* redeem_;
    TextLabel* error_;
    const Clock& clock_;
};

}  // namespace

AccountPage::AccountPage(Dispatch dispatch, const Clock& clock, QWidget* parent)
    : PageView(parent),
      body_(column_over_stretch(this),
            [dispatch = std::move(dispatch), &clock](bool with_account) -> PageView* {
                if (with_account) return new AccountBody(dispatch, clock);
                return new NoAccountBody(dispatch);
            }),
      clock_(clock) {}

void AccountPage::show_state(const AppState& state) {
    body_.show(has_account(state), state);
    // The page opened afresh is read as a whole; only a result arriving on it is told.
    if (shown_) {
        const auto announcement = account_announcement(*shown_, state, clock_.unix_now());
        if (announcement)
            announce(*this, QString::fromStdString(*announcement), AnnouncementKind::Result);
    }
    shown_ = account_results(state);
}

}  // namespace velk
