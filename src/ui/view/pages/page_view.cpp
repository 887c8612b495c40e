#include "ui/view/pages/page_view.hpp"

namespace velk {

void PageView::show_state(const AppState&) {}

}  // namespace velk
