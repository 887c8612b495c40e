#include "ui/view/pages/page_view.hpp"

#include <algorithm>

namespace velk {

void PageView::show_state(const AppState&) {}

std::vector<QWidget*> PageView::tab_order() const {
    std::vector<QWidget*> controls;
    for (QWidget* widget : findChildren<QWidget*>()) {
        const bool reachable = (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
                               widget->isVisibleTo(this);
        if (reachable) controls.push_back(widget);
    }
    const auto at = [this](const QWidget* widget) { return widget->mapTo(this, QPoint(0, 0)); };
    std::stable_sort(controls.begin(), controls.end(), [&at](QWidget* a, QWidget* b) {
        const QPoint pa = at(a);
        const QPoint pb = at(b);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return controls;
}

}  // namespace velk
