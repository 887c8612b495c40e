#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/view/theme/colour_role.hpp"

namespace velk {

enum class TextStyle : std::uint8_t {
    Wordmark,
    PageTitle,
    Timer,
    Display,
    Body,
    Small,
    MonoSmall,
    ButtonLabel,
    Caption,
    FieldText,
};

// A font face at a pixel size with an absolute line height. Texts in an
// upper-case style are stored in mixed case and converted only when drawn.
struct Typeface {
    std::string_view family;
    int weight;  // 400 regular, 600 semibold
    int pixel_size;
    double line_height;
    bool upper_case;
};

constexpr Typeface typeface(TextStyle style) {
    constexpr std::string_view sans = "Instrument Sans";
    constexpr std::string_view mono = "JetBrains Mono";
    switch (style) {
        case TextStyle::Wordmark:
            return {"Martian Mono", 600, 24, 32, false};
        case TextStyle::PageTitle:
            return {sans, 600, 20, 28, false};
        case TextStyle::Timer:
            return {mono, 400, 44, 48, false};
        case TextStyle::Display:
            return {mono, 400, 22, 28, false};
        case TextStyle::Body:
            return {sans, 400, 15, 24, false};
        case TextStyle::Small:
            return {sans, 400, 13, 20, false};
        case TextStyle::MonoSmall:
            return {mono, 400, 13, 20, false};
        case TextStyle::ButtonLabel:
            return {mono, 600, 12, 16, true};
        case TextStyle::Caption:
            return {mono, 600, 11, 16, true};
        case TextStyle::FieldText:
            return {mono, 400, 14, 14 * 1.3, false};
    }
    return {sans, 400, 16, 24, false};
}

// A text together with how it is drawn, as the pure page functions describe it.
struct StyledText {
    std::string text;
    TextStyle style;
    ColourRole colour;

    bool operator==(const StyledText&) const = default;
};

}  // namespace velk
