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

// A face is asked for by the family name its file gives Windows' font system (name ID 1), at
// normal weight. That system keeps only regular and bold under one name, so a SemiBold face is
// the regular member of a family of its own, "JetBrains Mono SemiBold": asked for that way, GDI
// finds the face as it is drawn. Asked for as "JetBrains Mono" at weight 600, GDI would judge by
// rules of its own whether to embolden a face not marked bold, and Wine's always does. The
// development host's fontconfig knows every face by the same name.
QString face_family(std::string_view family, int weight) {
    return weight == QFont::DemiBold ? qt_text(family) + QStringLiteral(" SemiBold")
                                     : qt_text(family);
}

QFont face(std::string_view family, int weight, int pixel_size) {
    QFont font(face_family(family, weight));
    font.setWeight(QFont::Normal);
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
