#pragma once

#include <QWidget>

#include "ui/app_state.hpp"
#include "ui/clock.hpp"
#include "ui/view/pages/page_slot.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

class FocusMark;

// The window's content: draws the current page from the state alone, its
// remaining time read against the clock, and sends every user action through
// dispatch. Tab and Shift+Tab go round the page's controls in reading order
// and mark where the focus went; Escape goes Back where a page has Back. Going
// back puts the focus on the control that opened the page left.
class MainView : public QWidget {
    Q_OBJECT
public:
    MainView(Dispatch dispatch, const Clock& clock, QWidget* parent = nullptr);

    // Brings the widgets in line with the state. A page change builds the new
    // page; otherwise the shown page patches what differs.
    void show_state(const AppState& state);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void focus_opener_of(Page left);

    PageSlot<Page> page_;
    FocusMark* focus_mark_;
};

}  // namespace velk
