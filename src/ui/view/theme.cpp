#include "ui/view/theme.hpp"

namespace velk::theme {

QPalette velk_night_palette() {
    QPalette palette(color::text, color::background);
    palette.setColor(QPalette::Window, color::background);
    palette.setColor(QPalette::WindowText, color::text);
    palette.setColor(QPalette::Text, color::text);
    palette.setColor(QPalette::ButtonText, color::text);
    palette.setColor(QPalette::Highlight, color::amber_deep);
    palette.setColor(QPalette::HighlightedText, color::text);
    palette.setColor(QPalette::Link, color::primary);
    return palette;
}

QFont default_font() {
    QFont font(QStringLiteral("Instrument Sans"));
    font.setWeight(QFont::Normal);
    font.setStretch(QFont::Unstretched);
    font.setStyle(QFont::StyleNormal);
    font.setPixelSize(16);
    return font;
}

}  // namespace velk::theme
