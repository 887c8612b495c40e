#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace velk {

// Lines the theme draws 1 px wide keep one thickness at every display scale:
// each becomes the scale's whole number of device pixels (rounded down, at
// least one), laid on device pixel edges wherever its logical place falls.

// The thickness of such a line on the painter's device, in logical pixels.
qreal hairline(const QPainter& painter);

// The rectangle with each edge moved to the nearest device pixel edge.
QRectF snapped(const QPainter& painter, const QRectF& rect);

// A line of one thickness along the top of the rectangle, or, upright, down
// its left side.
void fill_rule(QPainter& painter, const QRectF& rect, const QColor& colour,
               Qt::Orientation orientation = Qt::Horizontal);

// An outline of one thickness just inside the snapped rectangle.
void draw_frame(QPainter& painter, const QRectF& rect, const QColor& colour);

}  // namespace velk
