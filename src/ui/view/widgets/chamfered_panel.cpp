#include "ui/view/widgets/chamfered_panel.hpp"

#include <QPainter>

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/device_pixels.hpp"
#include "ui/view/widgets/flush_layout.hpp"

namespace velk {

QPainterPath chamfered_rect(const QRectF& rect, qreal cut) {
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - cut, y);
    path.lineTo(x + w, y + cut);
    path.lineTo(x + w, y + h);
    path.lineTo(x + cut, y + h);
    path.lineTo(x, y + h - cut);
    path.closeSubpath();
    return path;
}

ChamferedPanel::ChamferedPanel(QWidget* content, ChamferStyle style, QWidget* parent)
    : QWidget(parent), style_(style) {
    flush_column(this)->addWidget(content);
    // Hover colours follow the pointer: Qt repaints on entering and leaving.
    setAttribute(Qt::WA_Hover, style_.hover.has_value());
}

void ChamferedPanel::set_style(const ChamferStyle& style) {
    if (style == style_) return;
    style_ = style;
    setAttribute(Qt::WA_Hover, style_.hover.has_value());
    update();
}

void ChamferedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ChamferColours colours = style_.hover && underMouse() ? *style_.hover : style_.colours;
    // The straight sides of the outline lie on device pixels, one thickness at any scale.
    const QRectF outer = snapped(painter, rect());
    const qreal line = hairline(painter);
    painter.fillPath(chamfered_rect(outer, style_.cut), theme::colour(colours.border));
    painter.fillPath(chamfered_rect(outer.adjusted(line, line, -line, -line), style_.cut),
                     theme::colour(colours.fill));
    if (!style_.corner_marks) return;

    const qreal w = width();
    const qreal h = height();
    painter.setPen(
        QPen(theme::colour(ColourRole::Success), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    QPainterPath marks;
    marks.moveTo(10, 18);
    marks.lineTo(10, 10);
    marks.lineTo(18, 10);
    marks.moveTo(w - 18, h - 10);
    marks.lineTo(w - 10, h - 10);
    marks.lineTo(w - 10, h - 18);
    painter.drawPath(marks);
}

}  // namespace velk
