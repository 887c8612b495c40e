#include "ui/view/pages/status_dot.hpp"

#include <QPainter>
#include <QPainterPath>

#include "ui/view/theme/theme.hpp"

namespace velk {

StatusDot::StatusDot(StatusKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setFixedSize(9, 9);
}

void StatusDot::set_kind(StatusKind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    update();
}

void StatusDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(4.5, 4.5);
    QPainterPath path;
    switch (kind_) {
        case StatusKind::Unprotected:
            path.addEllipse(centre, 3.75, 3.75);
            painter.strokePath(path, QPen(theme::colour(ColourRole::Slate), 1.5, Qt::SolidLine,
                                          Qt::FlatCap, Qt::MiterJoin));
            return;
        case StatusKind::Protected:
            path.addEllipse(centre, 4.5, 4.5);
            painter.fillPath(path, theme::colour(ColourRole::Success));
            return;
        case StatusKind::Fault:
            path.moveTo(4.5, 0);
            path.lineTo(9, 9);
            path.lineTo(0, 9);
            path.closeSubpath();
            painter.fillPath(path, theme::colour(ColourRole::Danger));
            return;
    }
}

}  // namespace velk
