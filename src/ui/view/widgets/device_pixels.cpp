#include "ui/view/widgets/device_pixels.hpp"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velk {
namespace {

// Device pixels per logical pixel: the display scale under the painter.
qreal scale(const QPainter& painter) {
    return painter.deviceTransform().m22();
}

}  // namespace

qreal hairline(const QPainter& painter) {
    const qreal device_scale = scale(painter);
    return std::max(1.0, std::floor(device_scale)) / device_scale;
}

QRectF snapped(const QPainter& painter, const QRectF& rect) {
    const QTransform to_device = painter.deviceTransform();
    const QRectF device = to_device.mapRect(rect);
    const QRectF whole(QPointF(std::round(device.left()), std::round(device.top())),
                       QPointF(std::round(device.right()), std::round(device.bottom())));
    return to_device.inverted().mapRect(whole);
}

void fill_rule(QPainter& painter, const QRectF& rect, const QColor& colour,
               Qt::Orientation orientation) {
    QRectF line = snapped(painter, rect);
    if (orientation == Qt::Horizontal) {
        line.setHeight(hairline(painter));
    } else {
        line.setWidth(hairline(painter));
    }
    painter.fillRect(line, colour);
}

void draw_frame(QPainter& painter, const QRectF& rect, const QColor& colour) {
    const QRectF outer = snapped(painter, rect);
    const qreal line = hairline(painter);
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    frame.addRect(outer);
    frame.addRect(outer.adjusted(line, line, -line, -line));
    painter.fillPath(frame, colour);
}

}  // namespace velk
