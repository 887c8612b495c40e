#include "ui/view/widgets/text_field.hpp"

#include <QPainter>
#include <cmath>

#include "ui/view/theme/theme.hpp"

namespace velk {
namespace {

constexpr int padding = 12;

QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TextField::TextField(std::string_view placeholder, std::string_view value, InputMessage on_input,
                     Message on_submit, Dispatch dispatch, QWidget* parent)
    : QLineEdit(from_utf8(value), parent),
      on_input_(std::move(on_input)),
      on_submit_(std::move(on_submit)),
      dispatch_(std::move(dispatch)) {
    setPlaceholderText(from_utf8(placeholder));
    setFont(theme::font(TextStyle::FieldText));
    setFrame(false);
    setTextMargins(padding, 0, padding, 0);
    const int line = static_cast<int>(std::round(typeface(TextStyle::FieldText).line_height));
    setFixedHeight(line + 2 * padding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, theme::colour(ColourRole::Well));
    colours.setColor(QPalette::Text, theme::colour(ColourRole::Text));
    colours.setColor(QPalette::PlaceholderText, theme::colour(ColourRole::Slate));
    colours.setColor(QPalette::Highlight, theme::colour(ColourRole::AmberDeep));
    colours.setColor(QPalette::HighlightedText, theme::colour(ColourRole::Text));
    setPalette(colours);

    // textEdited, not textChanged: the state's own updates must not echo back.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { dispatch_(on_input_(text.toStdString())); });
    connect(this, &QLineEdit::returnPressed, this, [this] { dispatch_(on_submit_); });
}

void TextField::show_field(std::string_view value, Message on_submit) {
    on_submit_ = std::move(on_submit);
    const QString text = from_utf8(value);
    if (text != this->text()) setText(text);
}

void TextField::paintEvent(QPaintEvent* event) {
    QPainter(this).fillRect(rect(), theme::colour(ColourRole::Well));
    QLineEdit::paintEvent(event);
    // Drawn last so the style's own panel cannot cover it.
    QPainter painter(this);
    const ColourRole border = hasFocus() ? ColourRole::Success : ColourRole::Line;
    painter.setPen(QPen(theme::colour(border), theme::rule_thickness));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace velk
