#include "ui/view/main_view.hpp"

namespace velk {

MainView::MainView(Dispatch dispatch, QWidget* parent)
    : QWidget(parent), dispatch_(std::move(dispatch)) {
    setAutoFillBackground(true);
}

void MainView::show_state(const AppState&) {}

}  // namespace velk
