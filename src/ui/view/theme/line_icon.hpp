#pragma once

#include <QPainterPath>
#include <QRectF>
#include <string_view>
#include <vector>

#include "platform/result.hpp"

class QColor;
class QPainter;

namespace velk {

// A drawing of lines in one colour: paths stroked with one pen, laid out in
// their own view box.
struct LineIcon {
    // One for each path element, in view box units as is the stroke width. Each
    // is stroked on its own, as SVG paints them: where two cross, their edges
    // blend twice.
    std::vector<QPainterPath> paths;
    QRectF view_box;
    qreal stroke_width = 1;
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
};

// Reads an icon document written in the small part of SVG velk's icons use:
// an <svg> root with a viewBox, fill="none", stroke="currentColor" and its
// stroke width, line cap and line join, holding <path> elements of straight
// lines. Anything beyond that is refused with the reason and its line.
Result<LineIcon> read_line_icon(std::string_view document);

// Strokes the icon in the colour, its view box scaled evenly to fit the target
// and centred there, as SVG lays a drawing out.
void paint_line_icon(QPainter& painter, const LineIcon& icon, const QRectF& target,
                     const QColor& colour);

}  // namespace velk
