#pragma once

#include <string_view>

namespace velk {

// Line icons drawn in "currentColor", so the button showing one decides its tint.
inline constexpr std::string_view account_icon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24" fill="none" stroke="currentColor" stroke-width="1.5" stroke-linecap="square" stroke-linejoin="miter">
  <path d="M4 8h16"/>
  <path d="M4 12h12"/>
  <path d="M4 16h8"/>
</svg>
)";

inline constexpr std::string_view settings_icon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24" fill="none" stroke="currentColor" stroke-width="1.5" stroke-linecap="square" stroke-linejoin="miter">
  <path d="M4 4h10l6 6v10H4Z"/>
  <path d="M14 4v6h6"/>
</svg>
)";

}  // namespace velk
