#include "ui/view/pages/main_view.hpp"

#include "ui/view/pages/home_page.hpp"
#include "ui/view/pages/page_body.hpp"
#include "ui/view/pages/page_frame.hpp"
#include "ui/view/widgets/flush_layout.hpp"

namespace velk {

MainView::MainView(Dispatch dispatch, QWidget* parent)
    : QWidget(parent), dispatch_(std::move(dispatch)) {
    setAutoFillBackground(true);
    flush_column(this);
}

void MainView::show_state(const AppState& state) {
    if (shown_page_ != state.page) {
        if (page_) {
            // The press that led here may still be running inside the old page.
            page_->hide();
            page_->deleteLater();
        }
        page_ = state.page == Page::Home
                    ? static_cast<PageView*>(new HomePage(dispatch_))
                    : new PageFrame(state.page, page_body(state.page, dispatch_), dispatch_);
        layout()->addWidget(page_);
        shown_page_ = state.page;
    }
    page_->show_state(state);
}

}  // namespace velk
