#include "ui/view/pages/main_view.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>

#include "ui/view/pages/home_page.hpp"
#include "ui/view/pages/page_body.hpp"
#include "ui/view/pages/page_frame.hpp"
#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/accessibility.hpp"
#include "ui/view/widgets/flush_layout.hpp"
#include "ui/view/widgets/focus_mark.hpp"
#include "ui/view/widgets/settle_layouts.hpp"

namespace velk {
namespace {

PageView* whole_page(Page page, const Dispatch& dispatch, const Clock& clock) {
    if (page == Page::Home) return new HomePage(dispatch, clock);
    return new PageFrame(page, page_body(page, dispatch, clock), dispatch);
}

}  // namespace

MainView::MainView(Dispatch dispatch, const Clock& clock, QWidget* parent)
    : QWidget(parent),
      page_(*flush_column(this), [dispatch = std::move(dispatch),
                                  &clock](Page page) { return whole_page(page, dispatch, clock); }),
      focus_mark_(new FocusMark(this)) {
    setAutoFillBackground(true);
    install_accessibility();
}

void MainView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The view holds the focus until the first Tab, so that Tab starts at the
    // first control rather than at the one Qt would pick.
    if (!focusWidget()) setFocus(Qt::OtherFocusReason);
}

void MainView::show_state(const AppState& state) {
    const std::optional<Page> left = page_.key();
    page_.show(state.page, state);
    if (left && *left != state.page && state.page == back_page(*left)) focus_opener_of(*left);
    // What a screen reader says when a page change leaves the focus here.
    const std::string_view title = page_title(state.page);
    const QString name = state.page == Page::Home ? QStringLiteral("Home") : theme::qt_text(title);
    // Qt tells assistive technology of every naming, changed or not.
    if (name != accessibleName()) setAccessibleName(name);
    settle_layouts(*window());
}

// The control that opened a page is the one that leads to it.
void MainView::focus_opener_of(Page left) {
    const Message opening = Navigate{left};
    for (auto* control : page_.page()->findChildren<MessageButton*>()) {
        if (control->message() == opening) {
            control->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void MainView::keyPressEvent(QKeyEvent* event) {
    auto* framed = qobject_cast<PageFrame*>(page_.page());
    if (event->key() == Qt::Key_Escape && framed) {
        framed->go_back();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MainView::focusNextPrevChild(bool next) {
    QWidget* focused = QApplication::focusWidget();
    // Qt asks here too when the page holding the focus is taken away for a
    // new one: the view keeps the focus, unmarked, until the next Tab.
    if (focused && focused != this && !focused->isVisible()) {
        setFocus(Qt::OtherFocusReason);
        return true;
    }
    const std::vector<QWidget*> order =
        page_.page() ? page_.page()->tab_order() : std::vector<QWidget*>{};
    if (order.empty()) return true;
    const auto at = std::find(order.begin(), order.end(), focused);
    QWidget* target = nullptr;
    if (at == order.end()) {
        target = next ? order.front() : order.back();
    } else if (next) {
        target = at + 1 == order.end() ? order.front() : *(at + 1);
    } else {
        target = at == order.begin() ? order.back() : *(at - 1);
    }
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    focus_mark_->mark(target);
    return true;
}

}  // namespace velk
