#include "ui/view/theme/theme.hpp"

namespace velk::theme {

QColor colour(ColourRole role) {
    return QColor::fromRgb(rgb(role));
}

QPalette velk_night_palette() {
    QPalette palette(colour(ColourRole::Text), colour(ColourRole::Background));
    palette.setColor(QPalette::Window, colour(ColourRole::Background));
    palette.setColor(QPalette::WindowText, colour(ColourRole::Text));
    palette.setColor(QPalette::Text, colour(ColourRole::Text));
    palette.setColor(QPalette::ButtonText, colour(ColourRole::Text));
    palette.setColor(QPalette::Highlight, colour(ColourRole::AmberDeep));
    palette.setColor(QPalette::HighlightedText, colour(ColourRole::Text));
    palette.setColor(QPalette::Link, colour(ColourRole::Primary));
    return palette;
}

namespace {

QFont face(std::string_view family, int weight, int pixel_size) {
    QFont font(qt_text(family));
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStretch(QFont::Unstretched);
    font.setStyle(QFont::StyleNormal);
    font.setPixelSize(pixel_size);
    return font;
}

}  // namespace

QFont default_font() {
    return face("Instrument Sans", QFont::Normal, 16);
}

QFont font(TextStyle style) {
    const Typeface type = typeface(style);
    return face(type.family, type.weight, type.pixel_size);
}

QString qt_text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString shown_text(TextStyle style, std::string_view text) {
    const QString stored = qt_text(text);
    return typeface(style).upper_case ? stored.toUpper() : stored;
}

}  // namespace velk::theme
