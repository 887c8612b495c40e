#pragma once

#include <QPainterPath>
#include <QWidget>
#include <optional>

#include "ui/view/theme/colour_role.hpp"

namespace velk {

struct ChamferColours {
    ColourRole fill;
    ColourRole border;

    bool operator==(const ChamferColours&) const = default;
};

struct ChamferStyle {
    ChamferColours colours;
    qreal cut;
    std::optional<ChamferColours> hover;  // used while the pointer is over the panel
    bool corner_marks = false;            // amber brackets at two corners

    bool operator==(const ChamferStyle&) const = default;
};

// The rectangle with its top-right and bottom-left corners cut at 45 degrees.
// The cut is never clamped, however small the rectangle.
QPainterPath chamfered_rect(const QRectF& rect, qreal cut);

// A background with two cut corners under its content; the content alone
// decides the size.
class ChamferedPanel : public QWidget {
    Q_OBJECT
public:
    ChamferedPanel(QWidget* content, ChamferStyle style, QWidget* parent = nullptr);

    void set_style(const ChamferStyle& style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChamferStyle style_;
};

}  // namespace velk
