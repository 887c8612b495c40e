/*
 * Builds a fixed-size label in the muted, small mono style, sized exactly to its text.
 */
#include "ui/view/widgets/value_text.hpp"

#include "ui/view/widgets/text_label.hpp"

namespace velk {

TextLabel* value_text(std::string_view text) {
    auto* label = new TextLabel(text, TextStyle::MonoSmall, ColourRole::Muted);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

}  // namespace velk
