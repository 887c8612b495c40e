#pragma once

#include "ui/view/pages/page_view.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

class Chip;
class ListRow;

// The body of the Port forwarding page: one row that is the switch as a whole,
// its chip showing the setting, and a fixed note.
class PortForwardingPage : public PageView {
    Q_OBJECT
public:
    explicit PortForwardingPage(const Dispatch& dispatch, QWidget* parent = nullptr);

    void show_state(const AppState& state) override;

private:
    ListRow* row_;
    Chip* chip_;
};

}  // namespace velk
