#include "ui/view/widgets/text_label.hpp"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "ui/view/theme/theme.hpp"

namespace velk {
namespace {

// Lays the text out at the width and returns the number of lines. Lines break
// between words, and inside a word only where it is wider than the line.
int lay_out(QTextLayout& layout, qreal width, TextStyle style, bool wraps) {
    QTextOption option;
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    const qreal height = line_height(style);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const qreal glyph_height = line.ascent() + line.descent();
        line.setPosition({0, lines * height + (height - glyph_height) / 2});
        ++lines;
    }
    layout.endLayout();
    return std::max(lines, 1);
}

int advance_width(const QString& text, TextStyle style) {
    return static_cast<int>(std::ceil(QFontMetricsF(theme::font(style)).horizontalAdvance(text)));
}

}  // namespace

int line_height(TextStyle style) {
    return static_cast<int>(std::ceil(typeface(style).line_height));
}

std::vector<QString> wrapped_lines(const QString& text, TextStyle style, qreal width) {
    QTextLayout layout(text, theme::font(style));
    lay_out(layout, width, style, true);
    std::vector<QString> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        lines.push_back(text.mid(line.textStart(), line.textLength()));
    }
    return lines;
}

void paint_text(QPainter& painter, const QRectF& box, const QString& text, TextStyle style,
                const QColor& colour, bool wraps) {
    QTextLayout layout(text, theme::font(style));
    lay_out(layout, box.width(), style, wraps);
    painter.setPen(colour);
    layout.draw(&painter, box.topLeft());
}

TextLabel::TextLabel(std::string_view text, TextStyle style, std::optional<ColourRole> colour,
                     QWidget* parent)
    : QWidget(parent),
      text_(text),
      shown_(theme::shown_text(style, text)),
      style_(style),
      colour_(colour) {
    // Wider than its text it still draws at the left, so it may stretch.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextLabel::set_wrapping() {
    wraps_ = true;
    // Its height depends on the width it gets, so it must not be capped at one line.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TextLabel::set_text(std::string_view text) {
    apply(text, style_, colour_);
}

void TextLabel::show_styled(const StyledText& styled) {
    apply(styled.text, styled.style, styled.colour);
}

void TextLabel::apply(std::string_view text, TextStyle style, std::optional<ColourRole> colour) {
    const QString shown = theme::shown_text(style, text);
    if (shown == shown_ && style == style_ && colour == colour_) return;
    // A text nothing has measured yet has no size the layout relies on.
    const bool measured = measured_.natural_width || measured_.laid_out_width;
    const QSize old_hint = measured ? sizeHint() : QSize();
    const int old_height = measured ? heightForWidth(width()) : 0;
    const bool replaced = shown != shown_;
    text_ = text;
    shown_ = shown;
    if (replaced || style != style_) measured_ = {};
    style_ = style;
    colour_ = colour;
    if (!measured || sizeHint() != old_hint || heightForWidth(width()) != old_height)
        updateGeometry();
    if (replaced) text_replaced();
    update();
}

QColor TextLabel::text_colour() const {
    return colour_ ? theme::colour(*colour_) : palette().color(QPalette::WindowText);
}

int TextLabel::natural_width() const {
    if (!measured_.natural_width) measured_.natural_width = advance_width(shown_, style_);
    return *measured_.natural_width;
}

QSize TextLabel::sizeHint() const {
    return {natural_width(), line_height(style_)};
}

QSize TextLabel::minimumSizeHint() const {
    return wraps_ ? QSize(0, line_height(style_)) : sizeHint();
}

int TextLabel::heightForWidth(int width) const {
    if (!wraps_) return line_height(style_);
    if (measured_.laid_out_width != width) {
        QTextLayout layout(shown_, theme::font(style_));
        measured_.lines = lay_out(layout, width, style_, true);
        measured_.laid_out_width = width;
    }
    return measured_.lines * line_height(style_);
}

AccessibleTraits TextLabel::accessible_traits() const {
    AccessibleTraits traits;
    traits.role = QAccessible::StaticText;
    traits.name = QString::fromStdString(text_);
    return traits;
}

TextLabel* wrapping_label(std::string_view text, TextStyle style,
                          std::optional<ColourRole> colour) {
    auto* label = new TextLabel(text, style, colour);
    label->set_wrapping();
    return label;
}

void TextLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint_text(painter, rect(), shown_, style_, text_colour(), wraps_);
}

}  // namespace velk
