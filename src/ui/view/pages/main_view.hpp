#pragma once

#include <QWidget>

#include "ui/app_state.hpp"
#include "ui/clock.hpp"
#include "ui/view/pages/page_slot.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

// The window's content: draws the current page from the state alone, its
// remaining time read against the clock, and sends every user action through
// dispatch.
class MainView : public QWidget {
    Q_OBJECT
public:
    MainView(Dispatch dispatch, const Clock& clock, QWidget* parent = nullptr);

    // Brings the widgets in line with the state. A page change builds the new
    // page; otherwise the shown page patches what differs.
    void show_state(const AppState& state);

private:
    PageSlot<Page> page_;
};

}  // namespace velk
