#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace velk::theme {

// Colour roles of the "Velk Night" theme. The first five are also its palette.
namespace color {
inline const QColor background{0x0B, 0x0A, 0x09};
inline const QColor text{0xF4, 0xEC, 0xDD};
inline const QColor primary{0x8F, 0xC9, 0xD8};
inline const QColor success{0xF2, 0xA0, 0x3C};
inline const QColor danger{0xFF, 0x5A, 0x3C};
inline const QColor muted{0xAD, 0xA0, 0x8B};
inline const QColor slate{0x5C, 0x6A, 0x70};
inline const QColor line{0x6B, 0x61, 0x53};
inline const QColor rule{0x2A, 0x25, 0x21};
inline const QColor surface{0x13, 0x11, 0x10};
inline const QColor surface_hover{0x1C, 0x19, 0x17};
inline const QColor amber_deep{0x2A, 0x1C, 0x0B};
inline const QColor well{0x07, 0x07, 0x06};
inline const QColor fault_deep{0x2D, 0x0F, 0x08};
inline const QColor amber_hover{0xC9, 0x7C, 0x1E};
inline const QColor on_amber{0x14, 0x0E, 0x05};
}  // namespace color

inline constexpr const char* theme_name = "Velk Night";

// The application palette: window background and default text colour; every
// widget of ours sets its other colours itself.
QPalette velk_night_palette();

// Instrument Sans, normal weight, 16 px.
QFont default_font();

}  // namespace velk::theme
