#pragma once

#include <cstdint>

namespace velk {

// The named colours of the theme. The first five are also the toolkit palette;
// the rest are fixed values the pages use by name.
enum class ColourRole : std::uint8_t {
    Background,
    Text,
    Primary,
    Success,  // amber
    Danger,
    Muted,
    Slate,
    Line,
    Rule,
    Surface,
    SurfaceHover,
    AmberDeep,
    Well,
    FaultDeep,
    AmberHover,
    OnAmber,
};

// 0xRRGGBB, fully opaque.
constexpr std::uint32_t rgb(ColourRole role) {
    switch (role) {
        case ColourRole::Background:
            return 0x0B0A09;
        case ColourRole::Text:
            return 0xF4ECDD;
        case ColourRole::Primary:
            return 0x8FC9D8;
        case ColourRole::Success:
            return 0xF2A03C;
        case ColourRole::Danger:
            return 0xFF5A3C;
        case ColourRole::Muted:
            return 0xADA08B;
        case ColourRole::Slate:
            return 0x5C6A70;
        case ColourRole::Line:
            return 0x6B6153;
        case ColourRole::Rule:
            return 0x2A2521;
        case ColourRole::Surface:
            return 0x131110;
        case ColourRole::SurfaceHover:
            return 0x1C1917;
        case ColourRole::AmberDeep:
            return 0x2A1C0B;
        case ColourRole::Well:
            return 0x070706;
        case ColourRole::FaultDeep:
            return 0x2D0F08;
        case ColourRole::AmberHover:
            return 0xC97C1E;
        case ColourRole::OnAmber:
            return 0x140E05;
    }
    return 0;
}

}  // namespace velk
