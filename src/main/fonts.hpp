#pragma once

#include <array>
#include <string_view>

#include "platform/result.hpp"

namespace velk {

// One font face compiled into the executable.
struct EmbeddedFont {
    std::string_view resource;  // Qt resource path of the TrueType data
    std::string_view family;
    int weight;  // OS/2 weight class, the same scale as QFont::Weight
};

// Every face the executable carries, in the order they are registered at start.
inline constexpr std::array<EmbeddedFont, 5> embedded_fonts{{
    {":/fonts/InstrumentSans_400Regular.ttf", "Instrument Sans", 400},
    {":/fonts/InstrumentSans_600SemiBold.ttf", "Instrument Sans", 600},
    {":/fonts/JetBrainsMono_400Regular.ttf", "JetBrains Mono", 400},
    {":/fonts/JetBrainsMono_600SemiBold.ttf", "JetBrains Mono", 600},
    {":/fonts/MartianMono_600SemiBold.ttf", "Martian Mono", 600},
}};

// Hands every embedded face to the toolkit from memory, in the order above. Needs a
// QGuiApplication. Fails naming the first face the toolkit refused.
Result<void> register_embedded_fonts();

}  // namespace velk
