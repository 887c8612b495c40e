#pragma once

#include <QWidget>
#include <optional>

#include "ui/app_state.hpp"
#include "ui/view/widgets/dispatch.hpp"

namespace velk {

class PageView;

// The window's content: draws the current page from the state alone and sends
// every user action through dispatch.
class MainView : public QWidget {
    Q_OBJECT
public:
    explicit MainView(Dispatch dispatch, QWidget* parent = nullptr);

    // Brings the widgets in line with the state. A page change builds the new
    // page; otherwise the shown page patches what differs.
    void show_state(const AppState& state);

private:
    Dispatch dispatch_;
    std::optional<Page> shown_page_;
    PageView* page_ = nullptr;
};

}  // namespace velk
