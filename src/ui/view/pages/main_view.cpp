#include "ui/view/pages/main_view.hpp"

#include "ui/view/pages/home_page.hpp"
#include "ui/view/pages/page_body.hpp"
#include "ui/view/pages/page_frame.hpp"
#include "ui/view/widgets/flush_layout.hpp"

namespace velk {
namespace {

PageView* whole_page(Page page, const Dispatch& dispatch, const Clock& clock) {
    if (page == Page::Home) return new HomePage(dispatch, clock);
    return new PageFrame(page, page_body(page, dispatch, clock), dispatch);
}

}  // namespace

MainView::MainView(Dispatch dispatch, const Clock& clock, QWidget* parent)
    : QWidget(parent),
      page_(*flush_column(this), [dispatch = std::move(dispatch), &clock](Page page) {
          return whole_page(page, dispatch, clock);
      }) {
    setAutoFillBackground(true);
}

void MainView::show_state(const AppState& state) {
    page_.show(state.page, state);
}

}  // namespace velk
