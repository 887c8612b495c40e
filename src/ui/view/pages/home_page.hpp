#pragma once

#include "ui/clock.hpp"
#include "ui/view/pages/page_view.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

class ConnectionToggle;
class ExitRow;
class StatusPanel;
class TextLabel;

// The main page: wordmark and the two header icons, the chosen exit, the
// status panel over the connect switch, and the information line.
class HomePage : public PageView {
    Q_OBJECT
public:
    HomePage(const Dispatch& dispatch, const Clock& clock, QWidget* parent = nullptr);

    void show_state(const AppState& state) override;

private:
    ExitRow* exit_row_;
    StatusPanel* status_panel_;
    ConnectionToggle* toggle_;
    TextLabel* address_;
    TextLabel* protocol_;
    TextLabel* port_;
    TextLabel* throughput_;
    const Clock& clock_;
};

}  // namespace velk
