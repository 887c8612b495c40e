#include "ui/view/widgets/link_button.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/view/theme/theme.hpp"
#include "ui/view/widgets/text_label.hpp"

namespace velk {
namespace {

constexpr int vertical_padding = 14;

}  // namespace

LinkButton::LinkButton(std::string_view label, Message message, Dispatch dispatch, QWidget* parent)
    : MessageButton(std::move(message), std::move(dispatch), parent),
      shown_(theme::shown_text(TextStyle::ButtonLabel, label)) {
    setAttribute(Qt::WA_Hover);
    setAccessibleName(theme::qt_text(label));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const {
    const qreal width =
        QFontMetricsF(theme::font(TextStyle::ButtonLabel)).horizontalAdvance(shown_);
    const auto label_height = static_cast<int>(typeface(TextStyle::ButtonLabel).line_height);
    return {static_cast<int>(std::ceil(width)), label_height + 2 * vertical_padding};
}

AccessibleTraits LinkButton::accessible_traits() const {
    AccessibleTraits traits;
    traits.role = QAccessible::Link;
    return traits;
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ColourRole colour = underMouse() ? ColourRole::Text : ColourRole::Primary;
    paint_text(painter, rect().adjusted(0, vertical_padding, 0, -vertical_padding), shown_,
               TextStyle::ButtonLabel, theme::colour(colour), false);
}

}  // namespace velk
