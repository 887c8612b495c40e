#pragma once

#include <string_view>

namespace velk {

class TextLabel;

// A setting's value or the version, as plain text: mono_small, muted, as wide
// as the text.
TextLabel* value_text(std::string_view text);

}  // namespace velk
