#include "ui/view/widgets/long_text.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

#include "ui/view/theme/theme.hpp"

namespace velk {
namespace {

constexpr int bar_width = 2;
constexpr int bar_room = 8;  // the bar and a gap before the text

}  // namespace

LongText::LongText(std::string_view text, TextStyle style, std::optional<ColourRole> colour,
                   QWidget* parent)
    : TextLabel(text, style, colour, parent) {
    // Scrolling and focus follow from its size; the first resize sets them.
    set_wrapping();
}

int LongText::lines() const {
    return heightForWidth(text_width()) / line_height(style());
}

int LongText::lines_in_view() const {
    return std::max(1, height() / line_height(style()));
}

int LongText::text_width() const {
    const int all = heightForWidth(width()) / line_height(style());
    return all > lines_in_view() ? std::max(1, width() - bar_room) : width();
}

void LongText::scroll_to_line(int line) {
    const int last_first = std::max(0, lines() - lines_in_view());
    const int first = std::clamp(line, 0, last_first);
    if (first == first_line_) return;
    first_line_ = first;
    update();
}

// Keeps the lines in view within the text, and takes keyboard focus only
// while there is something to scroll to.
void LongText::follow_size() {
    scroll_to_line(first_line_);
    setFocusPolicy(scrolls() ? Qt::StrongFocus : Qt::NoFocus);
}

void LongText::resizeEvent(QResizeEvent*) {
    follow_size();
}

// A new text is shown from its first line.
void LongText::text_replaced() {
    first_line_ = 0;
    follow_size();
}

void LongText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const int line = line_height(style());
    const int shown = std::min(lines_in_view(), lines());
    painter.setClipRect(0, 0, text_width(), shown * line);
    paint_text(painter, QRectF(0, -first_line_ * line, text_width(), lines() * line), shown_text(),
               style(), text_colour(), true);
    if (!scrolls()) return;

    painter.setClipping(false);
    const qreal track = shown * line;
    const qreal length = track * shown / lines();
    const qreal top = track * first_line_ / lines();
    painter.fillRect(QRectF(width() - bar_width, top, bar_width, length),
                     theme::colour(ColourRole::Line));
}

void LongText::wheelEvent(QWheelEvent* event) {
    if (!scrolls()) {
        event->ignore();
        return;
    }
    // One notch of a wheel (120) moves three lines, as elsewhere on the desktop.
    constexpr int lines_per_notch = 3;
    const int steps = event->angleDelta().y() * lines_per_notch / 120;
    scroll_to_line(first_line_ - steps);
}

void LongText::keyPressEvent(QKeyEvent* event) {
    const int page = std::max(1, lines_in_view() - 1);
    switch (event->key()) {
        case Qt::Key_Up:
            scroll_to_line(first_line_ - 1);
            return;
        case Qt::Key_Down:
            scroll_to_line(first_line_ + 1);
            return;
        case Qt::Key_PageUp:
            scroll_to_line(first_line_ - page);
            return;
        case Qt::Key_PageDown:
            scroll_to_line(first_line_ + page);
            return;
        case Qt::Key_Home:
            scroll_to_line(0);
            return;
        case Qt::Key_End:
            scroll_to_line(lines());
            return;
        default:
            TextLabel::keyPressEvent(event);
    }
}

}  // namespace velk
