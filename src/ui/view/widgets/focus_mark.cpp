#include "ui/view/widgets/focus_mark.hpp"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/device_pixels.hpp"

namespace velk {
namespace {

constexpr int gap = 2;

}  // namespace

FocusMark::FocusMark(QWidget* view) : QWidget(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != control_) clear();
    });
}

void FocusMark::mark(QWidget* control) {
    clear();
    if (qobject_cast<QLineEdit*>(control)) return;
    control_ = control;
    for (QWidget* widget = control; widget && widget != parentWidget();
         widget = widget->parentWidget()) {
        watched_.emplace_back(widget);
    }
    // Sees every press of a mouse button, and every move of the control.
    qApp->installEventFilter(this);
    follow();
    if (!control_) return;
    raise();
    show();
}

void FocusMark::clear() {
    if (!control_ && watched_.empty()) return;
    qApp->removeEventFilter(this);
    watched_.clear();
    control_ = nullptr;
    hide();
}

void FocusMark::follow() {
    if (!control_ || !control_->isVisible()) {
        clear();
        return;
    }
    const QRect place(control_->mapTo(parentWidget(), QPoint(0, 0)), control_->size());
    const int outside = gap + theme::rule_thickness;
    setGeometry(place.adjusted(-outside, -outside, outside, outside) & parentWidget()->rect());
    update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            clear();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
            if (std::any_of(
                    watched_.begin(), watched_.end(),
                    [watched](const QPointer<QWidget>& widget) { return widget == watched; })) {
                follow();
            }
            break;
        default:
            break;
    }
    return false;
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw_frame(painter, rect(), theme::colour(ColourRole::Success));
}

}  // namespace velk
