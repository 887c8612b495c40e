#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <string_view>

#include "ui/view/theme/colour_role.hpp"
#include "ui/view/theme/text_style.hpp"

namespace velk::theme {

inline constexpr const char* theme_name = "Velk Night";

QColor colour(ColourRole role);

// The application palette: window background and default text colour; every
// widget of ours sets its other colours itself.
QPalette velk_night_palette();

// Instrument Sans, normal weight, 16 px.
QFont default_font();

// The embedded face of a style at its pixel size.
QFont font(TextStyle style);

// A UTF-8 text as Qt holds it.
QString qt_text(std::string_view text);

// The text as drawn in a style: full Unicode upper case for the button label
// and caption styles, unchanged otherwise.
QString shown_text(TextStyle style, std::string_view text);

// Recurring sizes, in logical pixels.
inline constexpr int side_inset = 16;
inline constexpr int list_row_height = 44;
inline constexpr int action_button_height = 40;
inline constexpr int header_height = 56;  // framed page header, also the toggle track
inline constexpr int rule_thickness = 1;  // dividers and every border
inline constexpr qreal status_cut = 20;
inline constexpr qreal button_cut = 9;
inline constexpr qreal chip_cut = 6;
inline constexpr int icon_size = 24;
inline constexpr int icon_padding = 10;  // makes a 44 by 44 pressable area

}  // namespace velk::theme
