#pragma once

#include "ui/clock.hpp"
#include "ui/view/pages/account_content.hpp"
#include "ui/view/pages/page_slot.hpp"
#include "ui/view/pages/page_view.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

// The body of the Account page: without an account, the ways to get one;
// with one, its number, the time left, a voucher field and the way to the
// web site. The last failure of an account operation closes either body.
// A result that arrives while the page is shown is announced.
class AccountPage : public PageView {
    Q_OBJECT
public:
    AccountPage(Dispatch dispatch, const Clock& clock, QWidget* parent = nullptr);

    void show_state(const AppState& state) override;

private:
    PageSlot<bool> body_;  // keyed by whether the profile holds an account
    const Clock& clock_;
    std::optional<AccountResults> shown_;  // none before the first showing
};

}  // namespace velk
