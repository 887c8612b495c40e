#pragma once

#include <optional>

#include "ui/view/pages/page_view.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

// The body of the Account page: without an account, the ways to get one;
// with one, its number, the time left, a voucher field and the way to the
// web site. The last failure of an account operation closes either body.
class AccountPage : public PageView {
    Q_OBJECT
public:
    explicit AccountPage(Dispatch dispatch, QWidget* parent = nullptr);

    void show_state(const AppState& state) override;

private:
    Dispatch dispatch_;
    std::optional<bool> with_account_;
    PageView* body_ = nullptr;
};

}  // namespace velk
